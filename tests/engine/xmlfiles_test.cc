#include <gtest/gtest.h>
#include <filesystem>
#include <string>

#include "engine/file/zzpkfileserver.h"
#include "engine/util/z2tixmldocument.h"
#include "engine/util/zstream.h"
#include "engine/xml/zxmlspreadsheet.h"
#include "support/kernelfixture.h"
#include "support/zpkwriter.h"

// kept to this file: the test files are compiled in batches
namespace xmlfiles_test
{

namespace
{
const char* const Workbook =
    "<?xml version=\"1.0\"?>\n<Workbook xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n"
    "<Styles><Style ss:ID=\"Default\"/></Styles>\n"
    "<Worksheet ss:Name=\"units\"><Table>\n"
    "<Row><Cell><Data ss:Type=\"String\">Name</Data></Cell><Cell><Data ss:Type=\"String\">Cost</Data></Cell></Row>\n"
    "<Row><Cell><Data ss:Type=\"String\">Tank</Data></Cell><Cell><Data ss:Type=\"Number\">7</Data></Cell></Row>\n"
    "</Table></Worksheet></Workbook>\n";

// XML files of the kernel's programs: names with assigns, folders made on
// saving, members of package archives.
class XmlFiles : public TestSupport::KernelFixture
{
protected:
    void SetUp() override
    {
        TestSupport::KernelFixture::SetUp();
        this->fs->SetAssign("probe", this->dir.string().c_str());
    }
    static std::string Cell(const char* file, int row, const char* title)
    {
        zXmlSpreadSheet sheet;
        sheet.SetFilename(file);
        if (!sheet.Open(zXmlSpreadSheet::Read) || 0 == sheet.NumTables())
        {
            return "<unread>";
        }
        return sheet.GetTable(0)->Cell(row, title).AsString().Get();
    }
};
} // namespace

TEST_F(XmlFiles, StreamWritesAndReadsThroughAssigns)
{
    {
        zStream w("probe:save/deep/x.xml");
        ASSERT_TRUE(w.Open(zStream::Write));
        EXPECT_TRUE(w.FileCreated());
        w.BeginNode("Root");
        w.SetString("a", "1 & 2");
        w.EndNode();
        ASSERT_TRUE(w.Close());
    }
    // the assign named the folder; nothing was written under the literal name
    EXPECT_NE(std::string::npos, this->Read("save/deep/x.xml").find("<Root a=\"1 &amp; 2\" />"));
    EXPECT_FALSE(std::filesystem::exists("probe:save"));

    {
        zStream rw("probe:save/deep/x.xml");
        ASSERT_TRUE(rw.Open(zStream::ReadWrite));
        EXPECT_FALSE(rw.FileCreated());
        EXPECT_STREQ("1 & 2", rw.GetString("a").Get());
        rw.SetInt("b", 5);
        ASSERT_TRUE(rw.Close());
    }
    zStream r("probe:save/deep/x.xml");
    ASSERT_TRUE(r.Open(zStream::Read));
    EXPECT_EQ(5, r.GetInt("b"));
    r.Close();

    // a bundled map through the "home" assign
    zStream map("home:data/maps/01_best_behavior_1.xml");
    ASSERT_TRUE(map.Open(zStream::Read));
    EXPECT_STREQ("MapProtocol", map.GetCurrentNodeName().Get());
    map.Close();

    // a missing file is refused, not created
    zStream none("probe:none/x.xml");
    none.SetFatalErrors(false);
    EXPECT_FALSE(none.Open(zStream::Read));
    EXPECT_FALSE(std::filesystem::exists(this->dir / "none"));
}

TEST_F(XmlFiles, WorkbookReadsAndSavesThroughAssigns)
{
    this->Write("tables/w.xml", Workbook);
    EXPECT_EQ("Tank", Cell("probe:tables/w.xml", 1, "Name"));

    // a missing workbook opened ReadWrite starts from the template and is
    // saved under its own name, folders made
    {
        zXmlSpreadSheet sheet;
        sheet.SetFilename("probe:out/new/w.xml");
        ASSERT_TRUE(sheet.Open(zXmlSpreadSheet::ReadWrite, "probe:tables/w.xml"));
        Util::Array<zString> row;
        row.Append("Jeep");
        row.Append("3");
        Util::Array<bool> flags;
        flags.Append(true);
        flags.Append(true);
        sheet.AppendRow(0, row, flags, 0);
        ASSERT_TRUE(sheet.Save(true));
    }
    EXPECT_EQ("Jeep", Cell("probe:out/new/w.xml", 2, "Name"));
    EXPECT_TRUE(std::filesystem::exists(this->dir / "out/new/w.xml"));
    EXPECT_FALSE(std::filesystem::exists("probe:out"));
}

TEST_F(XmlFiles, StreamAndWorkbookReadFromPackageArchives)
{
    this->ks->ReplaceFileServer("zzpkfileserver");
    zZpkFileServer* zpk = (zZpkFileServer*)zFileServer2::Instance();
    TestSupport::ZpkWriter w;
    w.Dir("pack").File("s.xml", "<Root a=\"7\"><Child/></Root>").Dir("tables").File("w.xml", Workbook).End().End();
    this->Write("pack.zpk", w.Bytes());
    ASSERT_TRUE(zpk->ParseZpkFile("probe:pack.zpk"));
    ASSERT_FALSE(std::filesystem::exists(this->dir / "pack"));

    zStream s("probe:pack/s.xml");
    ASSERT_TRUE(s.Open(zStream::Read));
    EXPECT_EQ(7, s.GetInt("a"));
    EXPECT_TRUE(s.HasNode("Child"));
    s.Close();
    EXPECT_EQ("7", Cell("probe:pack/tables/w.xml", 1, "Cost"));
}

// The parser is handed a padded copy: a text that ends inside a UTF-8
// sequence ends there, even when the bytes behind it would complete the
// document.
TEST(XmlText, ParserStopsAtTheEndOfTheText)
{
    struct
    {
        const char* text;
        const char* behind;
    } table[] = {
        { "<Session a=\"\xd9", "\"/>" },
        { "<Session a=\"\xe0", "x\"/>" },
        { "<Session a=\"\xf4", "xx\"/>" },
        { "<Session>\xd9", "</Session>" },
        { "<Session><!--\xd9", "--></Session>" },
    };
    for (const auto& t : table)
    {
        // a declared UTF-8 text, and one that begins with the byte-order mark
        for (const char* head : { "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "\xef\xbb\xbf" })
        {
            std::string text = head + std::string(t.text);
            std::string whole = text + '\0' + t.behind;
            Z2TiXmlDocument doc;
            EXPECT_FALSE(doc.ParseText(whole.data(), text.size())) << t.text;

            zStream st;
            st.SetFatalErrors(false);
            EXPECT_FALSE(st.OpenString(text.c_str())) << t.text;
            st.Close();
        }
    }
}

}  // namespace xmlfiles_test
