//------------------------------------------------------------------------------
//  The rule-table and customisation workbooks on real files: the stock
//  set, the rows the readers skip, and the fallbacks to the stock set for
//  players' copies that are missing, broken or lack a column.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "game/gamekernel/hvbuildingtype.h"
#include "game/gamekernel/hvcargotable.h"
#include "game/gamekernel/hvcovermovetable.h"
#include "game/gamekernel/hvdamagetable.h"
#include "game/gamekernel/hvmap.h"
#include "game/gamekernel/hvoccupy_move_attack_table.h"
#include "game/gamekernel/hvunittype.h"
#include "game/managers/session/hvruletablefiles.h"
#include "support/kernelfixture.h"
#include "tests/game/hvbundledmatch.h"

// kept to this file: the test files are compiled in batches
namespace hvruletablefiles_test
{

using BundledMatch::Z;

namespace
{
// One sheet as rows of cell texts, the column titles in the first row.
typedef std::vector<std::vector<std::string>> Rows;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string rather than a failure here, so the caller has to assert on what it reads from the text.
std::string
MapText(const std::string& name)
{
    std::ifstream in(BundledMatch::Root() + "data/maps/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// a workbook of one sheet per table; every row is written as strings
std::string
Workbook(const std::vector<Rows>& sheets)
{
    std::string xml = "<?xml version=\"1.0\"?>\n<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
                      "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n";
    for (const Rows& rows : sheets)
    {
        xml += "<Worksheet ss:Name=\"s\"><Table>\n";
        for (const auto& row : rows)
        {
            xml += "<Row>";
            for (const auto& cell : row)
            {
                // An empty string becomes a cell without a Data element, which is how the tests
                // write a blank cell. Other text goes in unescaped, so a cell must not contain &
                // or <.
                xml += cell.empty() ? "<Cell/>" : "<Cell><Data ss:Type=\"String\">" + cell + "</Data></Cell>";
            }
            xml += "</Row>\n";
        }
        xml += "</Table></Worksheet>\n";
    }
    return xml + "</Workbook>\n";
}

// Paths with proj: lead to the source tree and its stock tables, those with tst: to the files a
// test has put there through Write.
class HvRuleTableFilesTest : public TestSupport::KernelFixture
{
protected:
    void SetUp() override
    {
        TestSupport::KernelFixture::SetUp();
        this->fs->SetAssign("proj", TestSupport::SourceDir().c_str());
    }
    /// rows two and three describe the columns and are never data
    Rows WithHeader(const std::vector<std::string>& titles, const Rows& data)
    {
        // The filler rows are as wide as the titles, so a reader that took them for data would
        // show it in the row count: one data row would come out as three entries.
        Rows rows = { titles, std::vector<std::string>(titles.size(), "999"), std::vector<std::string>(titles.size(), "x") };
        rows.insert(rows.end(), data.begin(), data.end());
        return rows;
    }
};

TEST_F(HvRuleTableFilesTest, StockSetReads)
{
    HvDamageTable damage;
    HvCargoTable cargo;
    HvCoverAndMoveTable cover;
    HvOccupyMoveAttackTable occupy;
    EXPECT_EQ(0, HvRuleTableFiles::ReadDamageTable(damage, "proj:export/data/tables/db/set0/damage.xml"));
    EXPECT_EQ(0, HvRuleTableFiles::ReadCargoTable(cargo, "proj:export/data/tables/cargo.xml"));
    EXPECT_EQ(0, HvRuleTableFiles::ReadCoverAndMoveTable(cover, "proj:export/data/tables/cover_and_move.xml"));
    EXPECT_EQ(0, HvRuleTableFiles::ReadOccupyMoveAttackTable(occupy, "proj:export/data/tables/occupy_move_and_attack.xml"));
    // One row for each letter from A to K. The two cells checked below lie in different rows and
    // columns, so a shifted column or row would show.
    EXPECT_EQ(11, damage.GetNumRows());
    EXPECT_EQ(55, damage.GetDamageByName("A", "A"));
    EXPECT_EQ(105, damage.GetDamageByName("I", "G"));
    EXPECT_EQ(11, cargo.GetNumRows());
    EXPECT_GT(cover.GetNumRows(), 0);
    EXPECT_EQ(11, occupy.GetNumRows());
}

TEST_F(HvRuleTableFilesTest, DataRowsKeysAndNumbers)
{
    // Three data rows give two entries, because the row with the empty name is skipped although
    // its other cells are filled. In the Forest row, 2x reads as 2 by its leading digits, abc and
    // the blank cell read as 0, and -3 keeps its sign.
    this->Write("cover_and_move.xml",
                Workbook({ this->WithHeader({ "Name", "Cover", "Costs_Infantry", "Costs_Helicopter", "Costs_Tanks", "Repair" },
                                            { { "Plain", "1", "1", "1", "1", "0" },
                                              { "", "9", "9", "9", "9", "9" },
                                              { "Forest", "2x", "abc", "", "-3", "10" } }) }));
    HvCoverAndMoveTable cover;
    ASSERT_EQ(0, HvRuleTableFiles::ReadCoverAndMoveTable(cover, "tst:cover_and_move.xml"));
    ASSERT_EQ(2, cover.GetNumRows());
    EXPECT_EQ("Plain", BundledMatch::Str(cover.GetRow(0).name));
    EXPECT_EQ("Forest", BundledMatch::Str(cover.GetRow(1).name));
    EXPECT_EQ(2, cover.GetCover("Forest"));
    EXPECT_EQ(0, cover.GetCostsInfantry("Forest"));
    EXPECT_EQ(0, cover.GetCostsHelicopter("Forest"));
    EXPECT_EQ(-3, cover.GetCostsTanks("Forest"));
    EXPECT_EQ(10, cover.GetRepair("Forest"));

    this->Write("occupy.xml", Workbook({ this->WithHeader({ "ID", "Occupy", "Move_And_Attack" },
                                                          { { "A", "1", "0" }, { "B", "2", "1" } }) }));
    HvOccupyMoveAttackTable occupy;
    ASSERT_EQ(0, HvRuleTableFiles::ReadOccupyMoveAttackTable(occupy, "tst:occupy.xml"));
    EXPECT_TRUE(occupy.GetOccupyValue("A"));
    // The cell holds 2: a flag is true for 1 and not for just any number other than zero.
    EXPECT_FALSE(occupy.GetOccupyValue("B"));
    EXPECT_TRUE(occupy.GetMoveAndAttackValue("B"));
}

TEST_F(HvRuleTableFilesTest, BrokenFilesGiveCodesAndLeaveTheTable)
{
    // The table is filled from the stock file first, so that a failed read can be seen to leave it
    // alone. A reader that cleared the table before checking the file would leave 0 rows instead
    // of 11.
    HvCargoTable cargo;
    ASSERT_EQ(0, HvRuleTableFiles::ReadCargoTable(cargo, "proj:export/data/tables/cargo.xml"));
    // This sheet has the full set of columns, so the case with two sheets can fail on the sheet
    // count alone. It has a single data row, so reading it by mistake would leave 1 row and not
    // 11.
    Rows letters = this->WithHeader({ "ID", "To_A", "To_B", "To_C", "To_D", "To_E", "To_F", "To_G", "To_H", "To_I", "To_J", "To_K" },
                                    { { "A", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1" } });
    // An empty text means that no file is written. Text that does not parse as XML gives the same
    // code as a missing file, while a well-formed workbook without sheets counts as a wrong number
    // of sheets.
    const struct { const char* name; std::string text; int code; } cases[] = {
        { "missing", "", HvRuleTableFiles::NoFile },
        { "not a workbook", "<Workbook", HvRuleTableFiles::NoFile },
        { "two sheets", Workbook({ letters, letters }), HvRuleTableFiles::WrongSheetCount },
        { "no sheet", "<?xml version=\"1.0\"?><Workbook/>", HvRuleTableFiles::WrongSheetCount },
        { "a column short", Workbook({ this->WithHeader({ "ID", "To_A" }, { { "A", "1" } }) }), HvRuleTableFiles::MissingColumn },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The loop variable must stay a reference: its address less the start of the array is the
        // case's index. Every case thus has its own file name, and t_0.xml, the missing one, is
        // never written by an earlier case.
        std::string file = std::string("t_") + std::to_string(&c - cases) + ".xml";
        if (!c.text.empty())
        {
            this->Write(file, c.text);
        }
        EXPECT_EQ(c.code, HvRuleTableFiles::ReadCargoTable(cargo, Z("tst:" + file)));
        EXPECT_EQ(11, cargo.GetNumRows());
    }
}

//------------------------------------------------------------------------------
TEST_F(HvRuleTableFilesTest, PlayersCopiesFallBackToTheStockSet)
{
    // a damage table missing from the folder, and one lacking a column
    HvDamageTable damage;
    // Unlike the cargo table above, the damage table falls back to the stock set. A missing file
    // counts as success and returns 0.
    EXPECT_EQ(0, HvRuleTableFiles::ReadDamageTable(damage, "tst:nowhere/damage.xml"));
    EXPECT_EQ(11, damage.GetNumRows());
    this->Write("profile/damage.xml", Workbook({ this->WithHeader({ "ID", "To_A" }, { { "A", "1" } }) }));
    HvDamageTable fromProfile;
    // A file that is there but lacks a column also ends in the stock set, yet its code is still
    // returned. The table is therefore usable even when the result is not 0. The copy holds one
    // row with 1 for A against A, so 11 rows and 55 can only come from the stock file.
    EXPECT_EQ(HvRuleTableFiles::MissingColumn, HvRuleTableFiles::ReadDamageTable(fromProfile, "tst:profile/damage.xml"));
    EXPECT_EQ(11, fromProfile.GetNumRows());
    EXPECT_EQ(55, fromProfile.GetDamageByName("A", "A"));

    // customised figures: a good building file, a unit file without a column
    HvMap map;
    std::string text = MapText("01_best_behavior_1.xml");
    // The customised figures are written into the building and unit types that the map already
    // holds, so the map has to be read first.
    ASSERT_EQ(0, map.Read(Z(text), false));
    // The row Nothing stands beside a real building and must not make the read fail or keep City
    // from getting its figures.
    this->Write("profile/cust_buildings.xml",
                Workbook({ this->WithHeader({ "Id", "MoneyPerRound", "OccupationPoints" },
                                            { { "City", "1234", "77" }, { "Nothing", "1", "1" } }) }));
    this->Write("profile/cust_units.xml",
                Workbook({ this->WithHeader({ "Id", "UnitMovePoints" }, { { "Guardian", "9" } }) }));
    // The result is 0 although the unit file lacks columns, so here the code does not tell that a
    // fallback took place. The two files are handled separately: the buildings keep the player's
    // figures while the units go back to stock. The folder is passed with its closing slash.
    EXPECT_EQ(0, HvRuleTableFiles::ReadCustomTypes(&map.buildingTypes, &map.unitTypes, "tst:profile/"));
    HvBuildingType* city = HvRuleTableFiles::FindBuildingType(map.buildingTypes, "City");
    ASSERT_TRUE(city);
    EXPECT_EQ(1234, city->GetMoneyPerRound());
    EXPECT_EQ(77, city->GetOccupationPoints());
    HvUnitType* guardian = HvRuleTableFiles::FindUnitType(map.unitTypes, "Guardian");
    ASSERT_TRUE(guardian);
    // the stock figures, not the broken copy's 9
    EXPECT_EQ(3, guardian->GetUnitMovePoints());
    // Ids are compared with their case, and an id that is not found gives a null pointer, so
    // callers have to check before use.
    EXPECT_EQ(nullptr, HvRuleTableFiles::FindUnitType(map.unitTypes, "guardian"));
}
} // namespace

}  // namespace hvruletablefiles_test
