//------------------------------------------------------------------------------
//  stock_data_test.cc
//
//  The game's stock data tree under data/ as the game shell reads it: the
//  locale table against the keys the code asks for, the port table, the
//  campaign's chapter table with its maps, balancing sets, world database
//  rows and page lists, every campaign and free-play map through both
//  map readers, the window layouts, the object scripts, pictures, view
//  masks, cues and the intro movies.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include "engine/kernel/zclass.h"
#include "engine/kernel/zfileserver2.h"
#include "engine/kernel/zpersistserver.h"
#include "engine/script/ztclserver.h"
#include "engine/util/zstream.h"
#include "engine/video/zdshowserver.h"
#include "engine/xml/zxmlspreadsheet.h"
#include "game/gamekernel/hvmap.h"
#include "game/managers/render/hvlivemap.h"
#include "game/ui/menu/hvfreeplaysetup.h"
#include "game/ui/menu/hvmenuscores.h"
#include "platform/video/moviedecoder.h"
#include "support/coreserver.h"
#include "support/kernel.h"
#include "support/testpaths.h"
#include "support/threadtime.h"

// kept to this file: the test files are compiled in batches
namespace stock_data_test
{

namespace
{
std::string
Root()
{
    return TestSupport::SourceDir() + "/";
}

zString
Z(const std::string& s)
{
    zString z;
    z.Set(s.c_str(), (int)s.size());
    return z;
}

std::string
Str(const zString& s)
{
    return std::string(s.Get(), s.Length());
}

/// the pieces of a text cut at a separator, empty pieces dropped (as
/// zString::Tokenize cuts the chapter lists)
std::vector<std::string>
Tokens(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
    {
        if (!part.empty()) parts.push_back(part);
    }
    return parts;
}

/// every cell of the first worksheet, rows from the first; empty with an
/// error text when the workbook does not read
struct Book
{
    std::vector<std::string> titles;
    std::vector<std::vector<std::string>> rows;
    int sheets = 0;
    std::string error;
    int Col(const std::string& title) const
    {
        auto it = std::find(titles.begin(), titles.end(), title);
        return it == titles.end() ? -1 : (int)(it - titles.begin());
    }
};

Book
ReadBook(const std::string& path, bool toUtf8 = false)
{
    Book book;
    zXmlSpreadSheet sheet;
    sheet.SetFatalErrors(false);
    sheet.SetFilename(Z(path));
    if (!sheet.Open(zXmlSpreadSheet::Read))
    {
        book.error = path + ": " + Str(sheet.GetError());
        return book;
    }
    book.sheets = sheet.NumTables();
    if (book.sheets > 0)
    {
        zXmlTable* table = sheet.GetTable(0);
        for (int r = 0; r < table->NumRows(); r++)
        {
            std::vector<std::string> row;
            for (int c = 0; c < table->NumColumns(); c++)
            {
                zString cell = table->Cell(r, c).AsString();
                if (toUtf8) cell.ANSItoUTF8();
                row.push_back(Str(cell));
            }
            if (0 == r)
                book.titles = row;
            else
                book.rows.push_back(row);
        }
    }
    sheet.Close();
    return book;
}

std::vector<std::string>
Lines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
    {
        if (!line.empty() && '#' != line[0]) lines.push_back(line);
    }
    return lines;
}

std::vector<std::string>
ListXml(const std::string& folder)
{
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    {
        if (entry.path().extension() == ".xml") files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

const std::string kDb = "data/data/tables/db/";

/// the chapter table's data rows (from the fourth row on), by column title
struct Chapters
{
    Book book;
    std::string Get(size_t chapter, const std::string& column) const
    {
        int c = book.Col(column);
        return c < 0 ? std::string() : book.rows[chapter + 2][c];
    }
    size_t Count() const { return book.rows.size() < 2 ? 0 : book.rows.size() - 2; }
};

const Chapters&
Story()
{
    static Chapters chapters = { ReadBook(Root() + kDb + "story.xml") };
    return chapters;
}

/// rows of a world database table, each row's cells as text
std::vector<std::vector<std::string>>
Query(const std::string& sql, const char* file = "static.db4")
{
    std::vector<std::vector<std::string>> rows;
    sqlite3* db = nullptr;
    if (SQLITE_OK != sqlite3_open_v2((Root() + "data/db/" + file).c_str(), &db, SQLITE_OPEN_READONLY, nullptr))
    {
        ADD_FAILURE() << "no world database " << file;
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* st = nullptr;
    if (SQLITE_OK == sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr))
    {
        while (SQLITE_ROW == sqlite3_step(st))
        {
            std::vector<std::string> row;
            for (int c = 0; c < sqlite3_column_count(st); c++)
            {
                const unsigned char* t = sqlite3_column_text(st, c);
                row.push_back(t ? (const char*)t : "");
            }
            rows.push_back(row);
        }
    }
    else
    {
        ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

/// a map file read by the game kernel's record
struct KernelMap
{
    HvMap map;
    int code = -1;
};

void
ReadKernelMap(const std::string& path, KernelMap& m)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    m.code = m.map.Read(Z(text.str()), false);
}

const char* const kUnitNames[11] = { "Guardian", "Trooper", "Patrol", "Hopper", "Terrain Tank", "Brute Tank",
                                     "Raptor", "Dropship", "Stormraiser", "Atomizer", "Launcher" };
} // namespace

//------------------------------------------------------------------------------
// The texts that the extended options show as choice captions are whole in
// both languages: a caption shows at most MaxCaptionChars characters.
TEST(StockLocale, ChoiceCaptionsAreNotCut)
{
    Book locale = ReadBook(Root() + "data/data/tables/locale.xml", true);
    ASSERT_TRUE(locale.error.empty()) << locale.error;
    int found = 0;
    for (const std::vector<std::string>& row : locale.rows)
    {
        if (row.size() == 3 && (row[0] == "default_ki1" || row[0] == "default_ki2" || row[0] == "default"))
        {
            found++;
            for (int column : { 1, 2 })
            {
                EXPECT_EQ(row[column], Str(UI::HvFreePlaySetup::ChoiceCaption(Z(row[column])))) << row[0];
            }
        }
    }
    EXPECT_EQ(3, found);
}

//------------------------------------------------------------------------------
// The locale table holds exactly the keys that the code asks for and the
// keys that come with the data (names of unit, building and terrain types
// of the maps, their info texts per owner, the chapters' texts), each once,
// with both texts.
TEST(StockLocale, KeysMatchTheCodeAndTheDataBothWays)
{
    Book locale = ReadBook(Root() + "data/data/tables/locale.xml", true);
    ASSERT_TRUE(locale.error.empty()) << locale.error << " (made at build time by make_locale_table.py)";
    ASSERT_EQ(1, locale.sheets);
    ASSERT_EQ((std::vector<std::string>{ "ID", "TextEn", "TextDe" }), locale.titles);

    std::map<std::string, std::pair<std::string, std::string>> texts;
    for (const std::vector<std::string>& row : locale.rows)
    {
        ASSERT_EQ(3u, row.size());
        EXPECT_TRUE(texts.emplace(row[0], std::make_pair(row[1], row[2])).second) << "twice: " << row[0];
        EXPECT_FALSE(row[1].empty()) << row[0];
        EXPECT_FALSE(row[2].empty()) << row[0];
    }

    std::set<std::string> expected;
    for (const std::string& key : Lines(Root() + "game/localekeys.txt")) expected.insert(key);
    ASSERT_GT(expected.size(), 50u);
    // type names and info texts from the maps' type tables
    KernelMap m;
    ReadKernelMap(Root() + "data/maps/01_best_behavior_1.xml", m);
    ASSERT_EQ(0, m.code);
    for (int i = 0; i < m.map.unitTypes.Size(); i++)
    {
        std::string name = Tokens(Str(m.map.unitTypes[i].ToString()), '-')[4];
        expected.insert(name);
        for (const char* p : { "0", "1", "2" })
        {
            expected.insert("text_" + name + p);
            expected.insert("info_" + name + p);
        }
    }
    for (int i = 0; i < m.map.buildingTypes.Size(); i++)
    {
        std::string name = Tokens(Str(m.map.buildingTypes[i].ToString()), '-')[5];
        expected.insert(name);
        expected.insert("text_" + name);
    }
    for (int i = 0; i < m.map.terrainTypes.Size(); i++)
    {
        std::string name = Str(m.map.terrainTypes[i].GetCoverMoveKey());
        expected.insert(name);
        expected.insert("text_" + name);
    }
    // the chapters' locale keys
    const Chapters& story = Story();
    ASSERT_EQ(17u, story.Count());
    for (size_t c = 0; c < story.Count(); c++)
    {
        for (const char* column : { "MenuDescription", "MissionText", "BriefingText", "CavalryMessage" })
        {
            std::string key = story.Get(c, column);
            if (!key.empty()) expected.insert(key);
        }
    }

    for (const std::string& key : expected)
    {
        EXPECT_TRUE(texts.count(key)) << "locale table lacks '" << key << "'";
    }
    for (const auto& entry : texts)
    {
        EXPECT_TRUE(expected.count(entry.first)) << "no code or data uses '" << entry.first << "'";
    }

    // the world's own locale rows are loaded first; one id in both would
    // make the game's whole table refused
    for (const char* db : { "locale.db4", "locale_en.db4", "locale_de.db4" })
    {
        sqlite3* h = nullptr;
        ASSERT_EQ(SQLITE_OK, sqlite3_open_v2((Root() + "data/db/" + db).c_str(), &h, SQLITE_OPEN_READONLY, nullptr));
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(SQLITE_OK, sqlite3_prepare_v2(h, "SELECT LocaId FROM _Locale", -1, &st, nullptr));
        while (SQLITE_ROW == sqlite3_step(st))
        {
            const std::string id = (const char*)sqlite3_column_text(st, 0);
            EXPECT_FALSE(texts.count(id)) << db << " has '" << id << "' too";
        }
        sqlite3_finalize(st);
        sqlite3_close(h);
    }

    // German umlauts come through the code page conversion as UTF-8
    EXPECT_EQ("Straße", texts["Road"].second);
    EXPECT_EQ("Hügel", texts["Hills"].second);
    EXPECT_EQ("Brücke", texts["Bridge"].second);
    // the placeholders of formatted texts are kept in both languages
    for (const char* key : { "money_symbol{0:i}", "player_move{0:s}", "player_lost{0:s}" })
    {
        std::string place = std::string(key).substr(std::string(key).find('{'));
        EXPECT_NE(std::string::npos, texts[key].first.find(place)) << key;
        EXPECT_NE(std::string::npos, texts[key].second.find(place)) << key;
    }

    // the locale server refuses a whole table that repeats a key the world
    // databases' texts gave first: the two share none
    for (const char* db : { "data/db/locale.db4", "data/db/locale_en.db4", "data/db/locale_de.db4" })
    {
        sqlite3* handle = 0;
        ASSERT_EQ(SQLITE_OK, sqlite3_open_v2((Root() + db).c_str(), &handle, SQLITE_OPEN_READONLY, 0)) << db;
        sqlite3_stmt* stmt = 0;
        ASSERT_EQ(SQLITE_OK, sqlite3_prepare_v2(handle, "SELECT LocaId FROM _Locale", -1, &stmt, 0)) << db;
        while (SQLITE_ROW == sqlite3_step(stmt))
        {
            const std::string id = (const char*)sqlite3_column_text(stmt, 0);
            EXPECT_EQ(0u, texts.count(id)) << db << " repeats '" << id << "'";
        }
        sqlite3_finalize(stmt);
        sqlite3_close(handle);
    }
}

// One name for each unit in each language: the map's name key, the unit
// statistics table's caption key and the start of the unit's info texts
// say the same; and a menu button's word heads the screen it opens.
TEST(StockLocale, EachUnitHasOneNameAndEachScreenOneWord)
{
    Book locale = ReadBook(Root() + "data/data/tables/locale.xml", true);
    ASSERT_TRUE(locale.error.empty()) << locale.error;
    std::map<std::string, std::vector<std::string>> texts;
    for (const std::vector<std::string>& row : locale.rows)
    {
        texts[row[0]] = row;
    }
    KernelMap m;
    ReadKernelMap(Root() + "data/maps/01_best_behavior_1.xml", m);
    ASSERT_EQ(0, m.code);
    std::set<std::string> letters;
    for (int i = 0; i < m.map.unitTypes.Size(); i++)
    {
        const std::vector<std::string> row = Tokens(Str(m.map.unitTypes[i].ToString()), '-');
        const std::string letter = row[3], name = row[4];
        ASSERT_EQ(1u, letter.size());
        const int k = letter[0] - 'A';
        ASSERT_TRUE(k >= 0 && k < 11) << letter;
        letters.insert(letter);
        const std::string caption = HvMenuScores::UnitRows[k].captionKey;
        ASSERT_TRUE(texts.count(name) && texts.count(caption)) << name << ", " << caption;
        for (int column : { 1, 2 })
        {
            const std::string& shown = texts[name][column];
            EXPECT_EQ(shown, texts[caption][column]) << letter << ": '" << caption << "' in column " << column;
            for (const char* p : { "0", "1", "2" })
            {
                const std::string& info = texts["text_" + name + p][column];
                EXPECT_EQ(shown + ":", info.substr(0, shown.size() + 1)) << letter << " in column " << column;
            }
        }
    }
    EXPECT_EQ(11u, letters.size());

    // the words on the player screen's buttons (their pictures) and the
    // headlines of the screens they open
    const struct
    {
        const char* key;
        const char* en;
        const char* de;
    } screens[] = {
        { "campaignHeadline", "CAMPAIGN", "KAMPAGNE" },
        { "headlineAchievement", "ACHIEVEMENTS", "ERFOLGE" },
        { "headlineCredits", "CREDITS", "MITWIRKENDE" },
    };
    auto upper = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return (char)std::toupper(c); });
        return s;
    };
    for (const auto& s : screens)
    {
        ASSERT_TRUE(texts.count(s.key)) << s.key;
        EXPECT_EQ(s.en, upper(texts[s.key][1])) << s.key;
        EXPECT_EQ(s.de, upper(texts[s.key][2])) << s.key;
    }
    // the task bar's overview button names the table it opens
    for (int column : { 1, 2 })
    {
        EXPECT_EQ(texts["statInfoHeadline"].at(column), texts["tooltipOverview"].at(column)) << column;
    }
}

// The port table: two columns, the base port, the local address, and a
// comment row that the reader skips.
TEST(StockTables, PortTableNamesPortAndAddress)
{
    Book port = ReadBook(Root() + "data/data/tables/port.xml");
    ASSERT_TRUE(port.error.empty()) << port.error;
    ASSERT_EQ(1, port.sheets);
    ASSERT_EQ(2u, port.titles.size());
    std::map<std::string, std::string> values;
    bool comment = false;
    for (const std::vector<std::string>& row : port.rows)
    {
        ASSERT_EQ(2u, row.size());
        if (!row[0].empty() && '#' == row[0][0])
            comment = true;
        else
            values[row[0]] = row[1];
    }
    EXPECT_TRUE(comment);
    EXPECT_EQ("5150", values["Port"]);
    EXPECT_EQ("127.0.0.1", values["IP"]);
}

//------------------------------------------------------------------------------
// Seventeen chapters, every column of the campaign, one map, one balancing
// set and one "_Template_Story" row each.
TEST(StockStory, ChaptersHaveMapsSetsAndTemplateRows)
{
    const Chapters& story = Story();
    ASSERT_TRUE(story.book.error.empty()) << story.book.error;
    ASSERT_EQ(1, story.book.sheets);
    for (const char* column : { "Id", "MapName", "MenuDescription", "MissionText", "BriefingText", "BriefingSpeaker",
                                "KIBalancingSet", "DialogBackground", "Condition", "Action", "CavalrySender",
                                "CavalryMessage", "NamePlayerOne", "NamePlayerTwo", "DialogPosition", "MaxRounds",
                                "DialogueMusic", "UseInFreeplay" })
    {
        EXPECT_GE(story.book.Col(column), 0) << column;
    }
    ASSERT_EQ(17u, story.Count());

    std::map<std::string, std::vector<std::string>> templateRows;
    for (const std::vector<std::string>& row : Query("SELECT MapName, KIBalancingSet FROM _Template_Story"))
    {
        templateRows[row[0]].push_back(row[1]);
    }
    std::set<std::string> maps;
    for (size_t c = 0; c < story.Count(); c++)
    {
        SCOPED_TRACE("chapter " + std::to_string(c + 1));
        EXPECT_EQ("Chapter" + std::to_string(c + 1), story.Get(c, "Id"));
        std::string map = story.Get(c, "MapName");
        EXPECT_TRUE(maps.insert(map).second) << map << " used twice";
        EXPECT_TRUE(std::filesystem::exists(Root() + "data/maps/" + map + ".xml")) << map;
        EXPECT_GT(atoi(story.Get(c, "MaxRounds").c_str()), 0);
        std::string free = story.Get(c, "UseInFreeplay");
        EXPECT_TRUE("true" == free || "false" == free) << free;
        EXPECT_EQ("Tav", story.Get(c, "NamePlayerOne"));
        EXPECT_FALSE(story.Get(c, "NamePlayerTwo").empty());
        EXPECT_FALSE(story.Get(c, "DialogueMusic").empty());

        // exactly one template row, naming the chapter's balancing set
        ASSERT_EQ(1u, templateRows[map].size()) << map;
        std::string set = templateRows[map][0];
        EXPECT_EQ(set, story.Get(c, "KIBalancingSet"));
        Book units = ReadBook(Root() + kDb + set + "/cust_units.xml");
        ASSERT_TRUE(units.error.empty()) << units.error;
        ASSERT_EQ(1, units.sheets);
        ASSERT_EQ(13u, units.rows.size()) << set;
        for (int u = 0; u < 11; u++)
        {
            EXPECT_EQ(kUnitNames[u], units.rows[u + 2][units.Col("Id")]) << set;
            EXPECT_GT(atoi(units.rows[u + 2][units.Col("UnitStructurePoints")].c_str()), 0) << set;
        }
    }
    // the round-limit chapter
    EXPECT_GT(atoi(story.Get(9, "MaxRounds").c_str()), 0);

    // chapters 1 and 2 play on "weather1"; later ones on any level
    std::set<std::string> levels;
    for (const std::vector<std::string>& row : Query("SELECT Id FROM _Template_Levels")) levels.insert(row[0]);
    EXPECT_TRUE(levels.count("weather1"));
    EXPECT_GE(levels.size(), 2u);
}

// A match's level is lit: without a light in its environment the lit
// passes draw nothing, and the move range, the cursor and every other
// transparent shape over the map stay unseen.
TEST(StockWorld, EveryMatchLevelHasADirectionalLight)
{
    const auto levels = Query("SELECT DISTINCT _Level FROM _Instance_StrategyCamera", "game.db4");
    EXPECT_GE(levels.size(), 3u);
    for (const std::vector<std::string>& level : levels)
    {
        SCOPED_TRACE(level[0]);
        bool lit = false;
        for (const std::vector<std::string>& env :
             Query("SELECT Graphics FROM _Instance_Environment WHERE _Level = '" + level[0] + "'", "game.db4"))
        {
            std::ifstream in(Root() + "data/gfxlib/" + env[0] + ".z2");
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_FALSE(text.empty()) << env[0];
            lit = lit || (std::string::npos != text.find("new zlightnode") &&
                          std::string::npos != text.find(".settype \"Directional\""));
        }
        EXPECT_TRUE(lit);
    }
}

// The four page lists of a chapter have one entry per page; the briefing
// and the evaluation each end in "stop"; positions are 1 to 4.
TEST(StockStory, PageListsAreEqualAndEndInStop)
{
    Book locale = ReadBook(Root() + "data/data/tables/locale.xml");
    std::map<std::string, std::vector<std::string>> pages;
    for (const std::vector<std::string>& row : locale.rows)
    {
        pages[row[0] + "/en"] = Tokens(row[1], '#');
        pages[row[0] + "/de"] = Tokens(row[2], '#');
    }
    const Chapters& story = Story();
    for (size_t c = 0; c < story.Count(); c++)
    {
        SCOPED_TRACE("chapter " + std::to_string(c + 1));
        std::string key = story.Get(c, "BriefingText");
        std::vector<std::string> en = pages[key + "/en"], de = pages[key + "/de"];
        std::vector<std::string> speakers = Tokens(story.Get(c, "BriefingSpeaker"), '#');
        std::vector<std::string> positions = Tokens(story.Get(c, "DialogPosition"), '#');
        std::vector<std::string> backgrounds = Tokens(story.Get(c, "DialogBackground"), '#');
        ASSERT_GE(en.size(), 4u);
        EXPECT_EQ(en.size(), de.size());
        EXPECT_EQ(en.size(), speakers.size());
        EXPECT_EQ(en.size(), positions.size());
        EXPECT_EQ(en.size(), backgrounds.size());
        EXPECT_EQ(2, std::count(en.begin(), en.end(), "stop"));
        EXPECT_EQ("stop", en.back());
        for (size_t i = 0; i < en.size(); i++)
        {
            EXPECT_EQ("stop" == en[i], "stop" == de[i]) << i;
            EXPECT_EQ("none" == en[i], "none" == de[i]) << i;
            EXPECT_TRUE(positions[i].size() == 1 && positions[i][0] >= '1' && positions[i][0] <= '4') << positions[i];
        }
        // a page with a speaker says something in his name
        EXPECT_NE("stop", en[0]);
    }
}

// At least one cavalry of each trigger form; every action places as many
// units as it names tiles, on tiles of the chapter's map.
TEST(StockStory, CavalryConditionsAndActionsFitTheirMaps)
{
    const Chapters& story = Story();
    int rounds = 0, units = 0;
    for (size_t c = 0; c < story.Count(); c++)
    {
        std::string condition = story.Get(c, "Condition"), action = story.Get(c, "Action");
        EXPECT_EQ(condition.empty(), action.empty()) << c + 1;
        if (condition.empty()) continue;
        SCOPED_TRACE("chapter " + std::to_string(c + 1));
        std::vector<std::string> tokens = Tokens(condition, ':');
        if ("Rounds" == tokens[0])
        {
            rounds++;
            ASSERT_EQ(2u, tokens.size());
            EXPECT_GT(atoi(tokens[1].c_str()), 0);
        }
        else
        {
            units++;
            ASSERT_EQ("Units", tokens[0]);
            ASSERT_EQ(3u, tokens.size());
        }
        EXPECT_FALSE(story.Get(c, "CavalrySender").empty());
        EXPECT_FALSE(story.Get(c, "CavalryMessage").empty());
        std::vector<std::string> parts = Tokens(action, ':');
        ASSERT_EQ(4u, parts.size()) << action;
        std::vector<std::string> tiles = Tokens(parts[3], ';');
        EXPECT_EQ(atoi(parts[2].c_str()), (int)tiles.size());
        KernelMap m;
        ReadKernelMap(Root() + "data/maps/" + story.Get(c, "MapName") + ".xml", m);
        ASSERT_EQ(0, m.code);
        for (const std::string& t : tiles)
        {
            EXPECT_LT(atoi(t.c_str()), m.map.width * m.map.height) << t;
        }
    }
    EXPECT_GE(rounds, 1);
    EXPECT_GE(units, 1);
}

//------------------------------------------------------------------------------
// Every campaign and free-play map reads through the kernel's record and
// the live map's reader, with three header rows per type table, three
// building and eleven unit types; the free-play maps are validated and
// "freemaps.xml" has a text row for each.
class StockMap : public ::testing::TestWithParam<std::string>
{
protected:
    void SetUp() override { TestSupport::OpenCoreServer(); }
    void TearDown() override { TestSupport::ReleaseCoreServer(); }
};

namespace
{
std::vector<std::string>
AllMaps()
{
    std::vector<std::string> files;
    for (const char* folder : { "data/maps/", "data/cust_maps/" })
    {
        for (const std::string& f : ListXml(Root() + folder))
        {
            std::string name = std::filesystem::path(f).filename().string();
            // generated copies of a running campaign or free-play match
            if (name.find("_withKI.xml") != std::string::npos || name.find("_cust.xml") != std::string::npos) continue;
            files.push_back(std::string(folder) + name);
        }
    }
    return files;
}

/// a live map that creates no entities of other managers
class ReadOnlyMap : public HvLiveMap
{
public:
    Game::HvUnit* CreateUnit(const vector3&, const zString&, int) override { return 0; }
};
} // namespace

TEST_P(StockMap, ReadsThroughBothReaders)
{
    KernelMap m;
    ReadKernelMap(Root() + GetParam(), m);
    ASSERT_EQ(0, m.code) << std::hex << m.code;
    EXPECT_EQ(3, m.map.terrainHeaderRows.Size());
    EXPECT_EQ(3, m.map.buildingHeaderRows.Size());
    EXPECT_EQ(3, m.map.unitHeaderRows.Size());
    ASSERT_EQ(3, m.map.buildingTypes.Size());
    ASSERT_EQ(22, m.map.unitTypes.Size());
    for (int i = 0; i < 22; i++)
    {
        EXPECT_EQ(kUnitNames[i % 11], Tokens(Str(m.map.unitTypes[i].ToString()), '-')[0]);
    }
    EXPECT_EQ("true", Str(m.map.validated));

    ReadOnlyMap live;
    zStream stream;
    stream.SetFilename(Z(Root() + GetParam()));
    ASSERT_TRUE(stream.Open(zStream::Read));
    EXPECT_TRUE(live.ReadMap(stream));
    stream.Close(true);
    EXPECT_EQ(m.map.width * m.map.height, live.GetMapTiles().Size());
    EXPECT_EQ(3, live.GetBuildingDefinitions().Size());
    EXPECT_EQ(22, live.GetUnitDefinitions().Size());
}

INSTANTIATE_TEST_SUITE_P(Maps, StockMap, ::testing::ValuesIn(AllMaps()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                             {
                                 if (!isalnum((unsigned char)c)) c = '_';
                             }
                             return name;
                         });

TEST(StockMaps, FreePlayMapsHaveTheirTexts)
{
    std::vector<std::string> custom = ListXml(Root() + "data/cust_maps/");
    ASSERT_GE(custom.size(), 2u);
    Book texts = ReadBook(Root() + kDb + "freemaps.xml");
    ASSERT_TRUE(texts.error.empty()) << texts.error;
    std::set<std::string> named;
    for (size_t r = 2; r < texts.rows.size(); r++)
    {
        named.insert(texts.rows[r][texts.Col("MapName")]);
        for (const char* column : { "Id", "MenuDescription", "MissionText", "MenuDescriptionEn", "MissionTextEn" })
        {
            EXPECT_FALSE(texts.rows[r][texts.Col(column)].empty()) << column;
        }
    }
    for (const std::string& f : custom)
    {
        EXPECT_TRUE(named.count(std::filesystem::path(f).stem().string())) << f;
    }
}

//------------------------------------------------------------------------------
// Window layouts: the elements (by their path below the canvas) and the
// events that the game windows look for, and every picture they name.
namespace
{
struct LayoutNode
{
    std::string type, event;
    /// the element's size in the GUI plane, and the first picture below it
    float w = 0.0f, h = 0.0f;
    std::string texture;
};

/// the GUI elements of a generated layout by path below the canvas
/// ("tab0/TabIcon"), and the textures it names; false when it is missing
bool
ReadLayout(const std::string& name, std::map<std::string, LayoutNode>& nodes, std::set<std::string>& textures)
{
    std::ifstream in(Root() + "data/gfxlib/" + name + ".z2");
    if (!in) return false;
    std::vector<std::string> stack;
    std::string line, pending;
    auto path = [&]() {
        std::string p;
        for (size_t i = 1; i < stack.size(); i++) p += (p.empty() ? "" : "/") + stack[i];
        return p;
    };
    auto value = [](const std::string& l) {
        size_t a = l.rfind('"', l.size() - 2);
        return l.substr(a + 1, l.size() - a - 2);
    };
    while (std::getline(in, line))
    {
        size_t s = line.find_first_not_of('\t');
        if (std::string::npos == s) continue;
        line = line.substr(s);
        if (0 == line.compare(0, 4, "new "))
            pending = line.substr(line.rfind(' ') + 1);
        else if ("sel .." == line)
            stack.pop_back();
        else if (0 == line.compare(0, 4, "sel "))
            stack.push_back(line.substr(4));
        else if (0 == line.find(".setstringattr \"osGuiType\""))
            nodes[path()].type = value(line);
        else if (0 == line.find(".setstringattr \"osGuiEvent\""))
            nodes[path()].event = value(line);
        else if (0 == line.find(".setlocalbox "))
        {
            std::istringstream box(line.substr(13));
            float cx, cy, cz, hx, hy;
            if (box >> cx >> cy >> cz >> hx >> hy)
            {
                nodes[path()].w = 2.0f * hx;
                nodes[path()].h = 2.0f * hy;
            }
        }
        else if (0 == line.find(".settexture"))
        {
            textures.insert(value(line));
            // the picture of the innermost element around the node
            for (size_t n = stack.size(); n > 1; n--)
            {
                std::string p;
                for (size_t i = 1; i < n; i++) p += (p.empty() ? "" : "/") + stack[i];
                auto it = nodes.find(p);
                if (nodes.end() != it && !it->second.type.empty())
                {
                    if (it->second.texture.empty()) it->second.texture = value(line);
                    break;
                }
            }
        }
    }
    return true;
}

struct LayoutNeed
{
    const char* layout;
    std::vector<std::string> elements; // "path" or "path=event"
};

std::vector<std::string>
Numbered(const std::string& prefix, int from, int to, const std::string& suffix = "")
{
    std::vector<std::string> v;
    for (int i = from; i <= to; i++) v.push_back(prefix + std::to_string(i) + suffix);
    return v;
}

std::vector<LayoutNeed>
LayoutNeeds()
{
    std::vector<LayoutNeed> needs = {
        { "gui/taskbar",
          { "end_of_turn=EndOfTurn", "end_of_turn_highlight=EndOfTurn", "nextUnit=NextUnit",
            "toggle_overview=ToggleOverview", "bluePlayer", "redPlayer", "blueTxt", "redTxt",
            "ingame_menu=ToggleGameMenu", "update_multi=UpdateMultiplayer", "hide_self=Hide",
            "toggle_grid=ToggleGrid", "toggle_info=ToggleInfo", "toggle_minimap=ToggleMinimap",
            "camera_left=CameraLeft", "camera_right=CameraRight", "camera_default=CameraDefault" } },
        { "gui/minimap",
          { "minimap", "points=DotsClick", "mapMask", "building_template", "viewDirectionN", "viewDirectionNE",
            "viewDirectionE", "viewDirectionSE", "viewDirectionS", "viewDirectionSW", "viewDirectionW",
            "viewDirectionNW", "close=CloseMinimap" } },
        { "gui/infownd", { "TextLabel", "TextLabel1", "IconSelection", "close=CloseInfoWnd" } },
        { "gui/infownd_icons", Numbered("Icon", 0, 10) },
        { "gui/counter", { "text", "hide=Hide" } },
        { "gui/ingamemenu",
          { "Continue=ContinueGame", "Options=Options", "Save=Save", "RestartMap=RestartMap", "Beenden=Quit" } },
        { "gui/ingameoptions",
          { "blitzMove", "profileBackground", "MusicLabel", "EffectsLabel", "BlitzMoveLabel", "Back=Back", "OK=Ok",
            "musMinus=musMinus", "musPlus=musPlus", "efxMinus=efxMinus", "efxPlus=efxPlus" } },
        { "gui/pause", {} },
        { "gui/actionmenu",
          { "load=Load", "attack=Attack", "occupy=Occupy", "unload=Unload", "wait=Wait", "abort=Abort" } },
        { "gui/build_menu",
          { "first=first", "second=second", "third=third", "fourth=fourth", "iconFirst", "iconSecond",
            "iconThird", "iconFourth", "infoFirst=infofirst", "infoSecond=infosecond", "infoThird=infothird",
            "infoFourth=infofourth", "prevBtn=prevBtn", "nextBtn=nextBtn", "abortBtn=Abort" } },
        { "gui/extrainfo", { "cancelBtn=close", "TabLayout1", "infoText", "UnitName", "UnitOwner", "UnitPic",
                             "IconsInfo1", "IconsInfo2" } },
        { "gui/attack_overlayl", { "count_down", "icon" } },
        { "gui/attack_overlayr", { "count_down", "icon" } },
        { "gui/dialogl", { "pic", "text" } },
        { "gui/dialoglb", { "pic", "text" } },
        { "gui/dialogr", { "pic", "text" } },
        { "gui/dialogrb", { "pic", "text" } },
        { "gui/dialog_background", { "backGround=backGround", "borderLeft", "borderRight", "infoText" } },
        { "gui/mission_statement", { "text", "okButton=Ok" } },
        { "gui/ki_thinking", { "text", "pic" } },
        { "gui/wait_remote", { "text", "pic" } },
        { "gui/last_turn_events", { "text" } },
        { "gui/load_screen", { "loadingText" } },
        { "gui/minimbox", { "miniBox" } },
        { "gui/nextplayer_dlg", { "text", "pic" } },
        { "gui/overheadtext", { "OverheadTextLabel" } },
        { "gui/messagebox", { "text", "OkSimple=Ok", "OkDouble=Ok", "CancelDouble=Cancel" } },
        { "gui/mapbrowser", { "List", "mapName", "okBtn=Ok", "cancelBtn=Cancel" } },
        { "gui/tooltip", { "tooltip" } },
        { "gui/campaignscreen",
          { "BigCircle", "Circle2", "Circle3", "Circle4", "Circle5", "MapPicture", "MapDescription",
            "Continue=Continue", "Start=StartGame", "Exit=Exit", "MapsUp=Up", "MapsDown=Down" } },
        { "gui/statistics", { "headline", "totalPoints", "BigCircle", "BigCircle1", "BigCircle2", "MoreInfo=MoreInfo",
                              "Ok=Ok" } },
        { "gui/achievement", { "Ok=Ok", "Prev=Prev", "Next=Next", "BigPicture=HidePic", "rank", "headline" } },
        { "gui/statinfoscreen", { "campaignBackground", "overviewBackground", "headline", "player1", "player2",
                                  "numberOfUnits", "Ok=Ok" } },
    };
    for (LayoutNeed& n : needs)
    {
        std::string layout = n.layout;
        if ("gui/infownd" == layout)
        {
            for (const std::string& e : Numbered("IconLine", 1, 8)) n.elements.push_back(e);
            for (const std::string& e : Numbered("TextLine", 1, 8)) n.elements.push_back(e);
        }
        if ("gui/ingameoptions" == layout)
        {
            for (int k = 2; k <= 10; k += 2)
            {
                for (const char* p : { "musVol", "efxVol" })
                    n.elements.push_back(p + std::to_string(k) + "=" + p + std::to_string(k));
            }
        }
        if ("gui/achievement" == layout)
        {
            for (int m = 0; m < 17; m++)
            {
                const std::string map = "map" + std::to_string(m);
                n.elements.push_back(map);
                n.elements.push_back(map + "_pic=Clicked");
                for (const std::string& e : Numbered(map + "_medal", 1, 3)) n.elements.push_back(e);
            }
        }
        if ("gui/statinfoscreen" == layout)
        {
            for (const char* stem : { "Soldiers", "Bazooka", "Scout", "Transporter", "Panzer", "Supertank", "HeliFight",
                                      "HeliCargo", "Flak", "Canon", "Rocket" })
            {
                for (const char* prefix : { "valueNum", "valueNumBuilt", "valueNumDestroyed" })
                {
                    for (const std::string& e : Numbered(std::string(prefix) + stem, 1, 2)) n.elements.push_back(e);
                }
            }
            for (const char* e : { "soldier", "bazooka", "scout", "transporter", "panzer", "supertank",
                                   "helikopter_fight", "helikopter_cargo", "flak", "canon", "rocket" })
                n.elements.push_back(e);
            for (const char* prefix : { "numUnitsPlayer", "numBuiltUnitsPlayer", "numDestroyedUnitsPlayer", "iconBuilt",
                                        "iconDestroyed", "iconNumber" })
            {
                for (const std::string& e : Numbered(prefix, 1, 2)) n.elements.push_back(e);
            }
        }
        if ("gui/extrainfo" == layout)
        {
            for (int t = 0; t < 5; t++)
            {
                std::string tab = "TabLayout1/tab" + std::to_string(t);
                n.elements.push_back(tab + "/TabIcon");
                n.elements.push_back(tab + "/header=tab" + std::to_string(t));
            }
            for (const std::string& e : Numbered("IconsInfo1/Icon", 1, 11)) n.elements.push_back(e);
            for (const std::string& e : Numbered("IconsInfo1/Text", 1, 11)) n.elements.push_back(e);
            for (const std::string& e : Numbered("IconsInfo2/Icon", 1, 7)) n.elements.push_back(e);
            for (const std::string& e : Numbered("IconsInfo2/Text", 1, 7)) n.elements.push_back(e);
        }
    }
    return needs;
}

/// "textures:x/y.dds" (also "textures:/x") as a file of the data tree
std::string
TextureFile(const std::string& name)
{
    std::string rest = name.substr(std::string("textures:").size());
    if (!rest.empty() && '/' == rest[0]) rest = rest.substr(1);
    return Root() + "data/textures/" + rest;
}
} // namespace

TEST(StockLayouts, WindowsFindTheirElementsEventsAndPictures)
{
    for (const LayoutNeed& need : LayoutNeeds())
    {
        SCOPED_TRACE(need.layout);
        std::map<std::string, LayoutNode> nodes;
        std::set<std::string> textures;
        ASSERT_TRUE(ReadLayout(need.layout, nodes, textures)) << "missing (made at build time by make_gui_layouts.py)";
        EXPECT_EQ("Canvas", nodes[""].type);
        for (const std::string& want : need.elements)
        {
            size_t eq = want.find('=');
            std::string path = want.substr(0, eq);
            auto it = nodes.find(path);
            ASSERT_NE(nodes.end(), it) << "no element " << path;
            if (std::string::npos != eq)
            {
                EXPECT_EQ(want.substr(eq + 1), it->second.event) << path;
            }
        }
        for (const std::string& t : textures)
        {
            if (0 != t.find("textures:")) continue;
            EXPECT_TRUE(std::filesystem::exists(TextureFile(t))) << t;
            // what the English texture switch swaps in is there too
            if (std::string::npos != t.find("textures:local_ger/"))
            {
                std::string en = t;
                en.replace(en.find("local_ger"), 9, "local_eng");
                EXPECT_TRUE(std::filesystem::exists(TextureFile(en))) << en;
            }
        }
    }
}

// Every object script of the stock tree (the graphics library, the window
// layouts made from their tables among them) loads as the program loads
// it, with data files held to the object they build: none asks for
// anything the load refuses, none runs out of its script time, and each
// makes only objects of data classes.
TEST(StockObjectScripts, EveryOneLoadsWithinItsOwnObject)
{
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(Root() + "data"))
    {
        if (e.is_regular_file() && ".z2" == e.path().extension())
        {
            files.push_back(std::filesystem::relative(e.path(), Root() + "data").string());
        }
    }
    std::sort(files.begin(), files.end());
    // the layouts are made at build time
    EXPECT_NE(files.end(), std::find(files.begin(), files.end(), "gfxlib/gui/startscreen.z2"));
    EXPECT_GE(files.size(), 150u);

    TestSupport::TestKernel ks;
    ks->New("ztclserver", "/sys/servers/script");
    ks->New("zvariableserver", "/sys/servers/variable");
    zFileServer2::Instance()->SetAssign("stock", (Root() + "data/").c_str());
    ks->SetCwd(ks->New("zroot", "/stock"));
    int n = 0;
    int64_t most = 0;
    std::string mostFile;
    zPersistServer* ps = ks->GetPersistServer();
    for (const std::string& file : files)
    {
        // a file that ran out of its script time says "stopped"
        testing::internal::CaptureStdout();
        zRoot* o = ks->LoadAs(("stock:" + file).c_str(), ("f" + std::to_string(n++)).c_str());
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(nullptr, o) << file << ": " << out;
        EXPECT_EQ(std::string::npos, out.find("refused")) << file << ": " << out;
        EXPECT_EQ(std::string::npos, out.find("stopped")) << file << ": " << out;
        if (ps->GetLoadMemory() > most)
        {
            most = ps->GetLoadMemory();
            mostFile = file;
        }
        std::vector<zRoot*> todo;
        if (o)
        {
            todo.push_back(o);
        }
        while (!todo.empty())
        {
            zRoot* r = todo.back();
            todo.pop_back();
            EXPECT_TRUE(r->GetClass()->IsDataClass()) << file << ": " << r->GetFullName().Get();
            for (zRoot* c = r->GetHead(); c; c = c->GetSucc())
            {
                todo.push_back(c);
            }
        }
        if (o)
        {
            o->Release();
        }
    }
    ks->SetCwd(0);
    // and what the most demanding keeps, a small part of the load memory limit
    EXPECT_GT(most, 0);
    EXPECT_LT(most, zPersistServer::DefaultLoadMemoryLimit / 16) << mostFile;
    printf("the most a stock object script keeps: %lld bytes (%s)\n", (long long)most, mostFile.c_str());
}

//------------------------------------------------------------------------------
// Pictures named as the windows build the names.
TEST(StockPictures, EveryUnitBuildingAndTerrainHasItsPictures)
{
    KernelMap m;
    ReadKernelMap(Root() + "data/maps/01_best_behavior_1.xml", m);
    ASSERT_EQ(0, m.code);
    std::vector<std::string> want = { "gui/icon_empty.dds", "characters/none.dds", "characters/silhouette.dds",
                                      "characters/think0.dds", "characters/think1.dds", "characters/think2.dds",
                                      "characters/tav1.dds", "characters/msh1.dds" };
    for (int i = 0; i < 11; i++)
    {
        std::string name = Tokens(Str(m.map.unitTypes[i].ToString()), '-')[4];
        want.push_back("gui/icon_" + name + ".dds");
        for (const char* p : { "1", "2" })
        {
            want.push_back("gui/icon_" + name + "_" + p + ".dds");
            want.push_back("gui/icon_" + name + "_" + p + "c_small.dds");
            want.push_back("gui/icon_" + name + "_" + p + "b_small.dds");
        }
    }
    for (int i = 0; i < 3; i++)
    {
        std::string name = Tokens(Str(m.map.buildingTypes[i].ToString()), '-')[5];
        for (const char* suffix : { "", "_1", "_2" }) want.push_back("gui/icon_" + name + suffix + ".dds");
    }
    for (int i = 0; i < m.map.terrainTypes.Size(); i++)
    {
        want.push_back("gui/icon_" + Str(m.map.terrainTypes[i].GetCoverMoveKey()) + ".dds");
    }
    for (const char* tab : { "u_info", "u_stat", "t_info", "t_stat", "b_info", "b_stat", "prod" })
    {
        want.push_back(std::string("gui/icon_info_") + tab + ".dds");
    }
    for (const char* row : { "owner", "type", "loaded", "health", "max_range", "move_points", "damage_cause",
                             "current_enemy", "damage_suffer", "occup_rounds", "wiederstand", "deckung", "money",
                             "reparatur", "waycost_inf", "waycost_fahr", "waycost_flug" })
    {
        want.push_back(std::string("gui/icon_infownd_") + row + ".dds");
    }
    for (const char* kind : { "city_", "base_", "headquarter_" })
    {
        for (const char* owner : { "neutral", "blue", "red" })
            want.push_back(std::string("gui/mm_") + kind + owner + ".dds");
    }
    // the speakers and backgrounds of the chapters, the senders of the cavalries
    const Chapters& story = Story();
    for (size_t c = 0; c < story.Count(); c++)
    {
        for (const std::string& s : Tokens(story.Get(c, "BriefingSpeaker"), '#'))
        {
            if ("none" != s) want.push_back("characters/" + s + ".dds");
        }
        for (const std::string& b : Tokens(story.Get(c, "DialogBackground"), '#'))
        {
            if ("none" != b) want.push_back("backgrounds/" + b + ".dds");
        }
        if (!story.Get(c, "CavalrySender").empty())
        {
            want.push_back("characters/" + story.Get(c, "CavalrySender") + ".dds");
        }
    }
    for (const std::string& w : want)
    {
        std::string path = Root() + "data/textures/" + w;
        std::ifstream in(path, std::ios::binary);
        char magic[4] = {};
        in.read(magic, 4);
        EXPECT_EQ("DDS ", std::string(magic, 4)) << w << " (made at build time by make_stock_textures.py)";
    }
    // every profile copies these folders; each holds something
    for (const char* folder : { "units", "buildings", "misc", "terrain" })
    {
        std::error_code ec;
        auto it = std::filesystem::directory_iterator(Root() + "data/textures/set0/" + folder, ec);
        EXPECT_FALSE(ec || it == std::filesystem::directory_iterator()) << folder;
    }
    EXPECT_TRUE(std::filesystem::exists(Root() + "data/data/tables/db/set0/cust_units.xml"));
}

namespace
{
/// an uncompressed 32-bit picture as the texture script writes it: rows
/// from the top, four bytes (b, g, r, a) a texel; empty when it is not one
struct Picture
{
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    const unsigned char* At(int x, int y) const { return &px[((size_t)y * w + x) * 4]; }
    bool Is(int x, int y, int b, int g, int r) const
    {
        const unsigned char* t = this->At(x, y);
        return t[0] == b && t[1] == g && t[2] == r;
    }
};

Picture
ReadPicture(const std::string& path)
{
    Picture p;
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u32 = [&data](size_t at) {
        return (uint32_t)data[at] | (uint32_t)data[at + 1] << 8 | (uint32_t)data[at + 2] << 16 |
               (uint32_t)data[at + 3] << 24;
    };
    if (data.size() < 128 || 0 != memcmp(data.data(), "DDS ", 4) || 32 != u32(88) || 0 != (u32(80) & 0x4))
    {
        return p;
    }
    const int h = (int)u32(12), w = (int)u32(16);
    if (data.size() < 128 + (size_t)w * h * 4) return p;
    p.w = w;
    p.h = h;
    p.px.assign(data.begin() + 128, data.begin() + 128 + (size_t)w * h * 4);
    return p;
}

/// the white word of a badge inside its rim, as the 5 x 7 cells of one
/// pixel-font glyph ('#' ink); empty when the ink is no single glyph
std::string
BadgeGlyph(const Picture& p, int rim)
{
    int x0 = p.w, y0 = p.h, x1 = -1, y1 = -1;
    for (int y = rim; y < p.h - rim; y++)
        for (int x = rim; x < p.w - rim; x++)
            if (p.Is(x, y, 255, 255, 255))
            {
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    const int cw = x1 - x0 + 1, ch = y1 - y0 + 1;
    if (x1 < 0 || 0 != cw % 5 || 0 != ch % 7 || cw / 5 != ch / 7) return "";
    const int s = cw / 5;
    std::string cells;
    for (int r = 0; r < 7; r++)
        for (int c = 0; c < 5; c++) cells += p.Is(x0 + c * s, y0 + r * s, 255, 255, 255) ? '#' : '.';
    return cells;
}
} // namespace

// The badges draw their words: the money row's icon is a dollar sign, not
// the question mark a missing glyph would give; every symbol of the head-up
// windows keeps an eighth of its side free between its word and its frame;
// the smallest badges keep a frame of an eighth of their side; a lit lamp
// carries the tick of a checked box, an unlit one none.
TEST(StockPictures, BadgesDrawTheirWordsInsideTheirFramesAndLampsTheirTicks)
{
    const std::string gui = Root() + "data/textures/gui/";
    const Picture money = ReadPicture(gui + "icon_infownd_money.dds");
    ASSERT_EQ(32, money.w) << "(made at build time by make_stock_textures.py)";
    const std::string question = ".###.#...#....#...#...#.........#..";
    const std::string dollar = "..#...#####.#...###...#.#####...#..";
    EXPECT_NE(question, BadgeGlyph(money, 3));
    EXPECT_EQ(dollar, BadgeGlyph(money, 3));
    EXPECT_EQ(question, BadgeGlyph(ReadPicture(gui + "btn_info.dds"), 8));

    const char* symbols[] = { "tb_player_blue", "tb_end_of_turn", "tb_next_unit", "tb_overview", "tb_menu",
                              "tb_grid", "tb_info", "tb_minimap", "tb_camera_left", "tb_camera_default",
                              "tb_update", "tb_hide", "btn_info", "btn_close", "btn_prev", "act_unload" };
    for (const char* name : symbols)
    {
        SCOPED_TRACE(name);
        const Picture p = ReadPicture(gui + name + ".dds");
        ASSERT_EQ(64, p.w);
        // the frame: its colour from the corner inwards
        int rim = 0;
        while (rim < p.w / 2 && p.Is(rim, p.h / 2, 190, 170, 140) && p.Is(p.w / 2, rim, 190, 170, 140)) rim++;
        EXPECT_GE(rim, 3);
        int inkLeft = p.w, inkTop = p.h, inkRight = 0, inkBottom = 0;
        for (int y = 0; y < p.h; y++)
            for (int x = 0; x < p.w; x++)
                if (p.Is(x, y, 255, 255, 255))
                {
                    inkLeft = std::min(inkLeft, x), inkTop = std::min(inkTop, y);
                    inkRight = std::max(inkRight, x), inkBottom = std::max(inkBottom, y);
                }
        ASSERT_LE(inkLeft, inkRight) << "no word";
        const int margin = rim + p.w / 8;
        EXPECT_GE(inkLeft, margin);
        EXPECT_GE(inkTop, margin);
        EXPECT_LE(inkRight, p.w - 1 - margin);
        EXPECT_LE(inkBottom, p.h - 1 - margin);
        // the frame runs round all four sides
        for (int i = 0; i < p.w; i++)
        {
            EXPECT_TRUE(p.Is(i, 0, 190, 170, 140) && p.Is(i, p.h - 1, 190, 170, 140)) << i;
            EXPECT_TRUE(p.Is(0, i, 190, 170, 140) && p.Is(p.w - 1, i, 190, 170, 140)) << i;
        }
        if (std::string("btn_info") == name || std::string("btn_close") == name)
        {
            EXPECT_GE(rim, p.w / 8);
        }
    }

    // the dark ink of a tick (b, g, r 25, 30, 40) in the middle third
    auto ticked = [](const Picture& p) {
        int ink = 0;
        for (int y = p.h / 3; y < 2 * p.h / 3; y++)
            for (int x = 0; x < p.w; x++) ink += p.Is(x, y, 25, 30, 40);
        return ink;
    };
    const Picture lampOn = ReadPicture(gui + "lamp_on.dds"), lampOff = ReadPicture(gui + "lamp.dds");
    const Picture boxOn = ReadPicture(gui + "checkbox_on.dds");
    ASSERT_GT(lampOn.w, 0);
    ASSERT_GT(boxOn.w, 0);
    EXPECT_GT(ticked(boxOn), 20);
    EXPECT_GT(ticked(lampOn), 20);
    EXPECT_EQ(0, ticked(lampOff));
}

// Every window layout: a captioned picture ("textures:local_ger/", with
// its English twin) is drawn near its own shape, never squeezed to half or
// stretched to twice its width for its height; a window's background
// picture is opaque, so nothing of the map shows through.
TEST(StockLayouts, CaptionsKeepTheirShapeAndBackgroundsAreOpaque)
{
    int captions = 0, backgrounds = 0;
    for (const auto& e : std::filesystem::directory_iterator(Root() + "data/gfxlib/gui"))
    {
        if (".z2" != e.path().extension()) continue;
        const std::string layout = "gui/" + e.path().stem().string();
        std::map<std::string, LayoutNode> nodes;
        std::set<std::string> textures;
        ASSERT_TRUE(ReadLayout(layout, nodes, textures)) << layout;
        for (const auto& n : nodes)
        {
            const LayoutNode& node = n.second;
            if (0 != node.texture.find("textures:")) continue;
            const Picture pic = ReadPicture(TextureFile(node.texture));
            if (0 == pic.w || node.w <= 0.0f || node.h <= 0.0f) continue;
            const std::string name = n.first.substr(n.first.rfind('/') + 1);
            if (std::string::npos != node.texture.find("local_ger/") && std::string::npos == name.find("ackground"))
            {
                captions++;
                const float shape = (node.w / node.h) / ((float)pic.w / (float)pic.h);
                EXPECT_TRUE(shape > 0.6f && shape < 1.7f)
                    << layout << " " << n.first << ": " << node.w << " x " << node.h << " shows " << node.texture
                    << " of " << pic.w << " x " << pic.h;
            }
            if (std::string::npos != name.find("ackground"))
            {
                backgrounds++;
                int clear = 0;
                for (size_t i = 3; i < pic.px.size(); i += 4) clear += pic.px[i] < 255;
                EXPECT_EQ(0, clear) << layout << " " << n.first << ": " << node.texture;
            }
        }
    }
    EXPECT_GT(captions, 30);
    EXPECT_GT(backgrounds, 2);
}

// Six view masks of 180 x 180 bytes: 0 outside the view, 255 inside, each
// view larger than the one before.
TEST(StockPictures, ViewMasksAreRawBytesOfTheView)
{
    size_t last = 0;
    for (int k = 0; k < 6; k++)
    {
        char name[64];
        snprintf(name, sizeof(name), "data/textures/leveleditor/minimap/%.2d.raw", k);
        std::ifstream in(Root() + name, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_EQ(180u * 180u, bytes.size()) << name;
        size_t visible = std::count(bytes.begin(), bytes.end(), (char)255);
        EXPECT_GT(visible, last) << name;
        EXPECT_GT(std::count(bytes.begin(), bytes.end(), (char)0), 0) << name;
        last = visible;
    }
}

//------------------------------------------------------------------------------
// The cue table names every cue the game plays, in the bank format the
// audio server reads; music and move sounds loop.
TEST(StockSounds, CueTableHasEveryCue)
{
    std::map<std::string, std::vector<std::string>> cues;
    std::set<std::string> waves;
    for (const char* bank : { "data/audio/game_static.xwb", "data/audio/game_streaming.xwb" })
    {
        std::vector<std::string> lines = Lines(Root() + bank);
        ASSERT_FALSE(lines.empty()) << bank << " (made at build time by make_stock_sounds.py)";
        EXPECT_EQ("halvane-wave-bank 1", lines[0]);
        for (size_t i = 1; i < lines.size(); i++)
        {
            std::vector<std::string> cells = Tokens(lines[i], ' ');
            ASSERT_EQ(2u, cells.size()) << lines[i];
            EXPECT_TRUE(std::filesystem::exists(Root() + "data/audio/" + cells[1])) << cells[1];
            waves.insert(cells[0]);
        }
    }
    std::vector<std::string> lines = Lines(Root() + "data/audio/game.xsb");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ("halvane-sound-bank 1", lines[0]);
    for (size_t i = 1; i < lines.size(); i++)
    {
        std::vector<std::string> cells = Tokens(lines[i], ' ');
        ASSERT_GE(cells.size(), 6u) << lines[i];
        EXPECT_TRUE(cues.emplace(cells[0], cells).second) << "twice: " << cells[0];
        EXPECT_TRUE(waves.count(cells[3])) << cells[0] << " plays the missing wave " << cells[3];
    }
    struct Want
    {
        std::string cue, category;
        bool loops;
    };
    std::vector<Want> want = {
        { "guiMusic", "Music", true },           { "gameMusic", "Music", true },
        { "ambience", "Music", true },           { "bgm_evaluation_pos", "Music", true },
        { "bgm_evaluation_neg", "Music", true }, { "ok_button", "", false },
        { "mouseover_button", "", false },       { "ui_windowclose", "", false },
        { "ui_confirmation", "", false },        { "ui_cancel", "", false },
        { "abortAction", "", false },            { "jingle_game_won", "", false },
        { "jingle_game_lost", "", false },       { "jingle_mini_neg", "", false },
        { "unitSelect", "", false },             { "unitLoad", "", false },
        { "unitUnload", "", false },             { "unitOccupy", "", false },
        { "unitBuild", "", false },              { "unit_repair", "", false },
    };
    const Chapters& story = Story();
    for (size_t c = 0; c < story.Count(); c++) want.push_back({ story.Get(c, "DialogueMusic"), "Music", true });
    for (const char* owner : { "1", "2" })
    {
        for (char l = 'A'; l <= 'K'; l++)
        {
            std::string suffix = std::string(owner) + "_" + l;
            want.push_back({ "unitAttack_" + suffix, "", false });
            want.push_back({ "unitHit_" + suffix, "", false });
            want.push_back({ "unitDestroyed_" + suffix, "", false });
            want.push_back({ "unitMove_" + suffix, "", true });
        }
    }
    for (const Want& w : want)
    {
        auto it = cues.find(w.cue);
        ASSERT_NE(cues.end(), it) << "no cue " << w.cue;
        if (!w.category.empty())
        {
            EXPECT_EQ(w.category, it->second[1]) << w.cue;
        }
        EXPECT_EQ(w.loops ? "255" : "0", it->second[5]) << w.cue;
    }
}

// The two intro movies under the names the game plays, readable pictures
// and sound. The game shows them at their own size, so they have the size
// of its 1024 x 768 window and fill it to the corners.
TEST(StockMovies, IntroMoviesPlay)
{
    for (const char* name : { "logo_ostrel_hd_ready.wmv", "vantel_logo.wmv" })
    {
        SCOPED_TRACE(name);
        Platform::MovieDecoder movie;
        std::string error;
        ASSERT_TRUE(movie.Open(Root() + "data/video/" + name, error)) << error;
        EXPECT_GT(movie.GetDuration(), 1.0);
        std::vector<unsigned char> first, frame;
        double time = 0.0;
        int frames = 0;
        while (movie.NextFrame(frame, time))
        {
            if (0 == frames++) first = frame;
        }
        EXPECT_GE(frames, 10);
        EXPECT_NE(first, frame) << "the picture changes";
        const int w = movie.GetWidth(), h = movie.GetHeight();
        const zDShowServer::Placement p = zDShowServer::ComputePlacement(w, h, 0, 0, 1024, 768, false);
        EXPECT_EQ(0, p.x);
        EXPECT_EQ(0, p.y);
        EXPECT_EQ(1024, p.width);
        EXPECT_EQ(768, p.height);
        // the last picture (BGRA, top row first) is drawn up to its four corners
        ASSERT_EQ(size_t(w) * h * 4, frame.size());
        for (const auto& c : { std::make_pair(0, 0), std::make_pair(w - 1, 0), std::make_pair(0, h - 1),
                               std::make_pair(w - 1, h - 1) })
        {
            const unsigned char* px = &frame[(size_t(c.second) * w + c.first) * 4];
            EXPECT_GT(px[0] + px[1] + px[2], 24) << c.first << "," << c.second << " is black";
        }
        std::vector<float> sound;
        EXPECT_TRUE(movie.DecodeSound(sound, error)) << error;
        EXPECT_FALSE(sound.empty());
    }
}

}  // namespace stock_data_test
