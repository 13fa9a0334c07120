//------------------------------------------------------------------------------
//  Level building, the grid overlay and the map cursor of the map manager,
//  headless (no graphics level) over the bundled world databases, the real
//  category, factory and entity managers, stock maps and small maps made
//  here.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>
#include "foundation/util/random.h"
#include "framework/attr/attributes.h"
#include "framework/db2/dbserver.h"
#include "framework/game/server.h"
#include "framework/game/time/timesource.h"
#include "framework/managers/categorymanager.h"
#include "framework/managers/entitymanager.h"
#include "framework/managers/worldhooks.h"
#include "framework/managers/worldservices.h"
#include "framework/physics/contactpoint.h"
#include "framework/physics/filterset.h"
#include "framework/physics/level.h"
#include "framework/physics/server.h"
#include "game/entities/hvbuilding.h"
#include "game/entities/hvterrain.h"
#include "game/entities/hvunit.h"
#include "game/managers/hvfactorymanager.h"
#include "game/managers/map/hvmapmanager.h"
#include "game/services/hvcommandservices.h"
#include "game/services/hvmatchservices.h"
#include "game/services/hvshellservices.h"
#include "foundation/io/console.h"
#include "foundation/io/consolehandler.h"
#include "hvmatchworldfixture.h"
#include "support/testpaths.h"

// kept to this file: the test files are compiled in batches
namespace hvlevel_test
{

using Managers::HvMapManager;
namespace fs = std::filesystem;

namespace
{
/// what goes through the console
class Recorder : public IO::ConsoleHandler
{
public:
    void Print(const Util::String& s) override { this->text += s.AsCString(); }
    std::string Text() const { return this->text; }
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
    int GetGameMode() const override { return this->gameMode; }
    zString GetProfileName() const override { return "default"; }
    zString GetUserProfileName() const override { return "default"; }
    zString GetPlayerName(int player) const override { return 1 == player ? "Ann" : "Bob"; }
    zString GetFreeplayMapName() const override { return ""; }
    zString GetCampaignMapName() const override { return ""; }
    int gameMode = FreePlay;
};

class FakeCommand : public HvCommandServices
{
public:
    bool IsRunningCommandList() const override { return false; }
    bool IsReplayingTurns() const override { return false; }
    void OnBuildingOccupied(const vector3&, Game::HvBuilding*) override {}
    void SetCurrentPlayerState(HvPlayerState* state) override { this->current = state; }
    void ShowTileInfo(int tile) override { this->tileInfos.push_back(tile); }
    HvPlayerState* current = 0;
    std::vector<int> tileInfos;
};

/// a step of the start after the map's build: it reads the players' units
/// as the camera's start does
class AfterMapProbe : public Game::Manager
{
    FoundationDeclareClass(AfterMapProbe);
public:
    void OnStart() override
    {
        this->started = true;
        Managers::HvMapManager* map = Managers::HvMapManager::Instance();
        this->readyUnit = map->GetPlayer(1).NextReadyUnit();
    }
    bool started = false;
    Game::HvUnit* readyUnit = 0;
};

class FakeShell : public HvShellServices
{
public:
    int GetTurnNumber(bool) const override { return 1; }
    int GetOccupationPoints(const zString&) const override { return -1; }
    HvMatchStatistics* GetMatchStatistics() override { return &this->stats; }
    HvMatchStatistics stats;
};

/// a map of width x height tiles: every tile "G" unless listed in tiles
/// (index to "Tile" entry), with the given building, unit and base lists
struct SmallMap
{
    int width = 3;
    int height = 3;
    std::map<int, std::string> tiles;
    std::string buildings;
    std::string units;
    std::string basis;
    std::string unitRows = "Guardian-A-Guardian-1-1-idle-1000-3-1-1-100-100|Guardian-A-Guardian-1-2-idle-1000-3-1-1-100-100";

    std::string Text() const
    {
        std::string tileList;
        for (int i = 0; i < width * height; i++)
        {
            auto t = this->tiles.find(i);
            tileList += (i ? "-" : "") + (t == this->tiles.end() ? std::string("GA") : t->second);
        }
        std::string rows;
        size_t from = 0;
        while (from <= this->unitRows.size())
        {
            size_t bar = this->unitRows.find('|', from);
            if (bar == std::string::npos) bar = this->unitRows.size();
            rows += "<Row Value=\"" + this->unitRows.substr(from, bar - from) + "\"/>\n";
            from = bar + 1;
        }
        return "<?xml version=\"1.0\"?>\n<MapProtocol version=\"01\">\n"
               "<List_of_players><Player data=\"01-500-20\"/><Player data=\"02-800-20\"/></List_of_players>\n"
               "<Data_Tables>\n<TableTerrain>\n"
               "<Row Value=\"Id-TerrainId-TerrainName-TileBaseType\"/><Row Value=\"x\"/><Row Value=\"x\"/>\n"
               "<Row Value=\"Grass-G-Grass-1\"/><Row Value=\"Road-R-Road-2\"/><Row Value=\"Beach-S-Beach-7\"/>\n"
               "</TableTerrain>\n<TableBuildings>\n"
               "<Row Value=\"Id-BuildingId-BuildingName-EmissiveMap-BuildingBaseType-Owner-MoneyPerRound-OccupationPoints\"/>"
               "<Row Value=\"x\"/><Row Value=\"x\"/>\n"
               "<Row Value=\"City-A-City-textures:buildings/b_city_emissive_neutral.dds-1-0-1000-150\"/>\n"
               "<Row Value=\"Base-B-Base-textures:buildings/b_base_emissive_neutral.dds-2-0-1000-200\"/>\n"
               "<Row Value=\"Headquarters-C-Headquarters-textures:buildings/b_headquarter_emissive_neutral.dds-3-0-2000-300\"/>\n"
               "</TableBuildings>\n<TableUnit>\n"
               "<Row Value=\"Id-UnitId-UnitName-UnitBaseType-Owner-State-BuildCosts-UnitMovePoints-UnitMinBattleRange-"
               "UnitMaxBattleRange-UnitStructurePoints-UnitMaxStructurePoints\"/><Row Value=\"x\"/><Row Value=\"x\"/>\n" +
               rows + "</TableUnit>\n</Data_Tables>\n<Map MapDescription=\"small\" validated=\"true\" MapSize=\"" + std::to_string(width) + " " + std::to_string(height) +
               "\" Tile=\"" + tileList + "\" Building=\"" + buildings + "\" Unit=\"" + units + "\" Basis=\"" + basis +
               "\"/>\n</MapProtocol>\n";
    }
};

std::string
ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void
ExecuteSql(const std::string& file, const char* sql)
{
    sqlite3* db = 0;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(file.c_str(), &db));
    char* error = 0;
    EXPECT_EQ(SQLITE_OK, sqlite3_exec(db, sql, 0, 0, &error)) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

std::string
GraphicsOf(Game::Entity* e)
{
    return e->GetString(Attr::Graphics).Get();
}

vector3
Position(Game::Entity* e)
{
    return e->GetMatrix44(Attr::Transform).pos_component();
}

class HvLevelTest : public HvMatchWorldFixture
{
protected:
    void SetUp() override
    {
        HvMatchWorldFixture::SetUp();
        this->capture = new Recorder;
        IO::Console::Instance()->AttachHandler(this->capture);
    }
    /// the servers and managers of a match, the map read from the text
    void Start(const std::string& mapText)
    {
        ASSERT_TRUE(this->OpenWorld());
        // the manager seeds the generator from the clock; tests choose the seed
        ASSERT_TRUE(this->ReadMapText(mapText, this->seed)) << this->capture->Text();
    }
    /// what the map manager's start does for the level
    bool Build()
    {
        if (!this->map.isvalid() || 0 == this->map->GetNumTiles())
        {
            ADD_FAILURE() << "no map was read";
            return false;
        }
        return HvMatchWorldFixture::BuildMap();
    }
    void StartStock(const char* name)
    {
        this->Start(ReadFile(TestSupport::SourceDir() + "/data/maps/" + name));
    }
    void TearDown() override
    {
        this->CloseWorld();
        IO::Console::Instance()->RemoveHandler(this->capture);
        this->capture = 0;
        HvMatchWorldFixture::TearDown();
    }
    /// live entities per category
    std::map<std::string, int> Census() const
    {
        std::map<std::string, int> n;
        const Util::Array<Ptr<Game::Entity>>& all = this->entities->GetEntities();
        for (IndexT i = 0; i < all.Size(); i++)
        {
            n[all[i]->GetCategory().Get()]++;
        }
        return n;
    }
    /// the border pieces at the tile's position plus the offset
    std::vector<std::string> PiecesAt(int tile, float dx, float dz) const
    {
        const vector3 at = this->map->TileIndexToPosition(tile) + vector3(dx, -0.05f, dz);
        std::vector<std::string> names;
        const Util::Array<Ptr<Game::Entity>>& pieces = this->map->GetGridEntities();
        for (IndexT i = 0; i < pieces.Size(); i++)
        {
            if ((Position(pieces[i]) - at).len() < 0.001f)
            {
                names.push_back(GraphicsOf(pieces[i]));
            }
        }
        return names;
    }
    Game::HvTerrain* Terrain(int i) const { return this->map->GetTile(i)->terrain.get_unsafe(); }
    Game::HvUnit* Unit(int i) const { return this->map->GetTile(i)->unit.get_unsafe(); }
    Game::HvBuilding* Building(int i) const { return this->map->GetTile(i)->building.get_unsafe(); }
    int Colour(int i) const { return this->map->GetGridTiles()[i].colour; }

    Ptr<Recorder> capture;
    FakeMatch match;
    FakeCommand command;
    FakeShell shell;
    uint32_t seed = 1;
};
} // namespace
} // namespace hvlevel_test
FoundationImplementClass(hvlevel_test::AfterMapProbe, Game::Manager);
namespace hvlevel_test
{

//------------------------------------------------------------------------------
// The 10 x 10 stock map: every tile its terrain, the border round the map,
// every building and unit of the map with its owner's bookkeeping.
TEST_F(HvLevelTest, StockMapBuildsTerrainBordersBuildingsAndUnits)
{
    this->StartStock("02_crossroads_1.xml");
    ASSERT_TRUE(this->Build()) << this->capture->Text();
    std::map<std::string, int> n = this->Census();
    EXPECT_EQ(100, n["Terrain"]);
    EXPECT_EQ(40 + 4, n["MapBorder"]);
    EXPECT_EQ(10, n["Buildings"]);
    EXPECT_EQ(6, n["Units"]);
    EXPECT_EQ(1, n["Cursor"]);
    EXPECT_EQ(0, n["LoadedSign"]);
    EXPECT_FLOAT_EQ(-35.0f, this->map->GetOriginX());
    EXPECT_FLOAT_EQ(-35.0f, this->map->GetOriginZ());
    EXPECT_EQ(0, this->map->GetCursorTile());

    int buildings[3] = { 0, 0, 0 };
    for (int i = 0; i < 100; i++)
    {
        Game::HvTerrain* t = this->Terrain(i);
        ASSERT_NE(nullptr, t) << i;
        EXPECT_EQ(this->map->TileIndexToPosition(i), Position(t));
        EXPECT_EQ(this->map->GetTile(i)->terrainName, t->GetString(Game::HvTerrain::TerrainId));
        EXPECT_EQ(HvGridTile::Grid, this->Colour(i));
        if (Game::HvBuilding* b = this->Building(i))
        {
            buildings[b->GetInt(HvMapBuilding::Owner)]++;
            EXPECT_EQ(this->map->GetTile(i)->buildingOwner, b->GetInt(HvMapBuilding::Owner));
            EXPECT_EQ(1, b->GetMarkerState());
        }
        if (Game::HvUnit* u = this->Unit(i))
        {
            const int owner = u->GetInt(HvMapUnit::Owner);
            EXPECT_EQ(this->map->GetTile(i)->unitName, u->GetString(HvMapUnit::UnitId));
            EXPECT_EQ(100, u->GetInt(HvMapUnit::UnitStructurePoints));
            EXPECT_NE(std::string::npos, GraphicsOf(u).find(1 == owner ? "_blue" : "_red")) << GraphicsOf(u);
            // player 2 starts in the lower half and faces up the map
            const matrix44 m = u->Game::Entity::GetMatrix44(Attr::Transform);
            EXPECT_NEAR(1 == owner ? 1.0f : -1.0f, m.m[2][2], 1e-5f);
            EXPECT_EQ(1, u->GetMarkerState());
        }
    }
    EXPECT_EQ(6, buildings[0]);
    EXPECT_EQ(2, buildings[1]);
    EXPECT_EQ(2, buildings[2]);
    EXPECT_EQ(6, this->shell.stats.neutralBuildings);
    for (int p = 1; p <= 2; p++)
    {
        HvPlayerState& player = this->map->GetPlayer(p);
        EXPECT_STREQ(1 == p ? "Ann" : "Bob", player.GetName().Get());
        EXPECT_EQ(4000, player.GetMoney());
        EXPECT_EQ(3, player.GetUnits().Size());
        EXPECT_EQ(2, player.GetOwnedBuildings().Size());
    }
    EXPECT_EQ(&this->map->GetPlayer(1), this->command.current);
}

// The 32 x 32 stock map with transporters: their loaded signs exist, and
// the border pieces stand on the ring of positions round the map, the
// corner pieces on its corner tiles.
TEST_F(HvLevelTest, LargeStockMapKeepsItsBorderOutsideThePlayableArea)
{
    this->StartStock("05_great_plains_1.xml");
    ASSERT_TRUE(this->Build()) << this->capture->Text();
    std::map<std::string, int> n = this->Census();
    EXPECT_EQ(32 * 32, n["Terrain"]);
    EXPECT_EQ(4 * 32 + 4, n["MapBorder"]);
    EXPECT_EQ(2, n["LoadedSign"]);
    const Util::Array<Ptr<Game::Entity>>& pieces = this->map->GetGridEntities();
    int corners = 0;
    for (IndexT i = 0; i < pieces.Size(); i++)
    {
        const vector3 p = Position(pieces[i]);
        const int column = (int)floorf((p.x - this->map->GetOriginX()) / 8.0f + 0.5f);
        const int row = (int)floorf((p.z - this->map->GetOriginZ()) / 8.0f + 0.5f);
        if (std::string::npos != GraphicsOf(pieces[i]).find("bordercorner"))
        {
            corners++;
            EXPECT_TRUE((0 == column || 31 == column) && (0 == row || 31 == row)) << column << " " << row;
        }
        else
        {
            EXPECT_TRUE(-1 == column || 32 == column || -1 == row || 32 == row) << column << " " << row;
        }
    }
    EXPECT_EQ(4, corners);
}

TEST_F(HvLevelTest, OriginOfOddAndEvenSides)
{
    const struct
    {
        int width, height;
        float x, z;
    } cases[] = { { 10, 3, -35.0f, -12.0f }, { 9, 4, -36.0f, -11.0f }, { 1, 2, -4.0f, -3.0f } };
    for (const auto& c : cases)
    {
        SmallMap m;
        m.width = c.width;
        m.height = c.height;
        this->Start(m.Text());
        ASSERT_TRUE(this->Build());
        EXPECT_FLOAT_EQ(c.x, this->map->GetOriginX()) << c.width;
        EXPECT_FLOAT_EQ(c.z, this->map->GetOriginZ()) << c.height;
        EXPECT_EQ(vector3(c.x, 0.0f, c.z), Position(this->Terrain(0)));
        this->TearDown();
        this->SetUp();
    }
}

// Border pieces stand on the neighbouring positions of the open sides; a
// corner tile gets a corner piece, a surrounded tile nothing, and a map
// border tile ("Y") neither terrain nor the cursor.
TEST_F(HvLevelTest, BorderPiecesAroundThePlayableArea)
{
    SmallMap m;
    m.width = 4;
    m.height = 3;
    // column 3 lies outside the playable area; a building stands on it
    m.tiles = { { 3, "YA" }, { 7, "YA" }, { 11, "YA" } };
    m.buildings = "7A0";
    this->Start(m.Text());
    ASSERT_TRUE(this->Build()) << this->capture->Text();
    // corner tile 0: left and upper side off the map
    EXPECT_EQ(std::vector<std::string>{ "terrain/t_border_c" }, this->PiecesAt(0, -8.0f, 0.0f));
    EXPECT_EQ(std::vector<std::string>{ "terrain/t_border_d" }, this->PiecesAt(0, 0.0f, -8.0f));
    EXPECT_EQ(std::vector<std::string>{ "terrain/t_bordercorner_c" }, this->PiecesAt(0, 0.0f, 0.0f));
    // tile 5 is surrounded by playable tiles
    EXPECT_TRUE(this->PiecesAt(5, 0.0f, 0.0f).empty());
    // tile 6 has a "Y" to its right: one piece standing on it
    EXPECT_EQ(std::vector<std::string>{ "terrain/t_border_a" }, this->PiecesAt(6, 8.0f, 0.0f));
    // tile 10, lower right of the playable area: right and lower side, corner "_a"
    EXPECT_EQ(std::vector<std::string>{ "terrain/t_bordercorner_a" }, this->PiecesAt(10, 0.0f, 0.0f));
    EXPECT_EQ(std::vector<std::string>{ "terrain/t_border_b" }, this->PiecesAt(10, 0.0f, 8.0f));
    const Util::Array<bool>& open = this->map->GetTile(6)->openSides;
    EXPECT_TRUE(open[0] && open[1] && !open[2] && open[3]);
    std::map<std::string, int> n = this->Census();
    EXPECT_EQ(9, n["Terrain"]);
    EXPECT_EQ(12 + 4, n["MapBorder"]);
    // the building on the border tile stands without terrain
    ASSERT_NE(nullptr, this->Building(7));
    EXPECT_EQ(nullptr, this->Terrain(7));
    EXPECT_FLOAT_EQ(-100.0f, this->map->GetGridTiles()[7].position.y);

    // the map border never takes the cursor
    const vector3 border = this->map->TileIndexToPosition(7);
    this->map->UpdateCursor(border.x, border.y, border.z);
    EXPECT_EQ(0, this->map->GetCursorTile());
    EXPECT_TRUE(this->command.tileInfos.empty());
    const vector3 inner = this->map->TileIndexToPosition(6);
    this->map->UpdateCursor(inner.x, inner.y, inner.z);
    EXPECT_EQ(6, this->map->GetCursorTile());
    EXPECT_EQ(inner, Position(this->map->GetCursorEntity()));
    EXPECT_EQ(std::vector<int>{ 6 }, this->command.tileInfos);
}

// A key without a template row takes the table's default, said once per
// table and key; keys reach the database only as values.
TEST_F(HvLevelTest, UnknownKeysTakeTheDefaultTemplatesWithALogLine)
{
    ExecuteSql(this->Path("export/db/static.db4"), "DELETE FROM _Template_Units WHERE UnitId='C'");
    ExecuteSql(this->Path("export/db/static.db4"), "DELETE FROM _Template_Buildings WHERE BuildingId='B'");
    SmallMap m;
    m.tiles = { { 0, "QA" }, { 1, "QA" }, { 2, "O'Neil;DROP TABLE _Template_Terrain;A" } };
    m.buildings = "4B0";
    m.units = "5C1";
    m.unitRows += "|Patrol-C-Patrol-0-1-idle-2000-7-1-1-60-60";
    this->Start(m.Text());
    ASSERT_TRUE(this->Build()) << this->capture->Text();
    const std::string log = this->capture->Text();
    EXPECT_STREQ("Gravel", this->Terrain(0)->GetString(Game::HvTerrain::Id).Get());
    EXPECT_STREQ("terrain/t_gravel", GraphicsOf(this->Terrain(1)).c_str());
    EXPECT_STREQ("Gravel", this->Terrain(2)->GetString(Game::HvTerrain::Id).Get());
    size_t first = log.find("_Template_Terrain has no template of key 'Q'; the template 'Gravel' is used");
    ASSERT_NE(std::string::npos, first) << log;
    EXPECT_EQ(std::string::npos, log.find("key 'Q'", log.find('\n', first)));
    EXPECT_NE(std::string::npos, log.find("_Template_Buildings has no template of key 'B'; the template 'City' is used")) << log;
    EXPECT_NE(std::string::npos, log.find("_Template_Units has no template of key 'C'; the template 'Soldier' is used")) << log;
    EXPECT_STREQ("buildings/b_city", GraphicsOf(this->Building(4)).c_str());
    EXPECT_STREQ("units/u_soldier_blue", GraphicsOf(this->Unit(5)).c_str());
    EXPECT_EQ(60, this->Unit(5)->GetInt(HvMapUnit::UnitStructurePoints));
    EXPECT_STREQ("Patrol", this->Unit(5)->GetString(HvMapUnit::UnitName).Get());
    // the table is still there: the next key finds its row
    EXPECT_STREQ("Water", this->map->GetTemplateId("_Template_Terrain", "W").Get());
}

// Data that would stop the level half built refuses the map before any
// entity exists, with the reason.
TEST_F(HvLevelTest, MapsThatCannotBeBuiltAreRefusedBeforeAnyEntityExists)
{
    const struct
    {
        const char* what;
        int gameMode;
        const char* terrain0;
        const char* units;
        const char* sql;
        const char* message;
    } cases[] = {
        { "unit letter without a type", HvMatchServices::FreePlay, "GA", "4K1", 0, "tile 4: the map defines no unit 'K' of owner 1" },
        // in the campaign a unit is matched with its own owner's type; the map has owner 1's only
        { "type of the other owner only", HvMatchServices::Campaign, "GA", "4A1-5A2", 0, "tile 5: the map defines no unit 'A' of owner 2" },
        { "terrain without graphics", HvMatchServices::FreePlay, "GA", "", "UPDATE _Template_Terrain SET Graphics=';' WHERE Id='Grass'",
          "tile 0: the terrain template 'Grass' names no graphics" },
        { "default terrain template gone", HvMatchServices::FreePlay, "QA", "", "DELETE FROM _Template_Terrain WHERE Id='Gravel'",
          "tile 0: the world database has no terrain template 'Gravel'" },
        { "border template gone", HvMatchServices::FreePlay, "GA", "", "DELETE FROM _Template_MapBorder WHERE Id='BorderCorner'",
          "the world database has no map border template 'BorderCorner'" },
        { "cursor template gone", HvMatchServices::FreePlay, "GA", "", "DELETE FROM _Template_Cursor",
          "the world database has no template 'Cursor' of category 'Cursor'" },
        { "loaded sign template gone", HvMatchServices::FreePlay, "GA", "", "UPDATE _Template_LoadedSign SET Id='Sign'",
          "the world database has no template 'LoadedSign' of category 'LoadedSign'" },
    };
    for (const auto& c : cases)
    {
        SmallMap m;
        m.tiles = { { 0, c.terrain0 } };
        m.units = c.units;
        m.unitRows = "Guardian-A-Guardian-1-1-idle-1000-3-1-1-100-100";
        if (c.sql)
        {
            ExecuteSql(this->Path("export/db/static.db4"), c.sql);
        }
        this->match.gameMode = c.gameMode;
        this->Start(m.Text());
        EXPECT_FALSE(this->Build()) << c.what;
        EXPECT_FALSE(this->entities->HasEntities()) << c.what;
        EXPECT_NE(std::string::npos, this->capture->Text().find(c.message)) << c.what << ": " << this->capture->Text();
        this->TearDown();
        this->SetUp();
    }
}

// On the world's start a map the level build refuses (or a match's map
// text that does not read) ends the start at the map manager: no step after
// it runs (none reads the refused map's state), no entity is left, and the
// starter gets the reason in one line.
TEST_F(HvLevelTest, ARefusedMapEndsTheWorldsStartAtTheMapManager)
{
    const struct
    {
        const char* what;
        int gameMode;
        const char* units;
        const char* unitRows;
        const char* sql;
        const char* message;
    } cases[] = {
        { "the stock map", HvMatchServices::FreePlay, "4A1", 0, 0, 0 },
        { "no row of owner 1's unit", HvMatchServices::FreePlay, "4A1-5A2", "Guardian-A-Guardian-1-2-idle-1000-3-1-1-100-100", 0,
          "the map is refused: tile 4: the map defines no unit 'A' of owner 1" },
        { "no row of owner 2's unit in a campaign", HvMatchServices::Campaign, "4A1-5A2", "Guardian-A-Guardian-1-1-idle-1000-3-1-1-100-100", 0,
          "the map is refused: tile 5: the map defines no unit 'A' of owner 2" },
        { "no unit templates", HvMatchServices::FreePlay, "4A1", 0, "DELETE FROM _Template_Units",
          "the map is refused: tile 4: the world database has no unit template 'Soldier'" },
        { "the units' category names the terrain's tables", HvMatchServices::FreePlay, "4A1", 0,
          "UPDATE _Categories SET CategoryTemplateTable = '_Template_Terrain', CategoryInstanceTable = '_Instance_Terrain' "
          "WHERE CategoryName = 'Units'",
          "the map is refused: tile 4: the world database has no unit template 'Guardian'" },
    };
    // the entities' start reads the clocks
    const std::vector<Ptr<Game::TimeSource>> clocks = { Game::GameTimeSource::Create(), Game::InputTimeSource::Create(),
                                                        Game::SystemTimeSource::Create(), Game::GuiTimeSource::Create() };
    for (const auto& c : cases)
    {
        SmallMap m;
        m.units = c.units;
        if (c.unitRows)
        {
            m.unitRows = c.unitRows;
        }
        if (c.sql)
        {
            ExecuteSql(this->Path("export/db/static.db4"), c.sql);
        }
        this->match.gameMode = c.gameMode;
        this->Start(m.Text());
        Ptr<AfterMapProbe> probe = AfterMapProbe::Create();
        this->server->AttachManager(this->map);
        this->server->AttachManager(probe);
        const bool started = this->server->Start();
        EXPECT_EQ(!c.message, started) << c.what << ": " << this->capture->Text();
        EXPECT_EQ(started, probe->started) << c.what;
        EXPECT_EQ(started, this->server->IsStarted()) << c.what;
        if (c.message)
        {
            EXPECT_STREQ(c.message, this->server->GetStartRefusal().Get()) << c.what;
            EXPECT_FALSE(this->entities->HasEntities()) << c.what;
            EXPECT_EQ(0, this->map->GetNumTiles()) << c.what;
        }
        else
        {
            EXPECT_NE(nullptr, probe->readyUnit);
            this->server->Stop();
        }
        this->server->RemoveManager(probe);
        this->server->RemoveManager(this->map);
        this->TearDown();
        this->SetUp();
    }
    // a match's map text that does not read ends the start the same way
    ASSERT_TRUE(this->OpenWorld());
    this->map = HvMapManager::Create();
    this->map->SetMapSource(HvMapManager::FromContent);
    this->map->SetMapContent("<MapProtocol version=\"01\"><Map");
    Ptr<AfterMapProbe> probe = AfterMapProbe::Create();
    this->server->AttachManager(this->map);
    this->server->AttachManager(probe);
    this->map->OnLoad();
    EXPECT_FALSE(this->server->Start());
    EXPECT_FALSE(probe->started);
    EXPECT_EQ(0u, std::string(this->server->GetStartRefusal().Get()).find("The map of the match is not valid XML"))
        << this->server->GetStartRefusal().Get();
    EXPECT_EQ(std::string::npos, std::string(this->server->GetStartRefusal().Get()).find('\n'));
    this->server->RemoveManager(probe);
    this->server->RemoveManager(this->map);
}

// A base produces the unit letters of its tile: in free play with the
// types of owner 1, in a campaign with those of its own owner.
TEST_F(HvLevelTest, ProductionListsOfBasesInFreePlayAndCampaign)
{
    for (int mode : { HvMatchServices::FreePlay, HvMatchServices::Campaign })
    {
        SmallMap m;
        m.buildings = "4B2-5A2";
        m.basis = "4*ABQ";
        m.unitRows = "Guardian-A-Guardian-1-1-idle-1000-3-1-1-100-100|Trooper-B-Trooper-1-1-idle-1500-2-1-1-100-100|"
                     "Guardian-A-Guardian-1-2-idle-1200-3-1-1-100-100";
        this->match.gameMode = mode;
        this->Start(m.Text());
        ASSERT_TRUE(this->Build()) << this->capture->Text();
        Util::Array<Game::HvBuilding::ProductionEntry> list = this->Building(4)->GetProductionList();
        std::string text;
        for (IndexT i = 0; i < list.Size(); i++)
        {
            text += std::string(list[i].unitLetter.Get()) + ":" + list[i].unitName.Get() + ":" + std::to_string(list[i].buildCosts) + " ";
        }
        EXPECT_EQ(mode == HvMatchServices::FreePlay ? "A:Guardian:1000 B:Trooper:1500 " : "A:Guardian:1200 ", text);
        EXPECT_EQ(Game::HvEntity::BuildMenu, this->Building(4)->GetMenuType());
        // only bases produce
        EXPECT_TRUE(this->Building(5)->GetProductionList().IsEmpty());
        EXPECT_EQ(2, this->map->GetPlayer(2).GetOwnedBuildings().Size());
        this->TearDown();
        this->SetUp();
    }
}

// Orientations turn the first resource name; variations append the
// suffix of an entry chosen by the seeded generator.
TEST_F(HvLevelTest, RotationAndVariationOfTerrainResources)
{
    SmallMap m;
    m.width = 4;
    m.height = 4;
    const char* codes = "ABCD";
    for (int c = 0; c < 4; c++)
    {
        m.tiles[c] = std::string("R") + codes[c];
        m.tiles[4 + c] = std::string("S") + codes[c];
        m.tiles[8 + c] = std::string("W") + codes[c];
        m.tiles[12 + c] = std::string("H") + codes[c];
    }
    this->Start(m.Text());
    ASSERT_TRUE(this->Build()) << this->capture->Text();
    const char* expected[] = { "terrain/t_road_horizontal", "terrain/t_road_vertical", "terrain/t_road_horizontal", "terrain/t_road_vertical",
                               "terrain/t_beach_a",         "terrain/t_beach_b",       "terrain/t_beach_c",         "terrain/t_beach_d",
                               "terrain/t_water",           "terrain/t_water",         "terrain/t_water",           "terrain/t_water" };
    for (int i = 0; i < 12; i++)
    {
        EXPECT_EQ(expected[i], GraphicsOf(this->Terrain(i))) << i;
    }
    // hills turn and vary: the names the seeded generator gives, again for the same seed
    std::vector<std::string> hills;
    for (int i = 12; i < 16; i++)
    {
        hills.push_back(GraphicsOf(this->Terrain(i)));
        const std::string turned = std::string("terrain/t_hills_") + char('a' + (i - 12));
        EXPECT_TRUE(hills.back() == turned || hills.back() == turned + "_var001") << hills.back();
    }
    EXPECT_NE(std::string::npos, this->capture->Text().find("terrain variation for terrain/t_hills_a loaded: ")) << this->capture->Text();
    this->TearDown();
    this->SetUp();
    this->Start(m.Text());
    ASSERT_TRUE(this->Build());
    for (int i = 12; i < 16; i++)
    {
        EXPECT_EQ(hills[i - 12], GraphicsOf(this->Terrain(i)));
    }
}

// Over a large map every variation of a three-entry list shows up, and
// different seeds give different levels.
TEST_F(HvLevelTest, VariationsCoverTheirListAndFollowTheSeed)
{
    SmallMap m;
    m.width = 12;
    m.height = 12;
    std::vector<std::string> first;
    for (uint32_t seed : { 7u, 8u })
    {
        this->seed = seed;
        this->Start(m.Text());
        ASSERT_TRUE(this->Build());
        std::map<std::string, int> seen;
        std::vector<std::string> names;
        for (int i = 0; i < 144; i++)
        {
            names.push_back(GraphicsOf(this->Terrain(i)));
            seen[names.back()]++;
        }
        EXPECT_EQ(3u, seen.size());
        EXPECT_GT(seen["terrain/t_grass_var002"], 0);
        if (first.empty())
        {
            first = names;
        }
        else
        {
            EXPECT_NE(first, names);
        }
        this->TearDown();
        this->SetUp();
    }
}

// Units take the colour word of their owner; units in the lower half
// (from row height div 2) are turned to face up the map.
TEST_F(HvLevelTest, UnitsTakeOwnerColoursAndFaceByMapHalf)
{
    SmallMap m;
    m.width = 3;
    m.height = 5;
    m.units = "3A1-6A2-9A1";
    this->Start(m.Text());
    ASSERT_TRUE(this->Build());
    const struct
    {
        int tile;
        float facing;
        const char* graphics;
    } cases[] = { { 3, 1.0f, "units/u_guardian_blue" }, { 6, -1.0f, "units/u_guardian_red" }, { 9, -1.0f, "units/u_guardian_blue" } };
    for (const auto& c : cases)
    {
        Game::HvUnit* u = this->Unit(c.tile);
        ASSERT_NE(nullptr, u);
        EXPECT_EQ(c.graphics, GraphicsOf(u)) << c.tile;
        const matrix44 t = u->Game::Entity::GetMatrix44(Attr::Transform);
        EXPECT_NEAR(c.facing, t.m[2][2], 1e-5f) << c.tile;
        EXPECT_NEAR(c.facing, t.m[0][0], 1e-5f) << c.tile;
        EXPECT_EQ(this->map->TileIndexToPosition(c.tile), t.pos_component());
    }
    // the owner colours of a unit made later: 0 neutral, 1 blue, 2 red
    const char* colours[] = { "units/u_guardian_neutral", "units/u_guardian_blue", "units/u_guardian_red" };
    for (int owner = 0; owner <= 2; owner++)
    {
        const int tile = 12 + owner;
        Game::HvUnit* u = this->map->CreateUnit(this->map->TileIndexToPosition(tile), "A", owner);
        ASSERT_NE(nullptr, u);
        EXPECT_EQ(colours[owner], GraphicsOf(u));
        EXPECT_EQ(u, this->Unit(tile));
        EXPECT_EQ(0, u->GetMarkerState());
        // the tile table holds it with its letter and owner
        EXPECT_STREQ("A", this->map->GetTile(tile)->unitName.Get());
        EXPECT_EQ(owner, this->map->GetTile(tile)->unitOwner);
    }
}

// A produced unit belongs to the building's owner, starts finished, and
// the building is finished for the turn; a letter without a type makes none.
TEST_F(HvLevelTest, UnitsProducedByABuilding)
{
    SmallMap m;
    m.buildings = "4B2";
    this->Start(m.Text());
    ASSERT_TRUE(this->Build());
    Game::HvBuilding* base = this->Building(4);
    const matrix44 at = base->Game::Entity::GetMatrix44(Attr::Transform);
    Game::HvUnit* u = this->map->CreateUnit(at, "A");
    ASSERT_NE(nullptr, u);
    EXPECT_EQ(u, this->Unit(4));
    EXPECT_EQ(2, u->GetInt(HvMapUnit::Owner));
    EXPECT_EQ("units/u_guardian_red", GraphicsOf(u));
    EXPECT_EQ(0, u->GetMarkerState());
    EXPECT_EQ(3, base->GetMarkerState());
    EXPECT_EQ(1, this->map->GetPlayer(2).GetUnits().Size());

    EXPECT_EQ(nullptr, this->map->CreateUnit(at, "K"));
    EXPECT_NE(std::string::npos, this->capture->Text().find("the map defines no unit 'K' of owner 1"));
    matrix44 empty;
    empty.set_translation(this->map->TileIndexToPosition(0));
    EXPECT_EQ(nullptr, this->map->CreateUnit(empty, "A"));
}

//------------------------------------------------------------------------------
// The grid overlay over the range grid: move range and selection, weapon
// range, hiding and restoring.
TEST_F(HvLevelTest, MoveRangeMarksTheSelectedUnitInItsOwnersColour)
{
    SmallMap m;
    m.width = 5;
    m.height = 5;
    m.units = "6A1-18A2";
    this->Start(m.Text());
    ASSERT_TRUE(this->Build());
    Util::Array<HvTerrainCosts> costs;
    HvTerrainCosts grass;
    grass.name = "Grass";
    grass.infantryCost = 1;
    grass.tankCost = 1;
    grass.helicopterCost = 1;
    costs.Append(grass);
    this->map->SetTerrainCosts(costs);

    ASSERT_TRUE(this->map->ShowMoveRange(this->Unit(18)));
    EXPECT_EQ(HvGridTile::SelectedRed, this->Colour(18));
    EXPECT_STREQ("terrain/selected_unit_red", this->map->GetGridTiles()[18].highlight->GetResourceName().Get());
    EXPECT_EQ(HvGridTile::MoveRange, this->Colour(17));
    EXPECT_STREQ("terrain/move_range", this->map->GetGridTiles()[17].highlight->GetResourceName().Get());
    EXPECT_EQ(HvGridTile::Grid, this->Colour(0));
    this->map->ResetGrid();
    ASSERT_TRUE(this->map->ShowMoveRange(this->Unit(6)));
    EXPECT_EQ(HvGridTile::SelectedBlue, this->Colour(6));
    // a unit without structure points shows nothing
    this->map->ResetGrid();
    this->Unit(18)->SetInt(HvMapUnit::UnitStructurePoints, 0);
    EXPECT_FALSE(this->map->ShowMoveRange(this->Unit(18)));
    EXPECT_EQ(HvGridTile::Grid, this->Colour(18));
    // without a unit nothing is marked
    EXPECT_FALSE(this->map->ShowAttackTargets(0, true));

    // with the grid hidden a reset leaves nothing drawn
    this->map->ToggleGrid();
    EXPECT_FALSE(this->map->IsGridVisible());
    this->map->ResetGrid();
    for (int i = 0; i < 25; i++)
    {
        EXPECT_EQ(HvGridTile::None, this->Colour(i)) << i;
    }
    EXPECT_FALSE(this->map->MarkTile(25, 1, true));
    EXPECT_FALSE(this->map->MarkTile(-1, 1, true));
    EXPECT_TRUE(this->map->MarkTile(24, HvGridTile::UnloadRange, true));
    EXPECT_EQ(HvGridTile::UnloadRange, this->Colour(24));
}

TEST_F(HvLevelTest, HiddenOverlayComesBackAfterOneOrTwoHides)
{
    SmallMap m;
    m.width = 5;
    m.height = 5;
    m.units = "12A1";
    this->Start(m.Text());
    ASSERT_TRUE(this->Build());
    Util::Array<HvTerrainCosts> costs;
    HvTerrainCosts grass;
    grass.name = "Grass";
    grass.infantryCost = 1;
    costs.Append(grass);
    this->map->SetTerrainCosts(costs);

    for (int hides : { 1, 2 })
    {
        // the weapon range first: showing the move range leaves its marks
        this->map->ResetGrid();
        ASSERT_TRUE(this->map->ShowAttackRange(this->Unit(12)));
        std::vector<bool> weapon;
        for (int i = 0; i < 25; i++)
        {
            weapon.push_back(HvGridTile::AttackRange == this->Colour(i));
        }
        ASSERT_TRUE(this->map->ShowMoveRange(this->Unit(12)));
        EXPECT_EQ(HvGridTile::MoveRange, this->Colour(7));
        std::vector<int> before;
        for (int i = 0; i < 25; i++)
        {
            before.push_back(this->Colour(i));
        }
        for (int h = 0; h < hides; h++)
        {
            this->map->HideGridOverlay(true);
        }
        for (int i = 0; i < 25; i++)
        {
            EXPECT_EQ(HvGridTile::None, this->Colour(i));
        }
        EXPECT_EQ(nullptr, this->map->GetSelectedUnit());
        this->map->HideGridOverlay(false);
        EXPECT_EQ(this->Unit(12), this->map->GetSelectedUnit()) << hides;
        EXPECT_EQ(12, this->map->GetSelectedUnitTile()) << hides;
        for (int i = 0; i < 25; i++)
        {
            // a tile both in the move range and in the weapon range shows the attack highlight
            const int want = weapon[i] ? int(HvGridTile::AttackRange) : before[i];
            EXPECT_EQ(want, this->Colour(i)) << "tile " << i << " after " << hides << " hides";
        }
        EXPECT_TRUE(weapon[7]);
        EXPECT_TRUE(this->map->IsAttackMarked(7));
        EXPECT_EQ(weapon[0], this->map->IsAttackMarked(0));
    }
}

// The cursor follows the mouse over terrain; the world origin is ignored
// unless the map was just cleared.
TEST_F(HvLevelTest, CursorIgnoresTheOriginUnlessForcedAfterAClear)
{
    SmallMap m;
    m.width = 4;
    m.height = 4;
    this->Start(m.Text());
    ASSERT_TRUE(this->Build());
    const int centre = this->map->PositionToTileIndex(0.0f, 0.0f, 0.0f);
    ASSERT_NE(0, centre);
    // forced once after the map was read (or cleared)
    EXPECT_TRUE(this->map->IsCursorPending());
    this->map->UpdateCursor(0.0f, 0.0f, 0.0f);
    EXPECT_EQ(centre, this->map->GetCursorTile());
    EXPECT_FALSE(this->map->IsCursorPending());
    const vector3 corner = this->map->TileIndexToPosition(15);
    this->map->UpdateCursor(corner.x, corner.y, corner.z);
    EXPECT_EQ(15, this->map->GetCursorTile());
    EXPECT_EQ(corner, Position(this->map->GetCursorEntity()));
    this->map->UpdateCursor(0.0f, 0.0f, 0.0f);
    EXPECT_EQ(15, this->map->GetCursorTile());
    EXPECT_EQ(std::vector<int>({ centre, 15 }), this->command.tileInfos);
}

// The mouse ray finds the ground of a built level at the tile under it
// (input's collide mask: pickable, character, environment); the ground
// leaves the physics level with the map.
TEST_F(HvLevelTest, TheMouseRayFindsTheTileUnderIt)
{
    Ptr<Physics::Server> physics = Physics::Server::Create();
    ASSERT_TRUE(physics->Open());
    Ptr<Physics::Level> level = Physics::Level::Create();
    physics->SetLevel(level.get());
    SmallMap m;
    m.width = 5;
    m.height = 4;
    this->Start(m.Text());
    ASSERT_TRUE(this->Build());
    ASSERT_EQ(1, level->GetNumShapes());
    Physics::FilterSet filter;
    filter.SetCategoryMask(0x10006);
    for (int tile : { 0, 7, 19 })
    {
        // off the centre, within the tile, from a camera above and aside
        const vector3 target = this->map->TileIndexToPosition(tile) + vector3(2.5f, 0.0f, -3.0f);
        const vector3 eye = target + vector3(-20.0f, 45.0f, -30.0f);
        const Physics::ContactPoint* hit = physics->GetClosestContactAlongRay(eye, (target - eye) * 2.0f, filter);
        ASSERT_TRUE(hit) << tile;
        EXPECT_NEAR(0.0f, hit->position.y, 0.01f);
        EXPECT_EQ(tile, this->map->PositionToTileIndex(hit->position.x, hit->position.y, hit->position.z));
    }
    // beside the map the ray finds nothing
    const vector3 outside = this->map->TileIndexToPosition(4) + vector3(12.0f, 0.0f, 0.0f);
    EXPECT_EQ(0, physics->GetClosestContactAlongRay(outside + vector3(0, 40, 0), vector3(0, -80, 0), filter));
    this->map->ClearMap();
    EXPECT_EQ(0, level->GetNumShapes());
    physics->Close();
}

// The level's forest keeps off the map: building it clears the trees from
// the tiles, the border pieces and one tile beyond, whatever the map's size.
TEST_F(HvLevelTest, TheLevelsTreesLeaveTheMapAndItsBorderClear)
{
    struct TreeRecorder : public Managers::WorldServices
    {
        std::vector<bbox3> cleared;
        void ClearTreesInside(const bbox3& area) override { this->cleared.push_back(area); }
    } trees;
    Managers::WorldServices::SetTrees(&trees);
    const struct
    {
        const char* map;
        float x0, z0, x1, z1;
    } cases[] = {
        // 14 x 14: tile 0 at (-51, -51); tiles from -55, border and margin 8 more
        { "01_best_behavior_1.xml", -63.0f, -63.0f, 65.0f, 65.0f },
        // 24 x 20: tile 0 at (-91, -75)
        { "04_highlands_1.xml", -103.0f, -87.0f, 105.0f, 89.0f },
    };
    for (const auto& c : cases)
    {
        trees.cleared.clear();
        this->StartStock(c.map);
        ASSERT_TRUE(this->Build()) << c.map;
        ASSERT_EQ(1u, trees.cleared.size()) << c.map;
        const bbox3& a = trees.cleared[0];
        EXPECT_FLOAT_EQ(c.x0, a.vmin.x) << c.map;
        EXPECT_FLOAT_EQ(c.z0, a.vmin.z) << c.map;
        EXPECT_FLOAT_EQ(c.x1, a.vmax.x) << c.map;
        EXPECT_FLOAT_EQ(c.z1, a.vmax.z) << c.map;
        EXPECT_TRUE(a.vmin.y < -100.0f && a.vmax.y > 100.0f) << "every height";
        // every border piece (a tile's square round its position) stands inside
        const Util::Array<Ptr<Game::Entity>>& pieces = this->map->GetGridEntities();
        for (IndexT i = 0; i < pieces.Size(); i++)
        {
            const vector3 p = Position(pieces[i]);
            EXPECT_TRUE(p.x - 4.0f >= a.vmin.x && p.x + 4.0f <= a.vmax.x && p.z - 4.0f >= a.vmin.z && p.z + 4.0f <= a.vmax.z)
                << c.map << " " << p.x << " " << p.z;
        }
        this->TearDown();
        this->SetUp();
    }
    Managers::WorldServices::SetTrees(0);
}

// Every bundled map builds: the world database has a template for each of
// their terrain keys, building letters and unit letters.
TEST_F(HvLevelTest, EveryBundledMapBuilds)
{
    std::vector<std::string> files;
    for (const char* folder : { "/data/maps", "/data/cust_maps" })
    {
        const std::string dir = TestSupport::SourceDir() + folder;
        if (fs::exists(dir))
        {
            for (const auto& f : fs::directory_iterator(dir))
            {
                if (f.path().extension() == ".xml")
                {
                    files.push_back(f.path().string());
                }
            }
        }
    }
    ASSERT_GE(files.size(), 5u);
    for (const std::string& file : files)
    {
        this->Start(ReadFile(file));
        ASSERT_TRUE(this->Build()) << file << ": " << this->capture->Text();
        EXPECT_EQ(std::string::npos, this->capture->Text().find("has no template")) << file;
        std::map<std::string, int> n = this->Census();
        int playable = 0;
        for (int i = 0; i < this->map->GetNumTiles(); i++)
        {
            playable += (this->map->GetTile(i)->terrainName != "Y") ? 1 : 0;
        }
        EXPECT_EQ(playable, n["Terrain"]) << file;
        this->TearDown();
        this->SetUp();
    }
}

}  // namespace hvlevel_test
