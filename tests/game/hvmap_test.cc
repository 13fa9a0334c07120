/*
 * Builds small map texts in memory, reads them into an HvMap and compares the fields, error codes,
 * reasons and written text that come out. MapText holds one good map as separate pieces: a test
 * changes a piece, Get() joins them, and the result goes to HvMap::Read(), directly or through
 * ReadMap(). The writing tests feed the text of Write() to a second map, so reader and writer are
 * checked against each other. Z and Str convert between std::string and the map's own text type.
 */
#include <gtest/gtest.h>
#include "game/gamekernel/hvmap.h"
#include "hvsessionfixture.h"

// kept to this file: the test files are compiled in batches
namespace hvmap_test
{

using HvTest::Str;
using HvTest::Z;

namespace
{
// Parts are separated by dashes. The fifth part, "P", is the letter that FindTileType() looks for
// and that the Tile text uses; in the building row it is the fifth part as well, in the unit row
// the fourth.
const char* const TerrainRow = "Plain-true--false-grass.dds-P-Plain-1-plain.n2-step-none";
const char* const BuildingRow = "HQ-hq.n2-hq.dds-horn-H-HQ-1-1-x-y-z-1000-20";
const char* const UnitRow = "Infantry-inf.n2-inf.dds-A-Infantry-1-1-x-y- 1.5-z-w-1000-3-1-1-10-10";

// As it is created this is a map that reads with code 0. A test that expects a failure changes one
// piece, so the code it gets belongs to that change.
struct MapText
{
    std::string version = "01";
    std::string players = "<Player data=\"01-5000-20\"/><Player data=\"02-5000-20\"/>";
    // The first three rows of a table are headers and the fourth is the first data row, so a row
    // appended to the default text is row 5.
    std::string terrain = std::string("<Row Value=\"h0\"/><Row Value=\"h1\"/><Row Value=\"h2\"/><Row Value=\"") + TerrainRow + "\"/>";
    std::string buildings = std::string("<Row Value=\"h0\"/><Row Value=\"h1\"/><Row Value=\"h2\"/><Row Value=\"") + BuildingRow + "\"/>";
    std::string units = std::string("<Row Value=\"h0\"/><Row Value=\"h1\"/><Row Value=\"h2\"/><Row Value=\"") + UnitRow + "\"/>";
    std::string mapSize = "2 2";
    std::string description = "desc";

    std::string Get() const
    {
        // The Tile text holds four tiles for the default size of 2 2 and does not follow mapSize
        // when a test changes it.
        return "<MapProtocol version=\"" + version + "\"><List_of_players>" + players +
               "</List_of_players><Data_Tables><TableTerrain>" + terrain + "</TableTerrain><TableBuildings>" +
               buildings + "</TableBuildings><TableUnit>" + units + "</TableUnit></Data_Tables>"
               "<Map MapDescription=\"" + description + "\" MaxUnitsPerPlayer=\"20\" MapSize=\"" + mapSize +
               "\" DefaultTerrain=\"P\" HasHQ1=\"1\" HasHQ2=\"1\" validated=\"1\" Tile=\"P0-P0-P0-P0\""
               " Building=\"0H1\" Unit=\"1A1\" Basis=\"0*A\" /></MapProtocol>";
    }
};

int
ReadMap(const MapText& t, HvMap* out = 0)
{
    // Each call reads into a fresh map, so nothing of an earlier read can hide an error. The copy
    // to out is made on failure too, which leaves a partly read map there.
    HvMap map;
    int code = map.Read(Z(t.Get()), false);
    if (out) *out = map;
    return code;
}
} // namespace

TEST(HvMapPlayer, ParseValidateWrite)
{
    // The first part is read as hex and written with at least two digits, so "1" comes back as
    // "01". Empty parts are dropped: "01--5-10" still has three. Any other number of parts gives
    // 0x50000, and a maximum of 0 units gives 0x40000. After a failed parse ToString() yields an
    // empty text.
    struct Case { const char* text; int code; const char* written; };
    const Case cases[] =
    {
        { "01-5000-20", 0, "01-5000-20" },
        { "ff-100-20",  0, "ff-100-20" },
        { "1-100-20",   0, "01-100-20" },
        { "01--5-10",   0, "01-5-10" },      // the minus is a separator
        { "01-500",     0x50000, "" },
        { "01-1-2-3",   0x50000, "" },
        { "01-500-0",   0x40000, "" },
        { "zz-500-10",  0x10000, "" },       // unscanned player stays -1
        { "01-x-10",    0x30000, "" },
    };
    for (const Case& c : cases)
    {
        HvMapPlayer p;
        EXPECT_EQ(c.code, p.Parse(c.text)) << c.text;
        EXPECT_EQ(c.written, Str(p.ToString())) << c.text;
    }
}

TEST(HvMap, DefaultMapWritesEmptyStructure)
{
    HvMap map;
    EXPECT_EQ(1, map.version);
    // The size is -1 until a map has been read, which keeps an unread map apart from one of size 0
    // 0, a size the reader accepts.
    EXPECT_EQ(-1, map.width);
    EXPECT_EQ("    <MapProtocol version=\"01\">\n"
              "        <List_of_players>\n"
              "        </List_of_players>\n"
              "        <Data_Tables>\n"
              "            <TableTerrain>\n"
              "            </TableTerrain>\n"
              "            <TableBuildings>\n"
              "            </TableBuildings>\n"
              "            <TableUnit>\n"
              "            </TableUnit>\n"
              "        </Data_Tables>\n"
              "        <Map MapDescription=\"\" MaxUnitsPerPlayer=\"\" MapSize=\"\" DefaultTerrain=\"\""
              " HasHQ1=\"\" HasHQ2=\"\" validated=\"\" Tile=\"\" Building=\"\" Unit=\"\" Basis=\"\" />\n"
              "    </MapProtocol>\n", Str(map.Write()));
}

TEST(HvMap, ReadsAllSections)
{
    HvMap map;
    ASSERT_EQ(0, ReadMap(MapText(), &map));
    EXPECT_EQ(2, map.players.Size());
    EXPECT_EQ(3, map.terrainHeaderRows.Size());
    EXPECT_EQ(1, map.terrainTypes.Size());
    EXPECT_EQ(1, map.buildingTypes.Size());
    EXPECT_EQ(1, map.unitTypes.Size());
    EXPECT_EQ(2, map.width);
    EXPECT_EQ(2, map.height);
    EXPECT_EQ("P0-P0-P0-P0", Str(map.GetTile()));
    EXPECT_EQ("0H1", Str(map.GetBuilding()));
    EXPECT_EQ("1A1", Str(map.GetUnit()));
    EXPECT_EQ("0*A", Str(map.GetBasis()));
    EXPECT_NE(nullptr, map.FindTileType("P"));
    EXPECT_EQ(nullptr, map.FindTileType("p"));
    EXPECT_NE(nullptr, map.FindBuildingType("H"));
    EXPECT_NE(nullptr, map.FindUnitType("A", 1));
    // A unit type is found by letter and number together, so the right letter with another number
    // finds nothing.
    EXPECT_EQ(nullptr, map.FindUnitType("A", 2));
    // header rows are never found
    EXPECT_EQ(nullptr, map.FindTileType("h0"));
}

// One edit each of a good map text, with the code it must give.
TEST(HvMap, ReadErrorCodes)
{
    struct Case { const char* what; MapText t; unsigned code; };
    std::vector<Case> cases;
    // The edit is applied to a new MapText each time, so the cases do not add up. The code is kept
    // unsigned because values such as 0xffffffff do not fit a positive int.
    auto add = [&](const char* what, unsigned code, auto edit) { MapText t; edit(t); cases.push_back({ what, t, code }); };
    add("size 0 0", 0u, [](MapText& t) { t.mapSize = "0 0"; });
    // The largest side is 32. A number too large for an int, as in "10 99999999999", gives the
    // same code as one out of range, while a text without exactly two numbers gives 0x500000.
    add("size 33 10", 0x700000u, [](MapText& t) { t.mapSize = "33 10"; });
    add("size -1 10", 0x700000u, [](MapText& t) { t.mapSize = "-1 10"; });
    add("size 10 99999999999", 0x700000u, [](MapText& t) { t.mapSize = "10 99999999999"; });
    add("size 10", 0x500000u, [](MapText& t) { t.mapSize = "10"; });
    add("size 10 10 10", 0x500000u, [](MapText& t) { t.mapSize = "10 10 10"; });
    add("size empty", 0x500000u, [](MapText& t) { t.mapSize = ""; });
    // A player's own code is added to 0x600000: the 0x50000 for two parts becomes 0x650000, the
    // 0x40000 for no units 0x640000.
    add("player 2 parts", 0x650000u, [](MapText& t) { t.players = "<Player data=\"01-500\"/>"; });
    add("player no units", 0x640000u, [](MapText& t) { t.players = "<Player data=\"01-500-0\"/>"; });
    add("player negative", 0x610000u, [](MapText& t) { t.players = "<Player data=\"zz-500-1\"/>"; });
    add("player without data", HvMap::MissingPlayers, [](MapText& t) { t.players = "<Player/>"; });
    // An empty player list is accepted, unlike a Player element that has no data attribute.
    add("no players", 0u, [](MapText& t) { t.players = ""; });
    add("terrain row count", 0x770000u, [](MapText& t) { t.terrain += "<Row Value=\"a-b\"/>"; });
    add("terrain row NONE", 0x760000u, [](MapText& t) { t.terrain += "<Row Value=\"NONE-true--false-a-P-Plain-1-a-b-c\"/>"; });
    add("building row count", 0x890000u, [](MapText& t) { t.buildings += "<Row Value=\"a\"/>"; });
    add("building row NONE", 0x880000u, [](MapText& t) { t.buildings += "<Row Value=\"HQ-NONE-hq.dds-horn-H-HQ-1-1-x-y-z-1000-20\"/>"; });
    add("unit row count", 0x9b0000u, [](MapText& t) { t.units += "<Row Value=\"a\"/>"; });
    add("unit row NONE", 0x9a0000u, [](MapText& t) { t.units += "<Row Value=\"Infantry-inf.n2-inf.dds-A-NONE-1-1-x-y- 1.5-z-w-1000-3-1-1-10-10\"/>"; });
    // Three rows are headers alone, with no type behind them. The read then returns -1, which is
    // 0xffffffff once cast to unsigned; a table without rows gives the same.
    add("terrain 3 rows", 0xffffffffu, [](MapText& t) { t.terrain = "<Row Value=\"h0\"/><Row Value=\"h1\"/><Row Value=\"h2\"/>"; });
    add("units no rows", 0xffffffffu, [](MapText& t) { t.units = ""; });
    add("row without Value", HvMap::MissingTable, [](MapText& t) { t.buildings = "<Row/>" + t.buildings; });
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.code, (unsigned)ReadMap(c.t)) << c.what;
    }
    // structures that are not a map at all
    const char* texts[] = { "", "no xml", "<Session/>", "<MapProtocol/>", "<MapProtocol version=\"01\"/>",
                            "<MapProtocol version=\"01\"><List_of_players/></MapProtocol>" };
    const unsigned codes[] = { HvMap::NotAMap, HvMap::NotAMap, HvMap::NotAMap, HvMap::MissingVersion,
                               HvMap::MissingPlayers, HvMap::MissingTable };
    // The bound is written out, so it has to follow the length of both arrays. From the fourth
    // text on, each one gets one step further: version, players, tables.
    for (int i = 0; i < 6; i++)
    {
        HvMap map;
        EXPECT_EQ(codes[i], (unsigned)map.Read(texts[i], false)) << texts[i];
    }
    // a MapProtocol element without its Map element
    std::string noMap = MapText().Get();
    // The blank in "<Map " matters: without it the search would stop at "<MapProtocol". The
    // closing tag is put back so that the text is still XML.
    noMap = noMap.substr(0, noMap.find("<Map ")) + "</MapProtocol>";
    HvMap map;
    EXPECT_EQ((unsigned)HvMap::MissingMapElement, (unsigned)map.Read(Z(noMap), false));
}

TEST(HvMap, ReadErrorsNameTheirReason)
{
    const std::string good = MapText().Get();
    // Returns the good text without the first place where part occurs. The part must be there:
    // otherwise find() gives npos and erase() throws.
    auto without = [&](const std::string& part) {
        std::string t = good;
        return t.erase(t.find(part), part.size());
    };
    MapText badUnit;
    // Comes after three header rows and one good row, hence "row 5" in the reason: rows are
    // counted from 1, headers included.
    badUnit.units += "<Row Value=\"a\"/>";
    MapText wide;
    wide.mapSize = "40 2";
    const struct
    {
        std::string text;
        const char* reason;
    } cases[] = {
        { "no xml", "the map is no XML document!" },
        { "<Session/>", "'MapProtocol' element not found in map!" },
        { without(" version=\"01\""), "'version' attribute not found in map!" },
        { "<MapProtocol version=\"01\"/>", "'List_of_players' attribute not found in map!" },
        { "<MapProtocol version=\"01\"><List_of_players/></MapProtocol>", "'Data_Tables' attribute not found in map!" },
        { without("<TableUnit>" + MapText().units + "</TableUnit>"), "'TableUnit' attribute not found in map!" },
        { badUnit.Get(), "row 5 of 'TableUnit' does not read (code 0x9b0000)!" },
        { good.substr(0, good.find("<Map ")) + "</MapProtocol>", "'Map' attribute not found in map!" },
        { without(" Basis=\"0*A\""), "'Basis' attribute not found in map!" },
        { wide.Get(), "'MapSize' width 40 is outside 0 to 32!" },
    };
    // One map serves all the cases, so every failed read has to replace the reason of the one
    // before.
    HvMap map;
    for (const auto& c : cases)
    {
        EXPECT_NE(0, map.Read(Z(c.text), false)) << c.text;
        EXPECT_EQ(std::string(c.reason), Str(map.GetReadError())) << c.text;
    }
    // a good read after a bad one leaves no reason behind
    ASSERT_EQ(0, map.Read(Z(good), false));
    EXPECT_TRUE(map.GetReadError().IsEmpty());
}

TEST(HvMap, StopKeepsEarlierSections)
{
    MapText t;
    // The units are the last table, so players, terrain and the first unit row are in when the
    // read stops. The Map element comes after the tables and is not reached, which is why mapSize
    // is still "old".
    t.units += "<Row Value=\"a\"/>";
    HvMap map;
    map.mapSize = "old";
    ASSERT_EQ(0x9b0000, map.Read(Z(t.Get()), false));
    EXPECT_EQ(2, map.players.Size());
    EXPECT_EQ(1, map.terrainTypes.Size());
    EXPECT_EQ(1, map.unitTypes.Size());
    EXPECT_EQ("old", Str(map.mapSize));
}

// Header rows come back verbatim, data rows in their normal form, and a
// second write is identical to the first.
TEST(HvMap, WriteReadFixpoint)
{
    MapText t;
    // The headers hold a dash, nothing at all and outer blanks, which would be lost if they were
    // split like data. In the data row "Yes" and "off" become true and false, and 007 becomes 7.
    t.terrain = "<Row Value=\"Name-Flag - x\"/><Row Value=\"\"/><Row Value=\"  spaced  \"/>"
                "<Row Value=\"Plain-Yes-off-grass.dds-P-Plain-007-plain.n2-step-none\"/>";
    HvMap map;
    ASSERT_EQ(0, map.Read(Z(t.Get()), false));
    std::string first = Str(map.Write());
    EXPECT_NE(std::string::npos, first.find("<Row Value=\"Name-Flag - x\"/>"));
    EXPECT_NE(std::string::npos, first.find("<Row Value=\"\"/>"));
    EXPECT_NE(std::string::npos, first.find("<Row Value=\"  spaced  \"/>"));
    EXPECT_NE(std::string::npos, first.find("<Row Value=\"Plain-true--false-grass.dds-P-Plain-7-plain.n2-step-none\"/>"));
    HvMap back;
    ASSERT_EQ(0, back.Read(Z(first), false));
    EXPECT_EQ(first, Str(back.Write()));
}

TEST(HvMap, SessionAndStandaloneTextsReadAlike)
{
    MapText t;
    HvMap alone, inSession;
    ASSERT_EQ(0, alone.Read(Z(t.Get()), false));
    // With true the map is looked for inside a Session element, here behind another element and an
    // XML declaration.
    ASSERT_EQ(0, inSession.Read(Z("<?xml version=\"1.0\"?><Session><Other/>" + t.Get() + "</Session>"), true));
    EXPECT_EQ(Str(alone.Write()), Str(inSession.Write()));
    // and each is refused where the other is expected
    EXPECT_EQ((int)HvMap::NotAMap, alone.Read(Z(t.Get()), true));
}

// Values are escaped: quotes, angle brackets and ampersands read back as
// they were, and cannot add elements.
TEST(HvMap, TextsAreEscaped)
{
    HvMap map;
    ASSERT_EQ(0, ReadMap(MapText(), &map));
    // Raw tabs and line ends in an attribute are turned into blanks by XML's own rules, so they
    // must be written as references. "&quot;" as plain text shows that the ampersand itself is
    // escaped; if not, it would come back as a quote.
    const char* values[] = { "say \"hi\"", "a<b>&c", "\"/><Injected/><x y=\"", "tab\tline\nend\r", "&quot;" };
    for (const char* v : values)
    {
        map.mapDescription = v;
        map.defaultTerrain = v;
        map.terrainHeaderRows[0].rowText = v;
        std::string text = Str(map.Write());
        EXPECT_EQ(std::string::npos, text.find("<Injected/>"));
        HvMap back;
        ASSERT_EQ(0, back.Read(Z(text), false)) << v;
        EXPECT_EQ(std::string(v), Str(back.mapDescription));
        EXPECT_EQ(std::string(v), Str(back.defaultTerrain));
        EXPECT_EQ(std::string(v), Str(back.terrainHeaderRows[0].rowText));
        EXPECT_EQ(text, Str(back.Write()));
    }
    // an entity in the file is held resolved and written as it stood
    MapText t;
    t.description = "say &quot;hi&quot;";
    ASSERT_EQ(0, ReadMap(t, &map));
    EXPECT_EQ("say \"hi\"", Str(map.mapDescription));
    EXPECT_NE(std::string::npos, Str(map.Write()).find("MapDescription=\"say &quot;hi&quot;\""));
}

// A player entry that is not valid is left out, so the text stays readable.
TEST(HvMap, InvalidPlayerIsNotWritten)
{
    HvMap map;
    ASSERT_EQ(0, ReadMap(MapText(), &map));
    // 0 units makes the entry invalid, just as "01-500-0" does in Parse(). An empty data text in
    // the file would make the next read fail, so one player is left, number 2.
    map.players[0].maxUnits = 0;
    std::string text = Str(map.Write());
    EXPECT_EQ(std::string::npos, text.find("<Player data=\"\"/>"));
    HvMap back;
    ASSERT_EQ(0, back.Read(Z(text), false));
    ASSERT_EQ(1, back.players.Size());
    EXPECT_EQ(2, back.players[0].player);
}

// The Map line has no length limit.
TEST(HvMap, LongMapLine)
{
    HvMap map;
    ASSERT_EQ(0, ReadMap(MapText(), &map));
    std::string tiles;
    // 20000 times "P0" and 19999 dashes make 59999 characters; the description adds 5000, so with
    // the markup the text passes 65000. The map size is still 2 2: reading does not compare it
    // with the number of tiles.
    for (int i = 0; i < 20000; i++) tiles += i ? "-P0" : "P0";
    map.tile = Z(tiles);
    map.mapDescription = Z(std::string(5000, 'd'));
    std::string text = Str(map.Write());
    ASSERT_GT(text.size(), 65000u);
    HvMap back;
    ASSERT_EQ(0, back.Read(Z(text), false));
    EXPECT_EQ(tiles, Str(back.GetTile()));
    EXPECT_EQ(5000, back.mapDescription.Length());
}

TEST(HvMap, VersionIsHex)
{
    MapText t;
    t.version = "1f";
    HvMap map;
    ASSERT_EQ(0, map.Read(Z(t.Get()), false));
    // 0x1f is 1 * 16 + 15 = 31. The same map is read again below, so the 31 that stays after "zz"
    // is the value from this read.
    EXPECT_EQ(31, map.version);
    t.version = "zz";    // no digits: the version stays
    ASSERT_EQ(0, map.Read(Z(t.Get()), false));
    EXPECT_EQ(31, map.version);
    EXPECT_NE(std::string::npos, Str(map.Write()).find("<MapProtocol version=\"1f\">"));
}

}  // namespace hvmap_test
