//------------------------------------------------------------------------------
//  Story script tables of a real static database, grouped into blocks by
//  GUID, and the script template manager that keeps them.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "framework/attr/attributes.h"
#include "framework/db2/column.h"
#include "framework/db2/database.h"
#include "framework/db2/dbfactory.h"
#include "framework/db2/dbserver.h"
#include "framework/db2/writer.h"
#include "framework/managers/story/scripttemplatemanager.h"
#include "printcapture.h"
#include "support/kernelfixture.h"

// kept to this file: the test files are compiled in batches
namespace scripttable_test
{

namespace
{
// StoryBlock and StoryOther both hold guids, so either can serve as the block column. StoryText
// holds the number of the row, which lets a test tell which row was read.
const Attr::AttributeDefinition StoryBlock("TstStoryBlock", Attr::ReadOnly, zGuid());
const Attr::AttributeDefinition StoryOther("TstStoryOther", Attr::ReadOnly, zGuid());
const Attr::AttributeDefinition StoryText("TstStoryText", Attr::ReadOnly, "");

const zGuid A = zGuid::FromString("6b29fc40-ca47-1067-b31d-00dd010662da");
const zGuid B = zGuid::FromString("11111111-2222-3333-4444-555555555555");

class ScriptTableTest : public TestSupport::KernelFixture
{
protected:
    void SetUp() override
    {
        TestSupport::KernelFixture::SetUp();
        // The base class has to be set up first, because it provides the file system and the
        // scratch path used here.
        this->fs->SetAssign("export", this->Path("export").c_str());
        this->server = Db2::DbServer::Create();
        Ptr<Db2::Database> db = Db2::DbFactory::Instance()->CreateDatabase();
        db->SetFilename("export:db/static.db4");
        db->SetAccessMode(Db2::Database::ReadWriteCreate);
        ASSERT_TRUE(db->Open());
        // A is in rows 0, 3 and 5 and B in rows 1, 2 and 4. The rows of a block are deliberately
        // not adjacent, so grouping must gather them from the whole table.
        this->WriteRows(db, "Script", { A, B, B, A, B, A });
        this->WriteRows(db, "Single", { B });
        this->WriteRows(db, "Empty", {});
        // The database is written and closed first, then opened again through the server as the
        // static database the manager reads from.
        db->Close();
        ASSERT_TRUE(this->server->OpenStaticDatabase("export:db/static.db4"));
        this->manager = Managers::ScriptTemplateManager::Create();
        this->manager->OnActivate();
    }
    void TearDown() override
    {
        // A test may deactivate the manager itself, so this is done only while it is active. The
        // manager is then released before the databases it reads from are closed.
        if (this->manager->IsActive())
        {
            this->manager->OnDeactivate();
        }
        this->manager = 0;
        this->server->CloseAllDatabases();
        this->server = 0;
        TestSupport::KernelFixture::TearDown();
    }
    void WriteRows(Db2::Database* db, const char* table, std::vector<zGuid> guids)
    {
        Ptr<Db2::Writer> w = Db2::DbFactory::Instance()->CreateWriter();
        w->SetDatabase(db);
        w->SetTableName(table);
        w->AddColumn(Db2::Column(StoryBlock));
        w->AddColumn(Db2::Column(StoryOther));
        w->AddColumn(Db2::Column(StoryText));
        ASSERT_TRUE(w->Open());
        for (size_t i = 0; i < guids.size(); i++)
        {
            w->BeginRow();
            w->SetGuid(StoryBlock, guids[i]);
            // The same guid in each row makes StoryOther a column that yields a single block, in
            // contrast to StoryBlock.
            w->SetGuid(StoryOther, A);
            w->SetString(StoryText, zString::FromInt((int)i));
            w->EndRow();
        }
        ASSERT_TRUE(w->Close()) << w->GetError().Get();
    }
    // Lists a block as "row=text " for each of its rows, with a blank after the last one too. Both
    // numbers agree when the reader stood on the right row, as in "3=3 ". The table must be open,
    // since the manager has no reader for it otherwise.
    std::string Block(const char* table, const zGuid& guid)
    {
        std::string out;
        Db2::Reader* r = this->manager->GetTableReader(table);
        for (int row : this->manager->GetBlockIndices(table, guid))
        {
            r->SetToRow(row);
            out += std::to_string(row) + "=" + r->GetString(StoryText).Get() + " ";
        }
        return out;
    }
    Ptr<Db2::DbServer> server;
    Ptr<Managers::ScriptTemplateManager> manager;
};
} // namespace

TEST_F(ScriptTableTest, RowsGroupIntoBlocksByGuid)
{
    ASSERT_TRUE(this->manager->OpenTable("Script", StoryBlock));
    EXPECT_TRUE(this->manager->HasTable("Script"));
    EXPECT_TRUE(this->manager->HasBlockIndices("Script", A));
    EXPECT_TRUE(this->manager->HasBlockIndices("Script", B));
    EXPECT_FALSE(this->manager->HasBlockIndices("Script", zGuid()));
    EXPECT_EQ("0=0 3=3 5=5 ", this->Block("Script", A));
    EXPECT_EQ("1=1 2=2 4=4 ", this->Block("Script", B));

    ASSERT_TRUE(this->manager->OpenTable("Single", StoryBlock));
    EXPECT_EQ("0=0 ", this->Block("Single", B));
    ASSERT_TRUE(this->manager->OpenTable("Empty", StoryBlock));
    // A table without rows opens successfully and simply has no blocks.
    EXPECT_FALSE(this->manager->HasBlockIndices("Empty", A));

    // opening again changes nothing, even with another block column
    EXPECT_TRUE(this->manager->OpenTable("Script", StoryOther));
    // Had StoryOther been taken over, all six rows would be filed under A and B would have no rows
    // at all.
    EXPECT_EQ("1=1 2=2 4=4 ", this->Block("Script", B));
    // reopening reads anew with the table's own block column
    EXPECT_TRUE(this->manager->ReopenTable("Script"));
    // The reopened table still groups by StoryBlock; by StoryOther, A would list all rows from 0
    // to 5.
    EXPECT_EQ("0=0 3=3 5=5 ", this->Block("Script", A));

    // the other column puts every row in one block
    Ptr<Story::ScriptTable> table = Story::ScriptTable::Create();
    // This table is opened directly, not through the manager, whose own "Script" table stays as it
    // is.
    table->SetTableName("Script");
    table->SetBlockAttr(StoryOther);
    ASSERT_TRUE(table->Open());
    EXPECT_EQ(1, table->GetNumBlocks());
    EXPECT_EQ(6, table->GetBlockIndices(A).Size());
}

TEST_F(ScriptTableTest, MissingTablesAndBlocks)
{
    // The capture has to exist before the calls whose messages are looked for below.
    FrameworkTest::PrintCapture capture;
    EXPECT_EQ(nullptr, this->manager->GetTableReader("Script"));
    // Asking for blocks of a table that is not open is fatal, while GetTableReader just returns
    // null. The death tests run in child processes, so the manager can be used further on.
    EXPECT_DEATH(this->manager->HasBlockIndices("Script", A), "ScriptTemplateManager::HasBlockIndices: missing table Script");
    EXPECT_DEATH(this->manager->GetBlockIndices("Script", A), "ScriptTemplateManager::GetBlockIndices: missing table Script");

    // data that names what is not there is reported, not fatal
    EXPECT_FALSE(this->manager->OpenTable("Nothing", StoryBlock));
    EXPECT_NE(std::string::npos, capture.Text().find("the static database has no table 'Nothing'"));
    EXPECT_FALSE(this->manager->OpenTable("Script", Attr::Guid));
    EXPECT_NE(std::string::npos, capture.Text().find("has no column 'Guid'"));
    // A failed open leaves nothing behind under that name, and the same table can then be opened
    // with a column it has.
    EXPECT_FALSE(this->manager->HasTable("Script"));
    ASSERT_TRUE(this->manager->OpenTable("Script", StoryBlock));
    // In an open table an unknown guid gives an empty list and a message, so a loop over the rows
    // simply does nothing.
    EXPECT_EQ(0, this->manager->GetBlockIndices("Script", zGuid()).Size());
    EXPECT_NE(std::string::npos, capture.Text().find("missing entry with guid " + std::string(zGuid().AsString().Get()) + " from table Script"));

    this->manager->OnDeactivate();
    EXPECT_FALSE(this->manager->HasTable("Script"));
    this->manager->OnActivate();
    // Deactivating drops the tables, and activating does not bring them back; they have to be
    // opened again.
    EXPECT_FALSE(this->manager->HasTable("Script"));
}

}  // namespace scripttable_test
