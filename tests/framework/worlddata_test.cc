//------------------------------------------------------------------------------
//  The bundled world databases, as the build makes them from their text
//  source, open through the program's own database layer.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include "framework/attr/attributes.h"
#include "framework/attr/attrid.h"
#include "framework/db2/database.h"
#include "framework/db2/dbfactory.h"
#include "framework/db2/dbserver.h"
#include "framework/db2/reader.h"
#include "framework/db2/table.h"
#include "framework/managers/categorymanager.h"
#include "support/kernelfixture.h"

// kept to this file: the test files are compiled in batches
namespace worlddata_test
{

namespace
{
// Gives the tests a database server on top of the kernel fixture, and a helper that opens a reader
// on one table. The tests open the databases themselves and close their readers before the
// databases go.
class WorldData : public TestSupport::KernelFixture
{
protected:
    void SetUp() override
    {
        TestSupport::KernelFixture::SetUp();
        this->dbServer = Db2::DbServer::Create();
    }
    void TearDown() override
    {
        // Undoes SetUp() in reverse: databases first, then the server's reference, then the kernel
        // beneath it.
        this->dbServer->CloseAllDatabases();
        this->dbServer = 0;
        TestSupport::KernelFixture::TearDown();
    }
    /// the rows of a table, all or those whose key holds the value
    Ptr<Db2::Reader> Read(Db2::Database* db, const char* table, const Attr::AttrId& key = Attr::AttrId(), const char* value = 0)
    {
        Ptr<Db2::Reader> r = Db2::DbFactory::Instance()->CreateReader();
        r->SetDatabase(db);
        r->SetTableName(table);
        // Without a value the reader has no filter and returns the whole table; key is then
        // unused.
        if (value)
        {
            r->AddFilterAttr(Attr::Attribute(key, zString(value)));
        }
        // An EXPECT, because ASSERT cannot be used in a function that returns a value. A failed
        // open marks the test as failed, and the caller still receives the reader.
        EXPECT_TRUE(r->Open()) << table << ": " << r->GetError().Get();
        return r;
    }
    Ptr<Db2::DbServer> dbServer;
};
} // namespace

TEST_F(WorldData, StaticAndGameDatabasesOpenWithEveryTableTheCategoriesName)
{
    ASSERT_TRUE(this->dbServer->OpenStaticDatabase("home:data/db/static.db4"));
    ASSERT_TRUE(this->dbServer->OpenGameDatabase("home:data/db/game.db4")) << this->dbServer->GetError().Get();
    Db2::Database* staticDb = this->dbServer->GetStaticDatabase();
    Db2::Database* gameDb = this->dbServer->GetGameDatabase();

    // "_Attributes" declares what the program does not
    EXPECT_TRUE(Attr::AttrId::IsValidAttrName("Description"));
    EXPECT_TRUE(Attr::AttrId::IsValidAttrName("CameraFocus"));

    Ptr<Db2::Reader> cats = this->Read(staticDb, "_Categories");
    // An empty category table would let the loop below pass without checking anything.
    ASSERT_GT(cats->GetNumRows(), 0);
    int instanceTables = 0;
    for (int i = 0; i < cats->GetNumRows(); i++)
    {
        cats->SetToRow(i);
        const zString& tmpl = cats->GetString(Attr::CategoryTemplateTable);
        const zString& inst = cats->GetString(Attr::CategoryInstanceTable);
        // A category may leave either table name empty; that side is then not checked.
        if (tmpl.IsValid())
        {
            EXPECT_TRUE(staticDb->HasTable(tmpl)) << tmpl.Get();
            EXPECT_TRUE(staticDb->GetTable(tmpl)->HasPrimaryColumn()) << tmpl.Get();
        }
        if (inst.IsValid())
        {
            instanceTables++;
            // Fatal, unlike the template check, and made before the table is fetched. Instance
            // tables must have Guid as their primary column, while template tables need only have
            // one.
            ASSERT_TRUE(gameDb->HasTable(inst)) << inst.Get();
            EXPECT_EQ(Attr::AttrId(Attr::Guid), gameDb->GetTable(inst)->GetPrimaryColumn().GetAttrId()) << inst.Get();
        }
    }
    // Counts category rows that name an instance table, so the checks above are known to have run
    // at least four times.
    EXPECT_GE(instanceTables, 4);
    cats->Close();

    // exactly one start level, and it is "test"
    Ptr<Db2::Reader> levels = this->Read(staticDb, "_Template_Levels");
    int starts = 0;
    for (int i = 0; i < levels->GetNumRows(); i++)
    {
        levels->SetToRow(i);
        if (levels->GetBool(Attr::StartLevel))
        {
            starts++;
            // Checked for each flagged row, while the count after the loop rejects both no start
            // level and several.
            EXPECT_STREQ("test", levels->GetString(Attr::Id).Get());
        }
    }
    EXPECT_EQ(1, starts);
    levels->Close();

    // the start level has its "_Instance_Levels" row with a box and layers
    Ptr<Db2::Reader> rows = this->Read(gameDb, "_Instance_Levels", Attr::Id, "test");
    // Exactly one row must match, and SetToRow(0) needs it to exist.
    ASSERT_EQ(1, rows->GetNumRows());
    rows->SetToRow(0);
    EXPECT_GT(rows->GetVector3(Attr::Extents).x, 0.0f);
    EXPECT_STREQ("base", rows->GetString(Attr::_Layers).Get());
    rows->Close();
}

TEST_F(WorldData, LocaleDatabasesHoldTheSameIds)
{
    for (const char* file : { "home:data/db/locale.db4", "home:data/db/locale_en.db4", "home:data/db/locale_de.db4" })
    {
        // Made by the factory and not opened through the server, so the test closes it itself,
        // after its reader. Read-only access leaves the built files unchanged.
        Ptr<Db2::Database> db = Db2::DbFactory::Instance()->CreateDatabase();
        db->SetFilename(file);
        db->SetAccessMode(Db2::Database::ReadOnly);
        ASSERT_TRUE(db->Open()) << file << ": " << db->GetError().Get();
        Ptr<Db2::Reader> r = this->Read(db, "_Locale", Attr::LocaId, "level_test");
        // One row means that the id is present and not doubled in that language's file.
        EXPECT_EQ(1, r->GetNumRows()) << file;
        r->Close();
        db->Close();
    }
}

}  // namespace worlddata_test
