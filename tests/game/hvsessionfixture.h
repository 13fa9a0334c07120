#pragma once
//------------------------------------------------------------------------------
/**
    A small match built field by field, and helpers for the session tests.
*/
#include <cstdio>
#include <cstdlib>
#include <string>
#include "game/gamekernel/hvsession.h"
#include "game/gamekernel/hvsessionshell.h"
#include "tests/support/testpaths.h"

namespace HvTest
{
inline std::string
Str(const zString& s)
{
    return std::string(s.Get(), s.Length());
}

inline zString
Z(const std::string& s)
{
    zString z;
    z.Set(s.c_str(), (int)s.size());
    return z;
}

/// whole file as text; empty when it cannot be read
inline std::string
ReadFile(const std::string& relPath)
{
    std::string path = TestSupport::SourceDir() + "/" + relPath;
    std::string text;
    if (FILE* f = fopen(path.c_str(), "rb"))
    {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof(buf), f)) > 0) text.append(buf, n);
        fclose(f);
    }
    return text;
}

/// the letters "A" to "K"
inline zString
Letter(int i)
{
    return zString((char)('A' + i));
}

/// rule tables covering the letters A to K and the keys Plain, Forest, HQ
inline void
FillRuleTables(HvSession& s)
{
    HvDamageTable damage;
    HvCargoTable cargo;
    HvOccupyMoveAttackTable occupy;
    for (int i = 0; i < 11; i++)
    {
        HvDamageTable::Entry d;
        HvCargoTable::Entry c;
        HvOccupyMoveAttackTable::Entry o;
        d.name = c.name = o.name = Letter(i);
        for (int j = 0; j < 11; j++)
        {
            d.row.Append(10 * i + j);
            c.row.Append((2 == i && j < 2) ? 1 : 0);
        }
        o.row.Append(0 == i);
        o.row.Append(1 != i);
        damage.AddRow(d);
        cargo.AddRow(c);
        occupy.AddRow(o);
    }
    HvCoverAndMoveTable cover;
    const char* keys[] = { "Plain", "Forest", "HQ" };
    for (int i = 0; i < 3; i++)
    {
        HvCoverAndMoveTable::Entry e;
        e.name = keys[i];
        e.cover = i;
        e.costsInfantry = 1;
        e.costsHelicopter = 1;
        e.costsTanks = 1 + i;
        e.repair = (2 == i) ? 2 : 0;
        cover.AddRow(e);
    }
    s.SetDamageTable(damage);
    s.SetCargoTable(cargo);
    s.SetOccupyMoveAttackTable(occupy);
    s.SetCoverAndMoveTable(cover);
}

/// a map of the given size whose every tile is plain, with one HQ per
/// player and one infantry unit per player
inline void
FillMap(HvMap& map, int width, int height)
{
    map.version = 1;
    map.width = width;
    map.height = height;
    for (int p = 1; p <= 2; p++)
    {
        HvMapPlayer entry;
        entry.player = p;
        entry.money = 5000;
        entry.maxUnits = 20;
        map.players.Append(entry);
    }
    for (int i = 0; i < 3; i++)
    {
        HvTileType t;
        t.rowText = Z("terrain header " + std::to_string(i));
        map.terrainHeaderRows.Append(t);
        HvBuildingType b;
        b.rowText = Z("building header " + std::to_string(i));
        map.buildingHeaderRows.Append(b);
        HvUnitType u;
        u.rowText = Z("unit header " + std::to_string(i));
        map.unitHeaderRows.Append(u);
    }
    HvTileType plain, forest;
    plain.Parse("Plain-true--false-grass.dds-P-Plain-1-plain.n2-step-none");
    forest.Parse("Forest-true--false-forest.dds-F-Forest-2-forest.n2-rustle-none");
    map.terrainTypes.Append(plain);
    map.terrainTypes.Append(forest);
    HvBuildingType hq;
    hq.Parse("HQ-hq.n2-hq.dds-horn-H-HQ-1-1-x-y-z-1000-20");
    map.buildingTypes.Append(hq);
    HvUnitType inf;
    inf.Parse("Infantry-inf.n2-inf.dds-A-Infantry-1-1-x-y- 1.5-z-w-1000-3-1-1-10-10");
    map.unitTypes.Append(inf);
    inf.SetOwner(2);
    map.unitTypes.Append(inf);

    std::string tiles;
    for (int i = 0; i < width * height; i++)
    {
        if (i) tiles += "-";
        tiles += (i % 7) ? "P0" : "F1";
    }
    map.mapSize = Z(std::to_string(width) + " " + std::to_string(height));
    map.tile = Z(tiles);
    map.building = Z("0H1-" + std::to_string(width * height - 1) + "H2");
    map.unit = Z("1A1-" + std::to_string(width * height - 2) + "A2");
    map.basis = Z("0*A-" + std::to_string(width * height - 1) + "*A");
    map.mapDescription = "A plain test map";
    map.maxUnitsPerPlayer = "20";
    map.defaultTerrain = "P";
    map.hasHQ1 = "1";
    map.hasHQ2 = "1";
    map.validated = "true";
}

/// one move of a player: a few commands and the end command
inline HvGameMove
MakeMove(int turn, int player, int seed)
{
    HvGameMove m;
    m.SetVersion(1);
    m.SetTurnNumber(turn);
    m.SetPlayer(player);
    // the build at the player's own base of the 6 x 5 sample map
    const char* texts[] = { "C1P0001P0002", "C5P0002P0003", 1 == player ? "C7P0000UA" : "C7P0029UA", "C2P0004" };
    for (int i = 0; i < 3; i++)
    {
        HvCommand c;
        c.Parse(texts[(seed + i) % 4]);
        m.AddCommand(c);
    }
    HvCommand end;
    end.Parse("C9");
    m.AddCommand(end);
    return m;
}

/// the sample match: two setups, a 6x5 map, rule tables and the given
/// number of complete turns
inline void
FillSession(HvSession& s, int width, int height, int numTurns)
{
    s.SetVersion(1);
    s.SetCurrentPlayer(1);
    s.SetSessionId("{0D1A9C2E-4F50-4B6E-9C3A-7E21F0B4D5C8}");
    s.SetMapName("plains");
    s.SetSessionType("Freeplay");
    s.SetProfileName("Anna");
    s.SetLevelName("weather1");
    s.SetFreeplaySettings("set0-user:Halvane/profiles/Anna/export/data/tables/db/set0/");
    FillRuleTables(s);
    HvClientSetup a, b;
    a.Parse("00-01-Anna-01-00-NONE-NONE");
    b.Parse("01-02-Computer-03-00-NONE-NONE");
    s.GetClientSetups().Append(a);
    s.GetClientSetups().Append(b);
    FillMap(s.GetMap(), width, height);
    for (int i = 0; i < 3; i++) s.GetImportanceData().Append(10 * i + 1);
    for (int t = 1; t <= numTurns; t++)
    {
        s.AddMove(MakeMove(t, 1, t));
        s.AddMove(MakeMove(t, 2, t + 1));
    }
}

/// a shell that keeps the two rows like the game shell's managers do
class FakeShell : public HvSessionShell
{
public:
    void WriteMapStatistics(zString& text) override { text.Append(this->stats); ++this->writes; }
    void ReadMapStatistics(const zString& text) override { this->stats = text; ++this->reads; }
    void WriteFreeplaySettings(zString& text) override { text.Append(this->settings); }
    void ReadFreeplaySettings(const zString& text) override { this->settings = text; }

    zString stats;
    zString settings;
    int reads = 0;
    int writes = 0;
};

/// installs a shell for one scope
class ShellScope
{
public:
    explicit ShellScope(HvSessionShell* s) { HvSession::SetShell(s); }
    ~ShellScope() { HvSession::SetShell(0); }
};
} // namespace HvTest
