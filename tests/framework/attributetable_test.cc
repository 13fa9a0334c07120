// Attribute tables: layout, growth, change tracking, searches, debug text
// and workbook loading.
#include <gtest/gtest.h>
#include <filesystem>
#include <functional>
#include <unistd.h>
#include <fstream>
#include <string>

#include "framework/attr/attributes.h"
#include "framework/attr/attributetable.h"
#include "foundation/util/blob.h"

// kept to this file: the test files are compiled in batches
namespace attributetable_test
{

using Attr::AttributeTable;

namespace
{
// Supplies a writable blob column whose default is an empty blob, for the search, copy and debug
// text tests.
const Attr::AttributeDefinition TstTableBlob("TstTableBlob", Attr::ReadWrite, Util::Blob());

// Columns are added in list order, so the tests can address them by index: the first definition is
// column 0.
Ptr<AttributeTable>
NewTable(std::initializer_list<const Attr::AttributeDefinitionBase*> cols)
{
    Ptr<AttributeTable> t = AttributeTable::Create();
    for (const Attr::AttributeDefinitionBase* d : cols)
    {
        t->AddColumn(*d);
    }
    return t;
}

// Joins row indices so that a whole result fits one literal: 0 and 2 give "0,2", and an empty
// array gives "".
std::string
Rows(const Util::Array<int>& a)
{
    std::string s;
    for (int i : a)
    {
        s += (s.empty() ? "" : ",") + std::to_string(i);
    }
    return s;
}
} // namespace

TEST(AttributeTable, PitchAndGrowth)
{
    struct Row { std::initializer_list<const Attr::AttributeDefinitionBase*> cols; int pitch; };
    // A bool takes a full 4 bytes, and int plus vector3 is 4 + 12 = 16. String and guid cells are
    // pointer sized and follow without padding, so int plus string is 12 bytes with 8-byte
    // pointers. Vector4 plus matrix is 16 + 64 = 80.
    const Row rows[] = {
        { { &Attr::TestBoolAttr }, 4 },
        { { &Attr::TestIntAttr, &Attr::TestVector3Attr }, 16 },
        { { &Attr::TestIntAttr, &Attr::Graphics }, 4 + (int)sizeof(void*) },
        { { &Attr::TestVector4Attr, &Attr::Transform, &Attr::Guid }, 80 + (int)sizeof(void*) },
    };
    for (const Row& r : rows)
    {
        EXPECT_EQ(r.pitch, NewTable(r.cols)->GetRowPitch());
    }

    Ptr<AttributeTable> t = NewTable({ &Attr::TestIntAttr });
    // Columns alone allocate nothing; storage comes with the first row.
    EXPECT_EQ(0, t->GetAllocatedRows());
    // Capacity starts at 10 and doubles when a row no longer fits: row 11 brings 20, row 21 brings
    // 40.
    int expected[] = { 10, 10, 20, 40 };
    int counts[] = { 1, 10, 11, 21 };
    for (int i = 0; i < 4; i++)
    {
        while (t->GetNumRows() < counts[i])
        {
            int row = t->AddRow();
            t->SetInt(0, row, row * 3);
        }
        EXPECT_EQ(expected[i], t->GetAllocatedRows()) << counts[i] << " rows";
    }
    // Checks that growth carried the old cells over; row 20, for example, must still hold 60.
    for (int r = 0; r < t->GetNumRows(); r++)
    {
        EXPECT_EQ(r * 3, t->GetInt(0, r));
    }

    // a column added to a table with rows: old cells kept, new ones at the default
    t->ResetModifiedState();
    t->AddColumn(Attr::RelVelocity);
    EXPECT_EQ(8, t->GetRowPitch());
    // Adding a column to a filled table lays it out again for exactly the rows present, so the
    // capacity drops from 40 to 21.
    EXPECT_EQ(t->GetNumRows(), t->GetAllocatedRows());
    EXPECT_EQ(60, t->GetInt(0, 20));
    EXPECT_EQ(1.0f, t->GetFloat(Attr::RelVelocity, 20));
    // A new column changes every row, so all 21 count as rows to update. They are not listed as
    // new because the state was reset just before.
    EXPECT_EQ(21, t->GetModifiedRowsExcludeNewAndDeletedRows().Size());
    EXPECT_EQ("1", Rows(t->GetNewColumnIndices()));

    // a bracket lays out once and fills every added column
    Ptr<AttributeTable> b = NewTable({ &Attr::TestIntAttr });
    b->AddRow();
    // The table already has a row here, so cells of the added columns may be read only after
    // EndAddColumns.
    b->BeginAddColumns();
    b->AddColumn(Attr::MaxVelocity);
    b->AddColumn(Attr::Graphics);
    b->EndAddColumns();
    EXPECT_EQ(2.5f, b->GetFloat(Attr::MaxVelocity, 0));
    EXPECT_TRUE(b->GetString(Attr::Graphics, 0).IsEmpty());
    // A column id can occur once per table; adding it again ends the process.
    EXPECT_DEATH(b->AddColumn(Attr::Graphics), "!this->indexMap.Contains\\(id\\)");
    EXPECT_DEATH(b->GetInt(Attr::Audio, 0), "Attribute 'Audio' not found in attribute table!");
    // Typed getters check the column type and do not convert, so an int column cannot be read as
    // float.
    EXPECT_DEATH(b->GetFloat(Attr::TestIntAttr, 0), "this->GetColumnValueType\\(c\\) == FloatType");
    EXPECT_DEATH(b->GetInt(0, 1), "rowIndex < this->numRows");
}

TEST(AttributeTable, TrackingCycle)
{
    // each step: action, then new rows, rows to update, deleted rows, live rows
    Ptr<AttributeTable> t = NewTable({ &Attr::TestIntAttr });
    // Drops the record of the column just added, so that the steps start with nothing recorded.
    t->ResetModifiedState();
    // Rows 0 to 3 are added and written while tracking is off, so they appear in none of the
    // change lists later.
    t->SetModifiedTracking(false);
    for (int i = 0; i < 4; i++)
    {
        t->SetInt(0, t->AddRow(), i);
    }
    t->DeleteRow(3);   // not recorded, but gone
    t->SetModifiedTracking(true);
    EXPECT_FALSE(t->IsModified());

    // GetNumRows still counts deleted rows and indices are not reused: after row 3 is deleted, the
    // next AddRow returns 4. Live rows therefore have to be filtered with IsRowDeleted.
    auto live = [&]() {
        Util::Array<int> rows;
        for (int r = 0; r < t->GetNumRows(); r++)
        {
            if (!t->IsRowDeleted(r)) rows.Append(r);
        }
        return Rows(rows);
    };
    struct Step { std::function<void()> action; const char* newRows; const char* modified; const char* deleted; const char* liveRows; };
    // The steps share one table, so their order matters. A write to new row 4 does not list it as
    // modified, and deleting it leaves it in the new list as well as the deleted one. The reset
    // empties all three lists, and ClearDeletedRowIndices only the deleted one; neither brings a
    // row back.
    const Step steps[] = {
        { [] {}, "", "", "", "0,1,2" },
        { [&] { t->SetInt(0, t->AddRow(), 9); }, "4", "", "", "0,1,2,4" },
        { [&] { t->SetInt(0, 1, 11); }, "4", "1", "", "0,1,2,4" },
        { [&] { t->DeleteRow(2); }, "4", "1", "2", "0,1,4" },
        { [&] { t->DeleteRow(4); }, "4", "1", "2,4", "0,1" },
        { [&] { t->ResetModifiedState(); }, "", "", "", "0,1" },
        { [&] { t->SetInt(0, 0, 5); t->DeleteRow(1); }, "", "0", "1", "0" },
        { [&] { t->ClearDeletedRowIndices(); }, "", "0", "", "0" },
    };
    for (size_t i = 0; i < sizeof(steps) / sizeof(steps[0]); i++)
    {
        steps[i].action();
        EXPECT_EQ(steps[i].newRows, Rows(t->GetNewRowIndices())) << "step " << i;
        EXPECT_EQ(steps[i].modified, Rows(t->GetModifiedRowsExcludeNewAndDeletedRows())) << "step " << i;
        EXPECT_EQ(steps[i].deleted, Rows(t->GetDeletedRowIndices())) << "step " << i;
        EXPECT_EQ(steps[i].liveRows, live()) << "step " << i;
    }
    // deleted rows are neither found nor written, before and after a reset
    EXPECT_EQ(-1, t->FindRowIndexByAttr(Attr::Attribute(Attr::TestIntAttr, 3)));
    // Row 1 held 11 when it was deleted, and row 3 held 3, yet both searches return -1.
    EXPECT_EQ(-1, t->FindRowIndexByAttr(Attr::Attribute(Attr::TestIntAttr, 11)));
    // Row 2 is no longer in the deleted list after the reset, so the refusal rests on the row's
    // own deleted state and not on that list.
    EXPECT_DEATH(t->SetInt(0, 2, 1), "!this->IsRowDeleted\\(rowIndex\\)");
    EXPECT_DEATH(t->DeleteRow(2), "!this->IsRowDeleted\\(rowIndex\\)");

    // new-row bookkeeping
    int n = t->AddRow();
    EXPECT_TRUE(t->IsRowNew(n));
    // Takes a single row out of the new list, while ClearNewRowFlags further down empties the
    // whole list.
    t->UnmarkNewRow(n);
    EXPECT_FALSE(t->IsRowNew(n));
    EXPECT_EQ("", Rows(t->GetNewRowIndices()));
    t->AddRow();
    t->ClearNewRowFlags();
    EXPECT_EQ("", Rows(t->GetNewRowIndices()));
    // Row 0 was written in the steps above with no reset since, and clearing the new-row flags
    // leaves that record in place.
    EXPECT_TRUE(t->HasModifiedRows());

    // Clear drops the rows and their records, keeps the columns
    t->Clear();
    EXPECT_EQ(0, t->GetNumRows());
    EXPECT_EQ(1, t->GetNumColumns());
    EXPECT_FALSE(t->IsModified());
}

TEST(AttributeTable, ExactSearchesPerType)
{
    matrix44 m;
    zGuid g1, g2;
    g1.Generate();
    g2.Generate();
    Ptr<AttributeTable> t = NewTable({ &Attr::TestIntAttr, &Attr::TestFloatAttr, &Attr::TestBoolAttr,
                                       &Attr::TestVector3Attr, &Attr::TestVector4Attr, &Attr::TestStringAttr,
                                       &Attr::Transform, &TstTableBlob, &Attr::Guid });
    // Transform is left unwritten, so it holds the identity in all three rows. Rows 0 and 1 share
    // g1, which gives the guid search two hits.
    for (int r = 0; r < 3; r++)
    {
        t->AddRow();
        t->SetInt(0, r, r);
        // For row 1 the product is exactly 0.1f, so an exact search can find it.
        t->SetFloat(1, r, 0.1f * r);
        t->SetBool(2, r, r == 1);
        t->SetVector3(3, r, vector3(r, 0, 0));
        t->SetVector4(4, r, vector4(0, 0, 0, r));
        t->SetString(5, r, zString::FromInt(r));
        t->SetGuid(8, r, (r == 2) ? g2 : g1);
    }
    // "ab" is a prefix of "abc", so a blob search that ignored the size could confuse rows 1 and
    // 2. Row 0 keeps the empty default.
    t->SetBlob(7, 1, Util::Blob("ab", 2));
    t->SetBlob(7, 2, Util::Blob("abc", 3));

    struct Row { Attr::Attribute attr; const char* rows; };
    // Matching has no tolerance: 0.1000001f finds nothing although row 1 holds 0.1f. The matrix
    // row is the odd one: the three cells equal m, yet a search by a single matrix attribute
    // returns no rows.
    const Row rows[] = {
        { Attr::Attribute(Attr::TestIntAttr, 2), "2" },
        { Attr::Attribute(Attr::TestFloatAttr, 0.1f), "1" },
        { Attr::Attribute(Attr::TestFloatAttr, 0.1000001f), "" },
        { Attr::Attribute(Attr::TestBoolAttr, false), "0,2" },
        { Attr::Attribute(Attr::TestVector3Attr, vector3(1, 0, 0)), "1" },
        { Attr::Attribute(Attr::TestVector4Attr, vector4(0, 0, 0, 2)), "2" },
        { Attr::Attribute(Attr::TestStringAttr, "0"), "0" },
        { Attr::Attribute(Attr::Transform, m), "" },
        { Attr::Attribute(TstTableBlob, Util::Blob("ab", 2)), "1" },
        { Attr::Attribute(TstTableBlob, Util::Blob()), "0" },
        { Attr::Attribute(Attr::Guid, g1), "0,1" },
    };
    for (const Row& r : rows)
    {
        EXPECT_EQ(r.rows, Rows(t->FindRowIndicesByAttr(r.attr, false))) << r.attr.GetName().Get();
    }
    Util::Array<Attr::Attribute> both;
    both.Append(Attr::Attribute(Attr::Guid, g1));
    both.Append(Attr::Attribute(Attr::TestBoolAttr, false));
    // Conditions must all hold: g1 is in rows 0 and 1, false in rows 0 and 2, which leaves row 0.
    EXPECT_EQ("0", Rows(t->FindRowIndicesByAttrs(both, false)));
    Util::Array<Attr::Attribute> matrixOnly;
    matrixOnly.Append(Attr::Attribute(Attr::Transform, m));
    // The matrix that matched nothing in the single-attribute search excludes no row here, so the
    // two searches are not interchangeable for matrices.
    EXPECT_EQ("0,1,2", Rows(t->FindRowIndicesByAttrs(matrixOnly, false)));
    // With several matches the lowest row index is returned.
    EXPECT_EQ(0, t->FindRowIndexByAttr(Attr::Attribute(Attr::Guid, g1)));
    EXPECT_EQ(0, t->FindRowIndexByAttrs(both));
    EXPECT_EQ(-1, t->FindRowIndexByAttr(Attr::Attribute(Attr::TestIntAttr, 7)));

    // copies keep every value; an empty blob empties a written cell
    int c = t->CopyRow(2);
    EXPECT_EQ("2,3", Rows(t->FindRowIndicesByAttr(Attr::Attribute(TstTableBlob, Util::Blob("abc", 3)), false)));
    EXPECT_TRUE(t->GetGuid(8, c) == g2);
    t->SetBlob(7, c, Util::Blob());
    EXPECT_FALSE(t->GetBlob(7, c).IsValid());

    Ptr<AttributeTable> other = NewTable({ &Attr::TestIntAttr });
    other->AddRow();
    // With true, the columns that the target lacks are added first, taking it from one column to
    // nine. The result is the index of the new row in the target.
    int o = other->CopyExtRow(t, 1, true);
    EXPECT_EQ(t->GetNumColumns(), other->GetNumColumns());
    EXPECT_EQ(1, other->GetInt(Attr::TestIntAttr, o));
    EXPECT_STREQ("1", other->GetString(Attr::TestStringAttr, o).Get());
    // Row 0 was there before the string column came, so it gets the default.
    EXPECT_STREQ("", other->GetString(Attr::TestStringAttr, 0).Get());
    EXPECT_EQ(2, other->GetBlob(TstTableBlob, o).Size());
}

TEST(AttributeTable, DebugText)
{
    Ptr<AttributeTable> t = NewTable({ &Attr::TestIntAttr, &Attr::TestBoolAttr, &Attr::CurrentLevel, &TstTableBlob, &Attr::TestVector3Attr });
    t->AddRow();
    t->SetInt(0, 0, 5);
    t->SetString(2, 0, "lvl");
    t->AddRow();
    t->SetBool(1, 1, true);
    t->DeleteRow(1);
    // Every header entry and cell ends with a tab, the last one too. Deleted row 1 is still
    // printed, an empty blob also shows as (blob), and bools appear as words, unlike the 1 and 0
    // of Attribute::AsString.
    EXPECT_STREQ("TestIntAttr(int,ro)\tTestBoolAttr(bool,ro)\tCurrentLevel(string,rw)\tTstTableBlob(blob,rw)\tTestVector3Attr(vector3,ro)\t"
                 "\n----\n"
                 "5\tfalse\tlvl\t(blob)\t0.000000,0.000000,0.000000\t\n"
                 "0\ttrue\t\t(blob)\t0.000000,0.000000,0.000000\t\n",
                 t->DebugText().Get());
    // Only has to run through; its output is not compared.
    t->PrintDebug();
}

namespace
{
// Wraps the rows in the smallest SpreadsheetML workbook the tests need, with a single worksheet
// and table.
std::string
Workbook(const std::string& rows)
{
    return "<?xml version=\"1.0\"?>\n<Workbook xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n"
           "<Worksheet ss:Name=\"Sheet1\"><Table>\n" + rows + "</Table></Worksheet></Workbook>\n";
}

// Every filled cell is typed String, numbers included, so the loader has to parse the values from
// text. The text goes in unescaped, so it must not contain characters such as < or &.
std::string
Row(std::initializer_list<const char*> cells)
{
    std::string s = "<Row>";
    for (const char* c : cells)
    {
        // An empty string still writes a cell, which keeps the cells after it in their columns.
        s += *c ? std::string("<Cell><Data ss:Type=\"String\">") + c + "</Data></Cell>" : std::string("<Cell/>");
    }
    return s + "</Row>\n";
}

class LoadXmlTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time out of each other's
        // directory.
        this->dir = std::filesystem::temp_directory_path() / ("halvane_attrxml_" + std::to_string(getpid()));
        std::filesystem::create_directories(this->dir);
    }
    void TearDown() override { std::filesystem::remove_all(this->dir); }
    zString Write(const std::string& name, const std::string& text)
    {
        std::string path = (this->dir / name).string();
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before its path is handed out.
        std::ofstream(path) << text;
        return zString(path.c_str());
    }
    std::filesystem::path dir;
};
} // namespace

TEST_F(LoadXmlTableTest, ReadsRowsAfterTheSkippedOnes)
{
    // The first row names the columns and the next two are skipped. The third proves it, since "x"
    // under a float column would be refused if it were read as data.
    std::string header = Row({ "TestIntAttr", "TestFloatAttr", "TestBoolAttr", "TestVector3Attr", "Graphics", "Transform" }) +
                         Row({ "int", "float", "bool", "vector3", "string", "matrix44" }) + Row({ "ignored", "x", "y", "z", "", "" });
    // The first data row covers a negative exponent, upper-case TRUE and a space inside a vector.
    // The second covers empty cells and a matrix written as 16 numbers separated by spaces.
    zString path = this->Write("ok.xml", Workbook(header +
        Row({ "12", "-1.5e2", "TRUE", "1, 2,3", "tank", "" }) +
        Row({ "", "", "Off", "", "", "2 0 0 0 0 2 0 0 0 0 2 0 1 2 3 1" })));
    Ptr<AttributeTable> t = AttributeTable::Create();
    ASSERT_TRUE(t->LoadXmlTable(path)) << t->GetLoadError().Get();
    ASSERT_EQ(2, t->GetNumRows());
    EXPECT_EQ(12, t->GetInt(Attr::TestIntAttr, 0));
    EXPECT_EQ(-150.0f, t->GetFloat(Attr::TestFloatAttr, 0));
    EXPECT_TRUE(t->GetBool(Attr::TestBoolAttr, 0));
    EXPECT_TRUE(t->GetVector3(Attr::TestVector3Attr, 0) == vector3(1, 2, 3));
    EXPECT_STREQ("tank", t->GetString(Attr::Graphics, 0).Get());
    // An empty cell takes the attribute's default, here the identity matrix.
    EXPECT_TRUE(t->GetMatrix44(Attr::Transform, 0).isequal(matrix44(), 0.0f));
    EXPECT_EQ(0, t->GetInt(Attr::TestIntAttr, 1));
    EXPECT_FALSE(t->GetBool(Attr::TestBoolAttr, 1));
    // Element [3][2] is the fifteenth of the 16 numbers, the 3 before the final 1.
    EXPECT_EQ(3.0f, t->GetMatrix44(Attr::Transform, 1).m[3][2]);
    // The table started without columns, so all six from the name row are recorded as new.
    EXPECT_EQ(6, t->GetNewColumnIndices().Size());
}

TEST_F(LoadXmlTableTest, RefusesBrokenWorkbooksWithoutTouchingTheTable)
{
    // Fills the two rows that the loader skips, so that the rows after it are read as data.
    std::string skip = Row({ "-", "-" }) + Row({ "-", "-" });
    struct Case { const char* name; std::string text; const char* error; };
    // Each error is a fragment of the expected message. In int.xml the bad value is in the second
    // data row and is reported as Row: 1, so data rows count from 0. Float text with a capital E
    // is refused, although the lower-case form loads in the test above.
    const Case cases[] = {
        { "unknown.xml", Workbook(Row({ "TestIntAttr", "NoSuchAttr" }) + skip), "Unknown Attribute: NoSuchAttr" },
        { "int.xml", Workbook(Row({ "TestIntAttr", "Graphics" }) + skip + Row({ "1", "a" }) + Row({ "x1", "b" })), "Invalid int value: x1 \n Attribute: TestIntAttr Row: 1" },
        { "float.xml", Workbook(Row({ "TestFloatAttr" }) + skip + Row({ "1E5" })), "Invalid float value: 1E5" },
        { "bool.xml", Workbook(Row({ "TestBoolAttr" }) + skip + Row({ "maybe" })), "Invalid bool value: maybe" },
        { "short.xml", Workbook(Row({ "TestVector3Attr" }) + skip + Row({ "1,2" })), "Invalid vector3 value: 1,2" },
        { "guid.xml", Workbook(Row({ "Guid" }) + skip + Row({ "abc" })), "Invalid ValueType: guid" },
        { "rows.xml", Workbook(Row({ "TestIntAttr" })), "names row" },
        { "broken.xml", "<Workbook><Worksheet>", "broken.xml" },
        { "missing.xml", "", "does not exist" },
    };
    for (const Case& c : cases)
    {
        zString path = this->Write(c.name, c.text);
        if (std::string(c.name) == "missing.xml")
        {
            // This case needs a valid path with no file behind it, so the file just written is
            // removed again.
            std::filesystem::remove(path.Get());
        }
        // The table begins with one column and one row. A failed load must leave both as they
        // were, even when the error comes after a good row, as in int.xml.
        Ptr<AttributeTable> t = NewTable({ &Attr::Name });
        t->SetString(0, t->AddRow(), "kept");
        EXPECT_FALSE(t->LoadXmlTable(path)) << c.name;
        EXPECT_NE(std::string::npos, std::string(t->GetLoadError().Get()).find(c.error)) << c.name << ": " << t->GetLoadError().Get();
        EXPECT_EQ(1, t->GetNumColumns()) << c.name;
        // Stops the test if the row is gone, because reading cell 0 of an empty table would end
        // the process.
        ASSERT_EQ(1, t->GetNumRows()) << c.name;
        EXPECT_STREQ("kept", t->GetString(0, 0).Get());
    }
}

}  // namespace attributetable_test
