//------------------------------------------------------------------------------
//  The locale server on real locale databases and workbook files: typed
//  placeholders, plural choice, female variants, missing ids and their log.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <cstdio>
#include <ctime>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <sqlite3.h>

#include "framework/locale/localeserver.h"
#include "foundation/io/wholefile.h"
#include "foundation/io/xmltext.h"
#include <sstream>
#include "framework/db2/sqlite3/sqlite3factory.h"
#include "framework/foundation/factory.h"
#include "printcapture.h"
#include "support/kernel.h"

// kept to this file: the test files are compiled in batches
namespace locale_test
{

namespace
{
// Both pointers are borrowed, so the strings behind them must outlive the call that takes the
// rows. The same type fills a database row and a sheet row.
struct Row
{
    const char* id;
    const char* text;
};

// Gives each test a folder, a factory and an opened server of its own, so texts, logs and missing
// ids do not pass from one test to the next.
class LocaleServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name and the clock's ticks together keep a repeated or parallel run out of
        // another run's folder.
        this->dir = std::filesystem::temp_directory_path() /
                    ("halvane_locale_" + std::string(info->name()) + "_" +
                        std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::filesystem::create_directories(this->dir);
        this->factory = Db2::Sqlite3Factory::Create();
        this->server = Locale::LocaleServer::Create();
        // Puts the log of missing ids into the test's own folder, where TearDown removes it with
        // everything else.
        this->server->SetUnlocalizedLogPath(this->Path("unlocalizedtext.log").c_str());
        this->server->Open();
    }
    void TearDown() override
    {
        // References are dropped in the reverse order of SetUp, and the folder goes last, once the
        // fixture holds neither server nor factory.
        this->server = 0;
        this->factory = 0;
        std::filesystem::remove_all(this->dir);
    }
    std::string Path(const std::string& rel) const { return (this->dir / rel).string(); }

    /// a locale database made with SQLite itself
    std::string MakeDb(const std::string& rel, const std::vector<Row>& rows, const char* table = "_Locale")
    {
        std::string path = this->Path(rel);
        sqlite3* h = 0;
        sqlite3_open(path.c_str(), &h);
        // The table has no unique key on LocaId, so a test can store the same id twice. The name
        // goes into double quotes as it stands and must not hold such a quote itself.
        std::string create = std::string("CREATE TABLE \"") + table + "\" (LocaId TEXT, LocaText TEXT)";
        sqlite3_exec(h, create.c_str(), 0, 0, 0);
        // One transaction spans all the inserts. Without it SQLite would commit each row by
        // itself, which would dominate the run time of the test with 20000 rows.
        sqlite3_exec(h, "BEGIN", 0, 0, 0);
        sqlite3_stmt* st = 0;
        std::string insert = std::string("INSERT INTO \"") + table + "\" VALUES (?, ?)";
        sqlite3_prepare_v2(h, insert.c_str(), -1, &st, 0);
        for (const Row& r : rows)
        {
            // SQLITE_STATIC makes SQLite use the caller's bytes without a copy; they stay valid
            // through the step because the rows belong to the caller. The length -1 means up to
            // the terminating zero.
            sqlite3_bind_text(st, 1, r.id, -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 2, r.text, -1, SQLITE_STATIC);
            sqlite3_step(st);
            // A statement that was stepped must be reset before new values can be bound to it, or
            // the next row's binds would fail.
            sqlite3_reset(st);
        }
        // The statement has to go before the connection: sqlite3_close refuses to close while a
        // prepared statement is left.
        sqlite3_finalize(st);
        sqlite3_exec(h, "COMMIT", 0, 0, 0);
        sqlite3_close(h);
        return path;
    }

    /// an XML workbook with the columns ID, TextEn, TextDe
    std::string MakeSheet(const std::string& rel, std::initializer_list<Row> rows, const char* titles = "ID|TextEn|TextDe")
    {
        std::string xml = "<?xml version=\"1.0\"?>\n<Workbook xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n"
                          "<Worksheet ss:Name=\"Texts\"><Table>\n<Row>";
        std::string t = titles;
        size_t start = 0;
        // Cuts the titles at each bar. "ID|TextEn|TextDe" has 16 characters and gives pieces
        // starting at 0, 3 and 10; the next start is 17 and ends the loop. With <= rather than <,
        // a bar at the very end still yields its empty last column.
        while (start <= t.size())
        {
            size_t bar = t.find('|', start);
            if (bar == std::string::npos)
            {
                bar = t.size();
            }
            xml += "<Cell><Data>" + t.substr(start, bar - start) + "</Data></Cell>";
            start = bar + 1;
        }
        xml += "</Row>\n";
        for (const Row& r : rows)
        {
            // Ids and texts are written unescaped, so a caller has to pass XML entities itself, as
            // in "A &amp; B". The third cell is "de" in every row, which lets a test see that the
            // TextDe column was read.
            xml += std::string("<Row><Cell><Data>") + r.id + "</Data></Cell><Cell><Data>" + r.text +
                   "</Data></Cell><Cell><Data>de</Data></Cell></Row>\n";
        }
        xml += "</Table></Worksheet>\n</Workbook>\n";
        std::string path = this->Path(rel);
        // The unnamed stream is destroyed at the end of this statement, so the file is flushed and
        // closed before its path is handed out.
        std::ofstream(path) << xml;
        return path;
    }

    // Returns a std::string, so that EXPECT_EQ compares the characters and not two pointers.
    std::string Text(const char* id) { return this->server->GetLocaleText(id).Get(); }

    // Declared first, so it exists before the server and factory pointers and is destroyed after
    // them.
    TestSupport::TestKernel kernel;
    std::filesystem::path dir;
    Ptr<Db2::Sqlite3Factory> factory;
    Ptr<Locale::LocaleServer> server;
};
} // namespace

TEST_F(LocaleServerTest, ExampleTable)
{
    // The key of a text is the whole id with its placeholders: "units{0:i}" is looked up in that
    // form, not as "units".
    this->server->AddLocaleDatabase("_Locale", this->MakeDb("locale.db4", {
        { "money_symbol{0:i}", "{0:i} \xe2\x82\xac" },
        { "units{0:i}", "{0:i} {0:p|unit|units}" },
        { "ranks{0:i}", "{0:p|none|one|many}" },
        { "player_lost{0:s}", "{0:s} has lost" },
        { "pair{1:s}{0:i}", "{1:s}={0:i}" },
        { "named{0:l}", "<{0:l}>" },
        { "greeting", "Hello" },
        { "only{0:s}", "{0:s}" },
        { "two_bars{0:i}", "{0:p|a||b}" },
        { "one_form{0:i}", "[{0:p|x}]" },
        { "four_forms{0:i}", "{0:p|a|b|c|d}" },
        { "hero", "hero" },
        { "hero-female", "heroine" },
    }).c_str());
    Locale::LocaleServer* s = this->server;
    EXPECT_EQ(13, s->GetNumTexts());
    // Values are matched by index, not by place: for "{1:s}={0:i}" the list { 7, "x" } gives
    // "x=7". With two plural forms 1 takes the first and 0 or 2 the second; with three, 0, 1 and
    // the rest each have one, and -1 counts as the rest. An empty form is passed over, so "a||b"
    // acts as two forms. A placeholder of type l looks its value up as another id.
    struct { const char* id; std::vector<Locale::Arg> args; const char* expected; } cases[] = {
        { "money_symbol{0:i}", { 42 }, "42 \xe2\x82\xac" },
        { "units{0:i}", { 1 }, "1 unit" },
        { "units{0:i}", { 0 }, "0 units" },
        { "units{0:i}", { 2 }, "2 units" },
        { "ranks{0:i}", { 0 }, "none" },
        { "ranks{0:i}", { 1 }, "one" },
        { "ranks{0:i}", { 5 }, "many" },
        { "ranks{0:i}", { -1 }, "many" },
        { "two_bars{0:i}", { 1 }, "a" },
        { "two_bars{0:i}", { 3 }, "b" },
        { "player_lost{0:s}", { "Ann" }, "Ann has lost" },
        { "pair{1:s}{0:i}", { 7, "x" }, "x=7" },
        { "named{0:l}", { "greeting" }, "<Hello>" },
        // an empty player name formats to an empty text: a legal result
        { "only{0:s}", { "" }, "" },
        // plural-choice syntax errors insert the choice unchanged
        { "one_form{0:i}", { 1 }, "[x]" },
        { "four_forms{0:i}", { 1 }, "a|b|c|d" },
    };
    for (auto& c : cases)
    {
        Util::Array<Locale::Arg> args;
        for (const Locale::Arg& a : c.args)
        {
            args.Append(a);
        }
        EXPECT_STREQ(c.expected, s->GetLocaleTextArgs(c.id, args).Get()) << c.id;
    }
    // The female variant is the entry with "-female" after the id. "greeting" has none and falls
    // back to its plain text; an empty id gives an empty text.
    EXPECT_STREQ("heroine", s->GetLocaleTextFemale("hero").Get());
    EXPECT_STREQ("Hello", s->GetLocaleTextFemale("greeting").Get());
    EXPECT_STREQ("", s->GetLocaleTextFemale("").Get());
    // Neither the fallback of "greeting", the empty id nor the faulty plural choices count as a
    // missing id.
    EXPECT_TRUE(s->GetUnlocalizedIds().IsEmpty());
}

TEST_F(LocaleServerTest, MissingIdsWarnOnceAndGoToTheLog)
{
    FrameworkTest::PrintCapture capture;
    EXPECT_EQ("", this->Text(""));
    EXPECT_EQ("LOCALIZE: 'nothing'", this->Text("nothing"));
    EXPECT_EQ("LOCALIZE: 'nothing'", this->Text("nothing"));
    // Compares the whole output, not a part of it, which shows that the second lookup of "nothing"
    // and the lookup of the empty id printed no line.
    EXPECT_EQ("WARNING: Locale::LocaleServer: id string 'nothing' not found!!\n", capture.Text());
    // The text shown for a missing id has the values filled in, "money_symbol42", while the list
    // keeps the raw id with its placeholder.
    EXPECT_STREQ("LOCALIZE: 'money_symbol42'", this->server->GetLocaleTextArgs("money_symbol{0:i}", { 42 }).Get());
    ASSERT_EQ(2, this->server->GetUnlocalizedIds().Size());
    EXPECT_STREQ("money_symbol{0:i}", this->server->GetUnlocalizedIds()[1].Get());

    ASSERT_TRUE(this->server->SaveUnlocalizedLog());
    std::ifstream in(this->Path("unlocalizedtext.log"));
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The log holds one id per line, in the order they were first missed, with a line end after
    // the last one too.
    EXPECT_EQ("nothing\nmoney_symbol{0:i}\n", content);

    // ids read from the log are not reported again
    this->server = 0;
    this->server = Locale::LocaleServer::Create();
    // The new server gets the old one's log path, so what it knows of earlier misses can come from
    // that file alone.
    this->server->SetUnlocalizedLogPath(this->Path("unlocalizedtext.log").c_str());
    this->server->Open();
    ASSERT_TRUE(this->server->LoadUnlocalizedLog());
    EXPECT_EQ(2, this->server->GetUnlocalizedIds().Size());
    // Drops the output so far, so that the comparison below sees just the two lookups that follow
    // it.
    capture.Clear();
    this->Text("nothing");
    this->Text("else");
    EXPECT_EQ("WARNING: Locale::LocaleServer: id string 'else' not found!!\n", capture.Text());

    // a missing log file gives an empty list
    this->server->SetUnlocalizedLogPath(this->Path("none.log").c_str());
    EXPECT_TRUE(this->server->LoadUnlocalizedLog());
    // Loading replaces the list: the ids held before are gone although there was no file to read.
    EXPECT_TRUE(this->server->GetUnlocalizedIds().IsEmpty());
}

TEST_F(LocaleServerTest, ArgumentAndTextErrorsAreMessages)
{
    // In most of these rows the text is at fault, not the id. "gap" skips index 1, and its {2:s}
    // is then refused as not available; "count" declares an integer but its text asks for a
    // string.
    this->server->AddLocaleDatabase("_Locale", this->MakeDb("locale.db4", {
        { "gap{0:i}{2:s}", "{0:i} {2:s}" },
        { "count{0:i}", "{0:s}" },
        { "open{0:i}", "{0:i" },
        { "nocolon{0:i}", "{0}" },
        { "badtype{0:i}", "{0:x}" },
        { "badindex{0:i}", "{a:i}" },
        { "both{0:i}{0:p}", "{0:i}" },
        { "noindex{:i}", "#{:i}" },
    }).c_str());
    Locale::LocaleServer* s = this->server;
    // Ids such as "x{0:q}" or "player{0:s}" are not in the database, yet they give their own
    // syntax or argument error, not the text of a missing id. Types i and p agree on one argument
    // because both take an integer, whereas i and s clash. A placeholder without an index, {:i},
    // reads argument 0.
    struct { const char* id; std::vector<Locale::Arg> args; const char* result; const char* error; } cases[] = {
        { "gap{0:i}{2:s}", { 1, "x" }, "Localization Error:gap{0:i}{2:s}",
          "Argument error in localized text string '{0:i} {2:s}'! Argument 2 of type string was not available in id string." },
        { "count{0:i}", { 3 }, "Localization Error:count{0:i}",
          "Argument error in localized text string '{0:s}'! Argument 0 of type string was not available in id string." },
        { "open{0:i}", { 3 }, "Localization Error:open{0:i}",
          "Syntax error in localized text string '{0:i'! Closing brace missing." },
        { "nocolon{0:i}", { 3 }, "Localization Error:nocolon{0:i}",
          "Syntax error in localized text string '{0}'! Colon missing." },
        { "badtype{0:i}", { 3 }, "Localization Error:badtype{0:i}",
          "Argument error in localized text string '{0:x}'! Type 'x' of argument 0 invalid." },
        { "badindex{0:i}", { 3 }, "Localization Error:badindex{0:i}",
          "Syntax error in localized text string '{a:i}'! Argument index at position '0' invalid." },
        { "{a:i}", { 3 }, "Localization Error:{a:i}",
          "Syntax error in id string '{a:i}'! Argument index at position '0' invalid." },
        { "x{0:i}{0:s}", { 3, "y" }, "Localization Error:x{0:i}{0:s}",
          "Parsing error in id string 'x{0:i}{0:s}'! Different types for argument 0 specified." },
        { "x{0}", {}, "Localization Error:x{0}", "Syntax error in id string 'x{0}'! Colon missing." },
        { "x{0:q}", { 1 }, "Localization Error:x{0:q}", "Syntax error in id string 'x{0:q}'! Type 'q' of argument 0 invalid." },
        // typed arguments: a mismatch or a missing value is an error, never a bad read
        { "count{0:i}", { "three" }, "Localization Error:count{0:i}",
          "Argument error in id string 'count{0:i}'! Argument 0 must be an integer." },
        { "player{0:s}", { 3 }, "Localization Error:player{0:s}",
          "Argument error in id string 'player{0:s}'! Argument 0 must be a string." },
        { "pair{0:i}{1:i}", { 3 }, "Localization Error:pair{0:i}{1:i}",
          "Argument error in id string 'pair{0:i}{1:i}'! No value given for argument 1." },
        { "both{0:i}{0:p}", { 4 }, "4", "" },
        { "noindex{:i}", { 4 }, "#4", "" },
    };
    FrameworkTest::PrintCapture capture;
    for (auto& c : cases)
    {
        Util::Array<Locale::Arg> args;
        for (const Locale::Arg& a : c.args)
        {
            args.Append(a);
        }
        capture.Clear();
        EXPECT_STREQ(c.result, s->GetLocaleTextArgs(c.id, args).Get()) << c.id;
        // An empty message marks a case that succeeds; for those the returned text alone is
        // compared.
        if (*c.error)
        {
            EXPECT_STREQ(c.error, s->GetError().Get()) << c.id;
            EXPECT_NE(std::string::npos, capture.Text().find(std::string("Locale::LocaleServer: ") + c.error)) << c.id;
        }
    }
}

TEST_F(LocaleServerTest, WorkbooksAndDatabases)
{
    std::string db = this->MakeDb("locale_de.db4", {
        { "same", "from db" },
        { "escaped", "a\\nb" },
        { "dup", "first" },
        { "dup", "second" },
    });
    this->server->AddLocaleDatabase("_Locale", db.c_str());
    // missing files and tables add nothing and stop nothing
    this->server->AddLocaleDatabase("_Locale", this->Path("none.db4").c_str());
    // A table the file does not hold makes the direct load return false, while the call above for
    // a missing file has no result to check.
    EXPECT_FALSE(this->server->LoadLocaleDatabase("_Other", db.c_str()));
    // A database text keeps its backslash and n as two characters. The sheet below differs: there
    // \n and \t become a line end and a tab.
    EXPECT_EQ("a\\nb", this->Text("escaped"));
    // Of two rows with the same id in one database, the first is kept.
    EXPECT_EQ("first", this->Text("dup"));

    std::string sheet = this->MakeSheet("locale.xml", {
        { "sheet_text", "line\\none\\tend" },
        { "", "a blank row" },
        { "with_amp", "A &amp; B" },
    });
    FrameworkTest::PrintCapture capture;
    ASSERT_TRUE(this->server->AddLocaleTable(sheet.c_str(), "TextEn"));
    EXPECT_EQ("line\none\tend", this->Text("sheet_text"));
    EXPECT_EQ("A & B", this->Text("with_amp"));
    int count = this->server->GetNumTexts();
    // Adding the same file again succeeds without reading it, hence the message and the unchanged
    // count.
    EXPECT_TRUE(this->server->AddLocaleTable(sheet.c_str(), "TextEn"));
    EXPECT_NE(std::string::npos, capture.Text().find("File '" + sheet + "' already added skip it now."));
    EXPECT_EQ(count, this->server->GetNumTexts());

    // an id a database gave already: reported, and the sheet adds nothing
    std::string clash = this->MakeSheet("clash.xml", { { "fresh", "x" }, { "same", "from sheet" } });
    capture.Clear();
    EXPECT_FALSE(this->server->AddLocaleTable(clash.c_str(), "TextEn"));
    EXPECT_NE(std::string::npos, capture.Text().find("Locale::Server::AddLocaleTable(): ID 'same' is not unique!"));
    EXPECT_EQ("from db", this->Text("same"));
    // "fresh" stands before the clashing row and is still absent, so a refused sheet is dropped as
    // a whole and not up to the row at fault.
    EXPECT_EQ("LOCALIZE: 'fresh'", this->Text("fresh"));

    // a sheet of only its title row and an empty table add nothing
    std::string titlesOnly = this->MakeSheet("titles.xml", {});
    std::string emptyDb = this->MakeDb("locale_empty.db4", {});
    count = this->server->GetNumTexts();
    EXPECT_TRUE(this->server->AddLocaleTable(titlesOnly.c_str(), "TextEn"));
    EXPECT_TRUE(this->server->LoadLocaleDatabase("_Locale", emptyDb.c_str()));
    EXPECT_EQ(count, this->server->GetNumTexts());

    // malformed sheets are refused with a message
    std::string noText = this->MakeSheet("notext.xml", { { "n", "x" } }, "ID|TextFr|TextDe");
    // The file ends inside an open row. Such a sheet is reported with the line "Can't open file",
    // although the file exists.
    std::string broken = this->Path("broken.xml");
    std::ofstream(broken) << "<Workbook><Worksheet><Table><Row>";
    capture.Clear();
    EXPECT_FALSE(this->server->AddLocaleTable(noText.c_str(), "TextEn"));
    EXPECT_NE(std::string::npos, capture.Text().find("has no column 'TextEn'"));
    EXPECT_FALSE(this->server->AddLocaleTable(broken.c_str(), "TextEn"));
    EXPECT_NE(std::string::npos, capture.Text().find("Can't open file '" + broken + "'"));

    // after Close and Open the sheet loads again; databases reload on request
    this->server->Close();
    EXPECT_EQ(0, this->server->GetNumTexts());
    this->server->Open();
    // The path is accepted again because Close forgot which files were added; otherwise the sheet
    // would be skipped and "sheet_text" would stay missing.
    EXPECT_TRUE(this->server->AddLocaleTable(sheet.c_str(), "TextDe"));
    EXPECT_EQ("de", this->Text("sheet_text"));
    // The reload brings back the database registered before Close and throws out the texts of the
    // sheet, which has to be added again by whoever needs it.
    this->server->ReloadLocaleDatabases();
    EXPECT_EQ("from db", this->Text("same"));
    EXPECT_EQ("LOCALIZE: 'sheet_text'", this->Text("sheet_text"));
}

// A long table, its ids in falling order, and a database of as many rows:
// each text is put in its place once, not moved along with every later one.
// Its load time: BM_LocaleTablesLoad in bench/locale_bench.cc.
TEST_F(LocaleServerTest, LongTablesLoadInTimeLinearInTheirRows)
{
    const int n = 20000;
    std::vector<std::string> ids;
    // Counts down from id020000 to id000001. The zeros in front make the order of the strings the
    // order of the numbers, so each new id sorts before all earlier ones.
    for (int i = n; i > 0; i--)
    {
        char id[16];
        snprintf(id, sizeof(id), "id%06d", i);
        ids.push_back(id);
    }
    std::string xml = "<?xml version=\"1.0\"?>\n<Workbook><Worksheet ss:Name=\"Texts\"><Table>\n"
                      "<Row><Cell><Data>ID</Data></Cell><Cell><Data>TextEn</Data></Cell></Row>\n";
    for (const std::string& id : ids)
    {
        xml += "<Row><Cell><Data>" + id + "</Data></Cell><Cell><Data>t" + id + "</Data></Cell></Row>\n";
    }
    xml += "</Table></Worksheet>\n</Workbook>\n";
    const std::string sheet = this->Path("long.xml");
    std::ofstream(sheet) << xml;
    std::vector<std::string> dbIds;
    std::vector<Row> dbRows;
    for (const std::string& id : ids)
    {
        dbIds.push_back("db" + id);
    }
    // A second loop, because the rows keep pointers into dbIds: a push_back that made the vector
    // grow would move its strings and leave earlier pointers dangling.
    for (const std::string& id : dbIds)
    {
        dbRows.push_back({ id.c_str(), "from db" });
    }
    const std::string db = this->MakeDb("long.db4", dbRows);
    ASSERT_TRUE(this->server->AddLocaleTable(sheet.c_str(), "TextEn"));
    this->server->AddLocaleDatabase("_Locale", db.c_str());
    EXPECT_EQ("from db", this->Text("dbid015000"));
    // The "db" prefix keeps the two sets of ids apart, so 20000 sheet texts and 20000 database
    // texts make 40000.
    EXPECT_EQ(2 * n, this->server->GetNumTexts());
    EXPECT_EQ("tid000001", this->Text("id000001"));
    EXPECT_EQ("tid020000", this->Text("id020000"));
}

// A workbook as a spreadsheet program saves it (a type on every cell's
// data), 63 MB and so within the size a workbook may have, holds more
// attributes than the XML reader takes in all: it is refused with one line
// that names the file and that reason. Made in memory in a fraction of a
// second; the reader stops at the bound.
TEST_F(LocaleServerTest, AWorkbookPastTheReadersAttributeBoundIsRefusedWithItsReason)
{
    std::string xml = "<?xml version=\"1.0\"?>\n<Workbook><Worksheet ss:Name=\"Texts\"><Table>\n"
                      "<Row><Cell><Data ss:Type=\"String\">ID</Data></Cell>"
                      "<Cell><Data ss:Type=\"String\">TextEn</Data></Cell></Row>\n";
    const size_t size = size_t(63) << 20;
    // The extra 256 bytes hold the row that crosses the limit and the closing tags, so the large
    // buffer is not copied to grow.
    xml.reserve(size + 256);
    char row[160];
    // Each row takes 119 bytes and carries two attributes, so 63 MB come to about 555000 rows and
    // 1.1 million attributes.
    for (int i = 0; xml.size() < size; i++)
    {
        snprintf(row, sizeof(row),
                 "<Row><Cell><Data ss:Type=\"String\">id%07d</Data></Cell>"
                 "<Cell><Data ss:Type=\"String\">text %07d</Data></Cell></Row>\n",
                 i, i);
        xml += row;
    }
    xml += "</Table></Worksheet>\n</Workbook>\n";
    const std::string sheet = this->Path("big.xml");
    std::ofstream(sheet, std::ios::binary) << xml;
    xml = std::string();
    // Makes sure the file is below the size limit, so that the refusal cannot come from its size.
    ASSERT_GT(IO::FileKinds::XmlText.maxBytes, (int64_t)std::filesystem::file_size(sheet));
    FrameworkTest::PrintCapture out;
    EXPECT_FALSE(this->server->AddLocaleTable(sheet.c_str(), "TextEn"));
    bool said = false;
    std::istringstream lines(out.Text());
    for (std::string line; std::getline(lines, line);)
    {
        // File name and reason must be in the same line; a search of the whole output would also
        // accept them in two separate messages.
        said = said || (line.find("'" + sheet + "'") != std::string::npos &&
                        line.find(IO::XmlTooManyAttributesText) != std::string::npos);
    }
    EXPECT_TRUE(said) << out.Text();
    // None of the many rows that precede the bound is left in the server.
    EXPECT_EQ(0, this->server->GetNumTexts());
}

TEST_F(LocaleServerTest, TablesOfAFolderAndTheFactory)
{
    std::filesystem::create_directories(this->Path("tables"));
    this->MakeSheet("tables/b.xml", { { "b", "B" } });
    this->MakeSheet("tables/a.xml", { { "a", "A" } });
    std::ofstream(this->Path("tables/readme.txt")) << "not a table";
    // The text file beside the two workbooks does not make the call fail.
    EXPECT_TRUE(this->server->AddLocaleTables(this->Path("tables").c_str(), "TextEn"));
    EXPECT_EQ("A", this->Text("a"));
    EXPECT_EQ("B", this->Text("b"));
    // The server can also be found by its class name, which code that creates objects by name
    // depends on.
    EXPECT_TRUE(Foundation::Factory::Instance()->ClassExists("Locale::LocaleServer"));
}

}  // namespace locale_test
