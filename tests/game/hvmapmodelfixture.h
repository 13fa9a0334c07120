#pragma once
//------------------------------------------------------------------------------
/**
    Small matches for the map model tests, built in code: terrain, building
    and unit type rows, the four rule tables and a grid drawn as rows of
    terrain letters.

    Terrain (cover; costs infantry / helicopter / tanks):
      P plain 0; 1/1/1    F forest 2; 2/1/3    W water 0; -1/1/-1
      M mountain 4; 3/1/-1
    Buildings: H headquarters (base type 1, 1000 a round, 20 occupation
    points, cover 3, repair 20), B factory (base type 2, 500 a round, 20
    points, cover 1, repair 10).
    Units, for the owners 0, 1 and 2 (move, range, points, costs):
      A infantry    class 1, 3, 1-1, 10, 100; occupies; moves and attacks
      B tank        class 2, 5, 1-1, 100, 300; moves and attacks
      C artillery   class 2, 3, 2-3, 50, 400; does not attack after moving
      D transporter class 2, 6, 1-1, 60, 200; carries A; moves and attacks
      H helicopter  class 4, 6, 1-1, 80, 500; carries A; moves and attacks
    Damage: A 40, B 60, C 50, D 0, H 45 against every letter.
*/
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>
#include "game/gamekernel/hvmapmodel.h"
#include "game/gamekernel/hvsession.h"

namespace HvModelTest
{
inline zString
Z(const std::string& s)
{
    zString z;
    z.Set(s.c_str(), (int)s.size());
    return z;
}

inline std::string
Str(const zString& s)
{
    return std::string(s.Get(), s.Length());
}

inline std::string
Fmt(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

inline std::string
Fmt(const char* fmt, ...)
{
    char buf[512];
    va_list args;
    va_start(args, fmt);
    vsnprintf(buf, sizeof(buf), fmt, args);
    va_end(args);
    return buf;
}

struct UnitSpec
{
    char letter;
    int baseType;
    int move;
    int minRange;
    int maxRange;
    int points;
    int costs;
};

inline const std::vector<UnitSpec>&
UnitSpecs()
{
    static const std::vector<UnitSpec> specs = {
        { 'A', 1, 3, 1, 1, 10, 100 },  { 'B', 2, 5, 1, 1, 100, 300 }, { 'C', 2, 3, 2, 3, 50, 400 },
        { 'D', 2, 6, 1, 1, 60, 200 },  { 'H', 4, 6, 1, 1, 80, 500 },
    };
    return specs;
}

inline void
FillRules(HvSession& s)
{
    HvDamageTable damage;
    HvCargoTable cargo;
    HvOccupyMoveAttackTable occupy;
    for (int i = 0; i < 11; i++)
    {
        char letter = (char)('A' + i);
        int base = 0;
        switch (letter)
        {
            case 'A': base = 40; break;
            case 'B': base = 60; break;
            case 'C': base = 50; break;
            case 'H': base = 45; break;
            default: break;
        }
        HvDamageTable::Entry d;
        HvCargoTable::Entry c;
        HvOccupyMoveAttackTable::Entry o;
        d.name = c.name = o.name = zString(letter);
        for (int j = 0; j < 11; j++)
        {
            d.row.Append(base);
            c.row.Append(((letter == 'D' || letter == 'H') && j == 0) ? 1 : 0);
        }
        o.row.Append(letter == 'A');
        o.row.Append(letter == 'A' || letter == 'B' || letter == 'D' || letter == 'H');
        damage.AddRow(d);
        cargo.AddRow(c);
        occupy.AddRow(o);
    }
    HvCoverAndMoveTable cover;
    struct { const char* name; int cover, inf, heli, tanks, repair; } rows[] = {
        { "Plain", 0, 1, 1, 1, 0 },   { "Forest", 2, 2, 1, 3, 0 }, { "Water", 0, -1, 1, -1, 0 },
        { "Mountain", 4, 3, 1, -1, 0 }, { "HQ", 3, 1, 1, 1, 20 },  { "Factory", 1, 1, 1, 1, 10 },
    };
    for (auto& r : rows)
    {
        HvCoverAndMoveTable::Entry e;
        e.name = r.name;
        e.cover = r.cover;
        e.costsInfantry = r.inf;
        e.costsHelicopter = r.heli;
        e.costsTanks = r.tanks;
        e.repair = r.repair;
        cover.AddRow(e);
    }
    s.SetDamageTable(damage);
    s.SetCargoTable(cargo);
    s.SetOccupyMoveAttackTable(occupy);
    s.SetCoverAndMoveTable(cover);
}

inline HvUnitType
MakeUnitType(const UnitSpec& u, int owner)
{
    HvUnitType t;
    t.Parse(Z(Fmt("Unit%c-m.n2-t.dds-%c-Unit%c-%d-%d-x-y-1.5-z-w-%d-%d-%d-%d-%d-%d", u.letter, u.letter,
                  u.letter, u.baseType, owner, u.costs, u.move, u.minRange, u.maxRange, u.points, u.points)));
    return t;
}

inline void
FillTypes(HvMap& map)
{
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
    const char* terrain[] = { "P-Plain-1", "F-Forest-2", "W-Water-3", "M-Mountain-4" };
    for (const char* t : terrain)
    {
        HvTileType row;
        row.Parse(Z(Fmt("Ground-true-false-g.dds-%s-m.n2-s-none", t)));
        map.terrainTypes.Append(row);
    }
    HvBuildingType hq, factory;
    hq.Parse("Headquarters-hq.n2-hq.dds-horn-H-HQ-1-1-x-y-z-1000-20");
    factory.Parse("Factory-f.n2-f.dds-bell-B-Factory-2-1-x-y-z-500-20");
    map.buildingTypes.Append(hq);
    map.buildingTypes.Append(factory);
    for (int owner = 0; owner <= 2; owner++)
    {
        for (const UnitSpec& u : UnitSpecs())
        {
            map.unitTypes.Append(MakeUnitType(u, owner));
        }
    }
}

/// tile string from rows of terrain letters, variant 0
inline std::string
TileString(const std::vector<std::string>& rows)
{
    std::string s;
    for (const std::string& r : rows)
    {
        for (char c : r)
        {
            if (!s.empty()) s += "-";
            s += c;
            s += '0';
        }
    }
    return s;
}

/// a session with a map drawn by rows and the given placement strings
inline void
FillSession(HvSession& s, const std::vector<std::string>& rows, const std::string& buildings,
            const std::string& units, const std::string& basis)
{
    s.SetVersion(1);
    s.SetCurrentPlayer(1);
    s.SetSessionId("{4C2B8E1A-7D3F-4A90-B1C6-5E8D2F7A9B30}");
    s.SetMapName("testmap");
    s.SetSessionType("Freeplay");
    s.SetProfileName("Tester");
    s.SetLevelName("weather1");
    FillRules(s);
    HvClientSetup a, b;
    a.Parse("00-01-Tester-01-00-NONE-NONE");
    b.Parse("01-02-Computer-03-00-NONE-NONE");
    s.GetClientSetups().Append(a);
    s.GetClientSetups().Append(b);
    HvMap& map = s.GetMap();
    map.version = 1;
    map.height = (int)rows.size();
    map.width = rows.empty() ? 0 : (int)rows[0].size();
    for (int p = 1; p <= 2; p++)
    {
        HvMapPlayer e;
        e.player = p;
        e.money = 1000;
        e.maxUnits = 20;
        map.players.Append(e);
    }
    FillTypes(map);
    map.mapSize = Z(std::to_string(map.width) + " " + std::to_string(map.height));
    map.tile = Z(TileString(rows));
    map.building = Z(buildings);
    map.unit = Z(units);
    map.basis = Z(basis);
    map.mapDescription = "model test map";
    map.maxUnitsPerPlayer = "20";
    map.defaultTerrain = "P";
    map.hasHQ1 = "1";
    map.hasHQ2 = "1";
    map.validated = "true";
}

/// n rows of m plain tiles
inline std::vector<std::string>
Plain(int columns, int rows)
{
    return std::vector<std::string>(rows, std::string(columns, 'P'));
}

/// a session and a model built from it
struct Match
{
    Match(const std::vector<std::string>& rows, const std::string& buildings, const std::string& units,
          const std::string& basis, int ownPlayer = 1)
    {
        FillSession(session, rows, buildings, units, basis);
        model.ownPlayer = ownPlayer;
        initResult = model.Init(session);
    }
    ~Match() { model.Clear(); }

    HvMapModel::Unit* At(int position) const
    {
        return model.IsPositionValid(position) ? model.Map(position).unit : 0;
    }

    HvSession session;
    HvMapModel model;
    int initResult;
};

/// everything a command may change, as one comparable text
inline std::string
Snapshot(const HvMapModel& m)
{
    std::string s;
    for (int i = 0; i < m.players.Size(); i++)
    {
        s += Fmt("P%d:%d:%d;", m.players[i].player, m.players[i].money, m.players[i].maxUnits);
    }
    for (int i = 0; i < m.units.Size(); i++)
    {
        const HvMapModel::Unit* u = m.units[i];
        int carried = -1;
        if (u->loadedUnit) carried = m.units.FindIndex(u->loadedUnit);
        s += Fmt("U%s@%d o%d sp%d/%d occ%d st%d load%d;", Str(u->unitLetter).c_str(), u->position, u->owner,
                 u->structurePoints, u->maxStructurePoints, (int)u->occupying, u->actionState, carried);
    }
    for (int i = 0; i < m.buildings.Size(); i++)
    {
        const HvMapModel::Building& b = m.buildings[i];
        s += Fmt("B%s@%d o%d since%d pts%d mark%d prod%d;", Str(b.buildingLetter).c_str(), b.position, b.owner,
                 b.ownedSinceTurn, b.occupationPoints, b.productionMark, b.production.Size());
    }
    for (int i = 0; i < m.tiles.Size(); i++)
    {
        const HvMapModel::Tile& t = m.tiles[i];
        if (t.unit) s += Fmt("T%d=%d;", i, m.units.FindIndex(t.unit));
    }
    return s;
}
} // namespace HvModelTest
