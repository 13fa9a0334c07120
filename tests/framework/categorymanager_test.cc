//------------------------------------------------------------------------------
//  Categories, instance rows and blueprints over real SQLite files: the
//  category manager, the factory manager and the entity manager's lookups
//  by attribute, which create sleeping entities for rows not yet loaded.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <set>
#include <filesystem>
#include <sqlite3.h>
#include <string>
#include <vector>
#include "entitytestprops.h"
#include "framework/attr/attributes.h"
#include "framework/db2/column.h"
#include "framework/db2/database.h"
#include "framework/db2/dbfactory.h"
#include "framework/db2/dbserver.h"
#include "framework/db2/reader.h"
#include "framework/db2/table.h"
#include "framework/db2/writer.h"
#include "framework/game/server.h"
#include "framework/managers/categorymanager.h"
#include "framework/managers/entitymanager.h"
#include "framework/managers/factorymanager.h"
#include "framework/managers/worldhooks.h"
#include "printcapture.h"
#include "support/kernelfixture.h"

namespace Properties
{
/// adds its attribute to the category of its blueprint
class TstArmor : public EntityTest::Recorder
{
    // Blueprints name this property without its namespace. The death test for "TstMissing" expects
    // "Properties::TstMissing", so the class has to live in Properties to be found from the
    // blueprint's "TstArmor".
    FoundationDeclareClass(TstArmor);
public:
    void SetupCategoryAttrs() override;
};
} // namespace Properties
FoundationRegisterClass(Properties::TstArmor);
FoundationRegisterClass(EntityTest::Recorder);

namespace
{
// The default of 3 is what the test reads back from an instance row whose table in the file has no
// such column. No row written by the fixture sets this attribute.
const Attr::AttributeDefinition Armor("TstArmor", Attr::ReadWrite, 3);
// The default of 10 is not used by any row here: the template "knight" has 40 and each unit
// instance 5. A value read in a test therefore tells where it came from.
const Attr::AttributeDefinition Hp("TstHp", Attr::ReadWrite, 10);
} // namespace

FoundationImplementClass(Properties::TstArmor, EntityTest::Recorder);
void
Properties::TstArmor::SetupCategoryAttrs()
{
    // AddCategoryAttr() is given no category name, so the attribute goes to the category the
    // manager is working on at that moment. The call makes sense only from within this callback.
    Managers::CategoryManager::Instance()->AddCategoryAttr(Armor);
}

using Game::Entity;
using Managers::CategoryManager;
using Managers::EntityManager;
using Managers::FactoryManager;

namespace
{
// The order matters, as tests use the indices: 0 is "Unit", 1 is "Empty" with a property class
// that does not exist, 2 is "Tree" without properties, 3 is "Gone", which has no row in
// _Categories, and 4 is a second "Unit" whose class "Other" is unknown. The bad entries do no harm
// while the file is read; they show only when instances are loaded or an entity is created.
const char* const BluePrintsXml = "<BluePrints>\n"
                                  "  <Entity type=\"Unit\" cppclass=\"Entity\">\n"
                                  "    <Property type=\"TstArmor\"/>\n"
                                  "  </Entity>\n"
                                  "  <Entity type=\"Empty\" cppclass=\"Entity\">\n"
                                  "    <Property type=\"TstArmor\"/>\n"
                                  "    <Property type=\"TstMissing\"/>\n"
                                  "  </Entity>\n"
                                  "  <Entity type=\"Tree\" cppclass=\"Entity\"/>\n"
                                  "  <Entity type=\"Gone\" cppclass=\"Entity\"/>\n"
                                  "  <Entity type=\"Unit\" cppclass=\"Other\"/>\n"
                                  "</BluePrints>\n";

// Gives each test freshly written static and game databases, opened through the database server,
// and a game server with the three managers attached. No instances are loaded yet: a test picks a
// level with LoadInstances(), or works on the file directly through the level functions.
class WorldTest : public TestSupport::KernelFixture
{
protected:
    void SetUp() override
    {
        TestSupport::KernelFixture::SetUp();
        // The assigns must be set before anything below uses a path such as
        // "export:db/static.db4". They point into the directory of the fixture.
        this->fs->SetAssign("export", this->Path("export").c_str());
        this->fs->SetAssign("data", this->Path("data").c_str());
        // The factory manager reads this file while it is created, so it has to be on disk before
        // FactoryManager::Create() below.
        this->Write("data/tables/blueprints.xml", BluePrintsXml);
        this->dbServer = Db2::DbServer::Create();
        // Both files are written through database objects of their own, which are closed again
        // before the database server opens the same files.
        this->WriteStatic();
        this->WriteGame(bigLevelRows);
        ASSERT_TRUE(this->dbServer->OpenStaticDatabase("export:db/static.db4"));
        ASSERT_TRUE(this->dbServer->OpenGameDatabase("export:db/game.db4"));
        this->server = Game::Server::Create();
        this->server->Open();
        // The server gets the address of a member of the fixture, which stays valid because
        // TearDown() releases the server before the fixture is destroyed.
        this->server->SetWorldHooks(&this->hooks);
        this->categories = CategoryManager::Create();
        this->factory = FactoryManager::Create();
        this->entities = EntityManager::Create();
        this->server->AttachManager(this->categories);
        this->server->AttachManager(this->factory);
        this->server->AttachManager(this->entities);
    }
    void TearDown() override
    {
        // Entities go first, while the server is still open and the managers that own their rows
        // are still attached.
        this->entities->RemoveAllEntities();
        this->server->Close();
        this->server = 0;
        this->entities = 0;
        this->factory = 0;
        this->categories = 0;
        // The databases are closed only after the fixture has let go of the server and the
        // managers, which work on them.
        this->dbServer->CloseAllDatabases();
        this->dbServer = 0;
        TestSupport::KernelFixture::TearDown();
    }
    // Returns an open writer for one table. The columns have to be added before Open(). The caller
    // then fills rows between BeginRow() and EndRow() and ends with Close(). A failed Open() is
    // reported but the writer is returned all the same.
    Ptr<Db2::Writer> Writer(Db2::Database* db, const char* table, std::initializer_list<Db2::Column> cols)
    {
        Ptr<Db2::Writer> w = Db2::DbFactory::Instance()->CreateWriter();
        w->SetDatabase(db);
        w->SetTableName(table);
        for (const Db2::Column& c : cols) w->AddColumn(c);
        EXPECT_TRUE(w->Open()) << w->GetError().Get();
        return w;
    }
    // ReadWriteCreate lets Open() make the file when it does not exist yet. The caller closes the
    // database when its tables are written.
    Ptr<Db2::Database> NewFile(const char* path)
    {
        Ptr<Db2::Database> db = Db2::DbFactory::Instance()->CreateDatabase();
        db->SetFilename(path);
        db->SetAccessMode(Db2::Database::ReadWriteCreate);
        EXPECT_TRUE(db->Open()) << db->GetError().Get();
        return db;
    }
    void WriteStatic()
    {
        Ptr<Db2::Database> db = this->NewFile("export:db/static.db4");
        Ptr<Db2::Writer> w = this->Writer(db, "_Categories",
                                          { Db2::Column(Attr::CategoryName, Db2::Column::Primary), Db2::Column(Attr::IsVirtualCategory),
                                            Db2::Column(Attr::IsSpecialCategory), Db2::Column(Attr::CategoryTemplateTable),
                                            Db2::Column(Attr::CategoryInstanceTable) });
        // Each row holds the category name, the template table and the instance table, read as
        // r[0], r[1] and r[2] below.
        const char* rows[][3] = { { "Unit", "_Template_Unit", "_Instance_Unit" },
                                  { "Tree", "", "_Instance_Tree" },
                                  { "Empty", "", "" } };
        for (auto& r : rows)
        {
            w->BeginRow();
            w->SetString(Attr::CategoryName, r[0]);
            w->SetBool(Attr::IsVirtualCategory, false);
            w->SetBool(Attr::IsSpecialCategory, false);
            w->SetString(Attr::CategoryTemplateTable, r[1]);
            w->SetString(Attr::CategoryInstanceTable, r[2]);
            w->EndRow();
        }
        ASSERT_TRUE(w->Close());
        w = this->Writer(db, "_Template_Unit", { Db2::Column(Attr::Id, Db2::Column::Primary), Db2::Column(Attr::Name), Db2::Column(Hp) });
        w->BeginRow();
        w->SetString(Attr::Id, "knight");
        w->SetString(Attr::Name, "Knight");
        w->SetInt(Hp, 40);
        w->EndRow();
        ASSERT_TRUE(w->Close());
        db->Close();
    }
    /// level "Home": units u0, u1 and tree t0; level "Far": unit f0 and
    /// "Big": numBig units named "Same" (two more in "Far")
    void WriteGame(int numBig)
    {
        Ptr<Db2::Database> db = this->NewFile("export:db/game.db4");
        Ptr<Db2::Writer> w = this->Writer(db, "_Instance_Unit",
                                          { Db2::Column(Attr::Guid, Db2::Column::Primary), Db2::Column(Attr::Id), Db2::Column(Attr::Name),
                                            Db2::Column(Attr::_Level), Db2::Column(Hp), Db2::Column(Attr::Transform) });
        // The lambda captures w by reference, and w is later set to the writers of other tables.
        // It may therefore be called only until the writer of _Instance_Unit is closed. Every row
        // gets a new GUID, the template id "knight" and Hp 5; Transform is a column of the table
        // but is left unset.
        auto row = [&](const char* level, const char* name)
        {
            zGuid g;
            g.Generate();
            w->BeginRow();
            w->SetGuid(Attr::Guid, g);
            w->SetString(Attr::Id, "knight");
            w->SetString(Attr::Name, name);
            w->SetString(Attr::_Level, level);
            w->SetInt(Hp, 5);
            w->EndRow();
        };
        row("Home", "u0");
        row("Home", "u1");
        row("Far", "f0");
        row("Far", "Same");
        row("Far", "Same");
        for (int i = 0; i < numBig; i++) row("Big", "Same");
        ASSERT_TRUE(w->Close());
        // Only "Home" gets a level row. "Far" and "Big" exist just as the _Level value of their
        // instances, which the test for deleting levels relies on.
        w = this->Writer(db, "_Instance_Levels", { Db2::Column(Attr::Id, Db2::Column::Primary), Db2::Column(Attr::_Layers) });
        w->BeginRow();
        w->SetString(Attr::Id, "Home");
        w->SetString(Attr::_Layers, "base;night");
        w->EndRow();
        ASSERT_TRUE(w->Close());
        // This table has no Id column, so a lookup by Id can match units but never the tree.
        w = this->Writer(db, "_Instance_Tree",
                         { Db2::Column(Attr::Guid, Db2::Column::Primary), Db2::Column(Attr::Name), Db2::Column(Attr::_Level) });
        zGuid g;
        g.Generate();
        w->BeginRow();
        w->SetGuid(Attr::Guid, g);
        w->SetString(Attr::Name, "t0");
        w->SetString(Attr::_Level, "Home");
        w->EndRow();
        ASSERT_TRUE(w->Close());
        db->Close();
    }
    // Counts the rows of a level in the game database itself, not in the tables the category
    // manager holds in memory. That is how tests see whether a change has reached the file.
    int CountRows(const char* table, const char* level)
    {
        Ptr<Db2::Reader> r = Db2::DbFactory::Instance()->CreateReader();
        r->SetDatabase(this->dbServer->GetGameDatabase());
        r->SetTableName(table);
        r->AddFilterAttr(Attr::Attribute(Attr::_Level, level));
        EXPECT_TRUE(r->Open()) << r->GetError().Get();
        int n = r->GetNumRows();
        r->Close();
        return n;
    }
    /// names of the entities, sorted
    static std::string Names(const Util::Array<Ptr<Entity>>& es)
    {
        std::multiset<std::string> names;
        for (IndexT i = 0; i < es.Size(); i++) names.insert(es[i]->GetString(Attr::Name).Get());
        std::string s;
        for (const std::string& n : names) s += (s.empty() ? "" : ",") + n;
        return s;
    }

    // Has to be larger than CategoryManager::MaxGuidsPerQuery, or the last lookup test would not
    // get past the limit; that test asserts it.
    static constexpr int bigLevelRows = 1200;
    Ptr<Db2::DbServer> dbServer;
    Ptr<Game::Server> server;
    Ptr<CategoryManager> categories;
    Ptr<FactoryManager> factory;
    Ptr<EntityManager> entities;
    Managers::WorldManagerHooks hooks;
};
} // namespace

// Follows the loading order: categories and templates are there once the manager exists, while
// instance tables appear only with LoadInstances().
TEST_F(WorldTest, CategoriesTemplatesAndInstancesLoad)
{
    ASSERT_EQ(3, categories->GetNumCategories());
    EXPECT_STREQ("Tree", categories->GetCategoryByIndex(1).GetName().Get());
    EXPECT_TRUE(categories->HasTemplateTable("Unit"));
    EXPECT_FALSE(categories->HasTemplateTable("Empty"));
    EXPECT_FALSE(categories->HasInstanceTable("Empty"));
    EXPECT_FALSE(categories->HasInstanceTable("Unit")) << "instances come with a level";

    // The capture starts right before the call, so the message about "Gone" must come from
    // LoadInstances() and not from the creation of the managers.
    FrameworkTest::PrintCapture capture;
    categories->LoadInstances("Home");
    EXPECT_NE(std::string::npos, capture.Text().find("Obsolete Category 'Gone' in blueprints.xml"));
    // Three rows belong to "Home": u0 and u1 in the unit table and t0 in the tree table.
    EXPECT_EQ(3, categories->GetNumInstances());
    // the blueprint's property added its attribute to the category
    Db2::ValueTable* units = categories->GetInstanceTable("Unit");
    ASSERT_TRUE(units->HasColumn(Armor));
    EXPECT_EQ(3, units->GetInt(Armor, 0));

    // An entry is a table together with a row index, so a value is read through Values() at
    // GetRowIndex(). An unknown id gives an invalid entry, which must be checked with IsValid()
    // before use.
    CategoryManager::Entry t = categories->GetTemplate("Unit", "knight");
    ASSERT_TRUE(t.IsValid());
    EXPECT_EQ(40, t.Values()->GetInt(Hp, t.GetRowIndex()));
    EXPECT_FALSE(categories->GetTemplate("Unit", "nobody").IsValid());
    EXPECT_TRUE(categories->FindTemplateByAttr(Attr::Attribute(Attr::Name, "Knight"), "Unit").IsValid());

    // an attribute no instance table has: nothing, without a query
    EXPECT_EQ(0, categories->GetInstancesByAttr(Attr::Attribute(Attr::LocaId, "x"), false, false).Size());
    // A death test runs its statement in a child process, so the managers of the parent are
    // unchanged and the test can go on. The text is a pattern matched against the error output.
    EXPECT_DEATH(categories->CreateInstanceFromTemplate("Nope", "knight"), "invalid cateory 'Nope'!");
    EXPECT_DEATH(categories->CreateInstanceFromTemplate("Unit", "nobody"),
                 "template id 'nobody' not found in category 'Unit'!");
}

// Creates entities from attributes, from a template and from another entity, then follows their
// rows into the file and out again.
TEST_F(WorldTest, BlueprintsAssembleEntities)
{
    const Util::Array<FactoryManager::BluePrint>& bps = factory->GetBluePrints();
    // All five blueprints are kept, the second "Unit" included; the duplicate matters only in the
    // search by name.
    ASSERT_EQ(5, bps.Size());
    EXPECT_STREQ("TstMissing", bps[1].properties[1].Get());
    EXPECT_EQ(0, bps[2].properties.Size());
    EXPECT_EQ(0, factory->FindBluePrintIndex("Unit")) << "the first of two blueprints wins";

    categories->LoadInstances("Home");
    // New entities take their _Level from this name. The tree is created with no attributes at all
    // and still gets "Home", along with a valid GUID.
    factory->SetCurrentLevelName("Home");
    Ptr<Entity> tree = factory->CreateEntityByAttrs("Tree", Util::Array<Attr::Attribute>(), Entity::LivePool);
    EXPECT_EQ(0, tree->GetProperties().Size());
    // Creating an entity does not activate it. The caller has to hand it to the entity manager
    // with AttachEntity().
    EXPECT_FALSE(tree->IsActive());
    EXPECT_STREQ("Home", tree->GetString(Attr::_Level).Get());
    EXPECT_TRUE(tree->GetGuid(Attr::Guid).IsValid());
    entities->AttachEntity(tree);

    // a property class that does not exist stops the first creation
    EXPECT_DEATH(factory->CreateEntityByCategory("Empty", categories->GetInstanceTable("Tree"), 0, Entity::LivePool),
                 "Properties::TstMissing");
    // The values come from the template row, hence Hp 40 where the instances in the file have 5.
    // The level again comes from the current level name.
    Ptr<Entity> knight = factory->CreateEntityByTemplate("Unit", "knight", Entity::LivePool);
    ASSERT_EQ(1, knight->GetProperties().Size());
    EXPECT_EQ(40, knight->GetInt(Hp));
    EXPECT_STREQ("Home", knight->GetString(Attr::_Level).Get());
    entities->AttachEntity(knight);
    EXPECT_DEATH(factory->CreateEntity("Other"), "unknown entity class name 'Other'!");
    // The parentheses are escaped because the expected message is a regular expression; unescaped
    // they would form a group and not match the printed ones.
    EXPECT_DEATH(factory->CreateEntityByCategory("Nope", categories->GetInstanceTable("Tree"), 0, Entity::LivePool),
                 "CreateEntityByCategory\\(Nope\\): category not found in blueprints.xml!");

    // a copy keeps the level but gets a fresh GUID
    factory->SetCurrentLevelName("Elsewhere");
    // The current level is now "Elsewhere", so "Home" on the copy can only have come from the tree
    // it was made from.
    Ptr<Entity> copy = factory->CreateEntityByEntity(tree, Entity::SleepingPool);
    EXPECT_STREQ("Home", copy->GetString(Attr::_Level).Get());
    EXPECT_NE(tree->GetGuid(Attr::Guid), copy->GetGuid(Attr::Guid));
    EXPECT_EQ(Entity::SleepingPool, copy->GetEntityPool());
    entities->AttachEntity(copy);

    // commit stores the new rows with the property's new column
    server->Save();
    // Three rows: t0, which was in the file from the start, and the new rows of tree and copy.
    EXPECT_EQ(3, this->CountRows("_Instance_Tree", "Home"));

    // deleting an entity removes its row from the file at once
    entities->DeleteEntity(copy);
    entities->OnFrame();
    // The rows of t0 and tree are left. There was no second Save(), so the deletion reached the
    // file without one.
    EXPECT_EQ(2, this->CountRows("_Instance_Tree", "Home"));
}

// Separates three states of a row: with an entity, in memory without an entity, and only in the
// file. The live-only flag decides whether a lookup stops at the first or goes on to the other
// two.
TEST_F(WorldTest, LookupsByAttributeCreateSleepingEntities)
{
    categories->LoadInstances("Home");
    // the level's entities, live
    for (int i = 0; i < 2; i++)
    {
        // The index i is a row of the loaded unit table: 0 and 1 are u0 and u1. The tree t0 is
        // loaded too but gets no entity, which the live-only lookup below depends on.
        Ptr<Entity> e = factory->CreateEntityByCategory("Unit", categories->GetInstanceTable("Unit"), i, Entity::LivePool);
        entities->AttachEntity(e);
    }
    EXPECT_STREQ("u1", entities->GetEntityByName("u1", true)->GetString(Attr::Name).Get());
    EXPECT_TRUE(entities->HasLiveEntityByName("u0"));

    // live-only creates nothing and skips rows without an entity
    EXPECT_EQ(0, entities->GetEntitiesByAttr(Attr::Attribute(Attr::Name, "t0"), true).Size());
    // The last argument turns off the fatal error, so a lookup without a match returns a null
    // pointer. With the default, as in the death test below, it ends the program.
    EXPECT_EQ(0, entities->GetEntityByAttr(Attr::Attribute(Attr::Name, "f0"), true, false));
    int before = entities->GetEntities().Size();
    // (a death test's child cannot read the parent's exclusively locked file)
    EXPECT_DEATH(entities->GetEntityByName("nobody", true), "GetEntityByAttr failed, no entity found \\(attr: Name=nobody\\)!");
    EXPECT_EQ(before, entities->GetEntities().Size());

    // without live-only a row of another level is loaded and gets a sleeping entity
    Entity* f0 = entities->GetEntityByAttr(Attr::Attribute(Attr::Name, "f0"));
    // Must be an assert: the lines below use the pointer and would crash the test on null.
    ASSERT_NE(nullptr, f0);
    EXPECT_EQ(Entity::SleepingPool, f0->GetEntityPool());
    EXPECT_TRUE(f0->IsActive());
    // The lookup attached the new entity itself; the test makes no call to AttachEntity() for it.
    EXPECT_EQ(before + 1, entities->GetEntities().Size());
    EXPECT_EQ(f0, entities->GetEntityByAttr(Attr::Attribute(Attr::Name, "f0"))) << "found in memory the second time";
    // The three rows of "Home" plus f0. Only the matching row of "Far" was loaded, not its two
    // units named "Same".
    EXPECT_EQ(4, categories->GetNumInstances());

    // rows already in memory are not loaded twice
    Util::Array<Ptr<Entity>> knights = entities->GetEntitiesByAttr(Attr::Attribute(Attr::Id, "knight"));
    // Units in the file: u0 and u1, f0, two named "Same" in "Far", and 1200 in "Big", so 1205 in
    // all. The total below is one higher because t0 is in memory as well.
    EXPECT_EQ(5 + bigLevelRows, knights.Size());
    EXPECT_EQ(5 + bigLevelRows + 1, categories->GetNumInstances());

    // All attributes of the list have to match the same entity. Name u0 with Hp 5 does; once the
    // second one is set to 6, nothing matches, since every unit was written with 5.
    Util::Array<Attr::Attribute> both;
    both.Append(Attr::Attribute(Attr::Name, "u0"));
    both.Append(Attr::Attribute(Hp, 5));
    EXPECT_STREQ("u0", entities->GetEntityByAttrs(both, true)->GetString(Attr::Name).Get());
    both[1] = Attr::Attribute(Hp, 6);
    EXPECT_DEATH(entities->GetEntityByAttrs(both, true, true), "GetEntityByAttrs failed \\(liveOnly=yes\\):\nattr: Name=u0\nattr: TstHp=6\n");
    // Without live-only the file is searched as well, and still no row fits. With the error turned
    // off the result is null.
    EXPECT_EQ(0, entities->GetEntityByAttrs(both, false, false));
}

// Works without LoadInstances(), so the level functions are seen to act on the file. "Home" is
// checked again after the changes to other levels, as its rows must stay untouched.
TEST_F(WorldTest, LevelsAreDuplicatedRenamedAndDeleted)
{
    EXPECT_TRUE(categories->HasLevel("Home"));
    EXPECT_FALSE(categories->HasLevel("Copy"));
    categories->DuplicateLevel("Home", "Copy");
    EXPECT_TRUE(categories->HasLevel("Copy"));
    EXPECT_EQ(2, this->CountRows("_Instance_Unit", "Copy"));
    EXPECT_EQ(1, this->CountRows("_Instance_Tree", "Copy"));
    EXPECT_EQ(2, this->CountRows("_Instance_Unit", "Home")) << "only the rows that were there are copied";
    std::set<zGuid> guids;
    for (const char* level : { "Home", "Copy" })
    {
        Util::Array<Ptr<Db2::Dataset>> ds = categories->GetLevelInstanceDatasets(level);
        // One dataset for each instance table with rows of the level, here units and the tree. The
        // first holds the units, as the count of four GUIDs below requires: two from each of the
        // two levels.
        ASSERT_EQ(2, ds.Size());
        // A set drops duplicates, so a GUID shared between original and copy would make it smaller
        // than four.
        for (int r = 0; r < ds[0]->Values()->GetNumRows(); r++) guids.insert(ds[0]->Values()->GetGuid(Attr::Guid, r));
    }
    EXPECT_EQ(4u, guids.size()) << "every copy has a fresh GUID";

    categories->RenameLevel("Copy", "Moved");
    EXPECT_FALSE(categories->HasLevel("Copy"));
    EXPECT_TRUE(categories->HasLevel("Moved"));
    EXPECT_EQ(2, this->CountRows("_Instance_Unit", "Moved"));
    Ptr<Db2::Reader> r = Db2::DbFactory::Instance()->CreateReader();
    r->SetDatabase(dbServer->GetGameDatabase());
    r->SetTableName("_Instance_Levels");
    r->AddFilterAttr(Attr::Attribute(Attr::Id, "Moved"));
    ASSERT_TRUE(r->Open());
    // The reader must be placed on a row before values are read. The filter on the Id leaves the
    // row of "Moved" as the one to read.
    r->SetToRow(0);
    EXPECT_STREQ("base;night", r->GetString(Attr::_Layers).Get()) << "the level row keeps its other columns";
    r->Close();

    // Removes both the level row, seen through HasLevel(), and the instances, seen by counting
    // rows.
    categories->DeleteLevel("Moved");
    EXPECT_FALSE(categories->HasLevel("Moved"));
    EXPECT_EQ(0, this->CountRows("_Instance_Unit", "Moved"));
    // a level without a level row loses its instances, nothing else
    categories->DeleteLevel("Far");
    EXPECT_EQ(0, this->CountRows("_Instance_Unit", "Far"));
    EXPECT_TRUE(categories->HasLevel("Home"));
    EXPECT_EQ(2, this->CountRows("_Instance_Unit", "Home"));
}

// The lookup has to leave out rows already in memory when it asks the file for more. With 1200 of
// them loaded the GUIDs no longer fit into one query, and rows must be neither lost nor loaded
// twice.
TEST_F(WorldTest, LookupsWorkPastTheQueryParameterLimit)
{
    // more rows in memory than one query may exclude by GUID
    categories->LoadInstances("Big");
    ASSERT_GT(bigLevelRows, CategoryManager::MaxGuidsPerQuery);
    ASSERT_EQ(bigLevelRows, categories->GetInstanceTable("Unit")->GetNumRows());
    // All 1200 rows of "Big" are named "Same" and are in memory; the two in "Far" come from the
    // file, which makes 1202. The table itself must grow by just those two.
    Util::Array<CategoryManager::Entry> rows = categories->GetInstancesByAttr(Attr::Attribute(Attr::Name, "Same"), false, false);
    EXPECT_EQ(bigLevelRows + 2, rows.Size());
    EXPECT_EQ(bigLevelRows + 2, categories->GetInstanceTable("Unit")->GetNumRows());
    std::set<zGuid> guids;
    // Collects the GUIDs in a set, so a row returned twice would leave fewer than 1202 entries
    // even if the count of results were right.
    for (IndexT i = 0; i < rows.Size(); i++) guids.insert(rows[i].Values()->GetGuid(Attr::Guid, rows[i].GetRowIndex()));
    EXPECT_EQ((size_t)bigLevelRows + 2, guids.size()) << "no row twice";
    EXPECT_EQ(0, categories->GetInstanceTable("Unit")->GetNewRowIndices().Size()) << "loaded rows are not new";

    // and entities for all of them; a second lookup finds them in memory
    Util::Array<Ptr<Entity>> es = entities->GetEntitiesByAttr(Attr::Attribute(Attr::Name, "Same"));
    EXPECT_EQ(bigLevelRows + 2, es.Size());
    EXPECT_EQ(Entity::SleepingPool, es[0]->GetEntityPool());
    // A live-only lookup passes over the entities that the lookup before it has just made in the
    // sleeping pool.
    EXPECT_EQ(0, entities->GetEntitiesByAttr(Attr::Attribute(Attr::Name, "Same"), true).Size()) << "they sleep";
    EXPECT_EQ(bigLevelRows + 2, entities->GetEntitiesByAttr(Attr::Attribute(Attr::Name, "Same")).Size());
    // No entity was attached before these lookups, so the total equals the number of matches and
    // the second lookup has added none.
    EXPECT_EQ(bigLevelRows + 2, entities->GetEntities().Size());
    EXPECT_EQ(bigLevelRows + 2, categories->GetInstanceTable("Unit")->GetNumRows());
}

// Lets the factory manager read two bad blueprint files. Each is written by the parent, then read
// by the child process of the death test.
TEST_F(WorldTest, MalformedBlueprintFilesStopWithTheirMessage)
{
    this->entities->RemoveAllEntities();
    struct Case { const char* xml; const char* message; };
    // The first text is well-formed XML, but its root is "Blueprints" and not "BluePrints": the
    // comparison respects case. The second breaks off inside a tag, cannot be parsed and is
    // reported as a file that could not be opened.
    const Case cases[] = {
        { "<Blueprints><Entity type=\"A\" cppclass=\"Entity\"/></Blueprints>", "not a valid blueprints file!" },
        { "<BluePrints><Entity type=\"A\"", "could not open 'data:tables/blueprints.xml'!" },
    };
    for (const Case& c : cases)
    {
        this->Write("data/tables/blueprints.xml", c.xml);
        // The old manager is taken off the server and released before a new one is created. This
        // happens only in the child, so the parent keeps its factory for the next case and for
        // TearDown().
        EXPECT_DEATH(
            {
                server->RemoveManager(factory);
                factory = 0;
                FactoryManager::Create();
            },
            c.message);
    }
}

namespace
{
/// a static database made by SQLite itself: the categories "Unit" (with a
/// template table) and "Tree" (without), one template row, then the case's
/// change
class StaticValuesTest : public TestSupport::KernelFixture
{
protected:
    void SetUp() override
    {
        TestSupport::KernelFixture::SetUp();
        this->fs->SetAssign("export", this->Path("export").c_str());
        this->dbServer = Db2::DbServer::Create();
    }
    void TearDown() override
    {
        // Load() closes the database itself, but a test may open it again afterwards and leave it
        // open, as the one below does.
        if (this->dbServer->IsStaticDatabaseOpen())
        {
            this->dbServer->CloseStaticDatabase();
        }
        this->dbServer = 0;
        TestSupport::KernelFixture::TearDown();
    }
    /// what loading the categories and templates of the file printed; empty
    /// when they loaded
    std::string Load(const std::vector<std::string>& sql)
    {
        // The same file that the database server knows as "export:db/static.db4"; SQLite needs the
        // real path on disk.
        const std::string file = this->Path("export/db/static.db4");
        std::filesystem::create_directories(this->Path("export/db"));
        // Takes away the file of the case before, whose tables would make the CREATE TABLE
        // statements fail. A file that does not exist is no error here.
        std::filesystem::remove(file);
        sqlite3* h = 0;
        EXPECT_EQ(SQLITE_OK, sqlite3_open(file.c_str(), &h));
        std::vector<std::string> all = {
            "CREATE TABLE _Categories (CategoryName TEXT PRIMARY KEY, IsVirtualCategory INTEGER, IsSpecialCategory INTEGER, "
            "CategoryTemplateTable TEXT, CategoryInstanceTable TEXT)",
            "INSERT INTO _Categories VALUES ('Unit', 0, 0, '_Template_Unit', '_Instance_Unit'), ('Tree', 0, 0, '', '_Instance_Tree')",
            "CREATE TABLE _Template_Unit (Id TEXT PRIMARY KEY, Name TEXT, Graphics TEXT, LocaText TEXT)",
            "INSERT INTO _Template_Unit VALUES ('knight', 'Knight', 'units/knight;units/knight_var001', 'A knight.')",
        };
        // The statements of the case run last, so they can change or replace the tables just made.
        all.insert(all.end(), sql.begin(), sql.end());
        for (const std::string& s : all)
        {
            EXPECT_EQ(SQLITE_OK, sqlite3_exec(h, s.c_str(), 0, 0, 0)) << s.substr(0, 200) << ": " << sqlite3_errmsg(h);
        }
        // Closed before the database server opens the file, so that no second connection is left
        // on it.
        sqlite3_close(h);
        EXPECT_TRUE(this->dbServer->OpenStaticDatabase("export:db/static.db4")) << this->dbServer->GetError().Get();
        FrameworkTest::PrintCapture capture;
        {
            Ptr<CategoryManager> cm = CategoryManager::Create();
            // LoadTemplates() runs only when the categories have loaded, so a refused category
            // table yields its own message and nothing from the templates. Success and empty
            // output must go together, which the next line checks.
            const bool loaded = cm->LoadCategories() && cm->LoadTemplates();
            EXPECT_EQ(loaded, capture.Text().empty()) << capture.Text();
        }
        // The manager is gone by now, released at the end of the block above, so nothing it held
        // is in use when the database closes.
        this->dbServer->CloseStaticDatabase();
        return capture.Text();
    }
    Ptr<Db2::DbServer> dbServer;
};

/// a SQL text of that many bytes made by repeating a piece
std::string
Repeated(const std::string& piece, size_t bytes)
{
    // The hex of n zero bytes is n times "00", and each pair is replaced by the piece. For the 12
    // bytes of "a long text " and 65537 bytes, n is 65537 / 12 + 1 = 5462, which gives 65544
    // bytes, cut to 65537. SQLite builds the value, so even 100 MB needs only a short statement.
    // The piece must not be empty, and must be plain ASCII without quotes, since substr counts
    // characters.
    return "substr(replace(hex(zeroblob(" + std::to_string(bytes / piece.size() + 1) + ")), '00', '" + piece + "'), 1, " +
           std::to_string(bytes) + ")";
}
} // namespace

// A column the program reads that a table lacks, and a name, a path, a
// list of them or a text past its bound, refuse the database in one line
// naming the file, the table and the column; values at the bounds load.
TEST_F(StaticValuesTest, AMissingColumnOrAValuePastItsBoundRefusesTheDatabaseInOneLine)
{
    const std::string file = "The world database 'export:db/static.db4'";
    // a failed read names the file on disk too
    const std::string disk = "'" + this->Path("export/db/static.db4") + "': ";
    // The expected output is compared as a whole, so a second line or a changed word fails. A
    // column is removed by copying the others into a new table that takes the old name. Bounds are
    // tried from both sides: 201 bytes for a name are refused and 200 load, 65537 for a text are
    // refused and 65536 load. At the bound of 4096 the list holds 20 names of 200 bytes, each with
    // its separator, and a rest of 76 bytes.
    const struct
    {
        const char* what;
        std::vector<std::string> sql;
        std::string said;
    } cases[] = {
        { "no CategoryName",
          { "CREATE TABLE c2 AS SELECT IsVirtualCategory, IsSpecialCategory, CategoryTemplateTable, CategoryInstanceTable FROM _Categories",
            "DROP TABLE _Categories", "ALTER TABLE c2 RENAME TO _Categories" },
          file + " has no column 'CategoryName' in its table '_Categories'!\n" },
        { "a template table without Id",
          { "CREATE TABLE t2 AS SELECT Name, Graphics FROM _Template_Unit", "DROP TABLE _Template_Unit",
            "ALTER TABLE t2 RENAME TO _Template_Unit" },
          file + " has no column 'Id' in its table '_Template_Unit'!\n" },
        { "a graphics name of 600 bytes", { "UPDATE _Template_Unit SET Graphics = " + Repeated("g", 600) },
          file + " is refused: table '_Template_Unit': " + disk + "Sqlite3Command::ReadResultRow(): column 'Graphics' holds a name of more "
                 "than 200 bytes in its list\n" },
        { "a graphics list of 10 MB", { "UPDATE _Template_Unit SET Graphics = " + Repeated("terrain/t_grass;", 10 << 20) },
          file + " is refused: table '_Template_Unit': " + disk + "Sqlite3Command::ReadResultRow(): column 'Graphics' holds 10485760 bytes "
                 "where a list of names may hold at most 4096\n" },
        { "a template name of 201 bytes", { "UPDATE _Template_Unit SET Name = " + Repeated("n", 201) },
          file + " is refused: table '_Template_Unit': " + disk + "Sqlite3Command::ReadResultRow(): column 'Name' holds 201 bytes where a "
                 "name may hold at most 200\n" },
        { "a category name of 600 bytes", { "UPDATE _Categories SET CategoryName = " + Repeated("C", 600) + " WHERE CategoryName = 'Tree'" },
          "CategoryManager::LoadCategories(): error opening _Category table of 'export:db/static.db4'! table '_Categories': " + disk +
          "Sqlite3Command::ReadResultRow(): column 'CategoryName' holds 600 bytes where a name may hold at most 200\n" },
        { "a text of 65537 bytes", { "UPDATE _Template_Unit SET LocaText = " + Repeated("a long text ", 65537) },
          file + " is refused: table '_Template_Unit': " + disk + "Sqlite3Command::ReadResultRow(): column 'LocaText' holds 65537 bytes where a "
                 "text may hold at most 65536\n" },
        { "a text of 100 MB", { "UPDATE _Template_Unit SET LocaText = " + Repeated("a long text ", 100 << 20) },
          file + " is refused: table '_Template_Unit': " + disk + "Sqlite3Command::ReadResultRow(): column 'LocaText' holds 104857600 bytes "
                 "where a text may hold at most 65536\n" },
        // no categories at all: nothing to load
        { "a table of no categories", { "DELETE FROM _Categories" }, "" },
        { "values at their bounds",
          { "UPDATE _Template_Unit SET Name = " + Repeated("n", 200) + ", Graphics = " + Repeated("units/" + std::string(194, 'k') + ";", 4096) +
            ", LocaText = " + Repeated("a long text ", 65536) },
          "" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.said, this->Load(c.sql)) << c.what;
    }
    // a reader told of the columns it reads refuses a table without one
    ASSERT_TRUE(this->dbServer->OpenStaticDatabase("export:db/static.db4"));
    // Reads the file left by the last case, whose template table has its Id column but no Physics.
    // The required attributes must be named before Open(), which then fails on the missing one.
    Ptr<Db2::Reader> reader = Db2::DbFactory::Instance()->CreateReader();
    reader->SetDatabase(this->dbServer->GetStaticDatabase());
    reader->SetTableName("_Template_Unit");
    reader->AddRequiredAttr(Attr::Id);
    reader->AddRequiredAttr(Attr::Physics);
    EXPECT_FALSE(reader->Open());
    // The error text of the reader has no line break at its end, unlike the lines printed by the
    // category manager in the cases above.
    EXPECT_STREQ((file + " has no column 'Physics' in its table '_Template_Unit'!").c_str(), reader->GetError().Get());
}
