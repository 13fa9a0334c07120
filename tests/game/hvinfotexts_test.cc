//------------------------------------------------------------------------------
//  The command manager's info texts: unit, unit type, building and terrain
//  infos, the tile info window, the extra info of a tile and of a unit type
//  and the production icons of a base. Headless over the real map manager
//  and level of small maps made here, the real session and command
//  managers and a real locale server; the windows are a recorder.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <filesystem>
#include <map>
#include <string>
#include <vector>
#include "foundation/io/console.h"
#include "foundation/io/consolehandler.h"
#include "framework/db2/dbserver.h"
#include "framework/game/server.h"
#include "framework/locale/localeserver.h"
#include "framework/managers/categorymanager.h"
#include "framework/managers/entitymanager.h"
#include "framework/managers/worldhooks.h"
#include "game/entities/hvbuilding.h"
#include "game/entities/hvterrain.h"
#include "game/entities/hvunit.h"
#include "game/gamekernel/hvdamagetable.h"
#include "game/managers/command/hvcommandmanager.h"
#include "game/managers/command/hvinfotypes.h"
#include "game/managers/hvfactorymanager.h"
#include "game/managers/map/hvmapmanager.h"
#include "game/managers/session/hvsessionmanager.h"
#include "game/services/hvinterfaceservices.h"
#include "game/services/hvmatchservices.h"
#include "game/services/hvshellservices.h"
#include "game/services/hvsoundservices.h"
#include "hvmatchworldfixture.h"
#include "support/testpaths.h"

// kept to this file: the test files are compiled in batches
namespace hvinfotexts_test
{

using Managers::HvCommandManager;
using Managers::HvMapManager;
using Managers::HvSessionManager;
namespace fs = std::filesystem;

namespace
{
class Recorder : public IO::ConsoleHandler
{
public:
    void Print(const Util::String& s) override { this->text += s.AsCString(); }
    std::string text;
};

class FakeMatch : public HvMatchServices
{
public:
    zString GetSessionType() const override { return "Freeplay"; }
    zString GetSessionId() const override { return "S1"; }
    zString GetReceivedMatchName() const override { return ""; }
    void SetCurrentPlayer(int) override {}
    bool SaveMatch(const zString&) override { return false; }
    bool IsShowLastEventsRequested() const override { return false; }
    void ClearShowLastEvents() override {}
    void RestoreTurnState() override {}
    int GetGameMode() const override { return FreePlay; }
    zString GetProfileName() const override { return "default"; }
    zString GetUserProfileName() const override { return "default"; }
    zString GetPlayerName(int player) const override { return 1 == player ? "Ann" : "Bob"; }
    zString GetFreeplayMapName() const override { return ""; }
    zString GetCampaignMapName() const override { return ""; }
};

class FakeShell : public HvShellServices
{
public:
    int GetTurnNumber(bool) const override { return 1; }
    int GetOccupationPoints(const zString&) const override { return -1; }
    HvMatchStatistics* GetMatchStatistics() override { return &this->stats; }
    HvMatchStatistics stats;
};

class FakeSounds : public HvSoundServices
{
public:
    void PlaySound(const zString& name, int category) override
    {
        this->played.push_back(std::string(name.Get()) + "/" + std::to_string(category));
    }
    void StopSound(const zString&, int) override {}
    bool IsPlaying(const zString&, int) const override { return false; }
    void PauseSound(const zString&, int, bool) override {}
    void StopAllEffects() override {}
    void PauseAllSounds() override {}
    void ResumeAllSounds() override {}
    std::vector<std::string> played;
};

/// a record as lines: title, owner text, then "key|label|value" per row
/// (the text in place of a negative value)
std::string
Lines(const HvInfoRecord& r)
{
    std::string s = std::string(r.title.Get()) + "\n" + r.ownerText.Get() + "\n";
    for (int i = 0; i < r.entries.Size(); i++)
    {
        const HvInfoEntry& e = r.entries[i];
        s += std::string(e.key.Get()) + "|" + e.label.Get() + "|" +
             (e.value < 0 ? std::string(e.text.Get()) : std::to_string(e.value)) + "\n";
    }
    return s;
}

/// what the info windows were handed
class FakeWindows : public HvInterfaceServices
{
public:
    void SetHeadquartersBlinking(bool, int) override {}
    bool HasTaskBar() const override { return false; }
    void SetTaskBarMoney(int, int) override {}
    void UpdateInfoWindow(const HvInfoRecord& info) override
    {
        this->infos.push_back(Lines(info));
        this->log.push_back("info");
    }
    void HideInfoIcons() override { this->log.push_back("hide"); }
    void SetProduceIcons(const Util::Array<zString>& paths) override
    {
        std::string s = "icons";
        for (int i = 0; i < paths.Size(); i++) s += std::string(" ") + paths[i].Get();
        this->log.push_back(s);
    }
    void ShowExtraInfoPages(const Util::Array<HvInfoPage>& p, int kindFlags) override
    {
        this->pages.assign(p.Begin(), p.End());
        this->flags = kindFlags;
        this->log.push_back("extra");
    }
    std::string Take()
    {
        std::string s;
        for (const std::string& l : this->log) s += (s.empty() ? "" : ", ") + l;
        this->log.clear();
        return s;
    }

    std::vector<std::string> infos;
    std::vector<std::string> log;
    std::vector<HvInfoPage> pages;
    int flags = -1;
};

/// a map of width x height "G" tiles unless listed, with buildings and units
struct SmallMap
{
    int width = 5;
    int height = 5;
    std::map<int, std::string> tiles;
    std::string buildings;
    std::string units;
    std::string basis;
    /// Id-UnitId-UnitName-UnitBaseType-Owner-State-BuildCosts-UnitMovePoints-
    /// UnitMinBattleRange-UnitMaxBattleRange-UnitStructurePoints-UnitMaxStructurePoints
    std::vector<std::string> unitRows = {
        "Guardian-A-Guardian-1-1-idle-1000-3-1-1-10-10",     "Guardian-A-Guardian-1-2-idle-1000-3-1-1-10-10",
        "Patrol-C-Patrol-0-1-idle-1500-6-1-1-10-10",         "Patrol-C-Patrol-0-2-idle-1500-6-1-1-10-10",
        "Hopper-D-Hopper-0-1-idle-1200-6-1-1-10-10",         "Hopper-D-Hopper-0-2-idle-1200-6-1-1-10-10",
        "TerrainTank-E-TerrainTank-0-1-idle-3000-5-1-1-10-10", "TerrainTank-E-TerrainTank-0-2-idle-3000-5-1-1-10-10",
        "Atomizer-J-Atomizer-0-1-idle-4000-2-2-4-10-10",     "Atomizer-J-Atomizer-0-2-idle-4000-2-2-4-10-10",
    };

    std::string Text() const
    {
        std::string tileList;
        for (int i = 0; i < width * height; i++)
        {
            auto t = this->tiles.find(i);
            tileList += (i ? "-" : "") + (t == this->tiles.end() ? std::string("GA") : t->second);
        }
        std::string rows;
        for (const std::string& r : this->unitRows) rows += "<Row Value=\"" + r + "\"/>\n";
        return "<?xml version=\"1.0\"?>\n<MapProtocol version=\"01\">\n"
               "<List_of_players><Player data=\"01-500-20\"/><Player data=\"02-800-20\"/></List_of_players>\n"
               "<Data_Tables>\n<TableTerrain>\n"
               "<Row Value=\"Id-TerrainId-TerrainName-TileBaseType\"/><Row Value=\"x\"/><Row Value=\"x\"/>\n"
               "<Row Value=\"Grass-G-Grass-1\"/><Row Value=\"Road-R-Road-2\"/><Row Value=\"Forest-F-Forest-3\"/>\n"
               "</TableTerrain>\n<TableBuildings>\n"
               "<Row Value=\"Id-BuildingId-BuildingName-EmissiveMap-BuildingBaseType-Owner-MoneyPerRound-OccupationPoints\"/>"
               "<Row Value=\"x\"/><Row Value=\"x\"/>\n"
               "<Row Value=\"City-A-City-textures:buildings/b_city_emissive_neutral.dds-1-0-1000-150\"/>\n"
               "<Row Value=\"Base-B-Base-textures:buildings/b_base_emissive_neutral.dds-2-0-1500-200\"/>\n"
               "<Row Value=\"Headquarters-C-Headquarters-textures:buildings/b_headquarter_emissive_neutral.dds-3-0-2000-300\"/>\n"
               "</TableBuildings>\n<TableUnit>\n"
               "<Row Value=\"Id-UnitId-UnitName-UnitBaseType-Owner-State-BuildCosts-UnitMovePoints-UnitMinBattleRange-"
               "UnitMaxBattleRange-UnitStructurePoints-UnitMaxStructurePoints\"/><Row Value=\"x\"/><Row Value=\"x\"/>\n" +
               rows + "</TableUnit>\n</Data_Tables>\n<Map MapDescription=\"small\" validated=\"true\" MapSize=\"" +
               std::to_string(width) + " " + std::to_string(height) + "\" Tile=\"" + tileList + "\" Building=\"" +
               buildings + "\" Unit=\"" + units + "\" Basis=\"" + basis + "\"/>\n</MapProtocol>\n";
    }
};

/// cover, repair and move costs (infantry, tank, helicopter) of a name
HvTerrainCosts
Costs(const char* name, int cover, int repair, int infantry, int tank, int helicopter)
{
    HvTerrainCosts c;
    c.name = name;
    c.cover = cover;
    c.repair = repair;
    c.infantryCost = infantry;
    c.tankCost = tank;
    c.helicopterCost = helicopter;
    return c;
}

/// the placeholder of the real locale server for a key it has no text of
std::string
L(const std::string& key)
{
    return "LOCALIZE: '" + key + "'";
}

class HvInfoTextTest : public HvMatchWorldFixture
{
protected:
    void SetUp() override
    {
        HvMatchWorldFixture::SetUp();
        this->capture = new Recorder;
        IO::Console::Instance()->AttachHandler(this->capture);
        this->locale = Locale::LocaleServer::Create();
        this->locale->SetUnlocalizedLogPath(this->Path("unlocalizedtext.log").c_str());
        this->locale->Open();
    }

    /// the servers and managers of a match on the map; false when it does not build
    bool Start(const SmallMap& m)
    {
        if (!this->OpenWorld() || !this->ReadMapText(m.Text()) || !this->BuildMap())
        {
            return false;
        }
        Util::Array<HvTerrainCosts> costs;
        costs.Append(Costs("Grass", 2, 0, 1, 1, 1));
        costs.Append(Costs("Road", 0, 0, 1, 0, 1));
        costs.Append(Costs("Forest", 9, 0, 2, -1, 1));
        costs.Append(Costs("City", 3, 7, 1, 1, 1));
        costs.Append(Costs("Base", 4, 5, 1, 2, 1));
        costs.Append(Costs("Headquarters", 6, 9, 1, 1, 1));
        this->map->SetTerrainCosts(costs);

        this->session = HvSessionManager::Create();
        this->session->SetCurrentPlayer(1);
        for (const std::string& row : this->typeRows)
        {
            HvUnitType t;
            EXPECT_EQ(0, t.Parse(zString(row.c_str()))) << row;
            this->session->GetSession().GetMap().unitTypes.Append(t);
        }
        this->command = HvCommandManager::Create();
        this->command->SetCurrentPlayerState(&this->map->GetPlayer(1));
        HvDamageTable table;
        for (int i = 0; i < 11; i++)
        {
            std::string row(1, char('A' + i));
            for (int j = 0; j < 11; j++)
            {
                auto d = this->damage.find(std::string(1, char('A' + i)) + char('A' + j));
                row += ":" + std::to_string(d == this->damage.end() ? 0 : d->second);
            }
            EXPECT_EQ(0, table.ParseRow(zString(row.c_str())));
        }
        this->command->SetDamageTable(table);
        return true;
    }

    void TearDown() override
    {
        this->command = 0;
        this->session = 0;
        this->CloseWorld();
        this->locale = 0;
        IO::Console::Instance()->RemoveHandler(this->capture);
        this->capture = 0;
        HvMatchWorldFixture::TearDown();
    }

    Game::HvUnit* Unit(int i) const { return this->map->GetTile(i)->unit.get_unsafe(); }
    Game::HvBuilding* Building(int i) const { return this->map->GetTile(i)->building.get_unsafe(); }
    Game::HvTerrain* Terrain(int i) const { return this->map->GetTile(i)->terrain.get_unsafe(); }

    /// the plain info of the unit on the tile
    std::string UnitInfo(int tile, bool preview = false)
    {
        HvInfoRecord r;
        this->command->BuildUnitInfo(this->Unit(tile), preview, r);
        return Lines(r);
    }
    std::string BuildingInfo(int tile)
    {
        HvInfoRecord r;
        this->command->BuildBuildingInfo(this->Building(tile), r);
        return Lines(r);
    }
    std::string TerrainInfo(int tile)
    {
        HvInfoRecord r;
        this->command->BuildTerrainInfo(this->Terrain(tile), r);
        return Lines(r);
    }
    /// a left click of the current player on the tile in state 0
    void Select(int tile)
    {
        this->command->SetState(0);
        this->command->OnTileClicked(tile, true);
    }
    /// the unit info window's record after pointing at the tile
    std::string PointAt(int tile)
    {
        this->windows.infos.clear();
        this->command->ShowTileInfo(tile);
        return this->windows.infos.empty() ? std::string("(none)") : this->windows.infos.back();
    }

    Ptr<Recorder> capture;
    FakeMatch match;
    FakeShell shell;
    FakeSounds sounds;
    FakeWindows windows;
    Ptr<Locale::LocaleServer> locale;
    Ptr<HvSessionManager> session;
    Ptr<HvCommandManager> command;
    /// attacker letter + target letter to the table's damage; 0 elsewhere
    std::map<std::string, int> damage;
    /// the match's unit type rows (eighteen columns)
    std::vector<std::string> typeRows = {
        "Guardian-u_guardian-infantry-A-Guardian-1-1-idle-occupy-1.0-m-a-1000-3-1-1-12-11",
        "Guardian-u_guardian-infantry-A-Guardian-1-2-idle-occupy-1.0-m-a-1000-3-1-1-12-11",
        "Atomizer-u_atomizer-artillery-J-Atomizer-0-1-idle-fire-1.0-m-a-4000-2-2-4-10-10",
        "Hopper-u_hopper-transport-D-Hopper-0-1-idle-carry-1.0-m-a-1200-6-1-1-8-8",
        "Guardian-u_guardian2-infantry-A-Guardian-1-1-idle-occupy-1.0-m-a-1000-9-1-1-99-99",
    };
};
} // namespace

//------------------------------------------------------------------------------
// The plain info of each kind of unit: the "loaded" row only for a
// transporter that carries a unit, the range as one number or "min - max",
// an unowned unit described as "Neutral" with owner 0.
TEST_F(HvInfoTextTest, PlainUnitRowsByKind)
{
    SmallMap m;
    m.units = "0A1-2J1-4D1-10D2-14E2-20A2";
    ASSERT_TRUE(this->Start(m)) << this->capture->text;
    // the Guardian on tile 20 boards the transporter on tile 10
    this->Unit(10)->Load(this->Unit(20));
    this->map->RemoveUnitFromTile(20);
    this->Unit(14)->SetInt(HvMapUnit::Owner, 0);

    const std::string head = L("type");
    const std::string close = L("unit_type_Nahkampfeinheit");
    const struct
    {
        int tile;
        std::string rows;
    } cases[] = {
        { 0, "Guardian\nAnn\nowner||1\ntype|" + head + "|" + close + "\nhealth|" + L("health") + "|10\nmax_range|" +
                 L("max_range") + "|1\nmove_points|" + L("move_points") + "|3\n" },
        { 2, "Atomizer\nAnn\nowner||1\ntype|" + head + "|" + L("unit_type_Fernkampfeinheit") + "\nhealth|" + L("health") +
                 "|10\nmax_range|" + L("max_range") + "|2 - 4\nmove_points|" + L("move_points") + "|2\n" },
        { 4, "Hopper\nAnn\nowner||1\ntype|" + head + "|" + L("unit_type_Transporteinheit") + "\nhealth|" + L("health") +
                 "|10\nmax_range|" + L("max_range") + "|1\nmove_points|" + L("move_points") + "|6\n" },
        { 10, "Hopper\nBob\nowner||2\ntype|" + head + "|" + L("unit_type_Transporteinheit") + "\nloaded|" +
                  L("loaded_with") + "|" + L("Guardian") + "\nhealth|" + L("health") + "|10\nmax_range|" + L("max_range") +
                  "|1\nmove_points|" + L("move_points") + "|6\n" },
        { 14, "TerrainTank\n" + L("Neutral") + "\nowner||0\ntype|" + head + "|" + close + "\nhealth|" + L("health") +
                  "|10\nmax_range|" + L("max_range") + "|1\nmove_points|" + L("move_points") + "|5\n" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.rows, this->UnitInfo(c.tile)) << "tile " << c.tile;
    }
    // live values: the current structure points, the ranges as they stand
    this->Unit(0)->SetInt(HvMapUnit::UnitStructurePoints, 4);
    this->Unit(0)->SetInt(HvMapUnit::UnitMaxBattleRange, 3);
    EXPECT_NE(std::string::npos, this->UnitInfo(0).find("health|" + L("health") + "|4\nmax_range|" + L("max_range") + "|1 - 3\n"));
}

// The attack preview of the selected (or else the inspected) unit against
// the unit on an attack-marked tile: the expected damage caused, and the
// damage suffered only when the defender can strike back at the
// attacker's tile; no labels.
TEST_F(HvInfoTextTest, AttackPreviewDamageCausedAndSuffered)
{
    SmallMap m;
    m.units = "12A1-13E2-11C2-7D2-17J2-22J2-2E2";
    m.tiles[7] = "FA";
    this->damage = { { "AE", 40 }, { "AC", 10 }, { "CA", 30 }, { "AD", 10 }, { "AJ", 10 }, { "JA", 50 }, { "EA", 20 } };
    ASSERT_TRUE(this->Start(m)) << this->capture->text;
    Game::HvUnit* attacker = this->Unit(12);
    attacker->SetMarkerState(1);
    this->Select(12);
    ASSERT_EQ(attacker, this->command->GetSelectedEntity());
    // the selection marks the neighbours 7, 11, 13 and 17; 22 is marked
    // by hand with the other attack colour
    this->map->MarkTile(22, HvGridTile::Tinted, true);

    const std::string a = "Guardian\nAnn\nowner||1\nhealth||";
    const struct
    {
        int tile;
        int points;
        std::string rows;
    } cases[] = {
        // grass cover 2, half strength: (40 - 8) * 0.5 = 16; the tank left
        // with 10 - 16 points strikes back with 0
        { 13, 5, a + "5\ndamage_cause||16\ncurrent_enemy||" + L("TerrainTank") + "\nhealth||10\ndamage_suffer||0\n" },
        // (10 - 2) * 1 = 8; the patrol left with 2 of 10 strikes back:
        // (30 - 6) * 0.2 = 4.8, rounded to 5
        { 11, 10, a + "10\ndamage_cause||8\ncurrent_enemy||" + L("Patrol") + "\nhealth||10\ndamage_suffer||5\n" },
        // forest cover 9, a tenth of the points: 0.1 is raised to 1; a
        // transporter never strikes back
        { 7, 1, a + "1\ndamage_cause||1\ncurrent_enemy||" + L("Hopper") + "\nhealth||10\n" },
        // the artillery's minimum range 2 does not reach its neighbour ...
        { 17, 10, a + "10\ndamage_cause||8\ncurrent_enemy||" + L("Atomizer") + "\nhealth||10\n" },
        // ... but reaches two tiles: (50 - 10) * 0.2 = 8
        { 22, 10, a + "10\ndamage_cause||8\ncurrent_enemy||" + L("Atomizer") + "\nhealth||10\ndamage_suffer||8\n" },
    };
    for (const auto& c : cases)
    {
        attacker->SetInt(HvMapUnit::UnitStructurePoints, c.points);
        EXPECT_EQ(c.rows, this->PointAt(c.tile)) << "tile " << c.tile;
    }
    // an unmarked tile shows the plain info of the enemy
    EXPECT_EQ(this->UnitInfo(2), this->PointAt(2));

    // with nothing selected the inspected enemy unit is the attacker
    this->command->ClearSelection();
    this->Unit(13)->SetMarkerState(1);
    this->Select(13);
    ASSERT_EQ(nullptr, this->command->GetSelectedEntity());
    ASSERT_EQ(this->Unit(13), this->command->GetInspectedUnit());
    ASSERT_TRUE(this->map->IsAttackMarked(12));
    attacker->SetInt(HvMapUnit::UnitStructurePoints, 10);
    // (20 - 4) * 1 = 16 against the guardian; it has nothing left to strike back with
    EXPECT_EQ("TerrainTank\nBob\nowner||2\nhealth||10\ndamage_cause||16\ncurrent_enemy||" + L("Guardian") +
                  "\nhealth||10\ndamage_suffer||0\n",
              this->PointAt(12));
}

// When an attack has been carried out, the info window under the cursor
// shows the defender's new values, not the preview of the attack: also
// when the attacker did not survive the strike back.
TEST_F(HvInfoTextTest, AfterAnAttackTheInfoShowsTheNewValuesNotThePreview)
{
    SmallMap m;
    // two pairs: 12 attacks 13, then 7 attacks 8
    m.units = "12A1-13E2-7A1-8E2";
    this->damage = { { "AE", 40 }, { "EA", 20 } };
    ASSERT_TRUE(this->Start(m)) << this->capture->text;
    const struct
    {
        const char* what;
        int from, to;
        bool attackerDestroyed;
    } cases[] = {
        { "both survive", 12, 13, false },
        { "the attacker destroyed by the strike back", 7, 8, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Ptr<Game::HvUnit> attacker = this->Unit(c.from);
        Game::HvUnit* defender = this->Unit(c.to);
        attacker->SetMarkerState(1);
        this->Select(c.from);
        ASSERT_TRUE(this->map->IsAttackMarked(c.to));
        this->windows.infos.clear();
        this->map->UpdateCursor(this->map->TileIndexToPosition(c.to));
        ASSERT_FALSE(this->windows.infos.empty());
        EXPECT_NE(std::string::npos, this->windows.infos.back().find("damage_cause")) << "the preview";

        // the exchange's result, as the attack property leaves it
        defender->SetInt(HvMapUnit::UnitStructurePoints, 3);
        attacker->SetInt(HvMapUnit::UnitStructurePoints, c.attackerDestroyed ? 0 : 6);
        if (c.attackerDestroyed)
        {
            this->map->DestroyEntityOnTile(1, this->map->TileIndexToPosition(c.from));
        }
        this->windows.infos.clear();
        this->command->ExecuteMenuAction(5);
        ASSERT_FALSE(this->windows.infos.empty());
        const std::string shown = this->windows.infos.back();
        EXPECT_EQ(std::string::npos, shown.find("damage_cause")) << shown;
        EXPECT_EQ(this->UnitInfo(c.to), shown);
        EXPECT_NE(std::string::npos, shown.find("health|" + L("health") + "|3\n")) << shown;
        this->command->ClearSelection();
    }
}

// The occupation row closes a unit info exactly when the unit could take
// the building it stands on: an "A" or "B" unit of another side.
TEST_F(HvInfoTextTest, OccupationRoundsOfAUnitOnABuilding)
{
    SmallMap m;
    m.buildings = "0A1-1A2-2A0-3A1";
    m.units = "0A2-1A2-2A1-3C2";
    ASSERT_TRUE(this->Start(m)) << this->capture->text;
    const std::string row = "occup_rounds|" + L("occupRounds") + "|";
    const struct
    {
        int tile;
        int pointsLeft;
        int unitPoints;
        std::string last;
    } cases[] = {
        // an enemy guardian on the current player's city: 15 / 10 + 0.5 -> 2
        { 0, 15, 10, row + "2\n" },
        { 0, 14, 10, row + "1\n" },
        // its own side's building, and a unit above "B": no row
        { 1, 15, 10, "move_points|" + L("move_points") + "|3\n" },
        { 3, 15, 10, "move_points|" + L("move_points") + "|6\n" },
        // a neutral building can be taken by anyone
        { 2, 150, 10, row + "15\n" },
        // nothing left to break: no row
        { 0, 0, 10, "move_points|" + L("move_points") + "|3\n" },
    };
    for (const auto& c : cases)
    {
        this->Building(c.tile)->SetInt(HvMapBuilding::OccupationPointsLeft, c.pointsLeft);
        this->Unit(c.tile)->SetInt(HvMapUnit::UnitStructurePoints, c.unitPoints);
        const std::string info = this->UnitInfo(c.tile);
        EXPECT_EQ(c.last, info.substr(info.rfind('\n', info.size() - 2) + 1)) << "tile " << c.tile;
    }
}

// Building rows: owner, resistance, cover, income, repair (looked up by
// the building's name even when its id differs), three move costs and the
// occupation rounds of the selected unit only.
TEST_F(HvInfoTextTest, BuildingRowsWithAndWithoutASelectedUnit)
{
    SmallMap m;
    m.buildings = "6A1-8A0-16C2-18B1";
    m.units = "12A1-11C1";
    ASSERT_TRUE(this->Start(m)) << this->capture->text;
    for (int t : { 6, 8, 16 })
    {
        this->Building(t)->SetInt(HvMapBuilding::OccupationPointsLeft, 15);
    }
    // the entity id of the base differs from its name
    this->Building(18)->SetString(Game::HvBuilding::Id, "Factory");

    const std::string costs = "waycost_inf|" + L("wayCost") + " " + L("infantrieeinheiten") + "|1\nwaycost_fahr|" +
                              L("wayCost") + " " + L("fahrende_einheiten") + "|";
    const std::string flight = "\nwaycost_flug|" + L("wayCost") + " " + L("flugeinheiten") + "|1\n";
    auto rows = [&](const char* name, const std::string& owner, int ownerNumber, int resistance, int cover, int money,
                    int repair, const char* tank) {
        return std::string(name) + "\n" + owner + "\nowner||" + std::to_string(ownerNumber) + "\nwiederstand|" +
               L("wiederstandskraft") + "|" + std::to_string(resistance) + "\ndeckung|" + L("deckung") + "|" +
               std::to_string(cover) + "\nmoney|" + L("money") + "|" + std::to_string(money) + "\nreparatur|" +
               L("reparatur") + "|" + std::to_string(repair) + "\n" + costs + tank + flight;
    };
    const std::string own = rows("City", "Ann", 1, 15, 3, 1000, 7, "1");
    const std::string neutral = rows("City", L("neutral"), 0, 15, 3, 1000, 7, "1");
    const std::string enemy = rows("Headquarters", "Bob", 2, 15, 6, 2000, 9, "1");
    const std::string rounds = "occup_rounds|" + L("occupRounds") + "|2\n";

    // nothing selected: never the occupation row, whatever stands there
    EXPECT_EQ(own, this->BuildingInfo(6));
    EXPECT_EQ(neutral, this->BuildingInfo(8));
    EXPECT_EQ(enemy, this->BuildingInfo(16));
    EXPECT_EQ(rows("Base", "Ann", 1, 200, 4, 1500, 5, "2"), this->BuildingInfo(18));

    // a guardian of player 1 selected: rounds for the neutral and the enemy building
    this->Unit(12)->SetMarkerState(1);
    this->Select(12);
    ASSERT_EQ(this->Unit(12), this->command->GetSelectedEntity());
    EXPECT_EQ(own, this->BuildingInfo(6));
    EXPECT_EQ(neutral + rounds, this->BuildingInfo(8));
    EXPECT_EQ(enemy + rounds, this->BuildingInfo(16));

    // a patrol selected: it cannot occupy
    this->command->ClearSelection();
    this->Unit(11)->SetMarkerState(1);
    this->Select(11);
    ASSERT_EQ(this->Unit(11), this->command->GetSelectedEntity());
    EXPECT_EQ(enemy, this->BuildingInfo(16));

    // a name without a row of costs: repair 0, cover 0, impassable for everyone
    this->command->ClearSelection();
    this->Building(16)->SetString(Game::HvBuilding::BuildingName, "Ruin");
    EXPECT_EQ("Ruin\nBob\nowner||2\nwiederstand|" + L("wiederstandskraft") + "|15\ndeckung|" + L("deckung") +
                  "|0\nmoney|" + L("money") + "|2000\nreparatur|" + L("reparatur") + "|0\nwaycost_inf|" + L("wayCost") +
                  " " + L("infantrieeinheiten") + "|" + L("noTrespassing") + "\nwaycost_fahr|" + L("wayCost") + " " +
                  L("fahrende_einheiten") + "|" + L("noTrespassing") + "\nwaycost_flug|" + L("wayCost") + " " +
                  L("flugeinheiten") + "|" + L("noTrespassing") + "\n",
              this->BuildingInfo(16));
}

// Terrain rows: owner -1, the cover of the tile (a building's where one
// stands) and the terrain's own move costs; 0 shows 0, a negative cost
// the impassable text.
TEST_F(HvInfoTextTest, TerrainRows)
{
    SmallMap m;
    m.tiles[1] = "RA";
    m.tiles[2] = "FA";
    m.buildings = "3A1";
    ASSERT_TRUE(this->Start(m)) << this->capture->text;
    auto rows = [](const char* name, int cover, const std::string& inf, const std::string& tank, const std::string& air) {
        return std::string(name) + "\n\nowner||\ndeckung|" + L("deckung") + "|" + std::to_string(cover) +
               "\nwaycost_inf|" + L("wayCost") + " " + L("infantrieeinheiten") + "|" + inf + "\nwaycost_fahr|" +
               L("wayCost") + " " + L("fahrende_einheiten") + "|" + tank + "\nwaycost_flug|" + L("wayCost") + " " +
               L("flugeinheiten") + "|" + air + "\n";
    };
    EXPECT_EQ(rows("Grass", 2, "1", "1", "1"), this->TerrainInfo(0));
    EXPECT_EQ(rows("Road", 0, "1", "0", "1"), this->TerrainInfo(1));
    EXPECT_EQ(rows("Forest", 9, "2", L("noTrespassing"), "1"), this->TerrainInfo(2));
    // the city's cover 3 under the grass's costs
    EXPECT_EQ(rows("Grass", 3, "1", "1", "1"), this->TerrainInfo(3));
}

// The info window follows the map cursor: the topmost entity of the tile
// (unit, else building, else terrain); a base that offers units keeps the
// icon strip open, every other tile hides it; a tile off the table
// leaves the window as it is.
TEST_F(HvInfoTextTest, TileInfoFollowsTheCursorAndTheIconStrip)
{
    SmallMap m;
    m.buildings = "6A1-12B1-18B2";
    m.units = "6E2";
    m.basis = "12*AD";
    ASSERT_TRUE(this->Start(m)) << this->capture->text;
    this->windows.Take();

    // the cursor's move onto a tile asks for its info
    this->map->UpdateCursor(this->map->TileIndexToPosition(6));
    ASSERT_EQ(1u, this->windows.infos.size());
    EXPECT_EQ(this->UnitInfo(6), this->windows.infos.back());
    EXPECT_EQ("hide, info", this->windows.Take());

    this->map->UpdateCursor(this->map->TileIndexToPosition(12));
    EXPECT_EQ("icons textures:gui/icon_Guardian_1c_small.dds textures:gui/icon_Hopper_1c_small.dds, info",
              this->windows.Take());
    EXPECT_EQ(this->BuildingInfo(12), this->windows.infos.back());
    this->windows.Take();

    // a base without production and plain terrain hide the strip
    this->map->UpdateCursor(this->map->TileIndexToPosition(18));
    EXPECT_EQ("hide, info", this->windows.Take());
    this->map->UpdateCursor(this->map->TileIndexToPosition(0));
    EXPECT_EQ(this->TerrainInfo(0), this->windows.infos.back());
    EXPECT_EQ("hide, info", this->windows.Take());

    for (int outside : { -1, 25, 1000 })
    {
        this->command->ShowTileInfo(outside);
        EXPECT_EQ("", this->windows.Take()) << outside;
    }
}

// Selecting or inspecting a unit: its info, the selection sound, and its
// weapon range ("J" and "K": every tile they can fire at); idle (state 0)
// only when a tile was marked; a transporter marks nothing.
TEST_F(HvInfoTextTest, UnitInfoAndRangeOfASelection)
{
    SmallMap m;
    m.units = "12A1-0J1-4D1-24J2";
    ASSERT_TRUE(this->Start(m)) << this->capture->text;
    auto marked = [&]() {
        int n = 0;
        for (int i = 0; i < 25; i++) n += this->map->IsAttackMarked(i) ? 1 : 0;
        return n;
    };
    // an artillery out of reach of the whole map marks nothing
    this->Unit(24)->SetInt(HvMapUnit::UnitMinBattleRange, 9);
    this->Unit(24)->SetInt(HvMapUnit::UnitMaxBattleRange, 12);
    const struct
    {
        int tile;
        int marks;
        int state;
    } cases[] = {
        { 12, 13, 0 },  // move 3 and range 1 cover more than the map's middle
        { 0, 12, 0 },   // 2 to 4 tiles from the corner, whoever stands there
        { 4, 0, 22 },
        { 24, 0, 22 },
    };
    for (const auto& c : cases)
    {
        this->map->ResetGrid();
        this->sounds.played.clear();
        this->windows.infos.clear();
        this->command->SetState(22);
        this->command->ShowUnitInfoAndRange(this->Unit(c.tile));
        EXPECT_EQ(std::vector<std::string>{ "unitSelect/0" }, this->sounds.played) << c.tile;
        ASSERT_EQ(1u, this->windows.infos.size()) << c.tile;
        EXPECT_EQ(this->UnitInfo(c.tile), this->windows.infos.back());
        EXPECT_EQ(c.state, this->command->GetState()) << c.tile;
        if (c.tile != 12)
        {
            EXPECT_EQ(c.marks, marked()) << c.tile;
        }
        else
        {
            EXPECT_GT(marked(), 0);
        }
    }
}

// Shift-clicking a unit of the other player shows where it can move.
TEST_F(HvInfoTextTest, ForeignMoveRangeOfTheInspectedUnit)
{
    SmallMap m;
    m.units = "12A2";
    ASSERT_TRUE(this->Start(m)) << this->capture->text;
    this->Unit(12)->SetMarkerState(1);
    this->Select(12);
    ASSERT_EQ(this->Unit(12), this->command->GetInspectedUnit());
    this->map->ResetGrid();
    this->sounds.played.clear();
    this->command->SetState(22);
    this->command->ShowForeignMoveRange();
    EXPECT_EQ(std::vector<std::string>{ "unitSelect/0" }, this->sounds.played);
    EXPECT_EQ(0, this->command->GetState());
    const Util::Array<HvGridTile>& grid = this->map->GetGridTiles();
    EXPECT_EQ(HvGridTile::SelectedRed, grid[12].colour);
    EXPECT_EQ(HvGridTile::MoveRange, grid[13].colour);
    EXPECT_EQ(HvGridTile::MoveRange, grid[2].colour);
    EXPECT_EQ(HvGridTile::Grid, grid[0].colour);
}

// Leaving the target choice: the overlay is cleared and, with a unit
// selected, its action menu comes back (state 17).
TEST_F(HvInfoTextTest, CancelTargetChoiceReopensTheActionMenu)
{
    SmallMap m;
    m.units = "12A1";
    ASSERT_TRUE(this->Start(m)) << this->capture->text;
    this->command->SetState(4);
    this->command->CancelTargetChoice();
    EXPECT_EQ(4, this->command->GetState());

    this->Unit(12)->SetMarkerState(1);
    this->Select(12);
    ASSERT_EQ(this->Unit(12), this->command->GetSelectedEntity());
    ASSERT_EQ(HvGridTile::MoveRange, this->map->GetGridTiles()[13].colour);
    this->command->SetState(4);
    this->command->CancelTargetChoice();
    EXPECT_EQ(17, this->command->GetState());
    EXPECT_EQ(HvGridTile::Grid, this->map->GetGridTiles()[13].colour);
}

namespace
{
/// the five pages as "text|icon|isTextPage|title|owner|rows" lines, rows
/// joined by ";"
std::string
PageLines(const std::vector<HvInfoPage>& pages)
{
    std::string s;
    for (const HvInfoPage& p : pages)
    {
        std::string rows;
        for (int i = 0; i < p.info.entries.Size(); i++)
        {
            const HvInfoEntry& e = p.info.entries[i];
            rows += (i ? ";" : "") + std::string(e.key.Get()) + "=" +
                    (e.value < 0 ? std::string(e.text.Get()) : std::to_string(e.value));
        }
        s += std::string(p.text.Get()) + "|" + p.icon.Get() + "|" + (p.isTextPage ? "T" : "F") + "|" + p.info.title.Get() +
             "|" + p.info.ownerText.Get() + "|" + rows + "\n";
    }
    return s;
}
const char* const EmptyPage = "||F|||\n";
} // namespace

// The build menu's info about a unit type: a description page and the
// values of the first matching unit type row, pages 3 and 4, tab flag 1.
TEST_F(HvInfoTextTest, UnitTypeInfoPages)
{
    SmallMap m;
    ASSERT_TRUE(this->Start(m)) << this->capture->text;
    this->command->ShowUnitTypeInfo("Guardian");
    EXPECT_EQ("extra", this->windows.Take());
    EXPECT_EQ(1, this->windows.flags);
    const std::string icon = "textures:gui/icon_Guardian_1.dds";
    const std::string text = L("text_Guardian1") + "\n\n" + L("info_Guardian1");
    // the first of the two rows of player 1's guardian: 11 points, 3 moves
    EXPECT_EQ(std::string(EmptyPage) + EmptyPage + EmptyPage + text + "|" + icon + "|T|Guardian|Ann|\np2|" + icon +
                  "|F|||owner=1;type=" + L("unit_type_Nahkampfeinheit") + ";health=11;max_range=1;move_points=3\n",
              PageLines(this->windows.pages));
    HvInfoRecord r;
    EXPECT_TRUE(this->command->BuildUnitTypeInfo("Atomizer", 1, r));
    EXPECT_EQ("\n\nowner||1\ntype|" + L("type") + "|" + L("unit_type_Fernkampfeinheit") + "\nhealth|" + L("health") +
                  "|10\nmax_range|" + L("max_range") + "|2 - 4\nmove_points|" + L("move_points") + "|2\n",
              Lines(r));

    // player 2 has no such type: the values page has no rows, the text stays
    this->session->SetCurrentPlayer(2);
    this->command->ShowUnitTypeInfo("Hopper");
    const std::string icon2 = "textures:gui/icon_Hopper_2.dds";
    EXPECT_EQ(std::string(EmptyPage) + EmptyPage + EmptyPage + L("text_Hopper2") + "\n\n" + L("info_Hopper2") + "|" +
                  icon2 + "|T|Hopper|Bob|\np2|" + icon2 + "|F|||\n",
              PageLines(this->windows.pages));
    HvInfoRecord kept;
    kept.SetTitle("x");
    EXPECT_FALSE(this->command->BuildUnitTypeInfo("Hopper", 2, kept));
    EXPECT_EQ("x\n\n", Lines(kept));
}

// The extra info of a tile from a right click while idle: unit pages,
// building or terrain pages, the production page of a base named "Base";
// without a production page the pages move one slot up.
TEST_F(HvInfoTextTest, TileExtraInfoPagesAndFlags)
{
    SmallMap m;
    m.buildings = "6B1-7B0-8A2";
    m.units = "12A1-8A2-3E1";
    ASSERT_TRUE(this->Start(m)) << this->capture->text;
    Game::HvBuilding::ProductionEntry soldier, tank;
    soldier.unitLetter = "A";
    soldier.unitName = "Soldier";
    soldier.buildCosts = 100;
    tank.unitLetter = "E";
    tank.unitName = "Tank";
    tank.buildCosts = 300;
    this->Building(6)->AddProductionEntry(soldier);
    this->Building(6)->AddProductionEntry(tank);
    this->Unit(3)->SetInt(HvMapUnit::Owner, 0);

    auto rightClick = [&](int tile) {
        this->windows.Take();
        this->windows.pages.clear();
        this->windows.flags = -1;
        this->command->SetState(0);
        this->command->CancelAction(tile);
        return PageLines(this->windows.pages);
    };
    // a base with production and no unit: flags 4 | 8, no shift, and the
    // icon strip is left alone while the pages are built
    const std::string base = "textures:gui/icon_Base_1.dds";
    std::string pages = rightClick(6);
    EXPECT_EQ(12, this->windows.flags);
    EXPECT_EQ("extra", this->windows.Take());
    EXPECT_EQ(std::string(EmptyPage) + EmptyPage + L("text_Base") + "|" + base + "|T|Base|Ann|\np2|" + base +
                  "|F|Base|Ann|owner=1;wiederstand=200;deckung=4;money=1500;reparatur=5;waycost_inf=1;waycost_fahr=2;"
                  "waycost_flug=1\nSoldier~$100~Tank~$300~|" + base + "|F|Base|Ann|=1\n",
              pages);

    // a neutral base without production: the "nothing_2_build" page
    const std::string neutralBase = "textures:gui/icon_Base.dds";
    pages = rightClick(7);
    EXPECT_EQ(12, this->windows.flags);
    EXPECT_EQ(L("nothing_2_build") + "|" + neutralBase + "|T|Base|" + L("neutral") + "|=0\n",
              pages.substr(pages.rfind('\n', pages.size() - 2) + 1));

    // plain terrain: the terrain pages in slots 3 and 4
    const std::string grass = "textures:gui/icon_Grass.dds";
    pages = rightClick(0);
    EXPECT_EQ(2, this->windows.flags);
    EXPECT_EQ(std::string(EmptyPage) + EmptyPage + EmptyPage + L("text_Grass") + "|" + grass + "|T|Grass||\np2|" +
                  grass + "|F|Grass||owner=;deckung=2;waycost_inf=1;waycost_fahr=1;waycost_flug=1\n",
              pages);

    // a unit on open terrain: unit pages in slots 1 and 2, terrain in 3 and 4
    const std::string guardian = "textures:gui/icon_Guardian_1.dds";
    pages = rightClick(12);
    EXPECT_EQ(3, this->windows.flags);
    EXPECT_EQ(std::string(EmptyPage) + L("text_Guardian1") + "\n\n" + L("info_Guardian1") + "|" + guardian +
                  "|T|Guardian|Ann|\np2|" + guardian + "|F|Guardian|Ann|owner=1;type=" + L("unit_type_Nahkampfeinheit") +
                  ";health=10;max_range=1;move_points=3\n" + L("text_Grass") + "|" + grass + "|T|Grass||\np2|" + grass +
                  "|F|Grass||owner=;deckung=2;waycost_inf=1;waycost_fahr=1;waycost_flug=1\n",
              pages);

    // an unowned unit: the icon without a number, the text keys with "0"
    pages = rightClick(3);
    EXPECT_EQ(0u, pages.find(std::string(EmptyPage) + L("text_TerrainTank0") + "\n\n" + L("info_TerrainTank0") +
                                "|textures:gui/icon_TerrainTank.dds|T|TerrainTank|" + L("Neutral") + "|\n"));

    // a unit on a building: unit and building pages, no terrain; the
    // building's occupation row is left out (no unit selected)
    pages = rightClick(8);
    EXPECT_EQ(5, this->windows.flags);
    EXPECT_NE(std::string::npos, pages.find("|T|City|Bob|\np2|textures:gui/icon_City_2.dds|F|City|Bob|owner=2;"));

    // a "B" building not named "Base" gets no production page
    this->Building(6)->SetString(Game::HvBuilding::BuildingName, "Depot");
    pages = rightClick(6);
    EXPECT_EQ(4, this->windows.flags);
    EXPECT_EQ(0u, pages.find(std::string(EmptyPage) + EmptyPage + EmptyPage + L("text_Depot")));
}

// The small production icons of a base: an owned base's with the owner's
// number and "c_small", a neutral base's with the current player's
// number and "b_small".
TEST_F(HvInfoTextTest, ProduceIconNames)
{
    SmallMap m;
    m.buildings = "6B1-7B0";
    m.basis = "6*AJ-7*D";
    ASSERT_TRUE(this->Start(m)) << this->capture->text;
    this->session->SetCurrentPlayer(2);
    this->windows.Take();
    this->command->ShowProduceIcons(this->Building(6));
    EXPECT_EQ("icons textures:gui/icon_Guardian_1c_small.dds textures:gui/icon_Atomizer_1c_small.dds",
              this->windows.Take());
    this->command->ShowProduceIcons(this->Building(7));
    EXPECT_EQ("icons textures:gui/icon_Hopper_2b_small.dds", this->windows.Take());
    this->session->SetCurrentPlayer(1);
    this->command->ShowProduceIcons(this->Building(7));
    EXPECT_EQ("icons textures:gui/icon_Hopper_1b_small.dds", this->windows.Take());
}

// Locale texts are UTF-8 and reach the windows unchanged: the German
// umlauts of the game's own text table arrive as they stand there.
TEST_F(HvInfoTextTest, UmlautsArriveInUtf8Once)
{
    const std::string table = TestSupport::SourceDir() + "/data/data/tables/locale.xml";
    ASSERT_TRUE(fs::exists(table)) << table;
    this->locale->Close();
    this->locale->Open();
    ASSERT_TRUE(this->locale->AddLocaleTable(zString(table.c_str()), "TextDe"));
    SmallMap m;
    m.units = "12D1-13A1";
    m.tiles[13] = "RA";
    ASSERT_TRUE(this->Start(m)) << this->capture->text;
    this->Unit(12)->Load(this->Unit(13));
    this->map->RemoveUnitFromTile(13);

    // "Wächter", the guardian carried by the "Hüpfer"
    const std::string row = this->UnitInfo(12);
    EXPECT_NE(std::string::npos, row.find("loaded|Beladen mit|W\xC3\xA4" "chter\n")) << row;
    this->command->SetState(0);
    this->command->CancelAction(12);
    ASSERT_EQ(5u, this->windows.pages.size());
    EXPECT_EQ(0u, PageLines(this->windows.pages).find(std::string(EmptyPage) + "H\xC3\xBC" "pfer:"));
    // "Straßen" on the road's page
    this->command->CancelAction(13);
    EXPECT_EQ("Stra\xC3\x9F" "en bieten keine Deckung.", std::string(this->windows.pages[3].text.Get()));
}

// The game program loads the world database's locale table first and the
// game's text table beside it; the locale server refuses a table that
// repeats a key, which would leave every info text a placeholder.
TEST_F(HvInfoTextTest, GameTextsLoadBesideTheWorldDatabaseTexts)
{
    ASSERT_TRUE(this->Start(SmallMap())) << this->capture->text;
    const std::string data = TestSupport::SourceDir() + "/data/";
    const struct
    {
        const char* db;
        const char* column;
        const char* cover;
        const char* loading;
    } cases[] = {
        { "locale.db4", "TextEn", "Cover", "Loading..." },
        { "locale_en.db4", "TextEn", "Cover", "Loading..." },
        { "locale_de.db4", "TextDe", "Deckung", "L\xC3\xA4" "dt ..." },
    };
    for (const auto& c : cases)
    {
        this->locale->Close();
        this->locale->Open();
        ASSERT_TRUE(this->locale->LoadLocaleDatabase("_Locale", zString((data + "db/" + c.db).c_str()))) << c.db;
        EXPECT_TRUE(this->locale->AddLocaleTable(zString((data + "data/tables/locale.xml").c_str()), c.column))
            << c.db << "\n" << this->capture->text;
        EXPECT_STREQ(c.cover, this->locale->GetLocaleText("deckung").Get()) << c.db;
        // the load screen's text is there exactly once, in one of the two
        EXPECT_STREQ(c.loading, this->locale->GetLocaleText("loading").Get()) << c.db;
    }
}

}  // namespace hvinfotexts_test
