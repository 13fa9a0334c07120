//------------------------------------------------------------------------------
//  The game's factory manager over real world databases: blueprint class
//  names give the map entities, and a transporter's loaded sign is made
//  from its template, attached, moved and shown through the framework.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include "framework/attr/attributes.h"
#include "framework/db2/column.h"
#include "framework/db2/database.h"
#include "framework/db2/dbfactory.h"
#include "framework/db2/dbserver.h"
#include "framework/db2/writer.h"
#include "framework/game/server.h"
#include "framework/managers/categorymanager.h"
#include "framework/managers/entitymanager.h"
#include "framework/managers/worldhooks.h"
#include "game/managers/hvfactorymanager.h"
#include "hvmapentityfixture.h"
#include "support/kernelfixture.h"

namespace Properties
{
/// writes down the messages of the loaded signs it sits on
class HvTstSignLog : public Game::Property
{
    // Gives the class its own run-time type and Create(). It works only together with the register
    // and implement macros after the namespace, which have to name the class with its namespace.
    FoundationDeclareClass(HvTstSignLog);
public:
    // A property is handed just the messages it registers, so the two ids here decide what can
    // reach the log. The base call keeps whatever the framework's own property accepts.
    void SetupAcceptedMessages() override
    {
        this->RegisterMessage(Message::GfxSetVisible::Id);
        this->RegisterMessage(Message::UpdateTransform::Id);
        Game::Property::SetupAcceptedMessages();
    }
    // Turns each message into one short line in the order of arrival, so a test can compare both
    // content and order with a vector of strings. Whatever isn't GfxSetVisible is cast to
    // UpdateTransform without a check, so a newly registered message needs its own branch here.
    void HandleMessage(Message::Msg* msg) override
    {
        if (msg->CheckId(Message::GfxSetVisible::Id))
        {
            Lines().push_back(static_cast<Message::GfxSetVisible*>(msg)->GetVisible() ? "shown" : "hidden");
        }
        else
        {
            vector3 t = static_cast<Message::UpdateTransform*>(msg)->GetMatrix().pos_component();
            char buf[64];
            // %g drops trailing zeros: a translation of (10.0, 1.0, 20.0) is logged as "at 10 1
            // 20", the form the expectations use.
            snprintf(buf, sizeof(buf), "at %g %g %g", t.x, t.y, t.z);
            Lines().push_back(buf);
        }
    }
    // The log is static because the blueprint creates the property and a test has no pointer to
    // it. All instances share the one list, so it must be cleared before each part of a test that
    // compares it.
    static std::vector<std::string>& Lines()
    {
        static std::vector<std::string> lines;
        return lines;
    }
};
} // namespace Properties
// Registers the class by name so that it can be created from the string in the blueprint XML,
// which leaves out the namespace.
FoundationRegisterClass(Properties::HvTstSignLog);
FoundationImplementClass(Properties::HvTstSignLog, Game::Property);

using Game::HvUnit;
using Managers::HvFactoryManager;

namespace
{
// Two blueprints cover the test: "Unit" maps to the game class HvUnit, while "LoadedSign" is a
// plain Entity whose one property is the log above. Any visibility or transform message sent to a
// sign is therefore written down instead of drawn.
const char* const BluePrintsXml = "<BluePrints>\n"
                                  "  <Entity type=\"Unit\" cppclass=\"HvUnit\"/>\n"
                                  "  <Entity type=\"LoadedSign\" cppclass=\"Entity\">\n"
                                  "    <Property type=\"HvTstSignLog\"/>\n"
                                  "  </Entity>\n"
                                  "</BluePrints>\n";

// Runs the real category, factory and entity managers over two small databases written afresh for
// each test. The written category names, table names and blueprint types have to agree: "Unit" and
// "LoadedSign" appear in all three places.
class HvFactoryTest : public TestSupport::KernelFixture
{
protected:
    // The order matters. The assigns come first because the later paths use them, the blueprint
    // file exists before the factory manager is created, and both databases are written and closed
    // before the server opens them. The managers are attached to an open game server, and
    // instances are loaded last.
    void SetUp() override
    {
        TestSupport::KernelFixture::SetUp();
        this->fs->SetAssign("export", this->Path("export").c_str());
        this->fs->SetAssign("data", this->Path("data").c_str());
        this->Write("data/tables/blueprints.xml", BluePrintsXml);
        this->dbServer = Db2::DbServer::Create();
        this->WriteStatic();
        this->WriteGame();
        ASSERT_TRUE(this->dbServer->OpenStaticDatabase("export:db/static.db4"));
        ASSERT_TRUE(this->dbServer->OpenGameDatabase("export:db/game.db4"));
        this->server = Game::Server::Create();
        this->server->Open();
        this->server->SetWorldHooks(&this->hooks);
        this->categories = Managers::CategoryManager::Create();
        this->factory = HvFactoryManager::Create();
        this->entities = Managers::EntityManager::Create();
        this->server->AttachManager(this->categories);
        this->server->AttachManager(this->factory);
        this->server->AttachManager(this->entities);
        this->categories->LoadInstances("Map");
        this->factory->SetCurrentLevelName("Map");
        // The log outlives a test because it is static, so lines left by an earlier test are
        // dropped here.
        Properties::HvTstSignLog::Lines().clear();
    }
    // Undoes SetUp from the top down: entities go while the server and its managers still exist,
    // then the server closes, then the managers are released, and the databases close after
    // everything that might use them.
    void TearDown() override
    {
        this->entities->RemoveAllEntities();
        this->server->Close();
        this->server = 0;
        this->entities = 0;
        this->factory = 0;
        this->categories = 0;
        this->dbServer->CloseAllDatabases();
        this->dbServer = 0;
        TestSupport::KernelFixture::TearDown();
    }
    // Opens a writer on one table with the given columns. The caller writes rows between BeginRow
    // and EndRow and must Close it. It uses EXPECT because a gtest ASSERT can't be used in a
    // function that returns a value.
    Ptr<Db2::Writer> Writer(Db2::Database* db, const char* table, std::initializer_list<Db2::Column> cols)
    {
        Ptr<Db2::Writer> w = Db2::DbFactory::Instance()->CreateWriter();
        w->SetDatabase(db);
        w->SetTableName(table);
        for (const Db2::Column& c : cols) w->AddColumn(c);
        EXPECT_TRUE(w->Open()) << w->GetError().Get();
        return w;
    }
    // ReadWriteCreate lets Open succeed although the file doesn't exist yet. The caller closes the
    // database, which must happen before the server opens the same file.
    Ptr<Db2::Database> NewFile(const char* path)
    {
        Ptr<Db2::Database> db = Db2::DbFactory::Instance()->CreateDatabase();
        db->SetFilename(path);
        db->SetAccessMode(Db2::Database::ReadWriteCreate);
        EXPECT_TRUE(db->Open()) << db->GetError().Get();
        return db;
    }
    // Writes the category table and then one template table for each category it lists.
    void WriteStatic()
    {
        Ptr<Db2::Database> db = this->NewFile("export:db/static.db4");
        Ptr<Db2::Writer> w = this->Writer(db, "_Categories",
                                          { Db2::Column(Attr::CategoryName, Db2::Column::Primary), Db2::Column(Attr::IsVirtualCategory),
                                            Db2::Column(Attr::IsSpecialCategory), Db2::Column(Attr::CategoryTemplateTable),
                                            Db2::Column(Attr::CategoryInstanceTable) });
        for (const char* c : { "Unit", "LoadedSign" })
        {
            w->BeginRow();
            w->SetString(Attr::CategoryName, c);
            w->SetBool(Attr::IsVirtualCategory, false);
            w->SetBool(Attr::IsSpecialCategory, false);
            // For "Unit" this gives "_Template_Unit" and "_Instance_Unit". The tables themselves
            // are created under the same composed names further down and in WriteGame, so the
            // prefixes must change together.
            w->SetString(Attr::CategoryTemplateTable, zString("_Template_") + c);
            w->SetString(Attr::CategoryInstanceTable, zString("_Instance_") + c);
            w->EndRow();
        }
        ASSERT_TRUE(w->Close());
        for (const char* c : { "Unit", "LoadedSign" })
        {
            w = this->Writer(db, (std::string("_Template_") + c).c_str(), { Db2::Column(Attr::Id, Db2::Column::Primary), Db2::Column(Attr::Transform) });
            w->BeginRow();
            // The template's id equals its category name, which is why the tests call
            // CreateEntityByTemplate with the same word twice.
            w->SetString(Attr::Id, c);
            w->SetMatrix44(Attr::Transform, matrix44());
            w->EndRow();
            ASSERT_TRUE(w->Close());
        }
        db->Close();
    }
    // Writes an instance table for each category with a single row. The row's level is "Elsewhere"
    // while SetUp works with level "Map", so the stored rows stand apart from the entities the
    // tests create.
    void WriteGame()
    {
        Ptr<Db2::Database> db = this->NewFile("export:db/game.db4");
        for (const char* c : { "Unit", "LoadedSign" })
        {
            Ptr<Db2::Writer> w = this->Writer(db, (std::string("_Instance_") + c).c_str(),
                                              { Db2::Column(Attr::Guid, Db2::Column::Primary), Db2::Column(Attr::Id),
                                                Db2::Column(Attr::_Level), Db2::Column(Attr::Transform) });
            zGuid g;
            // The guid is the primary key, so each row gets a freshly generated one.
            g.Generate();
            w->BeginRow();
            w->SetGuid(Attr::Guid, g);
            w->SetString(Attr::Id, c);
            w->SetString(Attr::_Level, "Elsewhere");
            w->SetMatrix44(Attr::Transform, matrix44());
            w->EndRow();
            ASSERT_TRUE(w->Close());
        }
        db->Close();
    }

    Ptr<Db2::DbServer> dbServer;
    Ptr<Game::Server> server;
    Ptr<Managers::CategoryManager> categories;
    Ptr<HvFactoryManager> factory;
    Ptr<Managers::EntityManager> entities;
    // The server is handed a pointer to this member, so it has to live until TearDown has closed
    // and released the server.
    Managers::WorldManagerHooks hooks;
};
} // namespace

TEST_F(HvFactoryTest, BlueprintClassNamesGiveTheMapEntities)
{
    // The game's manager must also be the one found through the base class's Instance(), since
    // framework code knows just that type.
    EXPECT_EQ(static_cast<Managers::FactoryManager*>(factory.get_unsafe()), Managers::FactoryManager::Instance());
    EXPECT_EQ(factory.get_unsafe(), HvFactoryManager::Instance());
    EXPECT_TRUE(Foundation::Factory::Instance()->ClassExists("Managers::HvFactoryManager"));
    struct Case
    {
        const char* name;
        const Foundation::Rtti* rtti;
        // -1 marks a class that isn't an HvEntity and so has no entity or menu type to compare.
        int kind;
        int menu;
    };
    const Case cases[] = {
        { "Entity", &Game::Entity::RTTI, -1, -1 },
        { "HvEntity", &Game::HvEntity::RTTI, 0, 0 },
        { "HvUnit", &Game::HvUnit::RTTI, 1, 1 },
        { "HvBuilding", &Game::HvBuilding::RTTI, 2, 0 },
        { "HvTerrain", &Game::HvTerrain::RTTI, 3, 0 },
    };
    for (const Case& c : cases)
    {
        Ptr<Game::Entity> e = factory->CreateEntity(c.name);
        EXPECT_TRUE(e->IsInstanceOf(*c.rtti)) << c.name;
        // Guards the static_casts below: for "Entity" the object is a plain Game::Entity and the
        // cast would be invalid.
        if (c.kind >= 0)
        {
            EXPECT_EQ(c.kind, static_cast<Game::HvEntity*>(e.get_unsafe())->GetEntityType()) << c.name;
            EXPECT_EQ(c.menu, static_cast<Game::HvEntity*>(e.get_unsafe())->GetMenuType()) << c.name;
        }
    }
    // Names are matched by exact case and without a namespace. The parentheses are escaped because
    // the expected text is a regular expression, and gtest runs the dying call in a child process,
    // so the test carries on afterwards.
    EXPECT_DEATH(factory->CreateEntity("hvunit"), "Managers::HvFactoryManager::CreateEntity\\(\\): unknown entity class name 'hvunit'!");
    EXPECT_DEATH(factory->CreateEntity("Game::HvUnit"), "unknown entity class name 'Game::HvUnit'!");

    Ptr<Game::Entity> unit = factory->CreateEntityByTemplate("Unit", "Unit", Game::Entity::LivePool);
    EXPECT_TRUE(unit->IsInstanceOf(HvUnit::RTTI)) << "the blueprint's class";
    EXPECT_STREQ("Unit", unit->GetCategory().Get());
    entities->AttachEntity(unit);
}

TEST_F(HvFactoryTest, ATransportersLoadedSignFollowsItAndShowsTheCargo)
{
    HvMapEntityTest::FakeShell shell;
    Ptr<HvUnit> boat = static_cast<HvUnit*>(factory->CreateEntityByTemplate("Unit", "Unit", Game::Entity::LivePool));
    // The letter decides whether CreateLoadedSign makes a sign; "D" is one that does.
    boat->SetString(HvUnit::UnitId, "D");
    boat->SetInt(HvUnit::UnitStructurePoints, 10);
    entities->AttachEntity(boat);
    matrix44 m;
    // A rotation other than identity, so that the comparison below can tell a copied rotation from
    // a default one.
    m.rotate_y(0.5f);
    m.set_translation(vector3(10.0f, 0.0f, 20.0f));
    boat->SetWorldTransform(m);
    // Row 3 of the matrix holds the translation, so m[3][2] is z, here 20. The qualified call
    // reads the attribute through the base class.
    EXPECT_EQ(20.0f, boat->Game::Entity::GetMatrix44(Attr::Transform).m[3][2]) << "the row's transform";

    boat->CreateLoadedSign();
    Game::Entity* sign = boat->GetLoadedSign();
    ASSERT_NE(nullptr, sign);
    EXPECT_STREQ("LoadedSign", sign->GetCategory().Get());
    EXPECT_TRUE(sign->IsActive()) << "attached to the entity manager";
    // An empty boat's sign is hidden as soon as it is made, and this is its first message: no
    // transform has been sent yet.
    EXPECT_EQ(std::vector<std::string>{ "hidden" }, Properties::HvTstSignLog::Lines());
    Properties::HvTstSignLog::Lines().clear();

    Ptr<HvUnit> soldier = HvUnit::Create();
    boat->Load(soldier);
    // The sign is moved before it is shown, so it can't appear at its old place. Its height is the
    // boat's 0 plus 1.
    EXPECT_EQ((std::vector<std::string>{ "at 10 1 20", "shown" }), Properties::HvTstSignLog::Lines());
    matrix44 expected = m;
    expected.m[3][1] = 1.0f;
    const matrix44& signRow = sign->GetMatrix44(Attr::Transform);
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++) EXPECT_EQ(expected.m[r][c], signRow.m[r][c]) << r << "," << c << ": same rotation, 1.0 higher";
    Properties::HvTstSignLog::Lines().clear();

    // The soldier was the boat's one passenger, so unloading hides the sign and sends no further
    // transform.
    boat->Unload();
    EXPECT_EQ(std::vector<std::string>{ "hidden" }, Properties::HvTstSignLog::Lines());

    // other letters get no sign
    Ptr<HvUnit> tank = static_cast<HvUnit*>(factory->CreateEntityByTemplate("Unit", "Unit", Game::Entity::LivePool));
    entities->AttachEntity(tank);
    // This unit's UnitId was not set, so it differs from the boat in the letter alone as far as
    // the sign is concerned.
    tank->CreateLoadedSign();
    EXPECT_EQ(nullptr, tank->GetLoadedSign());
}
