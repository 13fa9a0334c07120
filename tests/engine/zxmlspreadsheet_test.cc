/*
 * Tests reading and writing spreadsheet workbooks through zXmlSpreadSheet and the zXmlTable
 * objects it holds. Reading tests open a sample workbook or small ones built in place and compare
 * tables as text made by Dump. Writing tests work in a temporary directory, save, then check the
 * result through a fresh reader, through zStream for attributes and as raw text. With its default
 * settings the reader ends the process on a file it can't open, so tests with bad input turn fatal
 * errors off before Open and look at the return value and error text.
 */
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "engine/xml/zxmlspreadsheet.h"
#include "engine/util/zstream.h"
#include "foundation/util/array.h"
#include "tests/engine/xmltestfiles.h"

namespace fs = std::filesystem;

namespace
{

const char* kUnits = "tests/data/xml/units.xml";

using XmlTestFiles::TempDir;
using XmlTestFiles::ReadFile;
using XmlTestFiles::WriteFile;

// Wraps worksheet markup in the least document the tests need: declaration, Workbook and a Styles
// node with one style. An empty argument gives a workbook without worksheets.
std::string
Workbook(const std::string& worksheets)
{
    return "<?xml version=\"1.0\"?>\n<Workbook xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n"
           "<Styles><Style ss:ID=\"Default\"/></Styles>\n" + worksheets + "</Workbook>\n";
}

// The position in the list is the column, so a row for a five column table needs five texts, with
// "" for the columns that have none.
Util::Array<zString>
Row(std::initializer_list<const char*> texts)
{
    Util::Array<zString> row;
    for (const char* t : texts)
    {
        row.Append(zString(t));
    }
    return row;
}

// Callers pass 0 and 1. A brace list accepts these as bool because they are constants; an int
// variable there would be a narrowing error.
Util::Array<bool>
Flags(std::initializer_list<bool> flags)
{
    Util::Array<bool> row;
    for (bool f : flags)
    {
        row.Append(f);
    }
    return row;
}

// rows of a table as "a|b|c" lines
std::string
Dump(const zXmlTable* t)
{
    std::string out;
    for (int r = 0; r < t->NumRows(); r++)
    {
        for (int c = 0; c < t->NumColumns(); c++)
        {
            // The separator goes before each column but the first, so empty cells stay visible: A,
            // empty, C gives "A||C", and a row of three empty cells gives "||".
            if (c)
            {
                out += "|";
            }
            out += t->Cell(r, c).AsString().Get();
        }
        out += "\n";
    }
    return out;
}

} // namespace

// A workbook as a spreadsheet program saves it: left-out cells, styled
// cells without Data, ss:Index skips, rich text, numbers, trailing rows.
TEST(zXmlSpreadSheet, ReadsSavedWorkbook)
{
    zXmlSpreadSheet sheet;
    sheet.SetFilename(kUnits);
    ASSERT_TRUE(sheet.Open(zXmlSpreadSheet::Read));
    EXPECT_TRUE(sheet.IsOpen());
    // The sample also contains an element ss:Worksheet named "Ignored". It does not count as a
    // table, which is why the lookup for that name below gives -1.
    ASSERT_EQ(3, sheet.NumTables());

    zXmlTable* units = sheet.FindTable("Units");
    ASSERT_NE(nullptr, units);
    EXPECT_EQ(0, sheet.FindTableIndex("Units"));
    // Table names are compared with case, as are the column titles further down.
    EXPECT_EQ(nullptr, sheet.FindTable("units"));
    EXPECT_EQ(-1, sheet.FindTableIndex("Ignored"));
    // The title row sets the width. Its third title is empty but lies between filled ones, so it
    // counts as a column.
    EXPECT_EQ(5, units->NumColumns());
    EXPECT_EQ(5, sheet.GetCols());
    EXPECT_EQ(5, sheet.GetRows(0));
    // Texts come out with one byte per character, such as \xDF. The literal is split after it
    // because the following e is a hex digit and would become part of the escape.
    EXPECT_EQ("Id|Name||Cost|Note\n"
              "I|Infanterie||12|Hello\n"
              "|Unnamed|||first cell empty\n"
              "||x|7.5|\n"
              "A|Artillerie Gro\xDF" "e Ca\xF1\xF3n & Co|1|30|beyond\n",
              Dump(units));
    EXPECT_EQ(3, units->FindColIndex("Cost"));
    EXPECT_EQ(-1, units->FindColIndex("cost"));
    // A leading part of a title is no match; the whole text must be equal.
    EXPECT_EQ(-1, units->FindColIndex("Cos"));
    EXPECT_STREQ("12", units->Cell(1, "Cost").AsString().Get());
    EXPECT_STREQ("7.5", units->Cell(3, "Cost").AsString().Get());

    zXmlTable* plain = sheet.GetTable(1);
    EXPECT_STREQ("", plain->GetName().Get());
    // The inner expression gives 0 just when the unnamed worksheet is found at index 1, so that is
    // the one result that passes.
    EXPECT_EQ(0, sheet.FindTableIndex("") == 1 ? 0 : 1);
    EXPECT_EQ("Key|Value\nk1|v1\n", Dump(plain));

    zXmlTable* empty = sheet.FindTable("Empty");
    ASSERT_NE(nullptr, empty);
    // A worksheet without content still takes a place in the list of tables, with size 0 by 0, and
    // a title lookup in it gives -1 instead of failing.
    EXPECT_EQ(0, empty->NumRows());
    EXPECT_EQ(0, empty->NumColumns());
    EXPECT_EQ(-1, empty->FindColIndex("x"));

    sheet.Close();
    EXPECT_FALSE(sheet.IsOpen());
    // Close drops the tables but keeps the file name, so the next Open needs no new SetFilename.
    EXPECT_EQ(0, sheet.NumTables());
    // and again
    ASSERT_TRUE(sheet.Open(zXmlSpreadSheet::Read));
    EXPECT_EQ(3, sheet.NumTables());
}

// Smaller shapes, each in its own workbook.
TEST(zXmlSpreadSheet, TableShapes)
{
    // One input and its expected result. When tables is 0 there is no table to dump and the dump
    // text is left unused.
    struct Case
    {
        const char* what;
        std::string xml;
        int tables;
        std::string dump;  // of table 0
    };
    // In the ss:Index case positions count from 1. Index 0 is dropped and "a" lands in column 0;
    // index 1 points back to a passed column, so "back" is dropped; "x" is no number and "b" takes
    // the next column, 1; 99 lies past the three titles. The row reads "a|b|". Titles also cut the
    // width: a last title cell without Data is no column, so the 3 below it is lost. Of six rows
    // with "x" in the fourth, the two blank ones before it stay and the two after it go.
    const Case cases[] = {
        {"no workbook", "<?xml version=\"1.0\"?>\n<Other/>\n", 0, ""},
        {"workbook without worksheets", Workbook(""), 0, ""},
        {"worksheet without rows", Workbook("<Worksheet ss:Name=\"a\"><Table/></Worksheet>"), 1, ""},
        {"title row that skips a column",
         Workbook("<Worksheet><Table><Row><Cell><Data>A</Data></Cell><Cell/><Cell><Data>C</Data></Cell></Row>"
                  "<Row><Cell><Data>1</Data></Cell><Cell><Data>2</Data></Cell><Cell><Data>3</Data></Cell></Row>"
                  "</Table></Worksheet>"),
         1, "A||C\n1|2|3\n"},
        {"title row ending in a cell without Data",
         Workbook("<Worksheet><Table><Row><Cell><Data>A</Data></Cell><Cell><Data>B</Data></Cell><Cell/></Row>"
                  "<Row><Cell><Data>1</Data></Cell><Cell><Data>2</Data></Cell><Cell><Data>3</Data></Cell></Row>"
                  "</Table></Worksheet>"),
         1, "A|B\n1|2\n"},
        {"empty rows inside the table stay, empty rows after it go",
         Workbook("<Worksheet><Table><Row><Cell><Data>A</Data></Cell></Row><Row/><Row><Cell/></Row>"
                  "<Row><Cell><Data>x</Data></Cell></Row><Row/><Row><Cell><Data></Data></Cell></Row>"
                  "</Table></Worksheet>"),
         1, "A\n\n\nx\n"},
        {"ss:Index out of place",
         Workbook("<Worksheet><Table><Row><Cell><Data>A</Data></Cell><Cell><Data>B</Data></Cell>"
                  "<Cell><Data>C</Data></Cell></Row>"
                  "<Row><Cell ss:Index=\"0\"><Data>zero</Data></Cell><Cell><Data>a</Data></Cell>"
                  "<Cell ss:Index=\"1\"><Data>back</Data></Cell><Cell ss:Index=\"x\"><Data>b</Data></Cell>"
                  "<Cell ss:Index=\"99\"><Data>far</Data></Cell></Row>"
                  "</Table></Worksheet>"),
         1, "A|B|C\na|b|\n"},
        {"CDATA and entities",
         Workbook("<Worksheet><Table><Row><Cell><Data><![CDATA[<T>]]></Data></Cell>"
                  "<Cell><Data>&lt;&amp;&gt;</Data></Cell></Row></Table></Worksheet>"),
         1, "<T>|<&>\n"},
    };
    TempDir dir;
    for (const Case& c : cases)
    {
        // The same file name serves all cases, so each write replaces the workbook of the case
        // before.
        std::string file = dir.File("t.xml");
        WriteFile(file, c.xml);
        zXmlSpreadSheet sheet;
        sheet.SetFilename(file.c_str());
        ASSERT_TRUE(sheet.Open(zXmlSpreadSheet::Read)) << c.what;
        ASSERT_EQ(c.tables, sheet.NumTables()) << c.what;
        // GetTable(0) may be asked for only when there is a table.
        if (c.tables)
        {
            EXPECT_EQ(c.dump, Dump(sheet.GetTable(0))) << c.what;
        }
    }

    // no file name: open, nothing read
    zXmlSpreadSheet none;
    EXPECT_TRUE(none.Open(zXmlSpreadSheet::Read));
    EXPECT_EQ(0, none.NumTables());
}

// Outside input: with fatal errors off, bad files give false and a reason.
TEST(zXmlSpreadSheet, CheckedModeRefusesBadFiles)
{
    TempDir dir;
    // 2147483647 is the largest 32-bit signed integer. It stands in the title row, which sets the
    // width, so two short cells ask for a table of that many columns.
    std::string wide = "<Worksheet><Table><Row><Cell><Data>A</Data></Cell>"
                       "<Cell ss:Index=\"2147483647\"><Data>far</Data></Cell></Row>"
                       "<Row><Cell><Data>x</Data></Cell></Row></Table></Worksheet>";
    // Two cells are written per row, but the second sits at column 2000. That makes 1100 * 2000 =
    // 2,200,000 table cells out of 2200 written ones, so the size has to be judged by the product
    // and not by the length of the file.
    std::string tall = "<Worksheet><Table>";
    for (int i = 0; i < 1100; i++)
    {
        tall += "<Row><Cell><Data>a</Data></Cell><Cell ss:Index=\"2000\"><Data>b</Data></Cell></Row>";
    }
    tall += "</Table></Worksheet>";
    // end tags outside every element close nothing
    std::string strays, deep;
    // The 300 end tags go in front of the workbook and the 300 start tags inside it. A depth
    // counter lowered by the stray tags would be back near zero after the nesting and would miss
    // it.
    for (int i = 0; i < 300; i++)
    {
        strays += "</Row>";
        deep += "<Row>";
    }
    // The error member is a piece of the expected message, looked up with find, so the file path
    // around it doesn't matter.
    struct Case
    {
        const char* name;
        std::string xml;
        const char* error;
    };
    // A worksheet with no Table element is refused here, while an empty Table element is accepted
    // in the shapes test above. The name "missing.xml" is also a switch: the loop writes no file
    // for it.
    const Case cases[] = {
        {"missing.xml", "", "failed to open file"},
        {"empty.xml", "", "failed to open file"},
        {"broken.xml", "<Workbook><Worksheet></Workbook>", "failed to open file"},
        {"notable.xml", Workbook("<Worksheet ss:Name=\"S\"/>"), "worksheet 'S'"},
        {"wide.xml", Workbook(wide), "too large"},
        {"tall.xml", Workbook(tall), "too large"},
        {"deep.xml", strays + Workbook(deep), "failed to open file"},
    };
    for (const Case& c : cases)
    {
        std::string file = dir.File(c.name);
        if (std::string(c.name) != "missing.xml")
        {
            WriteFile(file, c.xml);
        }
        zXmlSpreadSheet sheet;
        // This has to come before Open; without it a failed Open ends the process, as the death
        // test below expects.
        sheet.SetFatalErrors(false);
        sheet.SetFilename(file.c_str());
        EXPECT_FALSE(sheet.Open(zXmlSpreadSheet::Read)) << c.name;
        // A refused file leaves the reader closed and without tables, even if the fault came late
        // in the document.
        EXPECT_FALSE(sheet.IsOpen()) << c.name;
        EXPECT_EQ(0, sheet.NumTables()) << c.name;
        EXPECT_NE(std::string::npos, std::string(sheet.GetError().Get()).find(c.error))
            << c.name << ": " << sheet.GetError().Get();
        // the reader can be used again
        sheet.ClearError();
        // The sample is known to open, so a failure here would mean that the refused file left
        // something behind in the reader.
        sheet.SetFilename(kUnits);
        EXPECT_TRUE(sheet.Open(zXmlSpreadSheet::Read));
    }
}

TEST(zXmlSpreadSheetDeathTest, FatalTexts)
{
    // In this style the child process starts the test program anew and runs this test up to the
    // death statement, instead of going on from a plain fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            zXmlSpreadSheet sheet;
            sheet.SetFilename("tests/data/xml/nonexistent.xml");
            sheet.Open(zXmlSpreadSheet::Read);
        },
        "zXmlSpreadSheet::Open\\(\\) failed to open file 'tests/data/xml/nonexistent.xml'!");
    // Asking for a cell by an unknown title is fatal, unlike FindColIndex, which answers -1. Use
    // the latter when a column may be absent.
    EXPECT_DEATH(
        {
            zXmlSpreadSheet sheet;
            sheet.SetFilename(kUnits);
            sheet.Open(zXmlSpreadSheet::Read);
            sheet.GetTable(0)->Cell(1, "Price");
        },
        "zXmlTable::Cell: invalid column title 'Price'!");
    // An open sheet must be closed before it is opened again.
    EXPECT_DEATH(
        {
            zXmlSpreadSheet sheet;
            sheet.SetFilename(kUnits);
            sheet.Open(zXmlSpreadSheet::Read);
            sheet.Open(zXmlSpreadSheet::Read);
        },
        "!this->isOpen");
    // Row writes need Write or ReadWrite mode. The bars are escaped in the pattern because a bare
    // | would mean "or" in the regular expression.
    EXPECT_DEATH(
        {
            zXmlSpreadSheet sheet;
            sheet.SetFilename(kUnits);
            sheet.Open(zXmlSpreadSheet::Read);
            sheet.SetRow(0, 1, Row({"a", "b", "c", "d", "e"}), Flags({0, 0, 0, 0, 0}), 0);
        },
        "Write == this->accessMode \\|\\| ReadWrite == this->accessMode");
}

// Row writes: kept and overwritten cells, marks, left-out cells filled in
// at their columns, appended rows, identifiers; saved and read back.
TEST(zXmlSpreadSheet, WritesSavedAndReadBack)
{
    TempDir dir;
    std::string file = dir.File("units.xml");
    // The test changes the workbook, so it works on a copy and leaves the shared sample as it is
    // for the other tests.
    fs::copy_file(kUnits, file);
    {
        zXmlSpreadSheet sheet;
        sheet.SetFilename(file.c_str());
        ASSERT_TRUE(sheet.Open(zXmlSpreadSheet::ReadWrite));
        // The styles used for writing can be looked up right after Open, before a row is written.
        ASSERT_NE(nullptr, sheet.FindStyle("defaultStyle"));
        ASSERT_NE(nullptr, sheet.FindStyle("markedStyle"));
        ASSERT_NE(nullptr, sheet.FindStyle("ce1"));
        EXPECT_EQ(nullptr, sheet.FindStyle("nostyle"));

        // only empty cells change without flags; left-out cells are filled
        sheet.SetRow(0, 2, Row({"U2", "Unnamed2", "", "5", "  spaced  "}), Flags({0, 0, 0, 0, 0}),
                     zXmlCellStyle::DefaultModified);
        // flags: a changed text is marked, an equal one is not
        sheet.SetRow(0, 1, Row({"I", "Infantry", "", "12", "Hi"}), Flags({1, 1, 0, 1, 0}),
                     zXmlCellStyle::Default);
        // Leading and trailing spaces are lost and inner ones kept: "  a  b " is read back as "a
        // b". The empty texts leave the filled cells of this row, "x" and "7.5", alone.
        sheet.SetRow(0, 3, Row({"", "", "", "", "  a  b "}), Flags({0, 0, 0, 0, 0}),
                     zXmlCellStyle::Default);
        // the memory keeps what was read
        EXPECT_STREQ("Infanterie", sheet.GetTable(0)->Cell(1, 1).AsString().Get());

        // identifiers: found, appended once, then written again
        sheet.SetRowByIdentifier(0, Row({"A", "Artillery", "0", "31", "n"}), Flags({0, 1, 1, 0, 0}), true,
                                 zXmlCellStyle::Default);
        // No row starts with Z, and the argument true allows appending, so the table grows from 5
        // to 6 rows.
        sheet.SetRowByIdentifier(0, Row({"Z", "Zeppelin", "", "99", ""}), Flags({0, 0, 0, 0, 0}), true,
                                 zXmlCellStyle::DefaultModified);
        // The row count follows the write at once, although the cell texts held in memory stay as
        // they were read.
        EXPECT_EQ(6, sheet.GetRows(0));
        // Now the identifier is found, so the row written a moment ago is overwritten and the
        // count stays at 6.
        sheet.SetRowByIdentifier(0, Row({"Z", "Zep", "", "100", "late"}), Flags({1, 1, 1, 1, 1}), true,
                                 zXmlCellStyle::DefaultModified);
        EXPECT_EQ(6, sheet.GetRows(0));
        // not there and not to be appended: nothing
        sheet.SetRowByIdentifier(0, Row({"Q", "", "", "", ""}), Flags({0, 0, 0, 0, 0}), false, 0);
        EXPECT_EQ(6, sheet.GetRows(0));
        // a title is not an identifier
        sheet.SetRowByIdentifier(0, Row({"Id", "x", "", "", ""}), Flags({0, 0, 0, 0, 0}), false, 0);

        sheet.AppendRow(1, Row({"k2", "v2"}), Flags({0, 0}), zXmlCellStyle::Default);
        // Row 1 of this table exists, so it is set and not appended. With its flag on, "v1"
        // becomes "v1b".
        sheet.SetOrAppendRow(1, 1, Row({"k1", "v1b"}), Flags({0, 1}), zXmlCellStyle::Default);
        sheet.SetRowStyle(0, 4, zXmlCellStyle::Marked);
        // The argument true also closes the sheet, as the next line checks; further down
        // Save(false) is followed by a Close of its own.
        EXPECT_TRUE(sheet.Save(true));
        EXPECT_FALSE(sheet.IsOpen());
    }

    // A second reader is needed to see the written texts, since the writing one kept those it had
    // read.
    zXmlSpreadSheet back;
    back.SetFilename(file.c_str());
    ASSERT_TRUE(back.Open(zXmlSpreadSheet::Read));
    // Row A shows the flags at work. They were 0, 1, 1, 0, 0, so the name and the third column
    // were replaced, while 30 and "beyond" stayed and the offered 31 and "n" were ignored. Row 2
    // had no flags set: its empty cells took "U2" and "5", its filled ones kept their texts.
    EXPECT_EQ("Id|Name||Cost|Note\n"
              "I|Infantry||12|Hello\n"
              "U2|Unnamed||5|first cell empty\n"
              "||x|7.5|a  b\n"
              "A|Artillery|0|30|beyond\n"
              "Z|Zep||100|late\n",
              Dump(back.GetTable(0)));
    EXPECT_EQ("Key|Value\nk1|v1b\nk2|v2\n", Dump(back.GetTable(1)));
    back.Close();

    // the document itself: styles, marks, counts, what was not touched
    zStream s(file.c_str());
    ASSERT_TRUE(s.Open(zStream::Read));
    s.SetToNode("/Workbook/Styles");
    int defaults = 0;
    // The loop below looks at the current node before it moves on, so a first Style must exist.
    ASSERT_TRUE(s.SetToFirstChild("Style"));
    do
    {
        zString id = s.GetString("ss:ID");
        if (id == zString("defaultStyle"))
        {
            defaults++;
            EXPECT_FALSE(s.HasNode("Interior"));
        }
        if (id == zString("markedStyle"))
        {
            s.SetToNode("Alignment");
            EXPECT_STREQ("Bottom", s.GetString("ss:Vertical").Get());
            EXPECT_STREQ("1", s.GetString("ss:WrapText").Get());
            s.SetToNode("../Font");
            EXPECT_STREQ("Swiss", s.GetString("x:Family").Get());
            EXPECT_EQ(12, s.GetInt("ss:Size"));
            EXPECT_STREQ("0", s.GetString("ss:Bold").Get());
            s.SetToNode("../Interior");
            EXPECT_STREQ("#FF8888", s.GetString("ss:Color").Get());
            EXPECT_STREQ("Solid", s.GetString("ss:Pattern").Get());
            // Back from Interior to the Style node; otherwise the loop's next step would start
            // inside this style and not at its neighbour.
            s.SetToParent();
        }
    } while (s.SetToNextChild("Style"));
    EXPECT_EQ(1, defaults);

    s.SetToNode("/Workbook/Worksheet/Table");
    // The document's own count is 8, while the reader reports 6 rows for the same table, so the
    // two must not be taken for one another.
    EXPECT_EQ(8, s.GetInt("ss:ExpandedRowCount"));
    // row 1: Name overwritten and changed -> marked; Cost equal -> not
    s.SetToFirstChild("Row");
    s.SetToNextChild("Row");
    std::string styles;
    s.SetToFirstChild("Cell");
    do
    {
        // A cell without a style adds "-" to the string, so a missing attribute shows up at its
        // column.
        styles += s.GetOptString("ss:StyleID", "-").Get();
        styles += ",";
    } while (s.SetToNextChild("Cell"));
    // "Infantry" replaced "Infanterie" and is marked. Cost was flagged too, but 12 equals 12 and
    // stays unmarked. Five entries show that the row now has a cell for each column.
    EXPECT_EQ("defaultStyle,markedStyle,defaultStyle,defaultStyle,defaultStyle,", styles);
    // the unnamed sheet has no row count and gets none
    s.SetToNode("/Workbook");
    s.SetToFirstChild("Worksheet");
    s.SetToNextChild("Worksheet");
    s.SetToFirstChild("Table");
    EXPECT_FALSE(s.HasAttr("ss:ExpandedRowCount"));
    s.Close();

    std::string text = ReadFile(file);
    EXPECT_EQ(0u, text.find("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<?mso-application progid=\"Excel.Sheet\"?>\n"));
    // Rich text in a cell that wasn't overwritten keeps its inner markup through load and save.
    EXPECT_NE(std::string::npos, text.find("<Font html:Color=\"#ff0000\">lo</Font>"));
    EXPECT_NE(std::string::npos, text.find("<ss:Worksheet ss:Name=\"Ignored\" />"));

    // opening again adds no second set of styles
    {
        zXmlSpreadSheet again;
        again.SetFilename(file.c_str());
        ASSERT_TRUE(again.Open(zXmlSpreadSheet::ReadWrite));
        EXPECT_TRUE(again.Save(false));
        again.Close();
    }
    // The second search starts one character past the first hit, so it finds nothing unless the
    // style is defined twice.
    size_t first = ReadFile(file).find("ss:ID=\"defaultStyle\"");
    EXPECT_NE(std::string::npos, first);
    EXPECT_EQ(std::string::npos, ReadFile(file).find("ss:ID=\"defaultStyle\"", first + 1));
}

// Write mode starts from a template and leaves it alone.
TEST(zXmlSpreadSheet, WriteFromTemplate)
{
    TempDir dir;
    std::string tmpl = dir.File("template.xml");
    WriteFile(tmpl, Workbook("<Worksheet ss:Name=\"T\"><Table ss:ExpandedRowCount=\"1\"><Row>"
                             "<Cell><Data ss:Type=\"String\">Name</Data></Cell>"
                             "<Cell><Data ss:Type=\"String\">Value</Data></Cell></Row></Table></Worksheet>"));
    std::string before = ReadFile(tmpl);
    std::string out = dir.File("out/new.xml");

    zXmlSpreadSheet sheet;
    sheet.SetFilename(out.c_str());
    // The rows come from the template, the target from SetFilename; Save writes to the target.
    ASSERT_TRUE(sheet.Open(zXmlSpreadSheet::Write, tmpl.c_str()));
    sheet.AppendRow(0, Row({"a", "1"}), Flags({0, 0}), zXmlCellStyle::Default);
    // Written texts are UTF-8. The two bytes \xC3\xA9 are one character and come back from the
    // reader as the single byte \xE9.
    sheet.AppendRow(0, Row({"b \xC3\xA9", "2"}), Flags({0, 0}), zXmlCellStyle::DefaultModified);
    EXPECT_EQ(3, sheet.GetRows(0));
    ASSERT_TRUE(sheet.Save(true));
    EXPECT_EQ(before, ReadFile(tmpl));

    zXmlSpreadSheet back;
    back.SetFilename(out.c_str());
    ASSERT_TRUE(back.Open(zXmlSpreadSheet::Read));
    EXPECT_EQ("Name|Value\na|1\nb \xE9|2\n", Dump(back.GetTable(0)));

    // a file that cannot be written: false
    zXmlSpreadSheet bad;
    // "plain" is a file, so nothing can be stored below it. Open still succeeds, since it needs
    // just the template, and the failure shows up in Save as a false result without ending the
    // process.
    WriteFile(dir.File("plain"), "x");
    bad.SetFilename(dir.File("plain/x.xml").c_str());
    ASSERT_TRUE(bad.Open(zXmlSpreadSheet::Write, tmpl.c_str()));
    EXPECT_FALSE(bad.Save(true));
}

TEST(zXmlTable, SizeAndCopy)
{
    zXmlTable t;
    t.SetName("n");
    t.SetSize(1, 2);
    t.Cell(0, 0).Set("A");
    t.Cell(0, 1).Set("B");
    // Growing keeps the cells already set and adds empty ones, so the titles in row 0 can still be
    // found afterwards.
    t.SetSize(3, 2);
    EXPECT_EQ(3, t.NumRows());
    EXPECT_STREQ("B", t.Cell(0, 1).AsString().Get());
    EXPECT_TRUE(t.Cell(2, 1).IsEmpty());
    EXPECT_EQ(1, t.FindColIndex("B"));

    zXmlSpreadSheet sheet;
    // Without a file name this gives an open sheet with no tables, ready for AddTable.
    sheet.Open(zXmlSpreadSheet::Read);
    // The sheet takes a copy: the change to t in the next line doesn't reach it, and the caller
    // keeps ownership of t.
    sheet.AddTable(&t);
    t.Cell(0, 0).Set("changed");
    ASSERT_EQ(1, sheet.NumTables());
    EXPECT_STREQ("A", sheet.GetTable(0)->Cell(0, 0).AsString().Get());
    EXPECT_EQ(sheet.GetTable(0), sheet.FindTable("n"));
}

// Damaged workbooks (cut anywhere) never stop a checked reader.
TEST(zXmlSpreadSheet, DamagedFilesNeverStop)
{
    TempDir dir;
    std::string full = ReadFile(kUnits);
    std::string file = dir.File("cut.xml");
    int opened = 0;
    // Cuts go from an empty file upwards in steps of 11 bytes, so they fall inside tags,
    // attributes and texts alike.
    for (size_t cut = 0; cut <= full.size(); cut += 11)
    {
        WriteFile(file, full.substr(0, cut));
        zXmlSpreadSheet sheet;
        sheet.SetFatalErrors(false);
        sheet.SetFilename(file.c_str());
        if (sheet.Open(zXmlSpreadSheet::Read))
        {
            opened++;
            for (int t = 0; t < sheet.NumTables(); t++)
            {
                // The text is not used. Reading all cells makes sure that a table from a cut file
                // can be walked in full.
                Dump(sheet.GetTable(t));
            }
        }
        else
        {
            EXPECT_TRUE(sheet.HasError());
        }
    }
    // If no cut file opened, the loop over the tables would never have run and the test would have
    // shown little.
    EXPECT_GT(opened, 0);
}
