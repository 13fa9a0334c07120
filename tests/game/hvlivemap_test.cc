//------------------------------------------------------------------------------
//  The live map: reading maps (sound, odd and hostile ones) on the real XML
//  stream into real map entities, tile positions, the rule queries and the
//  move cost grid, and taking a destroyed unit off the map.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "engine/util/zstream.h"
#include "foundation/io/console.h"
#include "foundation/io/consolehandler.h"
#include "framework/message/port.h"
#include "game/entities/hvbuilding.h"
#include "game/entities/hvterrain.h"
#include "game/entities/hvunit.h"
#include "game/gamekernel/hvcovermovetable.h"
#include "game/managers/render/hvlivemap.h"
#include "game/messages/hvmessages.h"
#include "support/coreserver.h"

// kept to this file: the test files are compiled in batches
namespace hvlivemap_test
{

namespace
{
/// what goes through the console while it lives: prints as they are,
/// warnings after "W:"
class ConsoleRecorder : public IO::ConsoleHandler
{
public:
    // Printed text is appended without a line break of its own, so an expected string has to
    // contain the "\n" the code under test prints.
    void Print(const Util::String& s) override { this->text += s.AsCString(); }
    // The "W:" prefix lets one string comparison tell a warning from a plain print, as in "W:Your
    // map was not validated from level editor!".
    void Warning(const Util::String& s) override { this->text += std::string("W:") + s.AsCString(); }
    std::string text;
};

/// a live map whose hooks to other managers write down their calls
class TestMap : public HvLiveMap
{
public:
    // Hooks append here in the order they run, so a comparison with the whole vector checks the
    // sequence as well as which hooks were called.
    std::vector<std::string> calls;
    // No unit is made here and the result is null; tests that need a unit on a tile build it with
    // Unit() and assign it to the tile themselves.
    Game::HvUnit* CreateUnit(const vector3& position, const zString& letter, int owner) override { return 0; }

protected:
    // String slot 1 is the unit letter (the UnitId column), so destroying a "B" unit is logged as
    // "destroyed B".
    void OnUnitDestroyed(Game::HvUnit* unit) override { this->calls.push_back("destroyed " + std::string(unit->GetString(1).Get())); }
    void CancelOccupation(int owner, int tile) override
    {
        // Owner comes first and tile index second: "cancel 1 5" means owner 1 on tile 5.
        this->calls.push_back("cancel " + std::to_string(owner) + " " + std::to_string(tile));
    }
    void RefreshMinimap() override { this->calls.push_back("minimap"); }
};

/// the messages a unit gets
class MarkerLog : public Message::Port
{
public:
    void SetupAcceptedMessages() override
    {
        // HandleMessage relies on this short list. Its else branch takes whatever is not
        // ShowUnitMarker for KillOverheadLabel, so registering a third message here also needs a
        // branch of its own there.
        this->RegisterMessage(Message::ShowUnitMarker::Id);
        this->RegisterMessage(Message::KillOverheadLabel::Id);
    }
    void HandleMessage(Message::Msg* msg) override
    {
        if (msg->CheckId(Message::ShowUnitMarker::Id))
            this->lines.push_back(static_cast<Message::ShowUnitMarker*>(msg)->show ? "marker on" : "marker off");
        else
            this->lines.push_back("kill label");
    }
    std::vector<std::string> lines;
};

// The base text that the tests change with Edit(). Fragments must match it character for
// character, in places including line breaks and indentation, so reformatting it breaks them. In
// each table row 0 names the columns, rows 1 and 2 are skipped and data starts at row 3. Tile
// holds 16 entries for 4 x 4 tiles; "5B1" means tile 5, letter B, owner 1.
const char* const SmallMap = R"(<?xml version="1.0" encoding="UTF-8"?>
<MapProtocol version="01">
  <List_of_players>
    <Player data="01-500-20"/>
    <Player data="02-800-25"/>
  </List_of_players>
  <Data_Tables>
    <TableTerrain>
      <Row Value="Id-TerrainId-TerrainName-TileBaseType-Model"/>
      <Row Value="string-string-string-int-string"/>
      <Row Value="template-letter-key-base-model"/>
      <Row Value="Grass-G-Grass-1-t_grass"/>
      <Row Value="Water-W-Water-6-t_water"/>
    </TableTerrain>
    <TableBuildings>
      <Row Value="Id-BuildingId-BuildingName-EmissiveMap-BuildingBaseType-Owner-MoneyPerRound-OccupationPoints"/>
      <Row Value="x"/>
      <Row Value="x"/>
      <Row Value="Base-B-Base-b_base_emissive-2-0-1000-20"/>
    </TableBuildings>
    <TableUnit>
      <Row Value="Id-UnitId-UnitName-UnitBaseType-Owner-State-BuildCosts-UnitMovePoints-UnitMinBattleRange-UnitMaxBattleRange-UnitStructurePoints-UnitMaxStructurePoints"/>
      <Row Value="x"/>
      <Row Value="x"/>
      <Row Value="Guardian-A-Guardian-1-1-idle-1000-3-1-1-10-10"/>
      <Row Value="Guardian-A-Guardian-1-2-idle-1000-3-1-1-10-10"/>
    </TableUnit>
  </Data_Tables>
  <Map MapDescription="Four by four" MapSize="4 4" validated="true"
       Tile="GrassA-GrassB-GrassC-WaterD-GrassA-GrassA-GrassA-WaterA-GrassA-GrassA-GrassA-WaterA-GrassA-GrassA-X-WaterA"
       Building="5B1-10B0-10B2" Unit="0A1-15A2" Basis="5*ABC"/>
</MapProtocol>
)";

/// the text with the first occurrence of one fragment replaced
std::string
Edit(const std::string& text, const std::string& from, const std::string& to)
{
    // Just the first occurrence is replaced. A fragment must therefore be long enough to hit the
    // intended place first, and an element that is renamed needs a second edit for its closing
    // tag.
    size_t at = text.find(from);
    if (std::string::npos == at)
    {
        // The failure is recorded but does not stop the test. Without it, a fragment that no
        // longer matches would leave the map unchanged and the case would run on the sound map
        // unnoticed.
        ADD_FAILURE() << "fragment not found: " << from;
        return text;
    }
    return text.substr(0, at) + to + text.substr(at + from.size());
}

// Copies the engine string into a std::string, so that EXPECT_EQ compares characters and prints
// readable text on a mismatch.
std::string
Str(const zString& s)
{
    return s.Get();
}

// Every test gets a fresh recorder on the console, and the core server is open for as long as the
// test body runs.
class HvLiveMapTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The server is opened before the console singleton is used; TearDown goes the opposite
        // way and releases it last.
        TestSupport::OpenCoreServer();
        this->recorder = new ConsoleRecorder;
        IO::Console::Instance()->AttachHandler(this->recorder);
    }
    void TearDown() override
    {
        // The handler is detached and the fixture's reference dropped while the server is still
        // open, so nothing of the recorder is left for the release of the server.
        IO::Console::Instance()->RemoveHandler(this->recorder);
        this->recorder = 0;
        TestSupport::ReleaseCoreServer();
    }

    /// reads the text into the map; false also when the text is no XML
    bool Read(HvLiveMap& map, const std::string& text)
    {
        zStream stream;
        // Text that does not parse as XML ends here and ReadMap is not called. A false result
        // alone does not tell this from a refused map; the tests that care compare the console
        // text too.
        if (!stream.OpenString(zString(text.c_str())))
        {
            return false;
        }
        bool ok = map.ReadMap(stream);
        // The result is kept in a local first, so the stream is closed after a refused map just as
        // after a good one.
        stream.Close(true);
        return ok;
    }
    std::string Console()
    {
        // Reading also empties the recorder, so a check sees what was written since the previous
        // call. A second call straight afterwards returns an empty string.
        std::string t = this->recorder->text;
        this->recorder->text.clear();
        return t;
    }
    void ExpectEmpty(const HvLiveMap& map)
    {
        // The path is left out of these checks on purpose of use: callers may set it before
        // reading, and a refusal does not clear it.
        EXPECT_EQ(0, map.GetMapTiles().Size());
        EXPECT_EQ(0, map.GetTerrainDefinitions().Size());
        EXPECT_EQ(0, map.GetBuildingDefinitions().Size());
        EXPECT_EQ(0, map.GetUnitDefinitions().Size());
        EXPECT_EQ(0, map.GetMapInfo().width);
        EXPECT_TRUE(map.GetMapInfo().version.IsEmpty());
    }

    Ptr<ConsoleRecorder> recorder;
};
} // namespace

//------------------------------------------------------------------------------
// Reading
//------------------------------------------------------------------------------
TEST_F(HvLiveMapTest, ReadsHeaderDefinitionsAndTiles)
{
    TestMap map;
    // The path is not part of the map text. It is set by the caller, and the check further down
    // shows that a successful read leaves it alone.
    map.MapInfo().path = "proj:export/maps/small.xml";
    ASSERT_TRUE(this->Read(map, SmallMap));
    // A sound map reads silently; a single stray print or warning fails here.
    EXPECT_EQ("", this->Console());

    const HvMapInfo& info = map.GetMapInfo();
    EXPECT_EQ("proj:export/maps/small.xml", Str(info.path));
    EXPECT_EQ("01", Str(info.version));
    EXPECT_EQ("Four by four", Str(info.description));
    EXPECT_EQ(4, info.width);
    EXPECT_EQ(4, info.height);
    EXPECT_EQ(500, info.startMoney1);
    EXPECT_EQ(800, info.startMoney2);
    EXPECT_EQ(25, info.unitLimit);

    ASSERT_EQ(2, map.GetTerrainDefinitions().Size());
    // Definition 1 is row 4 of the table, because the header and the two skipped rows produce no
    // definition.
    Game::HvTerrain* water = map.GetTerrainDefinitions()[1].get_unsafe();
    // The slots do not follow the column order: Id goes to string 0, TerrainId to string 2,
    // TerrainName to string 3 and TileBaseType to int 1.
    EXPECT_EQ("Water", Str(water->GetString(0)));
    EXPECT_EQ("W", Str(water->GetString(2)));
    EXPECT_EQ("Water", Str(water->GetString(3)));
    EXPECT_EQ(6, water->GetInt(1));

    ASSERT_EQ(1, map.GetBuildingDefinitions().Size());
    Game::HvBuilding* base = map.GetBuildingDefinitions()[0].get_unsafe();
    EXPECT_EQ("Base", Str(base->GetString(0)));
    EXPECT_EQ("B", Str(base->GetString(1)));
    EXPECT_EQ("Base", Str(base->GetString(2)));
    EXPECT_EQ("b_base_emissive", Str(base->GetString(3)));
    EXPECT_EQ(2, base->GetInt(4));
    EXPECT_EQ(0, base->GetInt(5));
    EXPECT_EQ(1000, base->GetInt(6));
    // The row has one field of 20, OccupationPoints, and both int slots 7 and 8 are expected to
    // hold it.
    EXPECT_EQ(20, base->GetInt(7));
    EXPECT_EQ(20, base->GetInt(8));

    ASSERT_EQ(2, map.GetUnitDefinitions().Size());
    // The two Guardian rows differ only in owner. Entry 1 is the one of owner 2, and int slot 4 of
    // entry 0 is checked below to show that the rows are not merged.
    Game::HvUnit* red = map.GetUnitDefinitions()[1].get_unsafe();
    EXPECT_EQ("Guardian", Str(red->GetString(0)));
    EXPECT_EQ("A", Str(red->GetString(1)));
    EXPECT_EQ("Guardian", Str(red->GetString(2)));
    EXPECT_EQ("idle", Str(red->GetString(5)));
    // Pairs of int slot and expected value in column order, for instance slot 6 for BuildCosts
    // 1000 and slot 7 for UnitMovePoints 3. Slot 5 is missing because State is a string and is
    // checked above.
    const int ints[][2] = { { 3, 1 }, { 4, 2 }, { 6, 1000 }, { 7, 3 }, { 8, 1 }, { 9, 1 }, { 10, 10 }, { 11, 10 } };
    for (const auto& p : ints) EXPECT_EQ(p[1], red->GetInt(p[0])) << "int " << p[0];
    EXPECT_EQ(1, map.GetUnitDefinitions()[0]->GetInt(4));
    // definitions stand alone: not attached anywhere
    EXPECT_FALSE(red->IsActive());

    ASSERT_EQ(16, map.GetMapTiles().Size());
    const HvMapTile* t0 = map.GetTile(0);
    // The last character of a tile entry is the rotation and the rest the terrain key: "GrassA"
    // gives "Grass" and "A", "WaterD" gives "Water" and "D".
    EXPECT_EQ("Grass", Str(t0->terrainName));
    EXPECT_EQ("A", Str(t0->rotationCode));
    EXPECT_EQ("A", Str(t0->unitName));
    EXPECT_EQ(1, t0->unitOwner);
    // The text "-1" stands for no building, and likewise for no unit in unitName. It is not an
    // empty string, so code that tests for emptiness would take the tile as occupied.
    EXPECT_EQ("-1", Str(t0->buildingName));
    EXPECT_TRUE(t0->baseUnits.IsEmpty());
    // Reading fills in names and owners and leaves the entity pointers unset. This is why later
    // tests assign terrain, building and unit to the tiles by hand.
    EXPECT_FALSE(t0->terrain.isvalid() || t0->building.isvalid() || t0->unit.isvalid());
    ASSERT_EQ(4, t0->openSides.Size());
    for (IndexT i = 0; i < 4; i++) EXPECT_FALSE(t0->openSides[i]);
    EXPECT_EQ("D", Str(map.GetTile(3)->rotationCode));
    EXPECT_EQ("Water", Str(map.GetTile(3)->terrainName));
    EXPECT_EQ("B", Str(map.GetTile(5)->buildingName));
    EXPECT_EQ(1, map.GetTile(5)->buildingOwner);
    // From the Basis entry "5*ABC": tile 5, with the letters after the star stored as they are.
    EXPECT_EQ("ABC", Str(map.GetTile(5)->baseUnits));
    // a tile named twice takes the later entry
    EXPECT_EQ(2, map.GetTile(10)->buildingOwner);
    // a one-character entry: no terrain key, that character as rotation
    EXPECT_EQ("", Str(map.GetTile(14)->terrainName));
    EXPECT_EQ("X", Str(map.GetTile(14)->rotationCode));
    // The index is everything before the last two characters, so "15A2" is tile 15, letter A,
    // owner 2.
    EXPECT_EQ("A", Str(map.GetTile(15)->unitName));
    EXPECT_EQ(2, map.GetTile(15)->unitOwner);
    EXPECT_EQ("-1", Str(map.GetTile(14)->unitName));
    // Valid indices run from 0 to 15. One past the end and a negative index both give null instead
    // of a tile.
    EXPECT_EQ(nullptr, map.GetTile(16));
    EXPECT_EQ(nullptr, map.GetTile(-1));
}

// Player entries compare their first part as text; each sets the unit
// limit, so the last one counts.
TEST_F(HvLiveMapTest, PlayerEntries)
{
    // "1-500-20" does not equal "01" as text, so no money is set, yet its limit still counts. In
    // "02-abc-7x" the money reads as 0 and the limit as 7, since digits are taken up to the first
    // other character. A fourth part, as in "01-500-20-99", is ignored.
    const struct
    {
        const char* first;
        const char* second;
        int money1, money2, limit;
    } cases[] = {
        { "01-500-20", "02-800-25", 500, 800, 25 },
        { "02-800-25", "01-500-20", 500, 800, 20 },
        { "03-100-10", "02-800-25", 0, 800, 25 },
        { "02-800-25", "03-100-10", 0, 800, 10 },
        { "1-500-20", "2-800-30", 0, 0, 30 },
        { "01-500-20-99", "02-abc-7x", 500, 0, 7 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.first) + " " + c.second);
        TestMap map;
        // The fragment spans both Player lines with the line break and four blanks between them,
        // which ties it to the layout of SmallMap.
        std::string text = Edit(SmallMap, "\"01-500-20\"/>\n    <Player data=\"02-800-25\"",
                                std::string("\"") + c.first + "\"/>\n    <Player data=\"" + c.second + "\"");
        ASSERT_TRUE(this->Read(map, text));
        EXPECT_EQ(c.money1, map.GetMapInfo().startMoney1);
        EXPECT_EQ(c.money2, map.GetMapInfo().startMoney2);
        EXPECT_EQ(c.limit, map.GetMapInfo().unitLimit);
    }
}

TEST_F(HvLiveMapTest, MapSizeAndValidation)
{
    // The first blank ends the width; further blanks before the height and anything after its
    // digits do no harm. A leading blank is different: " 4 4" leaves nothing for the width and is
    // refused in HostileMapsAreRefused.
    for (const char* size : { "4 4", "4  4", "4 4 ", "4 4x" })
    {
        SCOPED_TRACE(size);
        TestMap map;
        ASSERT_TRUE(this->Read(map, Edit(SmallMap, "MapSize=\"4 4\"", std::string("MapSize=\"") + size + "\"")));
        EXPECT_EQ(4, map.GetMapInfo().width);
        EXPECT_EQ(4, map.GetMapInfo().height);
    }
    {
        // 8 x 2 has as many tiles as 4 x 4
        TestMap map;
        // Tile holds 16 entries and 8 * 2 = 16, so the count check passes. The two sides differ,
        // so swapping width and height would show.
        ASSERT_TRUE(this->Read(map, Edit(SmallMap, "MapSize=\"4 4\"", "MapSize=\"8 2\"")));
        EXPECT_EQ(8, map.GetMapInfo().width);
        EXPECT_EQ(2, map.GetMapInfo().height);
    }
    // Empties the recorder, so that the exact comparisons below see the output of their own map
    // alone.
    this->Console();
    {
        TestMap map;
        // "false" gives a warning and the map is still read in full. A missing attribute, by
        // contrast, refuses the map, as MissingPartsAreRefused shows.
        ASSERT_TRUE(this->Read(map, Edit(SmallMap, "validated=\"true\"", "validated=\"false\"")));
        EXPECT_EQ("W:Your map was not validated from level editor!", this->Console());
        EXPECT_EQ(16, map.GetMapTiles().Size());
    }
    {
        // the description only prints when missing
        TestMap map;
        ASSERT_TRUE(this->Read(map, Edit(SmallMap, "MapDescription=\"Four by four\"", "")));
        EXPECT_EQ("'MapDescription' attribute not found in map!\n", this->Console());
        EXPECT_TRUE(map.GetMapInfo().description.IsEmpty());
        EXPECT_EQ(16, map.GetMapTiles().Size());
    }
}

// Columns are found by name; a name given twice counts at its last place,
// a missing column leaves the class default, a row with an empty field
// shifts the later fields and is warned about, a negative number loses
// its sign to the separator.
TEST_F(HvLiveMapTest, TypeRowsByColumnName)
{
    {
        TestMap map;
        // TerrainName now heads columns 0 and 4 and Id has moved to column 2. With the row
        // "Meadow-G-Grass-1-Lawn" the name becomes "Lawn", not "Meadow", and the id becomes
        // "Grass".
        std::string text = Edit(SmallMap, "Id-TerrainId-TerrainName-TileBaseType-Model", "TerrainName-TerrainId-Id-TileBaseType-TerrainName");
        text = Edit(text, "Grass-G-Grass-1-t_grass", "Meadow-G-Grass-1-Lawn");
        ASSERT_TRUE(this->Read(map, text));
        Game::HvTerrain* grass = map.GetTerrainDefinitions()[0].get_unsafe();
        EXPECT_EQ("Lawn", Str(grass->GetString(3)));
        EXPECT_EQ("Grass", Str(grass->GetString(0)));
        EXPECT_EQ("", this->Console());
    }
    {
        TestMap map;
        std::string text = Edit(SmallMap, "BuildCosts-UnitMovePoints", "Cost-UnitMovePoints");
        ASSERT_TRUE(this->Read(map, text));
        // The default is taken from a newly created unit instead of a literal, so the test holds
        // when the class default changes.
        Ptr<Game::HvUnit> fresh = Game::HvUnit::Create();
        EXPECT_EQ(fresh->GetInt(6), map.GetUnitDefinitions()[0]->GetInt(6));
        // The column after the unknown one is still found under its own name, so an unknown
        // heading does not shift its neighbours.
        EXPECT_EQ(3, map.GetUnitDefinitions()[0]->GetInt(7));
    }
    {
        TestMap map;
        // The empty field vanishes when the row is split, leaving seven fields for eight columns.
        // Each later value moves one column to the left: the name becomes "b_base_emissive", the
        // emissive map "2" and the owner 1000.
        std::string text = Edit(SmallMap, "Base-B-Base-b_base_emissive-2-0-1000-20", "Base-B--b_base_emissive-2-0-1000-20");
        // The extra "-" also makes an empty field that is dropped. The row therefore still has
        // twelve fields, which is why no warning names TableUnit below.
        text = Edit(text, "Guardian-A-Guardian-1-2-idle-1000-3-1-1-10-10", "Guardian-A-Guardian-1-2-idle-1000-3-1-1-10--10");
        ASSERT_TRUE(this->Read(map, text));
        std::string console = this->Console();
        // Rows are counted from 0 with the header as row 0, so the first data row is row 3. The
        // warning does not refuse the map.
        EXPECT_NE(std::string::npos, console.find("Row 3 of 'TableBuildings' has 7 fields where its header has 8"));
        EXPECT_EQ(std::string::npos, console.find("TableUnit"));
        Game::HvBuilding* base = map.GetBuildingDefinitions()[0].get_unsafe();
        EXPECT_EQ("b_base_emissive", Str(base->GetString(2)));
        EXPECT_EQ("2", Str(base->GetString(3)));
        EXPECT_EQ(1000, base->GetInt(5));
        // "-10" lost its sign
        EXPECT_EQ(10, map.GetUnitDefinitions()[1]->GetInt(11));
    }
    {
        // three rows: the header and the two rows that are not read
        TestMap map;
        std::string text = Edit(SmallMap, "      <Row Value=\"Grass-G-Grass-1-t_grass\"/>\n      <Row Value=\"Water-W-Water-6-t_water\"/>\n", "");
        ASSERT_TRUE(this->Read(map, text));
        // A table with its header rows but no data is accepted and gives an empty list. A table
        // without a single Row is refused, as a later test shows.
        EXPECT_EQ(0, map.GetTerrainDefinitions().Size());
        EXPECT_EQ(1, map.GetBuildingDefinitions().Size());
    }
}

// Each required part missing: the console names it, the map is refused and
// nothing of it is kept, and the next map still reads.
TEST_F(HvLiveMapTest, MissingPartsAreRefused)
{
    // The fragments are chosen so that the first match is the right one. "<Map " ends in a blank
    // because "<Map" would hit "<MapProtocol" first, and version="01" carries its value because
    // the XML declaration has a version too.
    const struct
    {
        const char* from;
        const char* to;
        const char* console;
    } cases[] = {
        { "version=\"01\"", "", "'version' attribute not found in map!\n" },
        { "List_of_players>", "Players>", "'List_of_players' attribute not found in map!\n" },
        { "Data_Tables>", "Tables>", "'Data_Tables' attribute not found in map!\n" },
        { "<Map ", "<Mop ", "'Map' attribute not found in map!\n" },
        { "MapSize=\"4 4\"", "", "'MapSize' attribute not found in map!\n" },
        { "validated=\"true\"", "", "'validated' attribute not found in map!\n" },
        { "Tile=", "Tiles=", "'Tile' attribute not found in map!\n" },
        { "Building=", "Buildings=", "'Building' attribute not found in map!\n" },
        { "Unit=\"0A1", "Units=\"0A1", "'Unit' attribute not found in map!\n" },
        { "Basis=", "Base=", "'Basis' attribute not found in map!\n" },
        { "MapProtocol version", "Protocol version", "'MapProtocol' element not found in map!\n" },
        { "<TableUnit>", "<TableUnits>", "'TableUnit' element not found in map!\n" },
        { "<Player data=\"01-500-20\"/>", "<Player money=\"01-500-20\"/>", "'data' attribute not found in entry 1 of 'List_of_players'!\n" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.from);
        TestMap map;
        std::string text = Edit(SmallMap, c.from, c.to);
        // Edit() renamed just the opening tag. The closing tag has to follow here and in the next
        // two cases, or the text would no longer be well-formed XML, and Read() would fail before
        // ReadMap could print the expected line.
        if (std::string(c.from) == "<TableUnit>") text = Edit(text, "</TableUnit>", "</TableUnits>");
        if (std::string(c.from) == "MapProtocol version") text = Edit(text, "</MapProtocol>", "</Protocol>");
        if (std::string(c.from).find("_players>") != std::string::npos || std::string(c.from) == "Data_Tables>")
            text = Edit(text, std::string("</") + c.from, std::string("</") + c.to);
        EXPECT_FALSE(this->Read(map, text));
        EXPECT_EQ(c.console, this->Console());
        this->ExpectEmpty(map);
        // The same map object is used again, to show that a refusal leaves nothing behind that
        // would disturb the next read.
        ASSERT_TRUE(this->Read(map, SmallMap));
        EXPECT_EQ(16, map.GetMapTiles().Size());
        this->Console();
    }
}

// Malformed maps of every kind are refused with a line naming the entry;
// none allocates tiles beyond the size cap.
TEST_F(HvLiveMapTest, HostileMapsAreRefused)
{
    // The values sit close to the limits: index 16 is the first outside 0 to 15, and 129 the first
    // side above 128. "-4 -4" multiplies to 16, the right number of tiles, and is still refused
    // because each side is checked by itself. Owner 0 is fine for a building but not for a unit.
    // 99999999999 does not fit a 32-bit int and gets the same range message.
    const struct
    {
        const char* from;
        const char* to;
        const char* console;
    } cases[] = {
        { "Building=\"5B1", "Building=\"9999B1", "'Building' entry '9999B1' names a tile outside the map!\n" },
        { "Unit=\"0A1", "Unit=\"16A1", "'Unit' entry '16A1' names a tile outside the map!\n" },
        { "Building=\"5B1", "Building=\"5B", "'Building' entry '5B' is shorter than three characters!\n" },
        { "Unit=\"0A1", "Unit=\"A1", "'Unit' entry 'A1' is shorter than three characters!\n" },
        { "Unit=\"0A1", "Unit=\"0Z1", "'Unit' entry '0Z1' has a unit letter outside A to K!\n" },
        { "Unit=\"0A1", "Unit=\"0A3", "'Unit' entry '0A3' has an owner other than 1 or 2!\n" },
        { "Unit=\"0A1", "Unit=\"0A0", "'Unit' entry '0A0' has an owner other than 1 or 2!\n" },
        { "Building=\"5B1", "Building=\"5B3", "'Building' entry '5B3' has an owner other than 0, 1 or 2!\n" },
        { "Basis=\"5*ABC\"", "Basis=\"5ABC\"", "'Basis' entry '5ABC' is not a tile index, '*' and unit letters!\n" },
        { "Basis=\"5*ABC\"", "Basis=\"5*AB*C\"", "'Basis' entry '5*AB*C' is not a tile index, '*' and unit letters!\n" },
        { "Basis=\"5*ABC\"", "Basis=\"16*ABC\"", "'Basis' entry '16*ABC' names a tile outside the map!\n" },
        { "GrassA-GrassB-", "", "'Tile' holds 14 entries for a map of 4 x 4 tiles!\n" },
        { "GrassA-GrassB-GrassC-WaterD-GrassA-GrassA-", "", "'Tile' holds 10 entries for a map of 4 x 4 tiles!\n" },
        { "MapSize=\"4 4\"", "MapSize=\"100000 100000\"", "'MapSize' \"100000 100000\" is outside 1 to 128 tiles a side!\n" },
        { "MapSize=\"4 4\"", "MapSize=\"129 1\"", "'MapSize' \"129 1\" is outside 1 to 128 tiles a side!\n" },
        { "MapSize=\"4 4\"", "MapSize=\"0 16\"", "'MapSize' \"0 16\" is outside 1 to 128 tiles a side!\n" },
        { "MapSize=\"4 4\"", "MapSize=\"-4 -4\"", "'MapSize' \"-4 -4\" is outside 1 to 128 tiles a side!\n" },
        { "MapSize=\"4 4\"", "MapSize=\"44\"", "'MapSize' \"44\" has no blank between width and height!\n" },
        { "MapSize=\"4 4\"", "MapSize=\" 4 4\"", "'MapSize' \" 4 4\" is outside 1 to 128 tiles a side!\n" },
        { "MapSize=\"4 4\"", "MapSize=\"99999999999 1\"", "'MapSize' \"99999999999 1\" is outside 1 to 128 tiles a side!\n" },
        { "    <Player data=\"02-800-25\"/>\n", "", "'List_of_players' holds 1 'Player' entries instead of 2!\n" },
        { "<Player data=\"02-800-25\"/>", "<Player data=\"02-800-25\"/><Player data=\"03-1-1\"/>",
          "'List_of_players' holds 3 'Player' entries instead of 2!\n" },
        { "02-800-25", "02-800", "'Player' entry '02-800' has fewer than three parts!\n" },
        { "<Row Value=\"Id-TerrainId", "<Row Data=\"Id-TerrainId", "'Value' attribute not found in row 0 of 'TableTerrain'!\n" },
    };
    for (const auto& c : cases)
    {
        // The trace shows the replacement text, because many cases share the same fragment to be
        // replaced.
        SCOPED_TRACE(c.to);
        TestMap map;
        EXPECT_FALSE(this->Read(map, Edit(SmallMap, c.from, c.to)));
        EXPECT_EQ(c.console, this->Console());
        this->ExpectEmpty(map);
    }
    {
        TestMap map;
        std::string text = SmallMap;
        size_t a = text.find("<TableBuildings>");
        size_t b = text.find("</TableBuildings>");
        // Both table tags stay and everything between them goes, so the element is found but has
        // no Row in it.
        text = text.substr(0, a) + "<TableBuildings>\n" + text.substr(b);
        EXPECT_FALSE(this->Read(map, text));
        EXPECT_EQ("'Row' element not found in 'TableBuildings'!\n", this->Console());
        this->ExpectEmpty(map);
    }
    // truncated documents and other text do not open at all
    TestMap map;
    for (const std::string& text : { std::string(SmallMap).substr(0, 600), std::string("MapSize=4 4"), std::string() })
    {
        EXPECT_FALSE(this->Read(map, text));
        this->ExpectEmpty(map);
    }
}

// What a refused map would have read is not kept; a header field set
// before reading (the path) stays.
TEST_F(HvLiveMapTest, ARefusedMapLeavesTheMapAsItWas)
{
    TestMap map;
    map.MapInfo().path = "proj:export/maps/x.xml";
    // "5*" has a tile and a star but no unit letters. The rest of the map is sound, including a
    // player entry with 500 money, so a 0 for startMoney1 below shows that values are not stored
    // before the whole map is accepted.
    EXPECT_FALSE(this->Read(map, Edit(SmallMap, "Basis=\"5*ABC\"", "Basis=\"5*\"")));
    EXPECT_EQ("proj:export/maps/x.xml", Str(map.GetMapInfo().path));
    EXPECT_EQ(0, map.GetMapInfo().startMoney1);
    EXPECT_EQ(0, map.GetMapTiles().Size());
    EXPECT_EQ(0, map.GetUnitDefinitions().Size());
}

TEST_F(HvLiveMapTest, StockMapsReadWithoutAWord)
{
    int maps = 0;
    // The path is relative, so the test depends on the working directory it is started in.
    // Subfolders are not searched, and a missing folder makes the iterator throw.
    for (const auto& e : std::filesystem::directory_iterator("data/maps"))
    {
        if (e.path().extension() != ".xml") continue;
        SCOPED_TRACE(e.path().string());
        std::ifstream in(e.path());
        std::stringstream text;
        text << in.rdbuf();
        TestMap map;
        // ASSERT leaves the test at the first map that does not read; the trace above names the
        // file.
        ASSERT_TRUE(this->Read(map, text.str()));
        // This is stricter than a successful read: a map without a description, not validated, or
        // with a short table row would read but fail here.
        EXPECT_EQ("", this->Console());
        const HvMapInfo& info = map.GetMapInfo();
        EXPECT_EQ(info.width * info.height, map.GetMapTiles().Size());
        EXPECT_GT(map.GetTerrainDefinitions().Size(), 0);
        EXPECT_GT(map.GetBuildingDefinitions().Size(), 0);
        EXPECT_GT(map.GetUnitDefinitions().Size(), 0);
        EXPECT_GT(info.startMoney1, 0);
        EXPECT_GT(info.unitLimit, 0);
        // Counted so that an empty or wrong folder cannot pass the test with a loop that ran zero
        // times.
        maps++;
    }
    // the seventeen maps of the campaign
    EXPECT_GE(maps, 17);
}

//------------------------------------------------------------------------------
// Tile positions
//------------------------------------------------------------------------------
namespace
{
/// a map of that size with nothing on its tiles
void
MakeEmptyMap(HvLiveMap& map, int width, int height)
{
    // No tiles are created; the position functions are tested with just a size and an origin. The
    // size is set after the clearing, and the origin is worked out from the same two numbers.
    map.ClearMapData();
    map.MapInfo().width = width;
    map.MapInfo().height = height;
    map.SetOrigin(HvLiveMap::OriginFor(width), HvLiveMap::OriginFor(height));
}
} // namespace

TEST_F(HvLiveMapTest, TilePositions)
{
    TestMap map;
    MakeEmptyMap(map, 10, 10);
    EXPECT_EQ(-35.0f, map.GetOriginX());
    // Tiles are 8 units apart and the index is row * width + column. Index 57 is row 5, column 7:
    // x = -35 + 7 * 8 = 21 and z = -35 + 5 * 8 = 5. A negative index gives the position of tile 0.
    const struct { int index; float x, z; } positions[] = {
        { 0, -35, -35 }, { 99, 37, 37 }, { 1, -27, -35 }, { 10, -35, -27 }, { 57, 21, 5 }, { -5, -35, -35 },
    };
    for (const auto& p : positions)
    {
        vector3 v = map.TileIndexToPosition(p.index);
        EXPECT_EQ(p.x, v.x) << p.index;
        EXPECT_EQ(0.0f, v.y) << p.index;
        EXPECT_EQ(p.z, v.z) << p.index;
    }
    // A tile reaches 4 units to either side of its centre, and the border belongs to the higher
    // tile: between the centres -35 and -27 it lies at -31, so -31.1 is column 0 and -31.0 column
    // 1. Positions off the map go to the nearest edge in each direction: (1000, -1000) is column
    // 9, row 0. 1e30 is far beyond the range of int and must still end at the edge.
    const struct { float x, z; int index; } picks[] = {
        { -40, -40, 0 }, { -39.5f, -35, 0 }, { -31.1f, -35, 0 }, { -31.0f, -35, 1 }, { -30.9f, -35, 1 },
        { -35, -31.0f, 10 }, { 1000, 1000, 99 }, { 1000, -1000, 9 }, { 33.0f, 33.0f, 99 }, { 32.9f, 32.9f, 88 },
        { 1e30f, 1e30f, 99 }, { -1e30f, 0, 40 },
    };
    // The height passed is 123, which shows that y has no influence on the tile.
    for (const auto& p : picks) EXPECT_EQ(p.index, map.PositionToTileIndex(p.x, 123.0f, p.z)) << p.x << " " << p.z;
    // every centre converts back to its own tile
    for (int i = 0; i < 100; i++)
    {
        vector3 v = map.TileIndexToPosition(i);
        EXPECT_EQ(i, map.PositionToTileIndex(v.x, v.y, v.z));
    }

    // An odd width that differs from the height. Column 4 is at -36 + 4 * 8 = -4, and the way back
    // gives tile 4 again.
    MakeEmptyMap(map, 9, 7);
    EXPECT_EQ(-36.0f, map.GetOriginX());
    EXPECT_EQ(-4.0f, map.TileIndexToPosition(4).x);
    EXPECT_EQ(4, map.PositionToTileIndex(-4.0f, 0, -28.0f));

    // an empty map answers tile 0 and its origin
    MakeEmptyMap(map, 0, 0);
    // With a width and height of 0 there is no last tile to limit to and no width to divide by, so
    // both directions need an answer of their own.
    EXPECT_EQ(0, map.PositionToTileIndex(5, 0, 5));
    EXPECT_EQ(map.GetOriginX(), map.TileIndexToPosition(7).x);
}

//------------------------------------------------------------------------------
// Rule queries
//------------------------------------------------------------------------------
namespace
{
// The argument order is cover, repair, infantry, helicopter, tank. The rows for
// HvCoverAndMoveTable put repair last, so numbers cannot be copied from one to the other as they
// stand.
HvTerrainCosts
Costs(const char* name, int cover, int repair, int infantry, int heli, int tank)
{
    HvTerrainCosts c;
    c.name = name;
    c.cover = cover;
    c.repair = repair;
    c.infantryCost = infantry;
    c.helicopterCost = heli;
    c.tankCost = tank;
    return c;
}

// A cost of -1 means the ground cannot be entered: Water is closed to infantry and tanks and costs
// a helicopter 1. The values differ enough between columns that reading the wrong one mostly
// shows, as with Forest at 2, 1 and 3.
void
SetCosts(HvLiveMap& map)
{
    Util::Array<HvTerrainCosts> costs;
    costs.Append(Costs("Grass", 1, 0, 1, 1, 1));
    costs.Append(Costs("Forest", 3, 0, 2, 1, 3));
    costs.Append(Costs("Water", 0, 0, -1, 1, -1));
    costs.Append(Costs("Base", 2, 20, 1, 1, 2));
    // a later entry of a taken name never answers
    costs.Append(Costs("Grass", 9, 9, 9, 9, 9));
    map.SetTerrainCosts(costs);
}

Ptr<Game::HvTerrain>
Terrain(const char* name)
{
    Ptr<Game::HvTerrain> t = Game::HvTerrain::Create();
    // String slot 3 is the terrain name, which is the key looked up in the cost table.
    t->SetString(3, name);
    return t;
}

Ptr<Game::HvUnit>
Unit(const char* letter, int owner, int moveClass)
{
    // Slot 1 is the letter, int 4 the owner and int 3 the move class. Letter and class are set
    // separately, so a test can combine them in ways a map table would not.
    Ptr<Game::HvUnit> u = Game::HvUnit::Create();
    u->SetString(1, letter);
    u->SetInt(4, owner);
    u->SetInt(3, moveClass);
    return u;
}
} // namespace

TEST_F(HvLiveMapTest, CostQueries)
{
    TestMap map;
    SetCosts(map);
    // Class 1 takes the infantry cost and class 4 the helicopter cost; the others tried, 0, 2 and
    // 3, take the tank cost. An unknown or empty name gives -1 for any class here, so unknown
    // ground counts as closed.
    const struct { const char* name; int moveClass; int cost; } byClass[] = {
        { "Forest", 1, 2 }, { "Forest", 4, 1 }, { "Forest", 0, 3 }, { "Forest", 2, 3 }, { "Forest", 3, 3 },
        { "Water", 1, -1 }, { "Grass", 1, 1 }, { "Swamp", 1, -1 }, { "Swamp", 4, -1 }, { "", 0, -1 },
    };
    for (const auto& c : byClass) EXPECT_EQ(c.cost, map.GetTerrainMoveCost(c.name, c.moveClass)) << c.name << " " << c.moveClass;
    // By letter, A and B pay as infantry, G and H as helicopters, and the rest, even an empty
    // letter, as tanks.
    const struct { const char* name; const char* letter; int cost; } byLetter[] = {
        { "Forest", "A", 2 }, { "Forest", "B", 2 }, { "Forest", "G", 1 }, { "Forest", "H", 1 }, { "Forest", "C", 3 },
        { "Forest", "D", 3 }, { "Forest", "K", 3 }, { "Forest", "", 3 }, { "Swamp", "A", -1 },
    };
    for (const auto& c : byLetter) EXPECT_EQ(c.cost, map.GetTerrainMoveCostForUnit(c.name, c.letter)) << c.name << " " << c.letter;
    EXPECT_EQ(20, map.GetTerrainRepair("Base"));
    EXPECT_EQ(0, map.GetTerrainRepair("Grass"));
    // An unknown name repairs 0, unlike the move cost, where it gives -1.
    EXPECT_EQ(0, map.GetTerrainRepair("Swamp"));

    // cover: the building's key before the terrain's; 0 for neither or unknown
    ASSERT_TRUE(this->Read(map, SmallMap));
    // The cost table set before the read is still in force; the read brought names, and the
    // entities that cover is looked up from are added here.
    map.GetTile(0)->terrain = Terrain("Forest");
    map.GetTile(1)->terrain = Terrain("Forest");
    map.GetTile(1)->building = Game::HvBuilding::Create();
    // String slot 2 of a building is its key. Tile 1 has Forest with cover 3 under a Base with
    // cover 2 and must answer 2, so the building wins even when it is the lower value.
    map.GetTile(1)->building->SetString(2, "Base");
    map.GetTile(2)->terrain = Terrain("Swamp");
    const int covers[][2] = { { 0, 3 }, { 1, 2 }, { 2, 0 }, { 3, 0 }, { -1, 0 }, { 16, 0 } };
    for (const auto& c : covers) EXPECT_EQ(c[1], map.GetTileCover(c[0])) << c[0];

    // a new table replaces the names
    Util::Array<HvTerrainCosts> other;
    other.Append(Costs("Swamp", 4, 1, 3, 1, -1));
    map.SetTerrainCosts(other);
    EXPECT_EQ(-1, map.GetTerrainMoveCost("Forest", 1));
    EXPECT_EQ(3, map.GetTerrainMoveCost("Swamp", 1));
    // The tile was not touched since it answered 0. The name is looked up at the time of the
    // query, so a new table takes effect on existing tiles at once.
    EXPECT_EQ(4, map.GetTileCover(2));

    // the match's cover-and-move rows carry cover, infantry, helicopter,
    // tank and repair in that order
    HvCoverAndMoveTable table;
    // "Plains:2:1:1:2:20" reads as cover 2, infantry 1, helicopter 1, tank 2, repair 20. ParseRow
    // returns 0 for a row it has taken.
    ASSERT_EQ(0, table.ParseRow("Plains:2:1:1:2:20"));
    ASSERT_EQ(0, table.ParseRow("Swamp:4:3:1:-1:0"));
    map.SetCoverAndMoveTable(table);
    ASSERT_EQ(2, map.GetTerrainCosts().Size());
    const HvTerrainCosts& plains = map.GetTerrainCosts()[0];
    EXPECT_EQ("Plains", Str(plains.name));
    EXPECT_EQ(2, plains.cover);
    EXPECT_EQ(20, plains.repair);
    EXPECT_EQ(1, plains.infantryCost);
    EXPECT_EQ(1, plains.helicopterCost);
    EXPECT_EQ(2, plains.tankCost);
    EXPECT_EQ(2, map.GetTerrainMoveCostForUnit("Plains", "C"));
    EXPECT_EQ(-1, map.GetTerrainMoveCostForUnit("Swamp", "D"));
    // Forest was in the first table and is gone; the rows replace what was there and are not added
    // to it.
    EXPECT_EQ(-1, map.GetTerrainMoveCost("Forest", 0));
}

// Move cost grids on a row of four tiles: grass, water, grass, grass.
TEST_F(HvLiveMapTest, MoveCostGrid)
{
    TestMap map;
    SetCosts(map);
    // From the inside out: the size becomes 4 x 1, the tile list shrinks to four entries to match
    // it, and the three placement lists become empty, which is accepted. Size and list have to
    // change together, or the map is refused for its tile count.
    ASSERT_TRUE(this->Read(map, Edit(Edit(Edit(SmallMap, "MapSize=\"4 4\"", "MapSize=\"4 1\""),
                                           "GrassA-GrassB-GrassC-WaterD-GrassA-GrassA-GrassA-WaterA-GrassA-GrassA-GrassA-WaterA-GrassA-GrassA-X-WaterA",
                                           "GrassA-WaterA-GrassA-GrassA"),
                                      "Building=\"5B1-10B0-10B2\" Unit=\"0A1-15A2\" Basis=\"5*ABC\"",
                                      "Building=\"\" Unit=\"\" Basis=\"\"")));
    const char* grounds[] = { "Grass", "Water", "Grass", "Grass" };
    for (int i = 0; i < 4; i++) map.GetTile(i)->terrain = Terrain(grounds[i]);
    // The building's key replaces the ground's for the cost. Tile 3 is Grass with a Base on it, so
    // a tank pays 2 there instead of 1, while infantry pays 1 either way.
    map.GetTile(3)->building = Game::HvBuilding::Create();
    map.GetTile(3)->building->SetString(2, "Base");

    // Expected grids are in tile order for Grass, Water, Grass and Grass with Base. An enemy on
    // tile 2 closes it with -1, while an own unit leaves its cost at 1. BoardingMarker replaces
    // the -1 on water when an own H stands there and the mover is A or B.
    const struct
    {
        const char* name;
        const char* onWater;  // letter of an own unit standing on the water tile, or ""
        const char* onGrass;  // letter of the unit on tile 2
        int grassOwner;
        const char* mover;
        int moveClass;
        std::vector<int> grid;
    } cases[] = {
        { "own unit on passable ground", "", "C", 1, "A", 1, { 1, -1, 1, 1 } },
        { "enemy tile", "", "C", 2, "A", 1, { 1, -1, -1, 1 } },
        { "tank on its costs", "", "", 0, "C", 0, { 1, -1, 1, 2 } },
        { "helicopter crosses water", "", "", 0, "H", 4, { 1, 1, 1, 1 } },
        { "own H on water, A boards", "H", "", 0, "A", 1, { 1, HvTileMap::BoardingMarker, 1, 1 } },
        { "own H on water, B boards", "H", "", 0, "B", 1, { 1, HvTileMap::BoardingMarker, 1, 1 } },
        { "own H on water, C does not", "H", "", 0, "C", 0, { 1, -1, 1, 2 } },
        { "own D on water is no boat for A", "D", "", 0, "A", 1, { 1, -1, 1, 1 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Ptr<Game::HvUnit> mover = Unit(c.mover, 1, c.moveClass);
        // The mover stands on tile 0, which keeps its normal cost of 1 in the grid.
        map.GetTile(0)->unit = mover;
        // Whatever stands on the water has move class 4, the "D" included. The D case still gives
        // -1, so it is the letter, not the class, that makes a unit one that can be boarded.
        map.GetTile(1)->unit = *c.onWater ? Unit(c.onWater, 1, 4) : Ptr<Game::HvUnit>();
        map.GetTile(2)->unit = *c.onGrass ? Unit(c.onGrass, c.grassOwner, 0) : Ptr<Game::HvUnit>();
        Util::Array<int> grid = map.GetMoveCostGrid(mover.get_unsafe());
        EXPECT_EQ(c.grid, std::vector<int>(grid.Begin(), grid.End()));
        // the path search's view gives the same grid
        const HvMapUnit* view = mover.get_unsafe();
        Util::Array<int> same = map.GetMoveCostGrid(view);
        EXPECT_EQ(c.grid, std::vector<int>(same.Begin(), same.End()));
    }

    // a shown move range closes every tile outside it
    map.GetTile(1)->unit = 0;
    map.GetTile(2)->unit = 0;
    Ptr<Game::HvUnit> tank = Unit("C", 1, 0);
    // One mark for each tile in index order. In the cases above the list was empty and restricted
    // nothing. Tile 2 is closed by its mark although grass costs 1, and tile 1 stays closed
    // although it is marked, so a mark can close a tile but not open one.
    map.MoveRangeMarks().Append(true);
    map.MoveRangeMarks().Append(true);
    map.MoveRangeMarks().Append(false);
    map.MoveRangeMarks().Append(true);
    Util::Array<int> grid = map.GetMoveCostGrid(tank.get_unsafe());
    EXPECT_EQ((std::vector<int>{ 1, -1, -1, 2 }), std::vector<int>(grid.Begin(), grid.End()));
}

//------------------------------------------------------------------------------
// Units leaving the tile table
//------------------------------------------------------------------------------
TEST_F(HvLiveMapTest, RemoveAndDestroyUnitsOnTiles)
{
    TestMap map;
    ASSERT_TRUE(this->Read(map, SmallMap));
    // DestroyEntityOnTile takes a world position, so the origin has to fit the map size for the
    // positions below to lead back to the intended tiles.
    map.SetOrigin(HvLiveMap::OriginFor(4), HvLiveMap::OriginFor(4));
    Ptr<Game::HvUnit> a = Unit("A", 1, 1);
    map.GetTile(0)->unit = a;
    EXPECT_EQ(a.get_unsafe(), map.GetUnitOnTile(0));
    EXPECT_EQ(nullptr, map.GetUnitOnTile(1));
    EXPECT_EQ(nullptr, map.GetUnitOnTile(-1));
    EXPECT_EQ(nullptr, map.GetUnitOnTile(16));
    // The tile loses its unit and goes back to "-1" and owner 0. The unit itself is untouched and
    // keeps owner 1, as checked below through the reference held here.
    map.RemoveUnitFromTile(0);
    EXPECT_EQ(nullptr, map.GetUnitOnTile(0));
    EXPECT_EQ("-1", Str(map.GetTile(0)->unitName));
    EXPECT_EQ(0, map.GetTile(0)->unitOwner);
    EXPECT_EQ(1, a->GetInt(4));
    // An index outside the map is accepted and does nothing.
    map.RemoveUnitFromTile(99);

    // a unit of owner 1 destroyed on its own building at tile 5
    Ptr<Game::HvUnit> b = Unit("B", 1, 1);
    Ptr<MarkerLog> log = new MarkerLog;
    log->OnCreated();
    // The log hangs on the unit's own dispatcher, so it receives what is sent to this one unit.
    b->GetDispatcher()->AttachPort(log.get_unsafe());
    Ptr<Game::HvBuilding> base = Game::HvBuilding::Create();
    // Int slot 5 is the building's owner. It equals the unit's owner here, which leads to the
    // cancel call; the second round sets it to 2 and expects none.
    base->SetInt(5, 1);
    base->SetFinished(true);
    map.GetTile(5)->unit = b;
    map.GetTile(5)->building = base;
    // The offset of 3 stays within the 4 units between a centre and its border, so the position
    // still means tile 5. The first argument is the kind of entity, and 1 stands for units.
    map.DestroyEntityOnTile(1, map.TileIndexToPosition(5) + vector3(3.0f, 0.0f, -3.0f));
    // The order is part of the check: first the destroyed unit is reported, then the occupation
    // cancelled, then the minimap refreshed.
    EXPECT_EQ((std::vector<std::string>{ "destroyed B", "cancel 1 5", "minimap" }), map.calls);
    // The marker is switched off before the overhead label is removed, and each message arrives
    // once.
    EXPECT_EQ((std::vector<std::string>{ "marker off", "kill label" }), log->lines);
    EXPECT_FALSE(map.GetTile(5)->unit.isvalid());
    EXPECT_EQ("-1", Str(map.GetTile(5)->unitName));
    EXPECT_EQ(1, base->GetMarkerState());
    // The log is taken off the dispatcher again once its lines have been checked; the later rounds
    // use other units.
    b->GetDispatcher()->RemovePort(log.get_unsafe());

    // another owner's building is freed without cancelling anything
    map.calls.clear();
    base->SetInt(5, 2);
    map.GetTile(5)->unit = Unit("A", 1, 1);
    map.DestroyEntityOnTile(1, map.TileIndexToPosition(5));
    EXPECT_EQ((std::vector<std::string>{ "destroyed A", "minimap" }), map.calls);

    // no unit, or another kind: nothing
    map.calls.clear();
    // The previous call emptied tile 5, so this one finds no unit, and not even the minimap is
    // refreshed.
    map.DestroyEntityOnTile(1, map.TileIndexToPosition(5));
    map.GetTile(6)->unit = Unit("A", 1, 1);
    // Kinds 3 and 0 leave the unit where it is, although tile 6 does hold one.
    map.DestroyEntityOnTile(3, map.TileIndexToPosition(6));
    map.DestroyEntityOnTile(0, map.TileIndexToPosition(6));
    EXPECT_TRUE(map.calls.empty());
    EXPECT_TRUE(map.GetTile(6)->unit.isvalid());
    // Kind 2, a building, ends the process with this message. EXPECT_DEATH runs the call in a
    // child process, so the map and the test itself carry on unharmed.
    EXPECT_DEATH(map.DestroyEntityOnTile(2, map.TileIndexToPosition(6)), "Calling error! Buildings can not be destroyed!");
}

}  // namespace hvlivemap_test
