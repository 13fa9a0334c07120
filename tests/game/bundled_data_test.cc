//------------------------------------------------------------------------------
//  bundled_data_test.cc
//
//  The match data shipped in data/ (written by scripts/make_match_data.py):
//  the rule tables, the stock rule set and the maps. Every file is read
//  through the readers the game reads it with, and the invariants that a
//  match relies on are checked, so that a broken data file fails here.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "engine/xml/zxmlspreadsheet.h"
#include "game/gamekernel/hvcargotable.h"
#include "game/gamekernel/hvclientsetup.h"
#include "game/gamekernel/hvcovermovetable.h"
#include "game/gamekernel/hvdamagetable.h"
#include "game/gamekernel/hvmap.h"
#include "game/gamekernel/hvmapmodel.h"
#include "game/gamekernel/hvoccupy_move_attack_table.h"
#include "game/gamekernel/hvsession.h"

// kept to this file: the test files are compiled in batches
namespace bundled_data_test
{

namespace
{
// where the assigns put them: "data:tables/", "proj:export/data/tables/db/set0/"
// and "proj:export/maps/" ("export:" is the data/ folder)
const std::string kTables = "data/data/tables/";
// The paths are relative, so the tests have to run from the folder that holds data/. Only the
// damage table and the two customisation tables are read from this set; cargo, cover and occupy
// tables come from kTables.
const std::string kStockSet = "data/data/tables/db/set0/";
const std::string kMaps = "data/maps/";
const std::string kDefaultMap = "01_best_behavior_1.xml";

// The order is relied on: index i here is row i of the damage, cargo and occupy tables, row i of
// the unit customisation sheet, and unit types i and i + 11 of a map. Loops that compare two
// letters by pointer also need both to come from this one array.
const char* const kLetters[11] = { "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K" };
// the unit types in letter order, as free play's customisation expects them
const char* const kUnitNames[11] = { "Guardian", "Trooper", "Patrol", "Hopper", "Terrain Tank",
                                     "Brute Tank", "Raptor", "Dropship", "Stormraiser", "Atomizer",
                                     "Launcher" };
// Index i belongs to building base type i + 1 and to the building letters A, B and C, so a Factory
// is index 1, base type 2, letter B.
const char* const kBuildingNames[3] = { "City", "Factory", "Headquarters" };
// The map record writes its text without a declaration. ReadsAndWritesBackUnchanged puts this line
// in front before it compares with the file, so the line end counts too.
const char* const kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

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

std::string
ReadFile(const std::string& path)
{
    // Binary mode keeps the line ends as they are on disk, which the exact comparison of a map
    // with its rewritten text needs. A file that can't be opened gives an empty string and no
    // error here; the caller notices it through the reader's code.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Empty parts are dropped, so "A:1::5" split at ':' gives three parts and the 5 moves up to index
// 2. Code that picks parts by index should therefore check the number of parts first, as the
// header and unit type tests do.
std::vector<std::string>
Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
    {
        if (!part.empty())
        {
            parts.push_back(part);
        }
    }
    return parts;
}

/// the map files, sorted by name
std::vector<std::string>
MapFiles()
{
    std::vector<std::string> files;
    // With the error code a missing folder gives an empty list instead of an exception. That
    // matters because the list is also asked for while gtest registers the parameterised tests,
    // outside any test that could report the failure.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(kMaps, ec))
    {
        if (entry.path().extension() == ".xml")
        {
            files.push_back(entry.path().filename().string());
        }
    }
    // The order of a directory iterator is unspecified; sorting keeps the order of the tests the
    // same on every machine.
    std::sort(files.begin(), files.end());
    return files;
}

//------------------------------------------------------------------------------
// Workbooks, read as the game shell reads its rule-table files: exactly one
// worksheet, columns found by their titles in row 0, data from row 3 on,
// rows with an empty key skipped.

struct Sheet
{
    // The cells of a row stand in the order of the requested titles, not in the order of the file:
    // row[0] is the key, row[1] the second title asked for. When error is set, rows is empty.
    std::vector<std::vector<std::string>> rows;
    std::string error;
};

// Opens the workbook, turns the titles into column indices and copies the wanted cells as text.
// Problems come back in the error field instead of as gtest failures, because StockRules calls
// this outside any single test's assertions. The list of columns must not be empty, since its
// first entry is taken as the key.
Sheet
ReadSheet(const std::string& path, const std::vector<std::string>& columns)
{
    Sheet sheet;
    zXmlSpreadSheet book;
    book.SetFatalErrors(false);
    book.SetFilename(Z(path));
    if (!book.Open(zXmlSpreadSheet::Read))
    {
        sheet.error = path + ": " + Str(book.GetError());
        return sheet;
    }
    if (1 != book.NumTables())
    {
        sheet.error = path + ": " + std::to_string(book.NumTables()) + " worksheets";
        book.Close();
        return sheet;
    }
    zXmlTable* table = book.GetTable(0);
    std::vector<int> index;
    for (const std::string& title : columns)
    {
        // The search goes on after a missing title, and each further miss overwrites the message,
        // so the last missing title is the one reported. The index then holds a negative number,
        // which is why no row is read once error is set.
        index.push_back(table->FindColIndex(Z(title)));
        if (index.back() < 0)
        {
            sheet.error = path + ": no column '" + title + "'";
        }
    }
    if (sheet.error.empty())
    {
        for (int r = 3; r < table->NumRows(); r++)
        {
            if (table->Cell(r, index[0]).IsEmpty())
            {
                continue;
            }
            std::vector<std::string> row;
            for (int c : index)
            {
                row.push_back(Str(table->Cell(r, c).AsString()));
            }
            sheet.rows.push_back(row);
        }
    }
    book.Close();
    return sheet;
}

// Gives 12 titles: the key, then To_A to To_K. A row read with them is the row's own letter
// followed by its figure against each letter in kLetters order, the form in which FillTable hands
// it on.
std::vector<std::string>
LetterColumns(const char* key)
{
    std::vector<std::string> columns = { key };
    for (const char* l : kLetters)
    {
        columns.push_back(std::string("To_") + l);
    }
    return columns;
}

/// fill a rule table from a sheet through the kernel's row reader
template<class TABLE>
std::string
FillTable(TABLE& table, const Sheet& sheet)
{
    // Earlier rows are dropped first, then the cells of each row are joined with ':', so the cells
    // A, 55 and 0 become "A:55:0". An empty result means success; the first refused row ends the
    // filling. A sheet that failed to read has no rows and gives success here with an empty table,
    // its error being kept in the sheet.
    table.Clear();
    for (const auto& row : sheet.rows)
    {
        std::string text;
        for (const std::string& cell : row)
        {
            text += (text.empty() ? "" : ":") + cell;
        }
        if (0 != table.ParseRow(Z(text)))
        {
            return "row refused: " + text;
        }
    }
    return "";
}

/// the table's element text reads back (Table children) into the same text
template<class TABLE>
::testing::AssertionResult
RoundTrips(const TABLE& table)
{
    // Write gives an opening line, the rows and a closing line, while Read takes the rows alone,
    // so both outer lines are cut off. The backward search starts at size - 2 to step over the
    // final line end. With lines of 3, 4 and 4 characters the line ends are at 3, 8 and 13; the
    // search from 12 finds 8, and substr(4, 5) is the middle line with its line end. A table
    // without rows has first equal to last and is reported as a failure.
    std::string text = Str(table.Write());
    size_t first = text.find('\n');
    size_t last = text.rfind('\n', text.size() - 2);
    if (std::string::npos == first || std::string::npos == last || last <= first)
    {
        return ::testing::AssertionFailure() << "unexpected element text:\n" << text;
    }
    TABLE back;
    int code = back.Read(Z(text.substr(first + 1, last - first)));
    if (0 != code)
    {
        return ::testing::AssertionFailure() << "Read gave 0x" << std::hex << code;
    }
    // Comparing the second text with the first finds values that Read accepts but drops or
    // changes, which its return code alone would not show.
    if (Str(back.Write()) != text)
    {
        return ::testing::AssertionFailure() << "rewritten differently:\n" << Str(back.Write());
    }
    return ::testing::AssertionSuccess();
}

// The four tables filled from the data files, with what went wrong on the way. The tables can only
// be relied on while errors is empty, so the tests assert that before they use them.
struct Rules
{
    HvDamageTable damage;
    HvCargoTable cargo;
    HvCoverAndMoveTable cover;
    HvOccupyMoveAttackTable occupy;
    std::vector<std::string> errors;
};

const Rules&
StockRules()
{
    // Built at the first call and kept until the program ends, so the workbooks are read once for
    // all tests. The tests share this one object and get it as const: a change made by one would
    // show up in the others.
    static Rules* rules = nullptr;
    if (nullptr == rules)
    {
        rules = new Rules;
        Sheet damage = ReadSheet(kStockSet + "damage.xml", LetterColumns("ID"));
        Sheet cargo = ReadSheet(kTables + "cargo.xml", LetterColumns("ID"));
        Sheet cover = ReadSheet(kTables + "cover_and_move.xml",
                                { "Name", "Cover", "Costs_Infantry", "Costs_Helicopter", "Costs_Tanks",
                                  "Repair" });
        Sheet occupy = ReadSheet(kTables + "occupy_move_and_attack.xml", { "ID", "Occupy", "Move_And_Attack" });
        // Reading errors are collected before filling errors, so errors[0], the one the tests
        // print, names a file that could not be read ahead of a row that was refused. A sheet with
        // an error is empty and adds no second message below.
        for (const Sheet* s : { &damage, &cargo, &cover, &occupy })
        {
            if (!s->error.empty())
            {
                rules->errors.push_back(s->error);
            }
        }
        for (const std::string& e : { FillTable(rules->damage, damage), FillTable(rules->cargo, cargo),
                                      FillTable(rules->cover, cover), FillTable(rules->occupy, occupy) })
        {
            if (!e.empty())
            {
                rules->errors.push_back(e);
            }
        }
    }
    return *rules;
}

int
Damage(const char* from, const char* to)
{
    return StockRules().damage.GetDamageByName(from, to);
}

// The role comes from the cargo table and not from a list of letters: a type is a carrier as soon
// as one entry of its row is not 0. LettersHaveTheirRoles then checks that this gives exactly D
// and H.
bool
IsTransporter(const char* letter)
{
    for (const char* cargo : kLetters)
    {
        if (0 != StockRules().cargo.GetCargo(letter, cargo))
        {
            return true;
        }
    }
    return false;
}

//------------------------------------------------------------------------------
// maps

struct LoadedMap
{
    // The raw text is kept beside the map so that the written form can be compared with the file.
    // The code is -1 until LoadMap has run, so a map that was never loaded can't pass for one read
    // with code 0.
    std::string text;
    HvMap map;
    int code = -1;
};

void
LoadMap(const std::string& file, LoadedMap& m)
{
    m.text = ReadFile(kMaps + file);
    m.code = m.map.Read(Z(m.text), false);
}

/// a session around a map, with the stock rules, as a match starts
void
FillSession(HvSession& s, const HvMap& map, const std::string& name)
{
    // The names and the session id are fixed, so the same map gives the same session text each
    // time. The tables come from StockRules without a check here; the BundledMap fixture has
    // already asserted that they loaded. The two client setups are for players 1 and 2, the owners
    // that the maps use.
    s.SetVersion(1);
    s.SetCurrentPlayer(1);
    s.SetSessionId("{7E0C51A2-3B94-4F6D-8A21-C5D0E9B3F718}");
    s.SetMapName(Z(name));
    s.SetSessionType("Freeplay");
    s.SetProfileName("Tester");
    s.SetLevelName("weather1");
    s.SetDamageTable(StockRules().damage);
    s.SetCargoTable(StockRules().cargo);
    s.SetCoverAndMoveTable(StockRules().cover);
    s.SetOccupyMoveAttackTable(StockRules().occupy);
    HvClientSetup a, b;
    a.Parse("00-01-Tester-01-00-NONE-NONE");
    b.Parse("01-02-Computer-03-00-NONE-NONE");
    s.GetClientSetups().Append(a);
    s.GetClientSetups().Append(b);
    s.GetMap() = map;
}

/// the header row 0 column names of a type table
std::vector<std::string>
ColumnNames(const zString& headerRow)
{
    // The row text is split at '-'. An untitled column would vanish and shift the later names,
    // which the column counts in HeaderRowsNameTheKernelColumns would show.
    return Split(Str(headerRow), '-');
}

} // namespace

//------------------------------------------------------------------------------
TEST(BundledRules, ReadThroughTheKernelReaders)
{
    const Rules& rules = StockRules();
    // The message is evaluated only when the assertion fails, so errors[0] is not touched while
    // the list is empty. Stopping here keeps the tests below from reporting a long list of
    // follow-up failures on empty tables.
    ASSERT_TRUE(rules.errors.empty()) << rules.errors[0];

    EXPECT_TRUE(RoundTrips(rules.damage));
    EXPECT_TRUE(RoundTrips(rules.cargo));
    EXPECT_TRUE(RoundTrips(rules.cover));
    EXPECT_TRUE(RoundTrips(rules.occupy));

    // damage and cargo are square over the letters, in letter order
    ASSERT_EQ(11, rules.damage.GetNumRows());
    ASSERT_EQ(11, rules.cargo.GetNumRows());
    ASSERT_EQ(11, rules.occupy.GetNumRows());
    for (int i = 0; i < 11; i++)
    {
        EXPECT_EQ(kLetters[i], Str(rules.damage.GetEntry(i).name));
        EXPECT_EQ(kLetters[i], Str(rules.cargo.GetEntry(i).name));
        EXPECT_EQ(kLetters[i], Str(rules.occupy.GetEntry(i).name));
        EXPECT_EQ(11, rules.damage.GetEntry(i).row.Size());
        EXPECT_EQ(11, rules.cargo.GetEntry(i).row.Size());
    }
    // cover-and-move keys are unique, and costs are positive or -1
    for (int i = 0; i < rules.cover.GetNumRows(); i++)
    {
        HvCoverAndMoveTable::Entry e = rules.cover.GetRow(i);
        // Looking a row up by its own name must lead back to the same index. If rows 2 and 5 had
        // the same name, the lookup would give one index for both, and one of the two would fail
        // here.
        EXPECT_EQ(i, rules.cover.FindRow(e.name)) << Str(e.name);
        EXPECT_TRUE(e.cover >= 0 && e.cover < 10) << Str(e.name);
        EXPECT_GE(e.repair, 0) << Str(e.name);
        for (int c : { e.costsInfantry, e.costsHelicopter, e.costsTanks })
        {
            // A cost of 0 is refused: a step costs at least 1, or the entry is -1.
            // BuildsABalancedModel takes a negative entering cost as ground a unit can't stand on.
            EXPECT_TRUE(-1 == c || c >= 1) << Str(e.name);
        }
    }
}

// Occupiers, carriers and ranged units are the letters the computer
// opponent takes them to be; the carriers take infantry.
TEST(BundledRules, LettersHaveTheirRoles)
{
    const Rules& rules = StockRules();
    ASSERT_TRUE(rules.errors.empty()) << rules.errors[0];
    for (const char* l : kLetters)
    {
        // The comparisons below go both ways: A and B must have the role and the other nine
        // letters must not. Giving another type the right to occupy would therefore fail here just
        // as taking it from A would.
        bool infantry = std::string("AB").find(l) != std::string::npos;
        bool carrier = std::string("DH").find(l) != std::string::npos;
        EXPECT_EQ(infantry, rules.occupy.GetOccupyValue(l)) << l;
        EXPECT_EQ(carrier, IsTransporter(l)) << l;
        for (const char* cargo : kLetters)
        {
            // A carrier must not be able to load a carrier, itself included, so that cargo is
            // never nested.
            if (0 != rules.cargo.GetCargo(l, cargo))
            {
                EXPECT_FALSE(IsTransporter(cargo)) << l << " carries the carrier " << cargo;
            }
        }
    }
    for (const char* carrier : { "D", "H" })
    {
        for (const char* infantry : { "A", "B" })
        {
            EXPECT_NE(0, rules.cargo.GetCargo(carrier, infantry)) << carrier << " " << infantry;
        }
    }
    // ranged units fire from a distance and not after moving
    for (const char* ranged : { "J", "K" })
    {
        EXPECT_FALSE(rules.occupy.GetMoveAndAttackValue(ranged)) << ranged;
    }
}

// Every fighting letter hurts something, every letter can be hurt by more
// than one, and the carriers (which never strike back) do not fight.
TEST(BundledRules, DamageLeavesNobodyInvulnerable)
{
    const Rules& rules = StockRules();
    ASSERT_TRUE(rules.errors.empty()) << rules.errors[0];
    for (const char* a : kLetters)
    {
        int hurts = 0;
        int hurtBy = 0;
        for (const char* t : kLetters)
        {
            int d = Damage(a, t);
            EXPECT_TRUE(d >= 0 && d <= 150) << a << " to " << t << ": " << d;
            // The comparison adds 1 or 0. The target loop includes the type itself, so damage
            // between two units of the same type counts both as hurting and as being hurt.
            hurts += d > 0;
            hurtBy += Damage(t, a) > 0;
        }
        if (IsTransporter(a))
        {
            EXPECT_EQ(0, hurts) << a;
        }
        else
        {
            EXPECT_GE(hurts, 6) << a;
        }
        EXPECT_GE(hurtBy, 2) << a;
    }
}

// No unit type is pointless: none is matched or beaten by another type of
// its movement class in everything (costs, move points, range, damage
// dealt to and taken from every type, occupying, carrying, moving and
// attacking).
TEST(BundledRules, NoUnitTypeIsDominated)
{
    const Rules& rules = StockRules();
    ASSERT_TRUE(rules.errors.empty()) << rules.errors[0];
    LoadedMap m;
    LoadMap(kDefaultMap, m);
    ASSERT_EQ(0, m.code);

    // Lists what a type offers so that a larger number is better at each position: build costs and
    // damage taken are negated, and yes or no becomes 1 or 0. A price of 100 becomes -100 and
    // loses to -80. There are 6 figures of its own and 3 for each of the 11 letters, 39 in all. A
    // new property has to be added with the sign that keeps this rule, or the comparison below
    // loses its meaning.
    auto features = [&](const char* l) {
        const HvUnitType* t = m.map.FindUnitType(l, 1);
        std::vector<int> f = { -t->GetBuildCosts(), t->GetUnitMovePoints(), t->GetUnitMaxBattleRange(),
                               t->GetUnitMaxStructurePoints(), rules.occupy.GetOccupyValue(l) ? 1 : 0,
                               rules.occupy.GetMoveAndAttackValue(l) ? 1 : 0 };
        for (const char* o : kLetters)
        {
            f.push_back(Damage(l, o));
            f.push_back(-Damage(o, l));
            f.push_back(rules.cargo.GetCargo(l, o));
        }
        return f;
    };
    for (const char* x : kLetters)
    {
        ASSERT_NE(nullptr, m.map.FindUnitType(x, 1)) << x;
        for (const char* y : kLetters)
        {
            // Both pointers come from kLetters, so comparing them tells whether it is the same
            // letter. Types with different base types are not compared, since moving differently
            // is a difference in itself. Each remaining pair is visited in both orders.
            if (x == y || m.map.FindUnitType(x, 1)->GetUnitBaseType() != m.map.FindUnitType(y, 1)->GetUnitBaseType())
            {
                continue;
            }
            std::vector<int> fx = features(x), fy = features(y);
            bool dominated = true;
            for (size_t i = 0; i < fx.size(); i++)
            {
                // Equal figures count as at least as good, so two types with the same figures
                // would dominate each other and both fail. One position where x is better is
                // enough to save it.
                dominated = dominated && fy[i] >= fx[i];
            }
            EXPECT_FALSE(dominated) << y << " is at least as good as " << x << " in everything";
        }
    }
}

// The stock rule set's customisation tables hold the figures the maps
// already carry, in the order and under the names free play expects.
TEST(BundledRules, CustomisationTablesMatchTheMaps)
{
    // The titles after Id are in the order of the values vector below, so value c is compared with
    // row[c + 1]. Changing one order means changing the other.
    Sheet units = ReadSheet(kStockSet + "cust_units.xml",
                            { "Id", "UnitMovePoints", "UnitMinBattleRange", "UnitMaxBattleRange",
                              "UnitStructurePoints", "UnitMaxStructurePoints", "BuildCosts" });
    ASSERT_TRUE(units.error.empty()) << units.error;
    Sheet buildings = ReadSheet(kStockSet + "cust_buildings.xml", { "Id", "MoneyPerRound", "OccupationPoints" });
    ASSERT_TRUE(buildings.error.empty()) << buildings.error;
    ASSERT_EQ(11u, units.rows.size());
    ASSERT_EQ(3u, buildings.rows.size());

    std::vector<std::string> files = MapFiles();
    // Without this an empty maps folder would let the loop run zero times and the test pass with
    // nothing checked.
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files)
    {
        SCOPED_TRACE(file);
        LoadedMap m;
        LoadMap(file, m);
        ASSERT_EQ(0, m.code);
        for (int i = 0; i < 11; i++)
        {
            const std::vector<std::string>& row = units.rows[i];
            EXPECT_EQ(kUnitNames[i], row[0]);
            for (int owner : { 1, 2 })
            {
                const HvUnitType* t = m.map.FindUnitType(kLetters[i], owner);
                ASSERT_NE(nullptr, t) << kLetters[i] << owner;
                // The first part of a type's row text is its name, which must be the same as the
                // Id cell of the customisation row. This ties the map, the sheet and kUnitNames
                // together at the same index.
                EXPECT_EQ(kUnitNames[i], Split(Str(t->ToString()), '-')[0]);
                std::vector<int> values = { t->GetUnitMovePoints(), t->GetUnitMinBattleRange(),
                                            t->GetUnitMaxBattleRange(), t->GetUnitStructurePoints(),
                                            t->GetUnitMaxStructurePoints(), t->GetBuildCosts() };
                for (int c = 0; c < 6; c++)
                {
                    // The figures are compared as text, so a cell must be written as a plain
                    // integer: "07" or "7.0" fails against a 7.
                    EXPECT_EQ(std::to_string(values[c]), row[c + 1]) << row[0] << " column " << c + 1;
                }
            }
        }
        ASSERT_EQ(3, m.map.buildingTypes.Size());
        for (int i = 0; i < 3; i++)
        {
            const HvBuildingType& b = m.map.buildingTypes[i];
            const std::vector<std::string>& row = buildings.rows[i];
            EXPECT_EQ(kBuildingNames[i], row[0]);
            EXPECT_EQ(kBuildingNames[i], Split(Str(b.ToString()), '-')[0]);
            EXPECT_EQ(std::to_string(b.GetMoneyPerRound()), row[1]);
            EXPECT_EQ(std::to_string(b.GetOccupationPoints()), row[2]);
        }
    }
}

// The campaign's chapters name bundled maps and the balancing sets, free
// play's map texts the free-play maps, with every column their readers need.
TEST(BundledTables, ChaptersAndFreePlayTextsNameBundledMaps)
{
    const std::string db = "data/data/tables/db/";
    // The checks below use the positions in this list: 1 is MapName, 3 UseInFreeplay, 8
    // KIBalancingSet and 9 MaxRounds. A title put in between moves them all.
    Sheet chapters = ReadSheet(db + "story.xml",
                               { "Id", "MapName", "MenuDescription", "UseInFreeplay", "MissionText", "BriefingText",
                                 "BriefingSpeaker", "DialogBackground", "KIBalancingSet", "MaxRounds",
                                 "DialogPosition" });
    ASSERT_TRUE(chapters.error.empty()) << chapters.error;
    ASSERT_GE(chapters.rows.size(), 1u);
    for (size_t i = 0; i < chapters.rows.size(); i++)
    {
        const std::vector<std::string>& c = chapters.rows[i];
        // The ids must count up from 1 in the order of the sheet: row 0 is Chapter1, row 1
        // Chapter2. A gap, a swap or a repeated id fails.
        EXPECT_EQ("Chapter" + std::to_string(i + 1), c[0]);
        EXPECT_TRUE(std::filesystem::exists(kMaps + c[1] + ".xml")) << c[1];
        // These are the columns that hold free text and need only be filled. The others are
        // checked on their own by the lines around this loop.
        for (int k : { 2, 4, 5, 6, 7, 10 })
        {
            EXPECT_FALSE(c[k].empty()) << c[0] << " column " << k;
        }
        EXPECT_TRUE("true" == c[3] || "false" == c[3]) << c[3];
        EXPECT_TRUE(std::filesystem::exists(db + c[8] + "/cust_units.xml")) << c[8];
        // atoi gives 0 for an empty cell or one that does not start with a number, so those fail
        // together with a limit of 0.
        EXPECT_GT(atoi(c[9].c_str()), 0) << c[0];
    }

    Sheet texts = ReadSheet(db + "freemaps.xml", { "Id", "MapName", "MenuDescription", "MissionText",
                                                   "MenuDescriptionEn", "MissionTextEn" });
    ASSERT_TRUE(texts.error.empty()) << texts.error;
    EXPECT_GE(texts.rows.size(), 2u);
    for (const std::vector<std::string>& row : texts.rows)
    {
        // Free-play maps are looked up in data/cust_maps/, not in the folder that kMaps names, so
        // a map listed here needs its own file there.
        EXPECT_TRUE(std::filesystem::exists("data/cust_maps/" + row[1] + ".xml")) << row[1];
        for (const std::string& cell : row)
        {
            EXPECT_FALSE(cell.empty()) << row[0];
        }
    }
}

//------------------------------------------------------------------------------
class BundledMap : public ::testing::TestWithParam<std::string>
{
protected:
    // Loads the map anew for each test, so what one test does to it can't reach the next. When an
    // assertion in here fails, gtest skips the test body, and the bodies can therefore use the map
    // and the rules without checking them again.
    void SetUp() override
    {
        ASSERT_TRUE(StockRules().errors.empty()) << StockRules().errors[0];
        LoadMap(GetParam(), this->m);
        ASSERT_EQ(0, this->m.code) << std::hex << this->m.code;
    }
    LoadedMap m;
};

TEST(BundledMaps, TheDefaultMapAndFourMoreAreThere)
{
    std::vector<std::string> files = MapFiles();
    EXPECT_NE(files.end(), std::find(files.begin(), files.end(), kDefaultMap));
    EXPECT_GE(files.size(), 5u);
    // The two flags may be set by different maps. They ask for one map at each end of the range of
    // 10 to 32 that TypeRowsFitTheRules allows, so both extreme sizes stay covered by the other
    // tests.
    bool smallest = false, largest = false;
    for (const std::string& file : files)
    {
        LoadedMap m;
        LoadMap(file, m);
        EXPECT_EQ(0, m.code) << file;
        smallest = smallest || (10 == m.map.width && 10 == m.map.height);
        largest = largest || (32 == m.map.width && 32 == m.map.height);
    }
    EXPECT_TRUE(smallest && largest);
}

// The file is exactly what the map record writes: data rows in their
// normalised form, so a map read and written back does not change.
TEST_P(BundledMap, ReadsAndWritesBackUnchanged)
{
    // The comparison is made on the whole text, so a change in spacing, in the order of attributes
    // or in a line end fails as much as a changed value. A map edited by hand has to be brought
    // into the written form.
    EXPECT_EQ(this->m.text, kDeclaration + Str(this->m.map.Write()));
}

// The live map finds columns by their names in header row 0; the kernel
// reads them by position. Both must meet.
TEST_P(BundledMap, HeaderRowsNameTheKernelColumns)
{
    // One expected title: table is 0 for terrain, 1 for buildings and 2 for units, and index
    // counts the columns from 0.
    struct Column
    {
        int table;
        size_t index;
        const char* name;
    };
    // Only some columns are named here. The others are covered by the column counts and the check
    // for repeated titles alone, so a swap between two unlisted columns would pass.
    const Column columns[] = {
        { 0, 0, "Id" },         { 0, 4, "TerrainId" },       { 0, 5, "TerrainName" },
        { 0, 6, "TileBaseType" },
        { 1, 1, "Id" },         { 1, 2, "EmissiveMap" },     { 1, 4, "BuildingId" },
        { 1, 5, "BuildingName" }, { 1, 6, "BuildingBaseType" }, { 1, 7, "Owner" },
        { 1, 11, "MoneyPerRound" }, { 1, 12, "OccupationPoints" },
        { 2, 0, "Id" },         { 2, 3, "UnitId" },          { 2, 4, "UnitName" },
        { 2, 5, "UnitBaseType" }, { 2, 6, "Owner" },         { 2, 7, "State" },
        { 2, 12, "BuildCosts" }, { 2, 13, "UnitMovePoints" }, { 2, 14, "UnitMinBattleRange" },
        { 2, 15, "UnitMaxBattleRange" }, { 2, 16, "UnitMaxStructurePoints" },
        { 2, 17, "UnitStructurePoints" },
    };
    ASSERT_EQ(3, this->m.map.terrainHeaderRows.Size());
    ASSERT_EQ(3, this->m.map.buildingHeaderRows.Size());
    ASSERT_EQ(3, this->m.map.unitHeaderRows.Size());
    std::vector<std::string> names[3] = { ColumnNames(this->m.map.terrainHeaderRows[0].ToString()),
                                          ColumnNames(this->m.map.buildingHeaderRows[0].ToString()),
                                          ColumnNames(this->m.map.unitHeaderRows[0].ToString()) };
    const size_t counts[3] = { 10, 13, 18 };
    for (int t = 0; t < 3; t++)
    {
        EXPECT_EQ(counts[t], names[t].size()) << "table " << t;
        // The copy is sorted because adjacent_find sees only neighbours that are equal; the list
        // itself must keep its order for the checks by position below.
        std::vector<std::string> sorted = names[t];
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted.end(), std::adjacent_find(sorted.begin(), sorted.end())) << "table " << t;
    }
    for (const Column& c : columns)
    {
        // Stops the test before a missing column would lead to reading past the end of the list.
        ASSERT_LT(c.index, names[c.table].size());
        EXPECT_EQ(c.name, names[c.table][c.index]) << "table " << c.table << " column " << c.index;
    }
}

TEST_P(BundledMap, TypeRowsFitTheRules)
{
    const Rules& rules = StockRules();
    const HvMap& map = this->m.map;
    EXPECT_TRUE(map.width >= 10 && map.width <= 32 && map.height >= 10 && map.height <= 32);
    EXPECT_EQ("true", Str(map.validated));

    // two players with the same start
    ASSERT_EQ(2, map.players.Size());
    EXPECT_EQ(1, map.players[0].player);
    EXPECT_EQ(2, map.players[1].player);
    EXPECT_EQ(map.players[0].money, map.players[1].money);
    EXPECT_EQ(map.players[0].maxUnits, map.players[1].maxUnits);
    EXPECT_GE(map.players[0].maxUnits, 10);
    // The unit limit is stored twice, as a number with each player and as text with the map; the
    // two must not drift apart.
    EXPECT_EQ(std::to_string(map.players[0].maxUnits), Str(map.maxUnitsPerPlayer));

    // terrain and buildings have cover-and-move entries
    EXPECT_GE(map.terrainTypes.Size(), 1);
    for (int i = 0; i < map.terrainTypes.Size(); i++)
    {
        EXPECT_GE(rules.cover.FindRow(map.terrainTypes[i].GetCoverMoveKey()), 0)
            << Str(map.terrainTypes[i].GetCoverMoveKey());
        EXPECT_EQ(1, map.terrainTypes[i].GetId().Length());
    }
    ASSERT_EQ(3, map.buildingTypes.Size());
    const char* buildingLetters[3] = { "A", "B", "C" };
    for (int i = 0; i < 3; i++)
    {
        const HvBuildingType& b = map.buildingTypes[i];
        EXPECT_EQ(buildingLetters[i], Str(b.GetId()));
        // The base types run 1, 2, 3 for city, factory and headquarters. The tests below ask
        // IsBuildingOfKind for the same numbers, so another order here would make them look for
        // the wrong buildings.
        EXPECT_EQ(i + 1, b.GetBuildingBaseType());
        EXPECT_GE(rules.cover.FindRow(b.GetCoverMoveKey()), 0) << Str(b.GetCoverMoveKey());
        EXPECT_GT(b.GetMoneyPerRound(), 0);
        EXPECT_GT(b.GetOccupationPoints(), 0);
    }
    // A factory's key in the cover-and-move table is "Base" although its name is "Factory". The
    // key, not the name, is what finds its costs, so renaming one does not rename the other.
    EXPECT_EQ("Base", Str(map.buildingTypes[1].GetCoverMoveKey()));
    EXPECT_EQ("Headquarters", Str(map.buildingTypes[2].GetCoverMoveKey()));

    // eleven unit types for each owner, alike but for the owner
    ASSERT_EQ(22, map.unitTypes.Size());
    int cheapest = 1 << 30;
    for (int i = 0; i < 22; i++)
    {
        const HvUnitType& u = map.unitTypes[i];
        // The rows are the 11 types of player 1 followed by the 11 of player 2. Row 13 must have
        // the letter at index 2, which is C, and owner 13 / 11 + 1 = 2, and its twin is row 2. For
        // the first 11 rows the twin is the row itself, so only the later ones really compare.
        const HvUnitType& twin = map.unitTypes[i % 11];
        EXPECT_EQ(kLetters[i % 11], Str(u.GetUnitId()));
        EXPECT_EQ(i / 11 + 1, u.GetOwner());
        std::string own = Str(u.ToString()), other = Str(twin.ToString());
        std::vector<std::string> a = Split(own, '-'), b = Split(other, '-');
        // The full number of parts also shows that no cell is empty, because Split would have
        // dropped it and moved the columns behind it. Only then is part 6 sure to be the owner.
        ASSERT_EQ(18u, a.size());
        // Column 6 is the owner, the one column where twins may differ; it is made equal so that
        // the rest can be compared in one go.
        a[6] = b[6];
        EXPECT_EQ(b, a) << own;

        EXPECT_EQ(u.GetUnitMaxStructurePoints(), u.GetUnitStructurePoints());
        EXPECT_GT(u.GetUnitStructurePoints(), 50);
        EXPECT_GT(u.GetUnitMovePoints(), 0);
        EXPECT_GE(u.GetUnitMinBattleRange(), 1);
        EXPECT_GE(u.GetUnitMaxBattleRange(), u.GetUnitMinBattleRange());
        cheapest = std::min(cheapest, u.GetBuildCosts());

        // the live map picks move costs by letter, the model by class
        std::string l = Str(u.GetUnitId());
        // Three groups are expected: 1 for A and B, 4 for G and H, and 0 for the other seven
        // letters. If a letter changes its group, both the type row and this line have to follow.
        int expected = ("A" == l || "B" == l) ? 1 : ("G" == l || "H" == l) ? 4 : 0;
        EXPECT_EQ(expected, u.GetUnitBaseType()) << l;
        // ranged types cannot strike back at their neighbours
        EXPECT_EQ(u.GetUnitMaxBattleRange() > 1, u.GetUnitMinBattleRange() > 1) << l;
    }
    // A side must be able to buy at least its cheapest type from the starting money, before any
    // income.
    EXPECT_GE(map.players[0].money, cheapest);
    const HvUnitType* occupier = map.unitTypes.Size() ? &map.unitTypes[0] : nullptr;
    ASSERT_NE(nullptr, occupier);
    EXPECT_TRUE(rules.occupy.GetOccupyValue(occupier->GetUnitId()));
    // a full-strength occupier takes a headquarters within three moves
    EXPECT_LE(map.buildingTypes[2].GetOccupationPoints(), 3 * occupier->GetUnitMaxStructurePoints());
}

// The map with the stock rules makes a match text that reads back; the
// session reader checks that the rule tables fit the map's letters and keys.
TEST_P(BundledMap, MakesAMatchThatReadsBack)
{
    HvSession session;
    FillSession(session, this->m.map, GetParam());
    std::string text = Str(session.Write());
    HvSession back;
    // The second Read in the message runs only after a failure, to print the code in hex.
    ASSERT_EQ(0, back.Read(Z(text))) << std::hex << back.Read(Z(text));
    // The match has to come out word for word the same, so a field that is written but not read
    // back is found even though Read gave 0.
    EXPECT_EQ(text, Str(back.Write()));
}

// Both headquarters, factories for both sides that make every type,
// cities and neutral buildings to take, and units for both sides on
// ground they can stand on; the two halves mirror each other.
TEST_P(BundledMap, BuildsABalancedModel)
{
    HvSession session;
    FillSession(session, this->m.map, GetParam());
    HvMapModel model;
    // Sets the side from whose view the model answers. The tests here do this before Init, and
    // PlayMove shows that queries such as GetUnits depend on it.
    model.ownPlayer = 1;
    ASSERT_EQ(0, model.Init(session));
    const int n = model.tiles.Size();
    // One tile for each cell of the map; the mirror check below relies on this when it pairs i
    // with n - 1 - i.
    ASSERT_EQ(this->m.map.width * this->m.map.height, n);

    for (int p : { 1, 2 })
    {
        SCOPED_TRACE(p);
        int hq = 0, factories = 0;
        for (int i = 0; i < model.buildings.Size(); i++)
        {
            const HvMapModel::Building& b = model.buildings[i];
            if (b.owner != p)
            {
                continue;
            }
            hq += model.IsBuildingOfKind(&b, 3);
            if (model.IsBuildingOfKind(&b, 2))
            {
                factories++;
                // A factory must offer all eleven types, so no type in the rules is out of reach
                // for a side that owns one.
                EXPECT_EQ(11, b.production.Size());
            }
        }
        EXPECT_EQ(1, hq);
        EXPECT_GE(factories, 1);
        int units = 0;
        for (int i = 0; i < model.units.Size(); i++)
        {
            units += model.units[i]->owner == p;
        }
        EXPECT_GE(units, 3);
        // Strictly less, so that each side has room for at least one new unit at the start.
        // InfantryTakesTheEnemyHeadquarters needs this for its production in turn 1.
        EXPECT_LT(units, model.GetMaxUnits(p));
    }
    int neutral = 0, cities = 0;
    for (int i = 0; i < model.buildings.Size(); i++)
    {
        neutral += 0 == model.buildings[i].owner;
        cities += model.IsBuildingOfKind(&model.buildings[i], 1);
        EXPECT_TRUE(model.buildings[i].owner >= 0 && model.buildings[i].owner <= 2);
    }
    EXPECT_GE(neutral, 2);
    EXPECT_GE(cities, 2);

    for (int i = 0; i < model.units.Size(); i++)
    {
        const HvMapModel::Unit* u = model.units[i];
        // A negative cost means that the type can't enter the tile, so a unit placed there would
        // stand on ground it could never have reached.
        EXPECT_GE(model.GetTileEnterCosts(u->position, u->unitType, -1), 0)
            << Str(u->unitLetter) << " on tile " << u->position;
    }

    // point symmetry: tile i and tile n - 1 - i match, owners swapped
    auto swapped = [](int owner) { return 0 == owner ? 0 : 3 - owner; };
    // The map is compared with itself turned by half a turn. With 100 tiles, tile 12 is paired
    // with tile 87, and a building of player 1 on one needs the same building of player 2 on the
    // other, while neutral stays neutral. Both directions are visited, which repeats the work but
    // changes nothing.
    for (int i = 0; i < n; i++)
    {
        const HvMapModel::Tile& a = model.Map(i);
        const HvMapModel::Tile& b = model.Map(n - 1 - i);
        ASSERT_EQ(Str(a.terrainLetter), Str(b.terrainLetter)) << "tile " << i;
        // Both tiles must have a building or both must have none. It is an assertion because the
        // next block uses the building of b after testing only that of a. The check on units below
        // works the same way.
        ASSERT_EQ(nullptr == a.building, nullptr == b.building) << "tile " << i;
        if (a.building)
        {
            EXPECT_EQ(Str(a.building->buildingLetter), Str(b.building->buildingLetter)) << "tile " << i;
            EXPECT_EQ(a.building->owner, swapped(b.building->owner)) << "tile " << i;
        }
        ASSERT_EQ(nullptr == a.unit, nullptr == b.unit) << "tile " << i;
        if (a.unit)
        {
            EXPECT_EQ(Str(a.unit->unitLetter), Str(b.unit->unitLetter)) << "tile " << i;
            EXPECT_EQ(a.unit->owner, swapped(b.unit->owner)) << "tile " << i;
        }
    }
    model.Clear();
}

// Infantry and tanks of each side find a way from their factories to the
// enemy headquarters, and infantry reaches every neutral building, so a
// match can be decided on the ground.
TEST_P(BundledMap, EveryGoalCanBeReached)
{
    HvSession session;
    FillSession(session, this->m.map, GetParam());
    HvMapModel model;
    model.ownPlayer = 1;
    ASSERT_EQ(0, model.Init(session));
    for (int p : { 1, 2 })
    {
        SCOPED_TRACE(p);
        // A and E stand for their movement classes, base types 1 and 0. The types with base type 4
        // are not tried, so a goal that only they could reach still fails.
        const HvUnitType* infantry = model.FindUnitType("A", p);
        const HvUnitType* tank = model.FindUnitType("E", p);
        ASSERT_TRUE(infantry && tank);
        // The first factory found is taken as the start, and -1 marks what has not been found.
        // Further factories of the same side are not tried.
        int factory = -1, enemyHq = -1;
        for (int i = 0; i < model.buildings.Size(); i++)
        {
            const HvMapModel::Building& b = model.buildings[i];
            if (b.owner == p && model.IsBuildingOfKind(&b, 2) && factory < 0)
            {
                factory = b.position;
            }
            if (b.owner == 3 - p && model.IsBuildingOfKind(&b, 3))
            {
                enemyHq = b.position;
            }
        }
        ASSERT_TRUE(factory >= 0 && enemyHq >= 0);
        Util::Array<HvMapModel::PathNode> path;
        for (const HvUnitType* type : { infantry, tank })
        {
            // The goal comes before the start in the arguments. An empty path means that there is
            // no way, so a positive size is the proof that the goal can be reached.
            model.FindPath(path, enemyHq, factory, type, p, false, false);
            EXPECT_GT(path.Size(), 0) << Str(type->GetUnitId()) << " to the headquarters";
        }
        for (int i = 0; i < model.buildings.Size(); i++)
        {
            if (0 == model.buildings[i].owner)
            {
                // Only infantry is tried here, because A and B are the only types that can take a
                // building.
                model.FindPath(path, model.buildings[i].position, factory, infantry, p, false, false);
                EXPECT_GT(path.Size(), 0) << "infantry to tile " << model.buildings[i].position;
            }
        }
    }
    model.Clear();
}

// Makes one set of tests for each map file. The ending is cut off and other characters become '_',
// because gtest accepts only letters, digits and underscores in these names:
// 01_best_behavior_1.xml gives 01_best_behavior_1. The cast is needed because isalnum is undefined
// for negative char values. Two files whose names become equal this way would clash.
INSTANTIATE_TEST_SUITE_P(Maps, BundledMap, ::testing::ValuesIn(MapFiles()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param.substr(0, info.param.rfind('.'));
                             for (char& c : name)
                             {
                                 c = isalnum((unsigned char)c) ? c : '_';
                             }
                             return name;
                         });
// When no map is found the suite has no instances, which gtest would report as a failure of its
// own. TheDefaultMapAndFourMoreAreThere already reports missing maps, in clearer words.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(BundledMap);

namespace
{
/// the first building of the owner and kind
const HvMapModel::Building*
FindBuilding(const HvMapModel& model, int owner, int kind)
{
    // The result points into the model's building array, so it is good only as long as that array
    // stays as it is. A null result is a normal answer: APlainMatchEnds reads it as a lost
    // headquarters.
    for (int i = 0; i < model.buildings.Size(); i++)
    {
        if (model.buildings[i].owner == owner && model.IsBuildingOfKind(&model.buildings[i], kind))
        {
            return &model.buildings[i];
        }
    }
    return nullptr;
}

/// move the unit along its way to the goal (which may hold an enemy) as
/// far as it gets in one move
void
StepTowards(HvMapModel& model, HvMapModel::Unit* unit, int goal, HvGameMove& move)
{
    Util::Array<HvMapModel::PathNode> path;
    // The path is asked for twice with a different flag: the stricter answer is preferred, and
    // only when it is empty is the second one used. If both are empty the loop below does not run
    // and the unit stays where it is.
    model.FindPath(path, goal, unit->position, unit->unitType, unit->owner, true, false);
    if (0 == path.Size())
    {
        model.FindPath(path, goal, unit->position, unit->unitType, unit->owner, false, false);
    }
    // Tries the tiles from the far end back towards the start and takes the first that can be
    // used. With costs 0, 1, 3, 5 and 4 move points, the 5 is too much and the tile at 3 is taken;
    // if a unit stands there, the one at 1 is next. Index 0 is left out, so standing still is
    // never sent as a move, and with no usable tile no command is added.
    for (int k = path.Size() - 1; k > 0; k--)
    {
        // The check for a unit also keeps the walker from ending on a goal held by an enemy; it
        // stops on a tile before it.
        if (path[k].cost <= unit->unitType->GetUnitMovePoints() && !model.HasUnit(path[k].tile, 0) &&
            model.CanMove(unit, path[k].tile, unit->owner))
        {
            model.Move(unit, move, path[k].tile);
            return;
        }
    }
}
} // namespace

// A match is decided on every map: with the other side standing still,
// player 1 produces at its factory, and its first occupier walks to the
// enemy headquarters and takes it with the figures of the stock set.
TEST_P(BundledMap, InfantryTakesTheEnemyHeadquarters)
{
    HvSession session;
    FillSession(session, this->m.map, GetParam());
    HvMapModel model;
    model.ownPlayer = 1;
    ASSERT_EQ(0, model.Init(session));
    const HvMapModel::Building* hq = FindBuilding(model, 2, 3);
    const HvMapModel::Building* factory = FindBuilding(model, 1, 2);
    ASSERT_TRUE(hq && factory);
    // Only the tile number is kept for the loop, and the owner is read anew through the map each
    // time, so the condition sees the change as soon as the headquarters falls.
    const int hqTile = hq->position;

    HvMapModel::Unit* walker = nullptr;
    for (int i = 0; i < model.units.Size() && !walker; i++)
    {
        // The 3 is a class number of the model and not the base type from the map, where A and B
        // have 1. PlayMove uses the same class to pick the units that go for buildings.
        if (1 == model.units[i]->owner && model.IsUnitOfClass(model.units[i], 3))
        {
            walker = model.units[i];
        }
    }
    ASSERT_NE(nullptr, walker);

    int turn = 1;
    // Taken before anything is bought. The last check therefore asks for more than this figure, so
    // income must have made up for the price of the unit built in turn 1.
    int money = model.GetMoney(1);
    for (; turn <= 40 && 1 != model.Map(hqTile).building->owner; turn++)
    {
        for (int p : { 1, 2 })
        {
            // Turn 1 is played from the state of the map, without repair or income. From turn 2 on
            // each side first repairs, then collects, then moves, and at last ends and finishes
            // its move; PlayMatch-like loops below keep the same order.
            if (turn > 1)
            {
                model.RepairUnits(p);
                model.CollectIncome(p);
            }
            HvGameMove move;
            move.SetTurnNumber(turn);
            move.SetPlayer(p);
            if (1 == p)
            {
                if (1 == turn)
                {
                    // production spends money and fields a unit
                    ASSERT_TRUE(model.CanProduce(factory, "A"));
                    int before = model.units.Size();
                    // FindBuilding returns a const pointer, but the model itself is not const, so
                    // taking the const away is well defined.
                    EXPECT_EQ(0, model.Produce(const_cast<HvMapModel::Building*>(factory), move, "A"));
                    EXPECT_EQ(before + 1, model.units.Size());
                    // The exact sum can be checked only here, since no income has come in yet in
                    // turn 1.
                    EXPECT_EQ(money - model.FindUnitType("A", 1)->GetBuildCosts(), model.GetMoney(1));
                }
                if (walker->position != hqTile)
                {
                    StepTowards(model, walker, hqTile, move);
                }
                // Not an else: a unit that arrives this turn may start to occupy in the same move.
                // On later turns it is already there, the step above is skipped, and it goes on
                // occupying until the owner changes.
                if (walker->position == hqTile && model.CanOccupy(walker))
                {
                    EXPECT_EQ(0, model.Occupy(walker, move));
                }
            }
            // Player 2 does nothing else, so the test shows that the headquarters can be reached
            // and taken, not that it can be taken against resistance.
            EXPECT_EQ(0, model.EndMove(move, p));
            model.FinishMove(p);
        }
    }
    // The loop raises turn once more before it tests the condition, so the last turn played is
    // turn - 1, also when the limit of 40 was reached.
    EXPECT_EQ(1, model.Map(hqTile).building->owner) << "not taken after " << turn - 1 << " turns";
    EXPECT_GT(model.GetMoney(1), money) << "income";
    model.Clear();
}

namespace
{
/// one move of a plain strategy: strike the weakest spot in reach, send
/// occupiers to the nearest building not yet owned, fighters towards the
/// nearest enemy, and spend the money at the factories
void
PlayMove(HvMapModel& model, int p, int turn, HvGameMove& move)
{
    // The nine letters that fight; the carriers D and H are left out because the strategy never
    // loads anyone. The length is used again as the 9 in the choice below.
    static const char* const buildOrder = "AEBJGCFKI";
    // GetUnits and GetBuildings answer from the view of ownPlayer: 1 asks for its own, 2 for the
    // enemy's. Without this line player 2 would command the units of player 1.
    model.ownPlayer = p;
    Util::Array<HvMapModel::Unit*> own = model.GetUnits(1, 0, 0);
    for (int i = 0; i < own.Size(); i++)
    {
        HvMapModel::Unit* u = own[i];
        // The list was made before the first command, and a unit may have been lost since, so the
        // pointer is looked up in the model before it is used; the order of the conditions
        // matters. Units that are on no tile or have already acted are passed over too.
        if (InvalidIndex == model.units.FindIndex(u) || u->position < 0 || 0 != u->actionState)
        {
            continue;
        }
        // Attacks the target that would take the most damage from where the unit stands; at equal
        // damage the first one found stays. Gives false, with no command added, when nothing is in
        // reach, so the caller can go on to moving.
        auto strike = [&]() {
            Util::Array<HvMapModel::Unit*> targets;
            if (!model.GetAttackTargets(u, targets))
            {
                return false;
            }
            HvMapModel::Unit* best = targets[0];
            for (int t = 1; t < targets.Size(); t++)
            {
                if (model.GetDamage(u->position, targets[t]->position) > model.GetDamage(u->position, best->position))
                {
                    best = targets[t];
                }
            }
            model.Attack(u, move, best->position);
            return true;
        };
        // A unit in the middle of taking a building is left alone: because of the order, strike is
        // not even called for it, and it does not walk away either.
        if (u->occupying || strike())
        {
            continue;
        }
        int goal = -1, best = 1 << 30;
        if (model.IsUnitOfClass(u, 3))
        {
            for (int b = 0; b < model.buildings.Size(); b++)
            {
                const HvMapModel::Building& bd = model.buildings[b];
                // Own buildings get -1 and so fall out by the same test that drops buildings
                // without a valid distance. With distances 7, -1 and 4 the third one is chosen.
                int cost = bd.owner == p ? -1 : model.GetDistance(u->position, bd.position);
                if (cost >= 0 && cost < best)
                {
                    best = cost, goal = bd.position;
                }
            }
        }
        else
        {
            Util::Array<HvMapModel::Unit*> enemies = model.GetUnits(2, 0, 0);
            for (int e = 0; e < enemies.Size(); e++)
            {
                int d = model.GetDistance(u->position, enemies[e]->position);
                if (d >= 0 && d < best)
                {
                    best = d, goal = enemies[e]->position;
                }
            }
        }
        // No goal is left, for example when an occupier's side owns all buildings it can get to.
        // The unit then stays without a command.
        if (goal < 0)
        {
            continue;
        }
        if (goal != u->position)
        {
            StepTowards(model, u, goal, move);
        }
        // Runs after the step, and also when the unit was already on its goal and did not move. A
        // unit that can't occupy gets a second chance to strike only if its state went from 0 to
        // 1; one that stayed at 0 has not moved and found no target before.
        if (model.CanOccupy(u))
        {
            model.Occupy(u, move);
        }
        else if (InvalidIndex != model.units.FindIndex(u) && 1 == u->actionState)
        {
            strike();
        }
    }
    // New units are not in the list made at the start, so they get no commands in the move that
    // builds them.
    Util::Array<HvMapModel::Building*> factories = model.GetBuildings(1, 2, 0);
    for (int f = 0; f < factories.Size(); f++)
    {
        // The choice moves on by one letter each turn and for each further factory, so several
        // factories build different types: in turn 1 the first takes index 1, an E, and the second
        // index 2, a B. If that type can't be made the factory falls back to A, and if that fails
        // too the money is kept.
        const char letter[2] = { buildOrder[(turn + f) % 9], 0 };
        const char* choice = model.CanProduce(factories[f], letter) ? letter
                             : model.CanProduce(factories[f], "A") ? "A" : nullptr;
        if (choice)
        {
            model.Produce(factories[f], move, choice);
        }
    }
}
} // namespace

// Both sides play the same plain strategy against each other; the match
// ends with a headquarters taken or a side wiped out well before the
// figures could let it drag on.
TEST_P(BundledMap, APlainMatchEnds)
{
    HvSession session;
    FillSession(session, this->m.map, GetParam());
    HvMapModel model;
    model.ownPlayer = 1;
    model.SetThreatsEnabled(false);
    ASSERT_EQ(0, model.Init(session));
    int winner = 0, turn = 1;
    // The limit of 150 turns only stops a match that would never end; reaching it leaves winner at
    // 0 and fails the test.
    for (; turn <= 150 && 0 == winner; turn++)
    {
        for (int p : { 1, 2 })
        {
            if (turn > 1)
            {
                model.RepairUnits(p);
                model.CollectIncome(p);
            }
            HvGameMove move;
            move.SetTurnNumber(turn);
            move.SetPlayer(p);
            PlayMove(model, p, turn, move);
            EXPECT_EQ(0, model.EndMove(move, p));
            model.FinishMove(p);
            // Both sides are looked at after each move, since the side that moved can also lose
            // its last unit in the fight. A side has lost when it owns no headquarters or no unit.
            // ownPlayer is changed for GetUnits and is left at 2, which does no harm because
            // PlayMove sets it again.
            for (int q : { 1, 2 })
            {
                model.ownPlayer = q;
                if (nullptr == FindBuilding(model, q, 3) || 0 == model.GetUnits(1, 0, 0).Size())
                {
                    winner = 3 - q;
                }
            }
            if (winner)
            {
                // Leaves only the loop over the players, so that the beaten side makes no further
                // move; the outer loop then ends by its own condition.
                break;
            }
        }
    }
    // what stands where when the match did not end
    std::ostringstream state;
    // Lists the position for the failure message: A@12/80 is an A on tile 12 with 80 structure
    // points, and buildings are given as letter and tile. Neutral buildings are not listed.
    for (int q : { 1, 2 })
    {
        state << "player " << q << ": money " << model.GetMoney(q) << ", units";
        for (int i = 0; i < model.units.Size(); i++)
        {
            const HvMapModel::Unit* u = model.units[i];
            if (u->owner == q)
            {
                state << " " << Str(u->unitLetter) << "@" << u->position << "/" << u->structurePoints;
            }
        }
        state << ", buildings";
        for (int i = 0; i < model.buildings.Size(); i++)
        {
            if (model.buildings[i].owner == q)
            {
                state << " " << Str(model.buildings[i].buildingLetter) << "@" << model.buildings[i].position;
            }
        }
        state << "\n";
    }
    EXPECT_NE(0, winner) << "no end after " << turn - 1 << " turns\n" << state.str();
    model.Clear();
}

}  // namespace bundled_data_test
