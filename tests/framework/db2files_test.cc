// Database files from outside: missing, damaged, foreign, hostile names,
// run-time attributes and a busy file.
#include "tests/framework/db2fixture.h"
#include "framework/attr/attrid.h"
#include "framework/db2/command.h"
#include "framework/db2/sqlite3/sqlite3database.h"
#include <chrono>
#include <fstream>
#include <sqlite3.h>
#include <cstring>

// kept to this file: the test files are compiled in batches
namespace db2files_test
{

using namespace Db2Test;
using Db2::Column;

namespace
{
// Case-sensitive search for part anywhere in text. Checks use it where only a fixed piece of a
// message is known, as the rest may carry a path or SQLite's own wording.
bool
Contains(const zString& text, const char* part)
{
    return 0 != strstr(text.Get(), part);
}
} // namespace

// Neither mode in the loop may create a file, so both must fail. The default mode of OpenDb
// further down is the contrast: there the folders and the file exist afterwards.
TEST_F(Db2Fixture, MissingFilesAndAccessModes)
{
    for (Db2::Database::AccessMode mode : { Db2::Database::ReadOnly, Db2::Database::ReadWriteExisting })
    {
        Ptr<Db2::Database> db = this->NewDb("none/missing.db4", mode);
        EXPECT_FALSE(db->Open());
        EXPECT_FALSE(db->IsOpen());
        // The full message is compared, including the closing newline, so a change of wording or
        // path handling in Open() shows up here.
        EXPECT_EQ(zString("Sqlite3Database::Open(): DB file '") + this->Path("none/missing.db4").c_str() + "' doesn't exist!\n", db->GetError());
    }
    // A refused open must leave nothing on disk, not even the parent folder.
    EXPECT_FALSE(std::filesystem::exists(this->Path("none")));
    Ptr<Db2::Database> db = this->OpenDb("made/here/new.db4");
    EXPECT_TRUE(std::filesystem::exists(this->Path("made/here/new.db4")));
    EXPECT_EQ(0, db->GetNumTables());
    db->Close();
}

// One sound file is written, copied once per kind of damage, and every copy goes through the same
// loop. Damage may surface at Open() or at the first full query, and whichever step fails must
// carry the expected text in its own GetError().
TEST_F(Db2Fixture, DamagedAndForeignFilesAreRefusedWithAMessage)
{
    // a sound file to damage
    {
        Ptr<Db2::Database> db = this->OpenDb("good.db4");
        Ptr<Db2::Table> t = this->AddTable(db, "T", { Column(Key, Column::Primary), Column(Vec3), Column(Int), Column(String) });
        Ptr<Db2::Dataset> ds = t->CreateDataset();
        ds->AddAllTableColumns();
        // The row count gives the file enough pages to damage: 400 rows of 53 characters are 21200
        // bytes in the String column alone, which reaches past the last byte scrambled below
        // (16483).
        for (int i = 0; i < 400; i++)
        {
            int r = ds->Values()->AddRow();
            ds->Values()->SetString(Key, r, zString::FromInt(i));
            ds->Values()->SetString(String, r, "a somewhat longer text to fill some pages of the file");
        }
        ASSERT_TRUE(ds->CommitChanges());
        // Dataset and table are released and the database closed before any copy is made, so the
        // copies start from a finished file.
        ds = 0;
        t = 0;
        db->Close();
    }
    std::filesystem::copy_file(this->Path("good.db4"), this->Path("truncated.db4"));
    // Half of the file keeps SQLite's header at the start, so it is still recognised as a
    // database, while pages the header and the tables count on are gone.
    std::filesystem::resize_file(this->Path("truncated.db4"), std::filesystem::file_size(this->Path("good.db4")) / 2);
    std::filesystem::copy_file(this->Path("good.db4"), this->Path("scrambled.db4"));
    {
        // in together with out opens the existing file without emptying it; out alone would
        // truncate it and leave nothing to scramble.
        std::fstream f(this->Path("scrambled.db4"), std::ios::in | std::ios::out | std::ios::binary);
        // The first 4096 bytes, with the file header and the start of the schema table, stay
        // intact. The write covers bytes 4196 to 16483.
        f.seekp(4096 + 100);
        f << std::string(3 * 4096, '\xa5');
    }
    std::ofstream(this->Path("text.db4")) << "This is a plain text file, not a database at all.\n" << std::string(2000, 'x');
    std::filesystem::copy_file(this->Path("good.db4"), this->Path("blobsize.db4"));
    // SQLite does not check blob lengths, so the two bytes are stored as given; three floats of 4
    // bytes make the 12 expected. One bad row among 400 must fail the whole query.
    this->Sql("blobsize.db4", "UPDATE T SET TstDbVec3=x'0102' WHERE TstDbKey='7'");
    std::filesystem::copy_file(this->Path("good.db4"), this->Path("class.db4"));
    // A declared column type is only a preference to SQLite: text that does not convert to a
    // number stays TEXT, even in an integer column.
    this->Sql("class.db4", "UPDATE T SET TstDbInt='seven' WHERE TstDbKey='7'");
    std::filesystem::copy_file(this->Path("good.db4"), this->Path("column.db4"));
    this->Sql("column.db4", "ALTER TABLE T ADD COLUMN NotAnAttribute TEXT");

    // opens: 1 yes, 0 no, -1 either (damage found at opening or at reading)
    struct Case { const char* file; int opens; const char* error; };
    const Case cases[] = {
        { "text.db4", 0, "not a database" },
        { "truncated.db4", -1, "malformed" },
        { "scrambled.db4", -1, "malformed" },
        { "blobsize.db4", 1, "column 'TstDbVec3' holds a blob of 2 bytes where 12 are expected" },
        { "class.db4", 1, "column 'TstDbInt' holds TEXT where INTEGER is expected" },
        { "column.db4", 0, "invalid column 'NotAnAttribute' in table 'T'" },
    };
    for (const Case& c : cases)
    {
        Ptr<Db2::Database> db = this->NewDb(c.file, Db2::Database::ReadWriteExisting);
        bool opened = db->Open();
        // Cases marked -1 skip this check, but they still have to fail with the right text in one
        // of the two branches below.
        if (c.opens >= 0)
        {
            EXPECT_EQ(1 == c.opens, opened) << c.file << ": " << db->GetError().Get();
        }
        if (!opened)
        {
            // After a failed open the object must report itself closed. The message then comes
            // from the database, whereas a failed query leaves it in the dataset.
            EXPECT_FALSE(db->IsOpen());
            EXPECT_TRUE(Contains(db->GetError(), c.error)) << c.file << ": " << db->GetError().Get();
            continue;
        }
        Ptr<Db2::Dataset> ds = db->GetTable("T")->CreateDataset();
        ds->AddAllTableColumns();
        EXPECT_FALSE(ds->PerformQuery()) << c.file;
        EXPECT_TRUE(Contains(ds->GetError(), c.error)) << c.file << ": " << ds->GetError().Get();
        ds = 0;
        db->Close();
    }

    // the unknown column is skipped when the database is told to
    Ptr<Db2::Database> db = this->NewDb("column.db4", Db2::Database::ReadWriteExisting);
    // Has to be set before Open(), because that is where the unknown column is refused. The four
    // columns left are Key, Vec3, Int and String.
    db->SetIgnoreUnknownColumns(true);
    ASSERT_TRUE(db->Open());
    EXPECT_EQ(4, db->GetTable("T")->GetNumColumns());
    db->Close();
}

// Opening a file registers the attributes listed in its _Attributes table, so columns the program
// has never declared can be read. The second half checks that a bad entry fails the open and
// registers nothing.
TEST_F(Db2Fixture, RunTimeAttributesFromTheFile)
{
    this->Sql("attrs.db4", "CREATE TABLE _Attributes (AttrName TEXT, AttrType TEXT, AttrReadWrite INTEGER, AttrDynamic INTEGER)");
    // TstDbInt is already known to the program as an integer; the file's claim that it is a string
    // is there to be ignored.
    this->Sql("attrs.db4", "INSERT INTO _Attributes VALUES ('DynDbColor','color',1,1), ('TstDbInt','string',0,1), ('DynDbFlag','bool',0,0)");
    this->Sql("attrs.db4", "CREATE TABLE Stuff (DynDbColor BLOB, TstDbInt INTEGER, DynDbFlag INTEGER)");
    this->Sql("attrs.db4", "INSERT INTO Stuff VALUES (NULL, 5, 2)");
    Ptr<Db2::Database> db = this->OpenDb("attrs.db4", Db2::Database::ReadOnly);
    ASSERT_TRUE(db->IsOpen());
    // Looked up only after the open, since it is the open that makes this name known.
    Attr::AttrId color("DynDbColor");
    EXPECT_EQ(Attr::Vector4Type, color.GetValueType());
    EXPECT_EQ(Attr::ReadWrite, color.GetAccessMode());
    EXPECT_TRUE(color.GetDefinition()->IsDynamic());
    // The program's own definition wins over the file's entry, which is why the column can be read
    // with GetInt below.
    EXPECT_EQ(Attr::IntType, Attr::AttrId("TstDbInt").GetValueType());
    Ptr<Db2::Dataset> ds = db->GetTable("Stuff")->CreateDataset();
    ds->AddAllTableColumns();
    ASSERT_TRUE(ds->PerformQuery()) << ds->GetError().Get();
    EXPECT_EQ(5, ds->Values()->GetInt(Int, 0));
    EXPECT_FALSE(ds->Values()->GetBool(Attr::AttrId("DynDbFlag"), 0));   // 2 is not true
    EXPECT_TRUE(ds->Values()->GetVector4(color, 0) == vector4(0, 0, 0, 0));  // NULL keeps the default
    ds = 0;
    db->Close();

    this->Sql("badtype.db4", "CREATE TABLE _Attributes (AttrName TEXT, AttrType TEXT, AttrReadWrite INTEGER, AttrDynamic INTEGER)");
    // Type strings are matched with regard to case: 'color' was accepted above, 'Color' is not.
    this->Sql("badtype.db4", "INSERT INTO _Attributes VALUES ('DynDbBad','Color',1,1)");
    db = this->NewDb("badtype.db4");
    EXPECT_FALSE(db->Open());
    EXPECT_TRUE(Contains(db->GetError(), "invalid type string 'Color' of attribute 'DynDbBad'")) << db->GetError().Get();
    EXPECT_FALSE(Attr::AttrId::IsValidAttrName("DynDbBad"));
}

TEST_F(Db2Fixture, HostileNamesAreQuotedNotRun)
{
    // Pasted unescaped between double quotes, this name would end the identifier and the column
    // list, run the DROP, and comment out the rest. It stays a plain name only if its inner quote
    // is escaped.
    const char* hostileColumn = "Evil\"); DROP TABLE Victim; --";
    Attr::AttributeDefinitionBase::RegisterDynamicAttribute(hostileColumn, Attr::StringType, Attr::ReadWrite);
    Attr::AttrId evil(hostileColumn);
    std::filesystem::create_directories(this->Path("it's here"));
    Ptr<Db2::Database> db = this->OpenDb("it's here/names.db4");
    this->AddTable(db, "Victim", { Column(Int) });
    Ptr<Db2::Table> t = this->AddTable(db, "we'ird \"name\"", { Column(Key, Column::Primary), Column(evil, Column::Indexed) });
    Ptr<Db2::Dataset> ds = t->CreateDataset();
    ds->AddAllTableColumns();
    int r = ds->Values()->AddRow();
    ds->Values()->SetString(Key, r, "k");
    ds->Values()->SetString(evil, r, "v'1");
    ASSERT_TRUE(ds->CommitChanges()) << ds->GetError().Get();
    // The row is already stored, so this commit sends a changed value rather than a new row, and
    // the odd names and the apostrophe pass through that statement too.
    ds->Values()->SetString(evil, r, "v'2");
    ASSERT_TRUE(ds->CommitChanges()) << ds->GetError().Get();
    // Puts the value with the apostrophe into the query's condition; finding the row shows that it
    // was compared unchanged.
    ds->Filter()->AddEqualCheck(Attr::Attribute(evil, "v'2"));
    ASSERT_TRUE(ds->PerformQuery()) << ds->GetError().Get();
    EXPECT_EQ(1, ds->Values()->GetNumRows());

    // attaching a file in a folder with an apostrophe
    std::filesystem::copy_file(this->Path("it's here/names.db4"), this->Path("it's here/other.db4"));
    EXPECT_TRUE(db->AttachDatabase(this->Path("it's here/other.db4").c_str(), "o'ther"));
    db->DetachDatabase("o'ther");
    ds = 0;
    t = 0;
    db->Close();
    // Read through separate SQL after the close. Victim still being listed shows that the DROP
    // never ran; it comes first because capitals sort before small letters.
    EXPECT_EQ("Victim|we'ird \"name\"", this->Sql("it's here/names.db4", "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"));

    // and the layout reads back, index included
    db = this->OpenDb("it's here/names.db4");
    EXPECT_EQ(Column::Indexed, db->GetTable("we'ird \"name\"")->GetColumn(evil).GetType());
    db->Close();
}

// A second connection holds the lock in two situations: while the database is being opened, and
// while an already open one runs a query. Both must fail after some waiting, and both must work
// again once the lock is gone.
TEST_F(Db2Fixture, BusyFileFailsAfterBoundedRetries)
{
    {
        Ptr<Db2::Database> db = this->OpenDb("busy.db4");
        this->AddTable(db, "T", { Column(Int) });
        db->Close();
    }
    sqlite3* other = 0;
    sqlite3_open(this->Path("busy.db4").c_str(), &other);
    // An exclusive transaction keeps other connections out, even those of the same process, until
    // it is committed or its connection closes.
    ASSERT_EQ(SQLITE_OK, sqlite3_exec(other, "BEGIN EXCLUSIVE", 0, 0, 0));
    Ptr<Db2::Database> db = this->NewDb("busy.db4");
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(db->Open());
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_TRUE(Contains(db->GetError(), "locked")) << db->GetError().Get();
    // the lock is held until the open returned: retries without a bound
    // would never end
    EXPECT_GT(seconds, 0.1);
    // Ends the transaction and frees the lock, so the same database object can be opened after its
    // failed attempt.
    sqlite3_exec(other, "COMMIT", 0, 0, 0);
    sqlite3_close(other);
    ASSERT_TRUE(db->Open()) << db->GetError().Get();

    // a step that stays busy is retried with pauses, then fails
    Ptr<Db2::Dataset> ds = db->GetTable("T")->CreateDataset();
    ds->AddAllTableColumns();
    // This query runs while the file is free, so the later failure can only come from the lock.
    ASSERT_TRUE(ds->PerformQuery());
    sqlite3_open(this->Path("busy.db4").c_str(), &other);
    ASSERT_EQ(SQLITE_OK, sqlite3_exec(other, "BEGIN EXCLUSIVE", 0, 0, 0));
    start = std::chrono::steady_clock::now();
    EXPECT_FALSE(ds->PerformQuery());
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_TRUE(Contains(ds->GetError(), "still busy after 20 retries")) << ds->GetError().Get();
    // Twenty retries with pauses of at least 10 ms add up to 0.2 seconds; a faster failure would
    // mean the pauses were skipped.
    EXPECT_GT(seconds, 20 * 0.01);
    sqlite3_exec(other, "COMMIT", 0, 0, 0);
    sqlite3_close(other);
    EXPECT_TRUE(ds->PerformQuery()) << ds->GetError().Get();
    ds = 0;
    db->Close();
}

// A file's views and triggers do not run; every statement is bounded in
// steps and rows, refused in one line naming the file
// Whatever statement meets a fault of a file (its compile, its step on a
// damaged page, a value of the wrong kind), the failure names the file;
// the check of the pages finds the damage before any read, and passes a
// sound file
TEST_F(Db2Fixture, AFailureOfAFileNamesTheFile)
{
    {
        Ptr<Db2::Database> db = this->OpenDb("damaged.db4");
        this->AddTable(db, "T", { Column(Int), Column(String) });
        this->AddTable(db, "U", { Column(Int) });
        db->Close();
    }
    sqlite3* raw = 0;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(this->Path("damaged.db4").c_str(), &raw));
    // T gets a sound row, to be lost with its page. U gets text in an integer column, a fault of
    // value in an undamaged page.
    ASSERT_EQ(SQLITE_OK, sqlite3_exec(raw, "INSERT INTO T VALUES (1, 'one'); INSERT INTO U VALUES ('text')", 0, 0, 0));
    sqlite3_stmt* st = 0;
    ASSERT_EQ(SQLITE_OK, sqlite3_prepare_v2(raw, "SELECT rootpage FROM sqlite_master WHERE name='T'", -1, &st, 0));
    ASSERT_EQ(SQLITE_ROW, sqlite3_step(st));
    const int root = sqlite3_column_int(st, 0);
    // The statement is finalized before the close, as sqlite3_close() refuses while one is
    // outstanding.
    sqlite3_finalize(st);
    sqlite3_close(raw);
    const std::string file = "'" + this->Path("damaged.db4") + "'";
    {
        Ptr<Db2::Database> db = this->OpenDb("damaged.db4", Db2::Database::ReadOnly);
        zString why;
        EXPECT_TRUE(db->CheckPages(why)) << why.Get();
        db->Close();
    }
    {
        // the table's root page overwritten
        const size_t page = 4096;
        std::fstream f(this->Path("damaged.db4"), std::ios::in | std::ios::out | std::ios::binary);
        // Page numbers start at 1, so root page 2 would begin at byte 4096. The page holding the
        // schema is left alone, which lets the database still open below.
        f.seekp(std::streamoff((root - 1) * page));
        f << std::string(page, '\xa5');
        ASSERT_TRUE(f.good());
    }

    Ptr<Db2::Database> db = this->OpenDb("damaged.db4", Db2::Database::ReadOnly);
    zString why;
    EXPECT_FALSE(db->CheckPages(why));
    EXPECT_EQ(file + " refused: SQLite's check of its pages finds it damaged (Page " + std::to_string(root) +
                  ": btreeInitPage() returns error code 11)",
              why.Get());
    // In order: a fault while stepping, while compiling, and while converting a value. U has a
    // root page of its own, so its case is untouched by the damage to T.
    const struct
    {
        const char* sql;
        const char* said;
    } cases[] = {
        { "SELECT TstDbInt, TstDbString FROM T", "Sqlite3Command::SQLITE_CORRUPT" },
        { "SELECT TstDbInt FROM Missing", "no such table" },
        { "SELECT TstDbInt FROM U", "column 'TstDbInt' holds TEXT where INTEGER is expected" },
    };
    for (const auto& c : cases)
    {
        Ptr<Db2::ValueTable> rows = this->factory->CreateValueTable();
        Ptr<Db2::Command> cmd = this->factory->CreateCommand();
        EXPECT_FALSE(cmd->CompileAndExecute(db.get(), c.sql, rows.get())) << c.sql;
        const std::string error = cmd->GetError().Get();
        // Position 0 means the message starts with the quoted path, not merely that it mentions
        // it.
        EXPECT_EQ(0u, error.find(file + ": ")) << c.sql << ": " << error;
        EXPECT_NE(std::string::npos, error.find(c.said)) << c.sql << ": " << error;
        EXPECT_EQ(std::string::npos, error.find('\n')) << error;
    }
    db->Close();
}

TEST_F(Db2Fixture, ViewsTriggersAndEndlessQueriesOfAFileAreRefused)
{
    // One row above the limit, 200001, is the smallest table whose full read must be refused.
    const int64_t tooMany = Db2::Sqlite3Database::MaxStatementRows + 1;
    {
        Ptr<Db2::Database> db = this->OpenDb("hostile.db4");
        this->AddTable(db, "T", { Column(Int) });
        db->Close();
    }
    sqlite3* raw = 0;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(this->Path("hostile.db4").c_str(), &raw));
    // Creating the endless view does not run it. Many is filled before the trigger exists, so it
    // starts with exactly tooMany rows, and each later insert into T would add one more if the
    // trigger ran.
    const std::string make =
        "CREATE VIEW Endless AS WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n+1 FROM c) SELECT 'L'||n AS TstDbString FROM c;"
        "CREATE TABLE Many(TstDbInt INTEGER); WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n+1 FROM c LIMIT " +
        std::to_string(tooMany) + ") INSERT INTO Many SELECT n FROM c;"
        "CREATE TRIGGER Spin AFTER INSERT ON T BEGIN INSERT INTO Many SELECT 0; END;";
    ASSERT_EQ(SQLITE_OK, sqlite3_exec(raw, make.c_str(), 0, 0, 0)) << sqlite3_errmsg(raw);
    sqlite3_close(raw);

    Ptr<Db2::Database> db = this->NewDb("hostile.db4");
    ASSERT_TRUE(db->Open()) << db->GetError().Get();
    EXPECT_FALSE(db->HasTable("Endless"));
    EXPECT_TRUE(db->HasTable("Many"));
    const std::string file = "'" + this->Path("hostile.db4") + "' refused: ";
    // The count(*) query never produces a row, so only the step limit can end it. The DISTINCT
    // query keeps giving new rows at a cost in steps, so its text leaves open which limit ends it.
    // Reading Many is finite and meets the row limit.
    const struct
    {
        const char* sql;
        std::string said;
    } cases[] = {
        { "SELECT TstDbString FROM Endless", "no such table" },
        { "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n+1 FROM c) SELECT count(*) AS TstDbInt FROM c",
          file + "a query of it runs more than the 10000000 steps a query of a world database may run" },
        { "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n+1 FROM c) SELECT DISTINCT 'L'||n AS TstDbString FROM c",
          file + "a query of it " },
        { "SELECT TstDbInt FROM Many", file + "a query of it gives more than the 200000 rows a query of a world database may give" },
    };
    for (const auto& c : cases)
    {
        Ptr<Db2::ValueTable> rows = this->factory->CreateValueTable();
        Ptr<Db2::Command> cmd = this->factory->CreateCommand();
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(cmd->CompileAndExecute(db.get(), c.sql, rows.get())) << c.sql;
        EXPECT_TRUE(Contains(cmd->GetError(), c.said.c_str())) << c.sql << ": " << cmd->GetError().Get();
        EXPECT_EQ(nullptr, strchr(cmd->GetError().Get(), '\n')) << cmd->GetError().Get();
        // A refused query may leave rows behind, but not more than the limit.
        EXPECT_GE(Db2::Sqlite3Database::MaxStatementRows, rows->GetNumRows()) << c.sql;
        // a hang guard, far above the bound of about a second
        EXPECT_GT(60.0, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()) << c.sql;
    }
    // the file's trigger does not run on the program's write
    Ptr<Db2::Dataset> ds = db->GetTable("T")->CreateDataset();
    ds->AddAllTableColumns();
    ds->Values()->SetInt(Int, ds->Values()->AddRow(), 7);
    ASSERT_TRUE(ds->CommitChanges()) << ds->GetError().Get();
    // a query within its bound still runs after a refused one
    Ptr<Db2::ValueTable> count = this->factory->CreateValueTable();
    count->AddColumn(Attr::AttrId(Int), false);
    Ptr<Db2::Command> cmd = this->factory->CreateCommand();
    ASSERT_TRUE(cmd->CompileAndExecute(db.get(), "SELECT count(*) AS TstDbInt FROM Many", count.get())) << cmd->GetError().Get();
    // Had the trigger run on the commit above, this would be 200002. Counting gives a single row,
    // so the size of Many does not meet the row limit here.
    EXPECT_EQ((int)tooMany, count->GetInt(Int, 0));
    ds = 0;
    cmd = 0;
    db->Close();
}

}  // namespace db2files_test
