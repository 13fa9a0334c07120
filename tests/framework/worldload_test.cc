//------------------------------------------------------------------------------
//  World loading end to end on copies of the bundled world databases: new
//  game on the start level "test", the loader's progress texts, layers,
//  the environment object kinds, save, load and continue, and the focus and
//  mouse-query managers, with recording stand-ins for the servers that
//  show the world.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <vector>
#include "framework/attr/attributes.h"
#include "framework/db2/database.h"
#include "framework/db2/dbfactory.h"
#include "framework/db2/command.h"
#include "framework/db2/dbserver.h"
#include "framework/db2/reader.h"
#include "framework/db2/valuetable.h"
#include "framework/game/server.h"
#include "framework/loader/entityloaders.h"
#include "framework/loader/levelloader.h"
#include "framework/navigation/map.h"
#include "framework/loader/loaderserver.h"
#include "framework/managers/categorymanager.h"
#include "framework/managers/entitymanager.h"
#include "framework/managers/envquerymanager.h"
#include "framework/managers/enventitymanager.h"
#include "framework/managers/factorymanager.h"
#include "framework/managers/focusmanager.h"
#include "framework/managers/globalattrsmanager.h"
#include "framework/managers/worldmanagers.h"
#include "framework/managers/worldsetupserver.h"
#include "framework/properties/environmentproperties.h"
#include "framework/properties/inputproperty.h"
#include "framework/properties/mouseinputproperties.h"
#include "framework/remote/remoteserver.h"
#include "framework/sequencer/sequencermanager.h"
#include "framework/input2/inputserver.h"
#include "framework/input2/mouse.h"
#include "framework/game/time/timesource.h"
#include "framework/message/cameramessages.h"
#include "framework/message/movemessages.h"
#include <functional>
#include <sqlite3.h>
#include "printcapture.h"
#include "support/damagedpages.h"
#include "support/kernelfixture.h"
#include "support/smalldisk.h"
#include "support/remotetoolclient.h"

using Managers::WorldServices;

namespace
{
/// records what the world managers ask of the servers that show the world
class RecordingServices : public WorldServices
{
public:
    class Window : public WorldServices::ProgressWindow
    {
    public:
        std::vector<std::string>* texts = 0;
        void RenderFrame() override { this->texts->push_back(this->text.Get()); }
    };

    std::vector<std::string> progress;
    std::vector<std::string> calls;
    bbox3 physicsBox, graphicsBox;
    int cellDepth = -1;
    bool overGui = false;
    bool hit = false;
    Contact contact;
    int visibilityBoxes = 0;
    std::vector<int> clusterSizes;
    std::vector<std::string> borders;

    bool HasPhysics() const override { return true; }
    void SetPhysicsLevel(const bbox3* box) override
    {
        this->calls.push_back(box ? "physics level" : "no physics level");
        if (box) this->physicsBox = *box;
    }
    void SetGraphicsLevel(const bbox3* box, int depth) override
    {
        if (box) this->graphicsBox = *box;
        this->cellDepth = depth;
    }
    void SetupLevelResources(const zString& level, bool fat) override { this->calls.push_back(std::string("resources ") + level.Get()); }
    Util::Array<Ptr<GfxEntity>> CreateGraphicsEntities(const zString& resource, const matrix44& transform) override
    {
        Ptr<GfxEntity> e = GfxEntity::Create();
        e->resource = resource;
        e->SetTransform(transform);
        Util::Array<Ptr<GfxEntity>> a;
        a.Append(e);
        return a;
    }
    /// "physics:<name>.xml" with meshes only: the one named "environment/ground"
    Util::Array<Ptr<Shape>> ReadMeshShapes(const zString& name, const matrix44& transform, int tag) override
    {
        Util::Array<Ptr<Shape>> a;
        if (name == "environment/ground")
        {
            Ptr<Shape> s = Shape::Create();
            s->SetTransform(transform);
            s->tag = tag;
            a.Append(s);
        }
        return a;
    }
    Ptr<Shape> AttachStaticMeshShape(const matrix44& t, const zString& material, const zString& mesh, int group, int tag,
                                     int bits) override
    {
        this->borders.push_back(std::string(mesh.Get()) + " " + material.Get() + " " + std::to_string(tag));
        return Shape::Create();
    }
    bool ComputeMouseRay(float length, line3& ray) override
    {
        ray = line3(vector3(0, 10, 0), vector3(0, 10 - length, 0));
        return true;
    }
    bool GetClosestContact(const line3& ray, int mask, Contact& c) override
    {
        this->calls.push_back("ray");
        c = this->contact;
        return this->hit;
    }
    bool IsMouseOverGui() const override { return this->overGui; }
    void AttachVisibilityBox(const matrix44& m) override { this->visibilityBoxes++; }
    void AttachVisibilityCluster(const Util::Array<matrix44>& boxes, const Util::Array<Ptr<GfxEntity>>& e) override
    {
        this->clusterSizes.push_back(e.Size());
    }
    Ptr<ProgressWindow> CreateProgressWindow(const zString& layout) override
    {
        Window* w = new Window;
        w->texts = &this->progress;
        return Ptr<ProgressWindow>(w);
    }
    bool LoadNavigationMap(const zString& file) override
    {
        this->calls.push_back(std::string("navmap ") + file.Get());
        return false;
    }
};

const char* const BluePrints = "<BluePrints>\n"
                               "  <Entity type=\"Marker\" cppclass=\"Entity\"/>\n"
                               "  <Entity type=\"Camera\" cppclass=\"Entity\">\n"
                               "    <Property type=\"CameraProperty\"/>\n"
                               "    <Property type=\"InputProperty\"/>\n"
                               "  </Entity>\n"
                               "</BluePrints>\n";

class WorldLoad : public TestSupport::KernelFixture
{
protected:
    void SetUp() override
    {
        TestSupport::KernelFixture::SetUp();
        for (const char* a : { "user", "export", "data", "gfxlib", "physics" })
        {
            this->fs->SetAssign(a, this->Path(a).c_str());
        }
        std::filesystem::create_directories(this->Path("export/db"));
        std::string source = this->fs->ManglePath("home:data/db").Get();
        for (const char* f : { "static.db4", "game.db4" })
        {
            std::filesystem::copy_file(source + "/" + f, this->Path(std::string("export/db/") + f));
        }
        this->Write("data/tables/blueprints.xml", BluePrints);
        this->Write("gfxlib/gui/progressbar.z2", "# layout\n");
        this->Write("physics/environment/ground.xml", "<Physics/>\n");
        this->Write("physics/environment/windmill.xml", "<Physics/>\n");
        WorldServices::Set(&this->services);
    }
    void TearDown() override
    {
        this->Stop();
        WorldServices::Set(0);
        TestSupport::KernelFixture::TearDown();
    }
    /// the servers and managers as the application and the game state make them
    void Start()
    {
        this->dbServer = Db2::DbServer::Create();
        ASSERT_TRUE(this->dbServer->OpenStaticDatabase("export:db/static.db4"));
        this->loader = Loader::LoaderServer::Create();
        ASSERT_TRUE(this->loader->Open());
        this->loader->AttachStandardEntityLoaders();
        this->server = Game::Server::Create();
        this->server->Open();
        this->world = Managers::WorldSetupServer::Create();
        this->world->Open();
        this->Attach(Managers::CategoryManager::Create());
        this->Attach(Managers::GlobalAttrsManager::Create());
        this->Attach(Managers::EntityManager::Create());
        this->Attach(Managers::EnvQueryManager::Create());
        this->Attach(Managers::FocusManager::Create());
        this->Attach(Managers::SaveGameManager::Create());
        this->Attach(Managers::SetupManager::Create());
        this->Attach(Managers::FactoryManager::Create());
        this->Attach(Managers::LayerManager::Create());
        this->Attach(Managers::PostEffectManager::Create());
        this->Attach(Managers::EnvEntityManager::Create());
        this->Attach(Managers::VegetationManager::Create());
    }
    void Attach(Game::Manager* m)
    {
        this->managers.push_back(m);
        this->server->AttachManager(m);
    }
    void Stop()
    {
        if (!this->server.isvalid())
        {
            return;
        }
        if (Managers::EntityManager::Instance()->HasEntities() || this->server->IsStarted())
        {
            Managers::SetupManager::Instance()->CleanupWorld();
        }
        for (auto it = this->managers.rbegin(); it != this->managers.rend(); ++it)
        {
            this->server->RemoveManager(*it);
        }
        this->managers.clear();
        this->world->Close();
        this->world = 0;
        this->server->Close();
        this->server = 0;
        this->loader->Close();
        this->loader = 0;
        this->dbServer->CloseAllDatabases();
        this->dbServer = 0;
    }
    int NumEntities(const char* category)
    {
        int n = 0;
        for (const Ptr<Game::Entity>& e : Managers::EntityManager::Instance()->GetEntities())
        {
            n += (e->GetCategory() == category) ? 1 : 0;
        }
        return n;
    }
    std::string CurrentLevel() { return Managers::SetupManager::Instance()->GetCurrentLevel().Get(); }
    /// a new game, or the load of the save of that name
    void NewGameOrLoad(bool newGame, const char* save)
    {
        if (newGame)
        {
            this->world->NewGame("test");
        }
        else
        {
            this->world->LoadGame(save);
        }
    }
    /// a refused replacement went on with the current game (a save's road)
    /// or none (a new game's), an empty world around it; then cleaned up
    /// and the new-game database written back
    void ExpectRefusedAndCleanUp(bool newGame, const std::string& pristine)
    {
        EXPECT_EQ(!newGame, this->dbServer->IsGameDatabaseOpen());
        EXPECT_FALSE(Managers::EntityManager::Instance()->HasEntities());
        Managers::SetupManager::Instance()->CleanupWorld();
        if (this->dbServer->IsGameDatabaseOpen())
        {
            this->dbServer->CloseGameDatabase();
        }
        this->Write("export/db/game.db4", pristine);
    }
    /// the index of a progress text, or -1
    int ProgressIndex(const std::string& text)
    {
        for (size_t i = 0; i < this->services.progress.size(); i++)
        {
            if (this->services.progress[i] == text) return (int)i;
        }
        return -1;
    }

    RecordingServices services;
    Ptr<Db2::DbServer> dbServer;
    Ptr<Loader::LoaderServer> loader;
    Ptr<Game::Server> server;
    Ptr<Managers::WorldSetupServer> world;
    std::vector<Ptr<Game::Manager>> managers;
};
} // namespace

//------------------------------------------------------------------------------
TEST_F(WorldLoad, NewGameLoadsTheStartLevelWithItsProgressLayersAndEnvironment)
{
    this->Start();
    ASSERT_TRUE(Managers::SaveGameManager::Instance()->NewGame());
    EXPECT_EQ("test", this->CurrentLevel());
    EXPECT_TRUE(this->server->IsStarted());

    // the progress texts of the world load, the level loader and the game server, in order
    const char* order[] = { "No Progress Indicator Text Set!", "On Load Before...", "Setup World...", "Query Database...",
                            "Loading game entity 'flag' (gfx=markers/flag)...", "Loading env object 'environment/ground'...",
                            "Loading Navigation Map...", "Level Loader Done...", "Calling OnLoad() on loaded entities...",
                            "Starting Game World...", "After Start Game World...", "On Load After..." };
    int last = -1;
    for (const char* text : order)
    {
        int i = this->ProgressIndex(text);
        EXPECT_GT(i, last) << text;
        last = i;
    }
    EXPECT_FALSE(this->loader->GetProgressWindow()->IsOpen());
    // four marker rows, of which "night_beacon" lies only in the inactive layer "night"
    EXPECT_EQ(3, this->NumEntities("Marker"));
    EXPECT_EQ(1, this->NumEntities("Camera"));
    // the collector of the static objects and the windmill on its path
    EXPECT_EQ(2, this->NumEntities("_Environment"));
    EXPECT_EQ(6, Managers::EntityManager::Instance()->GetEntities().Size());
    EXPECT_EQ(11, this->loader->GetProgressWindow()->maxValue);   // instance rows of the level

    // boxes: physics as stored, graphics and trees from -5000 to 5000 in y
    EXPECT_FLOAT_EQ(-64.0f, this->services.physicsBox.vmin.x);
    EXPECT_FLOAT_EQ(16.0f, this->services.physicsBox.vmax.y);
    EXPECT_FLOAT_EQ(-5000.0f, this->services.graphicsBox.vmin.y);
    EXPECT_FLOAT_EQ(64.0f, this->services.graphicsBox.vmax.z);
    EXPECT_EQ(5, this->services.cellDepth);

    // environment kinds: meshes-only physics (ground), graphics only (sky),
    // animated (windmill), and one with bodies added at run time
    Managers::EnvEntityManager* env = Managers::EnvEntityManager::Instance();
    Properties::EnvironmentCollideProperty* collide = env->GetCollideProperty();
    EXPECT_EQ(1, collide->GetEntries().Size());
    EXPECT_TRUE(collide->HasShapes(zString("|Level|Environment|ground")));
    EXPECT_EQ(8, collide->GetShapes(zString("|Level|Environment|ground"))[0]->tag);
    EXPECT_EQ(0x10000, collide->GetShapes(zString("|Level|Environment|ground"))[0]->categoryBits);
    EXPECT_EQ(2, env->GetGraphicsProperty()->GetEntries().Size());
    EXPECT_TRUE(env->HasEnvEntity(zString("|Level|Environment|windmill")));
    EXPECT_EQ(0, env->GetGraphicsEntities(zString("|Level|Environment|windmill")).Size());
    EXPECT_FALSE(env->HasEnvEntity(zString("|Level|Environment|lantern")));
    this->Write("physics/environment/crate.xml", "<Physics/>\n");
    Util::Array<Attr::Attribute> crate;
    crate.Append(Attr::Attribute(Attr::_ID, zString("|Level|Environment|crate")));
    crate.Append(Attr::Attribute(Attr::Graphics, zString("environment/crate")));
    env->CreateEnvEntityFromAttrs(crate);
    EXPECT_EQ(3, this->NumEntities("_Environment"));
    EXPECT_EQ(0, env->GetGraphicsEntities(zString("|Level|Environment|crate")).Size());

    // moving a batched object moves its graphics and its shapes
    matrix44 moved;
    moved.translate(vector3(1.0f, 2.0f, 3.0f));
    env->SetEnvEntityTransform("|Level|Environment|ground", moved);
    EXPECT_FLOAT_EQ(2.0f, env->GetGraphicsEntities(zString("|Level|Environment|ground"))[0]->GetTransform().m[3][1]);
    EXPECT_FLOAT_EQ(3.0f, collide->GetShapes(zString("|Level|Environment|ground"))[0]->GetTransform().m[3][2]);

    // visibility: one box; one cluster with the ground's graphics only (the
    // windmill is an entity of its own and adds nothing)
    EXPECT_EQ(1, this->services.visibilityBoxes);
    ASSERT_EQ(1u, this->services.clusterSizes.size());
    EXPECT_EQ(1, this->services.clusterSizes[0]);
    // the camera takes both foci when the world starts
    this->server->OnFrame();
    Game::Entity* camera = Managers::FocusManager::Instance()->GetCameraFocusEntity();
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera, Managers::FocusManager::Instance()->GetInputFocusEntity());
    EXPECT_STREQ("main_camera", camera->GetString(Attr::Name).Get());
}

// "createentity" from a track editor over loopback: "_Environment" with the
// id of a level object moves that object and ignores the "attr" values; a
// new id makes an object of the template, which a second line moves.
TEST_F(WorldLoad, RemoteEnvironmentObjectsAreMovedByTheirId)
{
    this->Start();
    ASSERT_TRUE(Managers::SaveGameManager::Instance()->NewGame());
    Ptr<Remote::RemoteServer> remote = Remote::RemoteServer::Create();
    TestSupport::RemoteToolClient client;
    TestSupport::RemoteToolClient::Pump pump;
    ASSERT_TRUE(client.OpenAndHandshake(remote.get(), pump));
    Managers::EnvEntityManager* env = Managers::EnvEntityManager::Instance();
    const zString ground("|Level|Environment|ground");
    ASSERT_EQ(1, env->GetGraphicsEntities(ground).Size());
    const int entries = env->GetGraphicsProperty()->GetEntries().Size();
    const zString resource = env->GetGraphicsEntities(ground)[0]->resource;

    EXPECT_EQ("<ok>", client.Ask("createentity category=_Environment template=environment/other "
                                 "id=|Level|Environment|ground transform=\"1 0 0 0 0 1 0 0 0 0 1 0 4 5 6 1\" "
                                 "attr=Graphics#environment/other",
                                 pump));
    ASSERT_EQ(1, env->GetGraphicsEntities(ground).Size());
    const matrix44& moved = env->GetGraphicsEntities(ground)[0]->GetTransform();
    EXPECT_TRUE(vector3(4, 5, 6).isequal(moved.pos_component(), 0.0f));
    EXPECT_EQ(resource, env->GetGraphicsEntities(ground)[0]->resource) << "the object keeps what it is";
    EXPECT_EQ(entries, env->GetGraphicsProperty()->GetEntries().Size());
    EXPECT_FLOAT_EQ(6.0f, env->GetCollideProperty()->GetShapes(ground)[0]->GetTransform().m[3][2]);

    const zString fence("|Level|Environment|fence");
    EXPECT_EQ("<ok>", client.Ask("createentity category=_Environment template=environment/ground id=|Level|Environment|fence",
                                 pump));
    ASSERT_TRUE(env->HasEnvEntity(fence));
    EXPECT_EQ(entries + 1, env->GetGraphicsProperty()->GetEntries().Size());
    EXPECT_EQ("<ok>", client.Ask("createentity category=_Environment template=environment/ground "
                                 "id=|Level|Environment|fence transform=\"1 0 0 0 0 1 0 0 0 0 1 0 -7 0 2 1\"",
                                 pump));
    EXPECT_EQ(entries + 1, env->GetGraphicsProperty()->GetEntries().Size());
    ASSERT_EQ(1, env->GetGraphicsEntities(fence).Size());
    EXPECT_TRUE(vector3(-7, 0, 2).isequal(env->GetGraphicsEntities(fence)[0]->GetTransform().pos_component(), 0.0f));
    remote->Close();
}

TEST_F(WorldLoad, ProgressTextsOfFewEntitiesAndTheNavigationMapDefault)
{
    // no navigation map file: the default path is asked nothing and nothing is printed
    FrameworkTest::PrintCapture print;
    this->Start();
    Managers::SaveGameManager::Instance()->NewGame();
    EXPECT_EQ(std::string::npos, print.Text().find("Navmap"));
    for (const std::string& c : this->services.calls)
    {
        EXPECT_EQ(std::string::npos, c.find("navmap"));
    }
    // one report per ten entities: the marker loader reports once (first of three)
    int reports = 0;
    for (const std::string& t : this->services.progress)
    {
        reports += (0 == t.find("Loading game entity")) ? 1 : 0;
    }
    EXPECT_EQ(1, reports);
}

TEST_F(WorldLoad, NavigationMapAndItsBorderMeshes)
{
    FrameworkTest::PrintCapture print;
    this->Start();
    // named but missing: said so, no border
    Loader::NavMapLoader::LoadNavMap("harbour", "export:navigation/missing.map");
    EXPECT_NE(std::string::npos, print.Text().find("Navmap file 'export:navigation/missing.map' not exist!"));
    // another extension is ignored; the default map of the level is used, its
    // borders 0 and 1 load and the gap before 3 ends the list
    for (const char* f : { "harbour.map", "harbour_0.zvx2", "harbour_1.zvx2", "harbour_3.zvx2" })
    {
        this->Write(std::string("export/navigation/") + f, "x");
    }
    print.Clear();
    Loader::NavMapLoader::LoadNavMap("harbour", "export:navigation/harbour.nav");
    EXPECT_NE(std::string::npos, print.Text().find("No navmap loaded for level 'harbour'"));
    ASSERT_EQ(2u, this->services.borders.size());
    EXPECT_EQ("export:navigation/harbour_0.zvx2 NavMapBorder 5", this->services.borders[0]);
    EXPECT_EQ("export:navigation/harbour_1.zvx2 NavMapBorder 5", this->services.borders[1]);
}

TEST_F(WorldLoad, WallsSavedWithAMapAreFoundUnderTheirNameWhateverItsDots)
{
    this->Start();
    // a triangle: three border edges, one wall piece
    Util::Array<vector3> pos;
    pos.Append(vector3(0, 0, 0));
    pos.Append(vector3(1, 0, 0));
    pos.Append(vector3(0, 0, 1));
    Util::Array<Util::Array<int>> nb;
    for (int i = 0; i < 3; i++)
    {
        Util::Array<int> n;
        n.Append((i + 1) % 3);
        n.Append((i + 2) % 3);
        nb.Append(n);
    }
    for (const char* name : { "a.b", "plain", "v1.2.final" })
    {
        Ptr<Navigation::Map> m = Navigation::Map::Create();
        ASSERT_TRUE(m->SetGraph(pos, nb));
        const std::string map = std::string("export:navigation/") + name + ".map";
        ASSERT_TRUE(m->Save(map.c_str())) << name;
        this->services.borders.clear();
        Loader::NavMapLoader::LoadNavMap("harbour", map.c_str());
        ASSERT_EQ(1u, this->services.borders.size()) << name;
        EXPECT_EQ(std::string("export:navigation/") + name + "_0.zvx2 NavMapBorder 5", this->services.borders[0]);
    }
}

TEST_F(WorldLoad, LayerChangesAreSavedWithTheLevelAndLoadTheirEntities)
{
    this->Start();
    Managers::SaveGameManager::Instance()->NewGame();
    Managers::LayerManager* layers = Managers::LayerManager::Instance();
    ASSERT_EQ(1, layers->GetActiveLayers().Size());
    EXPECT_TRUE(layers->IsLayerActive("base"));
    layers->ActivateLayer("base");
    EXPECT_FALSE(layers->IsChanged());
    layers->ActivateLayer("night");
    EXPECT_TRUE(layers->IsChanged());

    Managers::SetupManager* setup = Managers::SetupManager::Instance();
    setup->CleanupWorld();   // saves: the layers are written with the level
    EXPECT_FALSE(layers->IsChanged());
    setup->SetupWorldFromCurrentLevel();
    EXPECT_EQ(4, this->NumEntities("Marker"));
    EXPECT_TRUE(Managers::EnvEntityManager::Instance()->HasEnvEntity(zString("|Level|Environment|lantern")));
    EXPECT_TRUE(layers->IsLayerActive("night"));
}

TEST_F(WorldLoad, SaveLoadAndContinueGoOnInTheSavedLevel)
{
    this->Start();
    Managers::SaveGameManager* saves = Managers::SaveGameManager::Instance();
    Managers::SetupManager* setup = Managers::SetupManager::Instance();
    ASSERT_TRUE(saves->NewGame());
    // over to the level without instance rows; its progress maximum stays positive
    setup->CleanupWorld();
    setup->SetCurrentLevel("empty");
    setup->SetupWorldFromCurrentLevel();
    EXPECT_EQ("empty", this->CurrentLevel());
    EXPECT_EQ(0, Managers::EntityManager::Instance()->GetEntities().Size());
    EXPECT_EQ(1, this->loader->GetProgressWindow()->maxValue);
    ASSERT_TRUE(saves->SaveGame("slot1"));
    EXPECT_TRUE(std::filesystem::exists(this->Path("user/Halvane/profiles/default/save/slot1")));

    // a new game starts on the start level again
    setup->CleanupWorld();
    ASSERT_TRUE(saves->NewGame());
    EXPECT_EQ("test", this->CurrentLevel());
    EXPECT_EQ(6, Managers::EntityManager::Instance()->GetEntities().Size());

    // loading the save goes on in its level
    setup->CleanupWorld();
    ASSERT_TRUE(saves->LoadGame("slot1"));
    EXPECT_EQ("empty", this->CurrentLevel());
    EXPECT_EQ(0, Managers::EntityManager::Instance()->GetEntities().Size());

    // and so does continuing the current game
    setup->CleanupWorld();
    ASSERT_TRUE(saves->CurrentGameExists());
    ASSERT_TRUE(saves->ContinueGame());
    EXPECT_EQ("empty", this->CurrentLevel());
}

// Three matches in a row, each a new game on the start level to which the
// match adds entities of its own, then left: leaving gives back every row
// and value table the level held, and what the last match made was written
// first, so continuing loads it from the game database
TEST_F(WorldLoad, ALevelLeftGivesBackItsRowsAfterWritingWhatItMade)
{
    this->Start();
    Managers::SaveGameManager* saves = Managers::SaveGameManager::Instance();
    Managers::SetupManager* setup = Managers::SetupManager::Instance();
    Managers::CategoryManager* cats = Managers::CategoryManager::Instance();
    Managers::EntityManager* entities = Managers::EntityManager::Instance();
    const int made = 40;
    int startTables = -1, leftTables = -1;
    for (int match = 0; match < 3; match++)
    {
        SCOPED_TRACE(match);
        ASSERT_TRUE(saves->NewGame());
        EXPECT_EQ(11, cats->GetNumInstances());
        const int tables = Db2::ValueTable::RTTI.GetNumInstances();
        EXPECT_TRUE(match == 0 || tables == startTables) << tables << " value tables, " << startTables << " at the first start";
        startTables = tables;
        // the environment's collector lives on the only row of the dummy table
        int collectors = 0;
        for (const Ptr<Game::Entity>& e : entities->GetEntities())
        {
            if (e->GetCategory() == "_Environment" && e->GetAttrTable() != cats->GetInstanceTable("_Environment"))
            {
                collectors++;
                EXPECT_EQ(1, e->GetAttrTable()->GetNumRows());
            }
        }
        EXPECT_EQ(1, collectors);
        for (int i = 0; i < made; i++)
        {
            entities->AttachEntity(Managers::FactoryManager::Instance()->CreateEntityByTemplate("Marker", "flag", Game::Entity::LivePool));
        }
        EXPECT_EQ(11 + made, cats->GetNumInstances());
        setup->CleanupWorld();
        EXPECT_EQ(0, cats->GetNumInstances());
        EXPECT_FALSE(cats->HasInstanceTable("Marker"));
        const int left = Db2::ValueTable::RTTI.GetNumInstances();
        EXPECT_TRUE(match == 0 || left == leftTables) << left << " value tables, " << leftTables << " after the first match";
        EXPECT_LT(left, tables);
        leftTables = left;
    }
    ASSERT_TRUE(saves->ContinueGame());
    EXPECT_EQ(11 + made, cats->GetNumInstances());
    EXPECT_EQ(3 + made, this->NumEntities("Marker"));
}

TEST_F(WorldLoad, MissingSaveFailsWithAMessageAndTheGameGoesOn)
{
    FrameworkTest::PrintCapture print;
    this->Start();
    Managers::SaveGameManager* saves = Managers::SaveGameManager::Instance();
    ASSERT_TRUE(saves->NewGame());
    Managers::SetupManager::Instance()->CleanupWorld();
    for (const char* name : { "nope", "../game.db4", "" })
    {
        print.Clear();
        EXPECT_FALSE(saves->LoadGame(name)) << name;
        EXPECT_NE(std::string::npos, print.Text().find("there is no save")) << name;
    }
    // a save that is no database: refused, the current game still open
    this->Write("user/Halvane/profiles/default/save/broken", "not a database");
    print.Clear();
    EXPECT_FALSE(saves->LoadGame("broken"));
    EXPECT_NE(std::string::npos, print.Text().find("cannot be read"));
    EXPECT_TRUE(this->dbServer->IsGameDatabaseOpen());
    EXPECT_EQ("test", this->CurrentLevel());
    // the world of the "World" slot falls back to an empty one
    this->world->LoadGame("nope");
    EXPECT_TRUE(this->server->IsStarted());
}

// A save or a pristine database that lacks a table the categories need (a
// view in its place) is refused in one line naming it, and the profile's
// current game keeps its bytes and goes on; an old save that merely lacks
// an instance table loads
TEST_F(WorldLoad, ARefusedGameDatabaseLeavesTheCurrentGameAsItWas)
{
    FrameworkTest::PrintCapture print;
    this->Start();
    Managers::SaveGameManager* saves = Managers::SaveGameManager::Instance();
    ASSERT_TRUE(saves->NewGame());
    const std::string current = "user/Halvane/profiles/default/game.db4";
    const std::string pristine = this->Read("export/db/game.db4");
    const std::string endless = "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n+1 FROM c)";
    const auto make = [&](const std::string& rel, const std::string& sql) {
        this->Write(rel, pristine);
        sqlite3* h = 0;
        ASSERT_EQ(SQLITE_OK, sqlite3_open(this->Path(rel).c_str(), &h));
        EXPECT_EQ(SQLITE_OK, sqlite3_exec(h, sql.c_str(), 0, 0, 0)) << sql << ": " << sqlite3_errmsg(h);
        sqlite3_close(h);
    };
    const struct
    {
        const char* save;
        std::string sql;
        const char* table;
    } cases[] = {
        { "viewed", "DROP TABLE _Instance_Environment; CREATE VIEW _Instance_Environment AS " + endless +
                        " SELECT n AS Guid, 'test' AS _Level FROM c", "_Instance_Environment" },
        { "nolevels", "DROP TABLE _Instance_Levels", "_Instance_Levels" },
        { "levelsview", "DROP TABLE _Instance_Levels; CREATE VIEW _Instance_Levels AS SELECT 'test' AS Id", "_Instance_Levels" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.save);
        make("user/Halvane/profiles/default/save/" + std::string(c.save), c.sql);
        Managers::SetupManager::Instance()->CleanupWorld();
        this->dbServer->CloseGameDatabase();
        const std::string before = this->Read(current);
        ASSERT_FALSE(before.empty());
        print.Clear();
        this->world->LoadGame(c.save);
        const std::string said = "Cannot load the saved game '" + std::string(c.save) +
                                 "': The world database 'user:Halvane/profiles/default/save/" + c.save + "' has no table '" +
                                 c.table + "'!\n";
        EXPECT_NE(std::string::npos, print.Text().find(said)) << print.Text();
        // the current game is open again, on its level
        ASSERT_TRUE(this->dbServer->IsGameDatabaseOpen());
        EXPECT_EQ("test", this->CurrentLevel());
        this->dbServer->CloseGameDatabase();
        EXPECT_TRUE(before == this->Read(current));
        EXPECT_FALSE(std::filesystem::exists(this->Path("user/Halvane/profiles/default/.game.db4.before-load")));
        Managers::SetupManager::Instance()->CleanupWorld();
        ASSERT_TRUE(saves->ContinueGame());
    }

    // a new game from a pristine database without a table it needs leaves the current game
    Managers::SetupManager::Instance()->CleanupWorld();
    this->dbServer->CloseGameDatabase();
    const std::string before = this->Read(current);
    make("export/db/game.db4", "DROP TABLE _Instance_Levels");
    print.Clear();
    this->world->NewGame("test");
    EXPECT_NE(std::string::npos,
              print.Text().find("Cannot start a new game: The world database 'export:db/game.db4' has no table '_Instance_Levels'!\n"))
        << print.Text();
    EXPECT_FALSE(this->dbServer->IsGameDatabaseOpen());
    EXPECT_TRUE(before == this->Read(current));
    this->Write("export/db/game.db4", pristine);

    // a save from before a category existed loads, its table made empty
    make("user/Halvane/profiles/default/save/old", "DROP TABLE _Instance_Marker");
    Managers::SetupManager::Instance()->CleanupWorld();
    ASSERT_TRUE(saves->LoadGame("old"));
    EXPECT_EQ("test", this->CurrentLevel());
    EXPECT_TRUE(this->dbServer->GetGameDatabase()->HasTable("_Instance_Marker"));
    EXPECT_FALSE(std::filesystem::exists(this->Path("user/Halvane/profiles/default/.game.db4.before-load")));
}

// A new game's database or a save with one page overwritten (the root of
// "_Instance_Levels", that of "_Instance_Units", one in the middle) is
// refused by the check of its pages in one line naming it before it
// replaces the current game: every file of the profile keeps its bytes,
// nothing is left beside them, and a refused load goes on with the
// current game
TEST_F(WorldLoad, ADamagedGameDatabaseIsRefusedBeforeItReplacesTheCurrentGame)
{
    FrameworkTest::PrintCapture print;
    this->Start();
    ASSERT_TRUE(Managers::SaveGameManager::Instance()->NewGame());
    Managers::SetupManager::Instance()->CleanupWorld();
    this->dbServer->CloseGameDatabase();
    const std::string pristine = this->Read("export/db/game.db4");
    const std::string folder = this->Path("user/Halvane/profiles/default");
    const TestSupport::GamePages g = TestSupport::PagesToDamage(this->Path("export/db/game.db4"));
    ASSERT_EQ(3u, g.pages.size());
    for (const int page : g.pages)
    {
        ASSERT_GT(page, 1);
        const std::string damaged = TestSupport::WithPageDamaged(pristine, page, g.pageSize);
        for (const bool newGame : { true, false })
        {
            SCOPED_TRACE((newGame ? "new game, page " : "save, page ") + std::to_string(page));
            const std::string rel = newGame ? "export/db/game.db4" : "user/Halvane/profiles/default/save/damaged";
            this->Write(rel, damaged);
            const auto before = TestSupport::FilesBelow(folder);
            print.Clear();
            this->NewGameOrLoad(newGame, "damaged");
            const std::string said = std::string(newGame ? "Cannot start a new game: '" : "Cannot load the saved game 'damaged': '") +
                                     this->Path(rel) + "' refused: SQLite's check of its pages finds it damaged (Page " +
                                     std::to_string(page) + ": ";
            const size_t at = print.Text().find(said);
            ASSERT_NE(std::string::npos, at) << print.Text();
            EXPECT_EQ(std::string::npos, print.Text().find(said, at + 1)) << print.Text();
            EXPECT_TRUE(before == TestSupport::FilesBelow(folder)) << "a file of the profile changed";
            this->ExpectRefusedAndCleanUp(newGame, pristine);
        }
    }
}

// A file that is to replace the profile's game without the one readable
// row of the level the start loads (a save: its current level; a new game:
// the start level) is refused before it replaces anything, in one line
// naming it: every file of the profile keeps its bytes and a refused load
// goes on with the current game. The profile's own game with such a level
// ends the load in one line naming it, no fatal stop: the world stays
// empty and the game database is closed
TEST_F(WorldLoad, ALevelThatDoesNotLoadIsRefusedInOneLine)
{
    FrameworkTest::PrintCapture print;
    this->Start();
    Managers::SaveGameManager* saves = Managers::SaveGameManager::Instance();
    ASSERT_TRUE(saves->NewGame());
    Managers::SetupManager::Instance()->CleanupWorld();
    this->dbServer->CloseGameDatabase();
    const std::string game = this->Read("user/Halvane/profiles/default/game.db4");
    // a save that goes on in the level "empty"
    ASSERT_TRUE(saves->ContinueGame());
    Managers::SetupManager::Instance()->CleanupWorld();
    Managers::SetupManager::Instance()->SetCurrentLevel("empty");
    Managers::SetupManager::Instance()->SetupWorldFromCurrentLevel();
    ASSERT_TRUE(saves->SaveGame("inempty"));
    Managers::SetupManager::Instance()->CleanupWorld();
    this->dbServer->CloseGameDatabase();
    this->Write("user/Halvane/profiles/default/game.db4", game);
    const std::string inEmpty = this->Read("user/Halvane/profiles/default/save/inempty");
    const std::string pristine = this->Read("export/db/game.db4");
    const std::string folder = this->Path("user/Halvane/profiles/default");
    const std::string twice = "CREATE TABLE c AS SELECT * FROM _Instance_Levels; DROP TABLE _Instance_Levels; "
                              "CREATE TABLE _Instance_Levels AS SELECT * FROM c UNION ALL SELECT * FROM c WHERE Id='test'; DROP TABLE c";
    const struct
    {
        const char* what;
        const std::string* from; ///< the bytes changed
        const char* save;        ///< the save loaded, or none for a new game
        std::string sql;
        std::string said;        ///< after the file named
    } cases[] = {
        { "unreadable", &game, "level", "UPDATE _Instance_Levels SET Center='text' WHERE Id='test'", " cannot be read: " },
        { "missing", &game, "level", "DELETE FROM _Instance_Levels WHERE Id='test'", "" },
        { "twice", &game, "level", twice, " 2 times" },
        // the save's current level, not the start level
        { "its own level missing", &inEmpty, "level", "DELETE FROM _Instance_Levels WHERE Id='empty'", "" },
        { "new game, the start level missing", &pristine, 0, "DELETE FROM _Instance_Levels WHERE Id='test'", "" },
        { "new game, the start level twice", &pristine, 0, twice, " 2 times" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string rel = c.save ? "user/Halvane/profiles/default/save/" + std::string(c.save) : "export/db/game.db4";
        this->Write(rel, *c.from);
        sqlite3* h = 0;
        ASSERT_EQ(SQLITE_OK, sqlite3_open(this->Path(rel).c_str(), &h));
        EXPECT_EQ(SQLITE_OK, sqlite3_exec(h, c.sql.c_str(), 0, 0, 0)) << sqlite3_errmsg(h);
        sqlite3_close(h);
        const std::string level = c.from == &inEmpty ? "'empty'" : "'test'";
        const std::string file = "'" + this->Path(rel) + "'";
        const std::string why = c.said.empty() ? "there is no level " + level + " in the game database " + file
                                               : "the level " + level + (c.said == " 2 times" ? " is in" : " of") +
                                                     " the game database " + file + c.said;
        const auto before = TestSupport::FilesBelow(folder);
        print.Clear();
        if (c.save)
        {
            this->world->LoadGame(c.save);
        }
        else
        {
            this->world->NewGame(zString());
        }
        const std::string said = (c.save ? "Cannot load the saved game 'level': " : "Cannot start a new game: ") + why;
        const size_t at = print.Text().find(said);
        ASSERT_NE(std::string::npos, at) << print.Text();
        const size_t end = print.Text().find('\n', at);
        EXPECT_EQ(std::string::npos, print.Text().find("Cannot ", end)) << print.Text();
        EXPECT_TRUE(before == TestSupport::FilesBelow(folder)) << "a file of the profile changed";
        // a refused load goes on with the current game, an empty world around it
        EXPECT_EQ(nullptr != c.save, this->dbServer->IsGameDatabaseOpen());
        EXPECT_FALSE(Managers::EntityManager::Instance()->HasEntities());
        Managers::SetupManager::Instance()->CleanupWorld();
        if (this->dbServer->IsGameDatabaseOpen())
        {
            this->dbServer->CloseGameDatabase();
        }
        this->Write("user/Halvane/profiles/default/game.db4", game);
        this->Write("export/db/game.db4", pristine);
    }
    // the same save's load goes on in its level once the level is there
    this->Write("user/Halvane/profiles/default/save/level", inEmpty);
    ASSERT_TRUE(saves->LoadGame("level"));
    EXPECT_EQ("empty", this->CurrentLevel());
    Managers::SetupManager::Instance()->CleanupWorld();
    this->dbServer->CloseGameDatabase();

    // on continuing the profile's own game has the level twice
    const std::string current = "user/Halvane/profiles/default/game.db4";
    const std::string file = "'" + this->Path(current) + "'";
    this->Write(current, game);
    sqlite3* h = 0;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(this->Path(current).c_str(), &h));
    EXPECT_EQ(SQLITE_OK, sqlite3_exec(h, twice.c_str(), 0, 0, 0)) << sqlite3_errmsg(h);
    sqlite3_close(h);
    ASSERT_TRUE(saves->ContinueGame() == false);
    print.Clear();
    this->world->ContinueGame();
    EXPECT_NE(std::string::npos, print.Text().find("Cannot continue the game: the level 'test' is in the game database " + file + " 2 times\n"))
        << print.Text();
    EXPECT_FALSE(this->dbServer->IsGameDatabaseOpen());
    Managers::SetupManager::Instance()->CleanupWorld();
    // a sound game loads again
    this->Write(current, game);
    EXPECT_TRUE(saves->ContinueGame());
    EXPECT_EQ("test", this->CurrentLevel());
}

// A new game's database or a save with one value a level load would refuse
// in any row of a category's table, of a level the start does not load
// too (a name or a text past its bound, a blob of another size, a text
// where a number belongs), is refused before it replaces the current game,
// in one line naming the file, the table and the column: every file of the
// profile keeps its bytes. The profile's own game with such rows in the
// level it loads leaves those rows alone out, each with its line (50, then
// one that counts the rest), and keeps them in the file
TEST_F(WorldLoad, AValuePastItsBoundInAnyRowRefusesTheFileBeforeItReplacesTheGame)
{
    FrameworkTest::PrintCapture print;
    this->Start();
    Managers::SaveGameManager* saves = Managers::SaveGameManager::Instance();
    ASSERT_TRUE(saves->NewGame());
    ASSERT_TRUE(saves->SaveGame("sound"));
    Managers::SetupManager::Instance()->CleanupWorld();
    this->dbServer->CloseGameDatabase();
    const std::string current = "user/Halvane/profiles/default/game.db4";
    const std::string game = this->Read(current);
    const std::string sound = this->Read("user/Halvane/profiles/default/save/sound");
    const std::string pristine = this->Read("export/db/game.db4");
    const std::string folder = this->Path("user/Halvane/profiles/default");
    auto change = [&](const std::string& rel, const std::string& bytes, const std::string& sql) {
        this->Write(rel, bytes);
        sqlite3* h = 0;
        ASSERT_EQ(SQLITE_OK, sqlite3_open(this->Path(rel).c_str(), &h));
        EXPECT_EQ(SQLITE_OK, sqlite3_exec(h, sql.c_str(), 0, 0, 0)) << sql << ": " << sqlite3_errmsg(h);
        sqlite3_close(h);
    };
    const std::string firstTree = " WHERE rowid = (SELECT min(rowid) FROM _Instance_Tree)";
    const struct
    {
        const char* what;
        std::string sql;
        std::string said; ///< after "table '"
    } cases[] = {
        { "a tree's physics of 600 bytes", "UPDATE _Instance_Tree SET Physics = printf('%.600c', 'p')" + firstTree,
          "_Instance_Tree': column 'Physics' holds 600 bytes where a name may hold at most 200" },
        { "a tree's text of 100 KB", "ALTER TABLE _Instance_Tree ADD COLUMN LocaText TEXT; UPDATE _Instance_Tree SET LocaText = "
                                     "printf('%.102400c', 't')" + firstTree,
          "_Instance_Tree': column 'LocaText' holds 102400 bytes where a text may hold at most 65536" },
        { "another level's box of one byte", "UPDATE _Instance_Levels SET Center = x'00' WHERE Id = 'weather2'",
          "_Instance_Levels': column 'Center' holds a blob of 1 bytes where 12 are expected" },
        { "a camera's focus as a text", "UPDATE _Instance_StrategyCamera SET CameraFocus = 'yes' WHERE _Level = 'weather3'",
          "_Instance_StrategyCamera': column 'CameraFocus' holds TEXT where INTEGER is expected" },
    };
    for (const auto& c : cases)
    {
        for (const bool newGame : { true, false })
        {
            SCOPED_TRACE(std::string(c.what) + (newGame ? " (new game)" : " (save)"));
            const std::string rel = newGame ? "export/db/game.db4" : "user/Halvane/profiles/default/save/sound";
            change(rel, newGame ? pristine : sound, c.sql);
            const auto before = TestSupport::FilesBelow(folder);
            print.Clear();
            this->NewGameOrLoad(newGame, "sound");
            const std::string file = "'" + this->Path(rel) + "'";
            const std::string said = std::string(newGame ? "Cannot start a new game: " : "Cannot load the saved game 'sound': ") +
                                     "the game database " + file + " is refused: table '" + c.said.substr(0, c.said.find('\'')) +
                                     "': " + file + ": Sqlite3Command::ReadResultRow(): " + c.said.substr(c.said.find(' ') + 1) + "\n";
            const size_t at = print.Text().find(said);
            ASSERT_NE(std::string::npos, at) << print.Text();
            EXPECT_EQ(std::string::npos, print.Text().find("Cannot ", at + said.size())) << print.Text();
            EXPECT_TRUE(before == TestSupport::FilesBelow(folder)) << "a file of the profile changed";
            this->ExpectRefusedAndCleanUp(newGame, pristine);
            this->Write("user/Halvane/profiles/default/save/sound", sound);
        }
    }

    // the profile's own game: one marker of the level refused, 59 more added
    change(current, game,
           "UPDATE _Instance_Marker SET Name = printf('%.600c', 'n') WHERE Name = 'north_flag'; "
           "INSERT INTO _Instance_Marker SELECT randomblob(16), Id, Name, _Level, _Layers, Graphics, Transform FROM _Instance_Marker, "
           "(WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 59) SELECT n FROM c) WHERE length(Name) = 600");
    print.Clear();
    ASSERT_TRUE(saves->ContinueGame());
    EXPECT_EQ("test", this->CurrentLevel());
    const std::string line = "CategoryManager: loading level 'test' of 'user:Halvane/profiles/default/game.db4': table '_Instance_Marker': '" +
                             this->Path(current) + "': Sqlite3Command::ReadResultRow(): column 'Name' holds 600 bytes where a name may hold "
                             "at most 200; the row is left out\n";
    size_t lines = 0;
    for (size_t at = 0; std::string::npos != (at = print.Text().find(line, at)); at += line.size())
    {
        lines++;
    }
    EXPECT_EQ(50u, lines) << print.Text().substr(0, 3000);
    EXPECT_NE(std::string::npos, print.Text().find("CategoryManager: loading level 'test' of 'user:Halvane/profiles/default/game.db4': "
                                                   "10 more rows are left out\n"))
        << print.Text().substr(0, 3000);
    // the other rows of the table and of the level load
    EXPECT_EQ(2, this->NumEntities("Marker"));
    EXPECT_EQ(1, this->NumEntities("Camera"));
    EXPECT_EQ(2, this->NumEntities("_Environment"));
    Managers::SetupManager::Instance()->CleanupWorld();
    this->dbServer->CloseGameDatabase();
    // the rows left out stay in the file as they were
    sqlite3* h = 0;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(this->Path(current).c_str(), &h));
    sqlite3_stmt* st = 0;
    ASSERT_EQ(SQLITE_OK, sqlite3_prepare_v2(h, "SELECT count(*), sum(length(Name) = 600) FROM _Instance_Marker", -1, &st, 0));
    ASSERT_EQ(SQLITE_ROW, sqlite3_step(st));
    EXPECT_EQ(63, sqlite3_column_int(st, 0));
    EXPECT_EQ(60, sqlite3_column_int(st, 1));
    sqlite3_finalize(st);
    sqlite3_close(h);
}

//------------------------------------------------------------------------------
TEST_F(WorldLoad, FocusMayDifferBetweenInputAndCamera)
{
    this->Start();
    Managers::SaveGameManager::Instance()->NewGame();
    this->server->OnFrame();
    Managers::FocusManager* focus = Managers::FocusManager::Instance();
    Game::Entity* camera = focus->GetCameraFocusEntity();
    ASSERT_TRUE(camera);

    // an entity with an input property only takes the input focus
    Util::Array<Attr::Attribute> attrs;
    attrs.Append(Attr::Attribute(Attr::Name, zString("driver")));
    Ptr<Game::Entity> driver = Managers::FactoryManager::Instance()->CreateEntityByAttrs("Marker", attrs, Game::Entity::LivePool);
    Managers::CategoryManager::Instance()->BeginAddCategoryAttrs("Marker");
    Managers::CategoryManager::Instance()->AddCategoryAttr(Attr::InputFocus);
    Managers::CategoryManager::Instance()->EndAddCategoryAttrs();
    driver->AttachProperty(Properties::InputProperty::Create());
    Managers::EntityManager::Instance()->AttachEntity(driver);
    focus->SetInputFocusEntity(driver);
    EXPECT_EQ(driver.get(), focus->GetInputFocusEntity());
    EXPECT_FALSE(camera->GetBool(Attr::InputFocus));
    EXPECT_TRUE(driver->GetBool(Attr::InputFocus));
    // the two foci differ: the focus entity is the camera's, and the program goes on
    EXPECT_EQ(camera, focus->GetFocusEntity());
    this->server->OnFrame();

    // cycling the input focus only goes to the next entity that takes it
    focus->SetInputFocusToNextEntity();
    EXPECT_EQ(camera, focus->GetInputFocusEntity());
}

TEST_F(WorldLoad, MouseQueryRunsOncePerFrameAndReportsNothingOverTheGui)
{
    this->Start();
    Managers::SaveGameManager::Instance()->NewGame();
    Managers::EnvQueryManager* query = Managers::EnvQueryManager::Instance();
    Game::Entity* flag = Managers::EntityManager::Instance()->GetEntities()[1];
    this->services.hit = true;
    this->services.contact.position = vector3(1.0f, 0.0f, 2.0f);
    this->services.contact.upVector = vector3(1.0f, 0.0f, 0.0f);
    this->services.contact.physicsEntityId = 7;
    this->services.contact.gameEntityId = flag->GetUniqueId();
    this->services.contact.material = 3;
    this->services.calls.clear();

    EXPECT_TRUE(query->HasMouseIntersection());
    EXPECT_EQ(flag, query->GetEntityUnderMouse());
    EXPECT_EQ(3, query->GetMaterialUnderMouse());
    EXPECT_FLOAT_EQ(2.0f, query->GetMousePos3d().z);
    EXPECT_EQ(1u, this->services.calls.size());   // one ray check for four questions
    query->OnEndFrame();

    // over the GUI: nothing, not the last frame's normal and material
    this->services.overGui = true;
    EXPECT_FALSE(query->HasMouseIntersection());
    EXPECT_EQ(nullptr, query->GetEntityUnderMouse());
    EXPECT_EQ(-1, query->GetMaterialUnderMouse());
    EXPECT_FLOAT_EQ(1.0f, query->GetMouseSurfaceNormal().y);
    EXPECT_FLOAT_EQ(0.0f, query->GetMousePos3d().x);
    EXPECT_EQ(1u, this->services.calls.size());
    query->OnEndFrame();

    // static geometry: a position and intersection, no material, no entity
    this->services.overGui = false;
    this->services.contact.physicsEntityId = 0;
    EXPECT_TRUE(query->HasMouseIntersection());
    EXPECT_EQ(-1, query->GetMaterialUnderMouse());
    EXPECT_EQ(nullptr, query->GetEntityUnderMouse());
}

//------------------------------------------------------------------------------
TEST_F(WorldLoad, LayerFilterOfTheEntityLoaders)
{
    Util::Array<zString> active;
    active.Append("second");
    EXPECT_TRUE(Loader::EntityLoaderBase::IsAnyLayerActive("first;second", active));
    EXPECT_FALSE(Loader::EntityLoaderBase::IsAnyLayerActive("first;third", active));
    EXPECT_FALSE(Loader::EntityLoaderBase::IsAnyLayerActive(";;", active));
    EXPECT_TRUE(Loader::EntityLoaderBase::IsAnyLayerActive(";second;", active));
}

namespace
{
/// rewrites the start-level flags of the static database copy
void
SetStartLevels(const std::string& file, bool test, bool empty)
{
    Ptr<Db2::DbServer> factoryOwner = Db2::DbServer::Create();
    Ptr<Db2::Database> db = Db2::DbFactory::Instance()->CreateDatabase();
    db->SetFilename(file.c_str());
    db->SetAccessMode(Db2::Database::ReadWriteExisting);
    ASSERT_TRUE(db->Open());
    Ptr<Db2::Command> cmd = Db2::DbFactory::Instance()->CreateCommand();
    zString sql;
    sql.Format("UPDATE _Template_Levels SET \"StartLevel\"=(CASE \"Id\" WHEN 'test' THEN %d ELSE %d END)", test ? 1 : 0, empty ? 1 : 0);
    ASSERT_TRUE(cmd->CompileAndExecute(db, sql)) << cmd->GetError().Get();
    cmd = 0;
    db->Close();
}

void
ExecuteSql(const std::string& file, const char* sql)
{
    Ptr<Db2::DbServer> factoryOwner = Db2::DbServer::Create();
    Ptr<Db2::Database> db = Db2::DbFactory::Instance()->CreateDatabase();
    db->SetFilename(file.c_str());
    db->SetAccessMode(Db2::Database::ReadWriteExisting);
    ASSERT_TRUE(db->Open()) << db->GetError().Get();
    Ptr<Db2::Command> cmd = Db2::DbFactory::Instance()->CreateCommand();
    ASSERT_TRUE(cmd->CompileAndExecute(db, sql)) << cmd->GetError().Get();
    cmd = 0;
    db->Close();
}
} // namespace

// a visibility cluster row without boxes is data gone wrong: it is left
// out with a warning, and the level loads
TEST_F(WorldLoad, ClusterWithoutBoxesIsLeftOut)
{
    ExecuteSql(this->Path("export/db/game.db4"), "UPDATE _Instance_VisibilityCluster SET \"VCNumBoundingBoxes\"=0");
    this->Start();
    FrameworkTest::PrintCapture capture;
    ASSERT_TRUE(Managers::SaveGameManager::Instance()->NewGame());
    EXPECT_EQ(0u, this->services.clusterSizes.size());
    EXPECT_NE(std::string::npos, capture.Text().find("cluster row 0 has 0 boxes and 2 objects")) << capture.Text();
}

// a static database without the category of the environment objects has
// none: the level loads with the entities of its other categories
TEST_F(WorldLoad, AStaticDatabaseWithoutTheEnvironmentCategoryLoadsTheLevelWithoutIt)
{
    ExecuteSql(this->Path("export/db/static.db4"), "DELETE FROM _Categories WHERE CategoryName='_Environment'");
    this->Start();
    ASSERT_TRUE(Managers::SaveGameManager::Instance()->NewGame());
    EXPECT_EQ("test", this->CurrentLevel());
    EXPECT_EQ(0, this->NumEntities("_Environment"));
    EXPECT_EQ(3, this->NumEntities("Marker"));
    EXPECT_EQ(1, this->NumEntities("Camera"));
}

// a level whose box is no box (negative, not a number, past float range)
// is loaded over the default box, said in one line naming the file
TEST_F(WorldLoad, ALevelWithoutASoundBoxLoadsOverTheDefaultBox)
{
    // extents negative, not a number, past float range; the column gone
    const std::string changes[] = { "UPDATE _Instance_Levels SET Extents=x'000080C20000804100008042' WHERE Id='test'",
                                    "UPDATE _Instance_Levels SET Extents=x'0000C07F0000804100008042' WHERE Id='test'",
                                    "UPDATE _Instance_Levels SET Extents=x'0000807F0000804100008042' WHERE Id='test'",
                                    "ALTER TABLE _Instance_Levels DROP COLUMN Extents" };
    for (const std::string& e : changes)
    {
        SCOPED_TRACE(e);
        this->Stop();
        std::filesystem::copy_file(this->fs->ManglePath("home:data/db/game.db4").Get(), this->Path("export/db/game.db4"),
                                   std::filesystem::copy_options::overwrite_existing);
        ExecuteSql(this->Path("export/db/game.db4"), e.c_str());
        this->Start();
        FrameworkTest::PrintCapture capture;
        ASSERT_TRUE(Managers::SaveGameManager::Instance()->NewGame());
        EXPECT_NE(std::string::npos, capture.Text().find("LevelLoader::Load(): the level 'test' of the world database '"))
            << capture.Text();
        EXPECT_NE(std::string::npos, capture.Text().find("' has no sound box (\"Center\", \"Extents\"); the default box is used\n"));
        EXPECT_FLOAT_EQ(-500.0f, this->services.physicsBox.vmin.x);
        EXPECT_FLOAT_EQ(100.0f, this->services.physicsBox.vmax.y);
        EXPECT_EQ(3, this->NumEntities("Marker"));
    }
}

// a category no blueprint makes: its rows are left out, said in one line
// naming the static database and the category, and the level loads
TEST_F(WorldLoad, ACategoryWithoutABlueprintIsLeftOutWithALine)
{
    ExecuteSql(this->Path("export/db/static.db4"), "INSERT INTO _Categories VALUES ('Stray', 0, 0, '', '_Instance_Marker')");
    this->Start();
    FrameworkTest::PrintCapture capture;
    ASSERT_TRUE(Managers::SaveGameManager::Instance()->NewGame());
    EXPECT_EQ(3, this->NumEntities("Marker"));
    EXPECT_EQ(0, this->NumEntities("Stray"));
    EXPECT_NE(std::string::npos, capture.Text().find("EntityLoader: the world database 'export:db/static.db4' has the "
                                                     "category 'Stray', which no blueprint makes; its entities are left out\n"))
        << capture.Text();
}

// a save whose level rows lack a column their loader reads: those rows are
// left out with one line naming the file, the table and the column, and the
// level loads
TEST_F(WorldLoad, InstanceRowsWithoutAColumnTheirLoaderReadsAreLeftOut)
{
    const struct
    {
        const char* table;
        const char* column;
    } cases[] = {
        { "_Instance_VisibilityCluster", "VCEnvObjectNames" },
        { "_Instance_VisibilityBox", "Transform" },
        { "_Instance_Environment", "_ID" },
    };
    for (const auto& c : cases)
    {
        ExecuteSql(this->Path("export/db/game.db4"), (std::string("ALTER TABLE ") + c.table + " DROP COLUMN " + c.column).c_str());
    }
    this->Start();
    FrameworkTest::PrintCapture capture;
    ASSERT_TRUE(Managers::SaveGameManager::Instance()->NewGame());
    for (const auto& c : cases)
    {
        const std::string line = std::string("has no column '") + c.column + "' in its table '" + c.table + "'! Its rows are left out.\n";
        EXPECT_NE(std::string::npos, capture.Text().find(line)) << c.table << ": " << capture.Text();
    }
    EXPECT_EQ(0u, this->services.clusterSizes.size());
}

// a save made before a category existed has no table of it, and a damaged
// one may lack a column of it: an entity made from the category's template
// still has every attribute it is made with, and the made table keeps them
TEST_F(WorldLoad, EntitiesMadeFromATemplateHaveTheirColumnsInAnyInstanceTable)
{
    const struct
    {
        const char* sql;
        int markers;
    } cases[] = {
        { "DROP TABLE _Instance_Marker", 0 },
        { "ALTER TABLE _Instance_Marker DROP COLUMN Transform", 3 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.sql);
        this->Stop();
        std::filesystem::copy_file(this->fs->ManglePath("home:data/db/game.db4").Get(), this->Path("export/db/game.db4"),
                                   std::filesystem::copy_options::overwrite_existing);
        ExecuteSql(this->Path("export/db/game.db4"), c.sql);
        this->Start();
        ASSERT_TRUE(Managers::SaveGameManager::Instance()->NewGame());
        EXPECT_EQ(c.markers, this->NumEntities("Marker"));
        Ptr<Game::Entity> flag = Managers::FactoryManager::Instance()->CreateEntityByTemplate("Marker", "flag", Game::Entity::LivePool);
        matrix44 m;
        m.translate(vector3(3.0f, 0.0f, 4.0f));
        flag->SetMatrix44(Attr::Transform, m);
        Managers::EntityManager::Instance()->AttachEntity(flag);
        EXPECT_FLOAT_EQ(3.0f, flag->GetMatrix44(Attr::Transform).pos_component().x);
        EXPECT_TRUE(flag->HasAttr(Attr::Id));
        EXPECT_TRUE(flag->HasAttr(Attr::Graphics));
        Db2::Table* table = Db2::DbServer::Instance()->GetGameDatabase()->GetTable("_Instance_Marker");
        for (const Attr::AttrId& id : { Attr::AttrId(Attr::Id), Attr::AttrId(Attr::_Layers), Attr::AttrId(Attr::Transform), Attr::AttrId(Attr::Graphics) })
        {
            EXPECT_TRUE(table->HasColumn(id)) << id.GetName().Get();
        }
    }
}

// a category row without a name is refused in one line naming the file,
// the table and the column
TEST_F(WorldLoad, ACategoryWithoutANameIsRefusedInOneLine)
{
    ExecuteSql(this->Path("export/db/static.db4"), "UPDATE _Categories SET CategoryName='' WHERE CategoryName='Marker'");
    FrameworkTest::PrintCapture capture;
    this->Start();
    EXPECT_NE(std::string::npos, capture.Text().find("The world database 'export:db/static.db4' has an empty 'CategoryName' in its table "
                                                     "'_Categories'!\n"))
        << capture.Text();
    EXPECT_FALSE(Managers::CategoryManager::Instance()->HasCategory(""));
}

// A static database with no start level or with two ends a new game in
// one line naming it before anything is copied: every file of the profile
// keeps its bytes and no game database is open; a start level set by the
// game is taken without reading the templates
TEST_F(WorldLoad, AStaticDatabaseWithoutOneStartLevelRefusesTheNewGame)
{
    FrameworkTest::PrintCapture print;
    const std::string folder = this->Path("user/Halvane/profiles/default");
    this->Write("user/Halvane/profiles/default/game.db4", this->Read("export/db/game.db4"));
    const std::string file = "'" + this->Path("export/db/static.db4") + "'";
    // every level but "test" is a start level with "empty"
    const auto Levels = [this]() {
        this->Start();
        const int n = Managers::SaveGameManager::Instance()->GetLevelNames().Size();
        this->Stop();
        return n;
    };
    const struct
    {
        bool test, empty;
        std::string said;
        /// a change made instead of setting the start levels
        const char* sql = 0;
    } cases[] = {
        { false, false, "Cannot start a new game: the static database " + file +
                            " has no start level (no \"Levels\" template with \"StartLevel\" set)\n" },
        { true, true, "Cannot start a new game: the static database " + file + " has " + std::to_string(Levels()) +
                          " start levels (\"Levels\" templates with \"StartLevel\" set) instead of one\n" },
        // last: the column stays gone
        { false, false, "Cannot start a new game: the static database " + file +
                            " has no start level (no \"Levels\" template with \"StartLevel\" set)\n",
          "ALTER TABLE _Template_Levels DROP COLUMN StartLevel" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.said);
        this->Stop();
        if (c.sql)
        {
            ExecuteSql(this->Path("export/db/static.db4"), c.sql);
        }
        else
        {
            SetStartLevels(this->Path("export/db/static.db4"), c.test, c.empty);
        }
        this->Start();
        Managers::SaveGameManager* saves = Managers::SaveGameManager::Instance();
        const auto before = TestSupport::FilesBelow(folder);
        zString level, why;
        EXPECT_FALSE(saves->FindStartLevel(level, why));
        EXPECT_STREQ("", saves->GetStartLevel().Get());
        print.Clear();
        EXPECT_FALSE(saves->NewGame());
        this->world->NewGame(zString());
        const size_t at = print.Text().find(c.said);
        ASSERT_NE(std::string::npos, at) << print.Text();
        EXPECT_EQ(std::string::npos, print.Text().find("Cannot start", at + 1)) << print.Text();
        EXPECT_FALSE(this->dbServer->IsGameDatabaseOpen());
        EXPECT_FALSE(Managers::EntityManager::Instance()->HasEntities());
        EXPECT_TRUE(before == TestSupport::FilesBelow(folder)) << "a file of the profile changed";
        Managers::SetupManager::Instance()->CleanupWorld();
        saves->SetStartLevel("empty");
        EXPECT_STREQ("empty", saves->GetStartLevel().Get());
        EXPECT_TRUE(saves->NewGame());
        EXPECT_EQ("empty", this->CurrentLevel());
        saves->SetStartLevel(zString());
    }
}

//------------------------------------------------------------------------------
TEST_F(WorldLoad, EntityLoaderReportsEveryTenthEntityAndTheBarStopsAtItsMaximum)
{
    this->Start();
    Managers::SaveGameManager::Instance()->NewGame();
    Managers::SetupManager::Instance()->CleanupWorld();
    // 22 more markers in the level
    Ptr<Db2::Command> cmd = Db2::DbFactory::Instance()->CreateCommand();
    ASSERT_TRUE(cmd->CompileAndExecute(this->dbServer->GetGameDatabase(),
                                       "INSERT INTO _Instance_Marker (\"Guid\",\"Id\",\"Name\",\"_Level\",\"_Layers\",\"Graphics\") "
                                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<22) "
                                       "SELECT randomblob(16),'flag','extra','test','','markers/flag' FROM n"))
        << cmd->GetError().Get();
    cmd = 0;
    this->services.progress.clear();
    this->loader->OpenProgressDisplay();
    Managers::SetupManager::Instance()->SetupWorldFromCurrentLevel();
    Managers::WorldServices::ProgressWindow* bar = this->loader->GetProgressWindow();
    int maxValue = bar->maxValue, value = bar->value;
    this->loader->CloseProgressDisplay();
    int reports = 0;
    for (const std::string& t : this->services.progress)
    {
        reports += (0 == t.find("Loading game entity")) ? 1 : 0;
    }
    EXPECT_EQ(26, this->NumEntities("Marker") + this->NumEntities("Camera"));
    EXPECT_EQ(3, reports);   // at the 1st, 11th and 21st entity
    EXPECT_EQ(33, maxValue);
    EXPECT_EQ(33, value);   // 40 steps reported, clamped
}

TEST_F(WorldLoad, LoaderServerKeepsItsLoadersByIdentityAndMakesAFreshProfile)
{
    this->Start();
    Loader::LoaderServer* loader = this->loader;
    ASSERT_EQ(5, loader->GetEntityLoaders().Size());   // the tree loader before the clusters
    EXPECT_STREQ("Vavezi2::TreeLoader", loader->GetEntityLoaders()[3]->GetClassName().Get());
    Ptr<Loader::EntityLoaderBase> extra = Loader::EntityLoader::Create();
    Ptr<Loader::EntityLoaderBase> twin = Loader::EntityLoader::Create();
    loader->AttachEntityLoader(extra);
    loader->RemoveEntityLoader(twin);   // not attached: ignored
    EXPECT_EQ(6, loader->GetEntityLoaders().Size());
    loader->RemoveEntityLoader(extra);
    EXPECT_EQ(5, loader->GetEntityLoaders().Size());
    EXPECT_TRUE(loader->GetEntityLoaders()[4]->IsA(Loader::VisibilityClusterLoader::RTTI));

    Ptr<Loader::UserProfile> first = loader->GetUserProfile();
    EXPECT_STREQ("default", first->GetName().Get());
    loader->Close();
    EXPECT_EQ(0, loader->GetEntityLoaders().Size());
    EXPECT_EQ(first.get(), loader->GetUserProfile());   // the profile stays
    ASSERT_TRUE(loader->Open());
    EXPECT_NE(first.get(), loader->GetUserProfile());
    EXPECT_STREQ("default", loader->GetUserProfile()->GetName().Get());
}

//------------------------------------------------------------------------------
namespace
{
std::vector<std::string> ClickLog;

/// logs the movement and camera messages of its entity
class ClickListener : public Game::Property
{
    FoundationDeclareClass(ClickListener);
public:
    void SetupAcceptedMessages() override
    {
        this->RegisterMessage(Message::MoveGoto::Id);
        this->RegisterMessage(Message::MoveStop::Id);
        this->RegisterMessage(Message::CameraOrbit::Id);
        this->RegisterMessage(Message::CameraDistance::Id);
        Game::Property::SetupAcceptedMessages();
    }
    void HandleMessage(Message::Msg* msg) override
    {
        char text[96];
        if (msg->CheckId(Message::MoveGoto::Id))
        {
            const vector3& p = static_cast<Message::MoveGoto*>(msg)->GetPosition();
            snprintf(text, sizeof(text), "goto %g %g %g", p.x, p.y, p.z);
        }
        else if (msg->CheckId(Message::MoveStop::Id))
            snprintf(text, sizeof(text), "stop");
        else if (msg->CheckId(Message::CameraOrbit::Id))
            snprintf(text, sizeof(text), "orbit %g %g", static_cast<Message::CameraOrbit*>(msg)->GetHorizontalRotation(),
                     static_cast<Message::CameraOrbit*>(msg)->GetVerticalRotation());
        else
            snprintf(text, sizeof(text), "distance %g", static_cast<Message::CameraDistance*>(msg)->GetRelDistanceChange());
        ClickLog.push_back(text);
    }
};
FoundationImplementClass(ClickListener, Game::Property);

std::string
TakeClicks()
{
    std::string s;
    for (const std::string& l : ClickLog)
        s += (s.empty() ? "" : ", ") + l;
    ClickLog.clear();
    return s;
}
} // namespace

TEST_F(WorldLoad, PointAndClickTurnsTheFocusEntitysMouseIntoMovesAndCameraRequests)
{
    this->Start();
    Managers::SaveGameManager::Instance()->NewGame();
    Ptr<Input2::InputServer> input = Input2::InputServer::Create();
    input->Open();
    Ptr<Game::InputTimeSource> clock = Game::InputTimeSource::HasInstance() ? Game::InputTimeSource::Instance()
                                                                             : Game::InputTimeSource::Create();
    Managers::EnvQueryManager* query = Managers::EnvQueryManager::Instance();
    this->services.hit = true;
    this->services.contact.position = vector3(1.0f, 0.0f, 2.0f);

    Ptr<Properties::PointNClickInputProperty> click = Properties::PointNClickInputProperty::Create();
    Ptr<Attr::AttributeTable> t = Attr::AttributeTable::Create();
    t->BeginAddColumns();
    t->AddColumn(Attr::Transform);
    t->AddColumn(Attr::InputFocus);
    t->EndAddColumns();
    Ptr<Game::Entity> hero = Game::Entity::Create();
    hero->SetCategory("Hero");
    hero->SetAttrTable(t);
    hero->SetAttrTableRowIndex(t->AddRow());
    hero->AttachProperty(click.get());
    hero->AttachProperty(ClickListener::Create());
    Managers::EntityManager::Instance()->AttachEntity(hero.get());

    auto put = [&](Input2::InputEvent::Type type, Input2::MouseButton::Code b) {
        Input2::InputEvent ev(type);
        ev.SetButton(b);
        input->PutEvent(ev);
    };
    // one frame: events, the property's begin frame, the end of the frame
    auto frame = [&](double seconds, std::function<void()> events) {
        clock->UpdateTime(seconds);
        input->BeginFrame();
        events();
        hero->OnBeginFrame();
        input->EndFrame();
        query->OnEndFrame();
    };
    using Input2::InputEvent;
    using Input2::MouseButton::LeftButton;
    using Input2::MouseButton::MiddleButton;
    using Input2::MouseButton::RightButton;

    // without the input focus nothing happens
    frame(0.1, [&] { put(InputEvent::MouseButtonDown, LeftButton); });
    EXPECT_EQ("", TakeClicks());
    frame(0.1, [&] { put(InputEvent::MouseButtonUp, LeftButton); });
    Managers::FocusManager::Instance()->SetInputFocusEntity(hero.get());
    ASSERT_EQ(hero.get(), Managers::FocusManager::Instance()->GetInputFocusEntity());

    // a click goes to the point under the mouse; held, again only after more than 0.25 s
    frame(0.1, [&] { put(InputEvent::MouseButtonDown, LeftButton); });
    EXPECT_EQ("goto 1 0 2", TakeClicks());
    this->services.contact.position = vector3(3.0f, 0.0f, 4.0f);
    frame(0.25, [] {});
    EXPECT_EQ("", TakeClicks()) << "exactly 0.25 s later";
    frame(0.01, [] {});
    EXPECT_EQ("goto 3 0 4", TakeClicks());
    // over empty space nothing is sent
    this->services.hit = false;
    frame(1.0, [] {});
    EXPECT_EQ("", TakeClicks());
    frame(0.1, [&] { put(InputEvent::MouseButtonUp, LeftButton); });
    this->services.hit = true;

    // right: stop, with the mouse captured while the button is down
    frame(0.1, [&] { put(InputEvent::MouseButtonDown, RightButton); });
    EXPECT_EQ("stop", TakeClicks());
    EXPECT_EQ((Input2::InputHandler*)input->GetMouse().get(), input->GetMouseCaptureHandler().get());
    frame(0.1, [&] { put(InputEvent::MouseButtonUp, RightButton); });
    EXPECT_FALSE(input->GetMouseCaptureHandler().isvalid());

    // middle held orbits by the mouse movement; the wheel both ways, forward first
    frame(0.1, [&] {
        put(InputEvent::MouseButtonDown, MiddleButton);
        InputEvent move(InputEvent::RawMouseMove);
        move.SetAbsMousePos(vector2(4.0f, -2.0f));
        input->PutEvent(move);
        put(InputEvent::MouseWheelBackward, Input2::MouseButton::InvalidMouseButton);
        put(InputEvent::MouseWheelForward, Input2::MouseButton::InvalidMouseButton);
    });
    EXPECT_EQ("orbit 4 -2, distance -1, distance 1", TakeClicks());

    Managers::EntityManager::Instance()->RemoveEntity(hero.get());
    input->Close();
}

//------------------------------------------------------------------------------
TEST_F(WorldLoad, TheCutsceneCameraComesFromItsBlueprintAndIsNotSaved)
{
    this->Write("data/tables/blueprints.xml",
                "<BluePrints>\n"
                "  <Entity type=\"Marker\" cppclass=\"Entity\"/>\n"
                "  <Entity type=\"Camera\" cppclass=\"Entity\">\n"
                "    <Property type=\"CameraProperty\"/>\n"
                "    <Property type=\"InputProperty\"/>\n"
                "  </Entity>\n"
                "  <Entity type=\"SequencerCamera\" cppclass=\"Entity\">\n"
                "    <Property type=\"TransformableProperty\"/>\n"
                "    <Property type=\"InputProperty\"/>\n"
                "    <Property type=\"SequencerCameraProperty\"/>\n"
                "  </Entity>\n"
                "</BluePrints>\n");
    this->Start();
    this->Attach(Managers::SequencerManager::Create());
    ASSERT_TRUE(Managers::SaveGameManager::Instance()->NewGame());
    Game::Entity* camera = Managers::SequencerManager::Instance()->GetCutsceneCameraEntity();
    ASSERT_TRUE(camera);
    EXPECT_TRUE(camera->IsActive());
    EXPECT_TRUE(camera->IsTransient()); // its row is dropped when the world is saved
    EXPECT_EQ(1, this->NumEntities("SequencerCamera"));
    // the level's own camera keeps the focus until a cut-scene asks
    this->server->OnFrame();
    EXPECT_NE(camera, Managers::FocusManager::Instance()->GetCameraFocusEntity());
}
