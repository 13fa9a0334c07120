//------------------------------------------------------------------------------
//  Level objects: the environment batch properties, navigation blockades,
//  ambience bubbles and the mouse gripper, over recording world services
//  or a real physics level and navigation map.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "physicsfixture.h"
#include "printcapture.h"
#include "framework/attr/attributes.h"
#include "framework/attr/attributetable.h"
#include "framework/game/entity.h"
#include "framework/message/entitymessages.h"
#include "framework/message/getphysicsentity.h"
#include "framework/message/movemessages.h"
#include "framework/navigation/blockade.h"
#include "framework/navigation/navigationserver.h"
#include "framework/physics/composite.h"
#include "framework/physics/entity.h"
#include "framework/physics/materialtable.h"
#include "framework/physics/physicsappserver.h"
#include "framework/physics/rigidbody.h"
#include "framework/physics/shape.h"
#include "framework/properties/ambiencebubbleproperty.h"
#include "framework/properties/environmentproperties.h"
#include "framework/properties/mouseinputproperties.h"
#include "framework/properties/navigationblockadeproperty.h"
#include "framework/properties/offscreenrenderproperty.h"
#include "framework/properties/physicsproperty.h"
#include "framework/properties/pickingproperty.h"
#include "framework/graphics/entity.h"
#include "framework/message/picking.h"
#include "framework/properties/stateproperty.h"

namespace LevelObjectsTest
{
using Managers::WorldServices;

// Shared by all the recording classes below, so calls on different servers end up in one sequence.
// It outlives a single test: ServicesFixture::SetUp empties it, and tests empty it again midway so
// that Joined() shows just the calls made since then.
std::vector<std::string> Log;

/// a post-effect region that logs its sky texture loads
class LoggingPostEffect : public WorldServices::PostEffect
{
public:
    // Logs and then forwards to the base class, so the region still gets its texture. A test can
    // thus tell a repeated load from a skipped one by the log alone.
    void SetSkyTexture(const zString& name) override
    {
        Log.push_back(std::string("sky ") + name.Get());
        WorldServices::PostEffect::SetSkyTexture(name);
    }
};

/// logs what the properties ask of the graphics, physics and post-effect servers
class Services : public WorldServices
{
public:
    // The graphics overrides log without forwarding to the base class. The resource string is the
    // only thing that identifies an entity in the log, so tests give each object its own resource
    // name.
    void AttachGraphicsEntity(GfxEntity* e) override { Log.push_back(std::string("attach ") + e->resource.Get()); }
    void RemoveGraphicsEntity(GfxEntity* e) override { Log.push_back(std::string("remove ") + e->resource.Get()); }
    void SetupGrassForEntity(GfxEntity* e) override { Log.push_back(std::string("grass ") + e->resource.Get()); }
    void AttachStaticShape(Shape* s) override
    {
        // std::to_string writes the category bits in decimal, so a shape with 0x10000 would be
        // logged with 65536.
        Log.push_back(std::string("attach shape ") + s->meshFile.Get() + " " + std::to_string(s->categoryBits));
    }
    void RemoveStaticShape(Shape* s) override { Log.push_back(std::string("remove shape ") + s->meshFile.Get()); }
    // Regions handed out here are of the logging kind, which is how the sky loads of a property
    // under test reach Log.
    Ptr<PostEffect> CreatePostEffect() override { return Ptr<PostEffect>(new LoggingPostEffect); }
    void AttachPostEffect(PostEffect* p) override
    {
        Log.push_back("attach effect");
        this->effects.push_back(p);
    }
    // The region must have been attached before: std::find would otherwise return end(), and
    // erasing end() is undefined.
    void RemovePostEffect(PostEffect* p) override
    {
        Log.push_back("remove effect");
        this->effects.erase(std::find(this->effects.begin(), this->effects.end(), p));
    }
    // Regions attached at the moment, in attach order. The raw pointers don't keep a region alive;
    // an entry has to be removed before its owner lets the region go.
    std::vector<PostEffect*> effects;
};

// Puts the separator in front of every entry but the first, so one string comparison checks both
// the calls and their order. Entries "remove a" and "remove b" give "remove a, remove b"; an empty
// log gives "", which tests use to show that nothing was called.
std::string
Joined()
{
    std::string s;
    for (const std::string& l : Log)
        s += (s.empty() ? "" : ", ") + l;
    return s;
}

matrix44
At(float x, float y, float z)
{
    matrix44 m;
    m.translate(vector3(x, y, z));
    return m;
}

// Builds a guid that is easy to tell apart by its last two digits: 3 ends in "03". Keep n between
// 0 and 99, because a third digit would make the last group 13 characters long instead of 12.
zGuid
Guid(int n)
{
    char text[64];
    snprintf(text, sizeof(text), "00000000-0000-0000-0000-0000000000%02d", n);
    return zGuid::FromString(text);
}

// The resource doubles as the entity's label in the log. The matrix is the entity's own world
// transform, not one relative to the object it belongs to.
Ptr<WorldServices::GfxEntity>
Gfx(const char* resource, const matrix44& m)
{
    Ptr<WorldServices::GfxEntity> g = WorldServices::GfxEntity::Create();
    g->resource = resource;
    g->SetTransform(m);
    return g;
}

/// an entity over a one-row table with these columns; not activated
Ptr<Game::Entity>
MakeEntity(const std::vector<const Attr::AttributeDefinition*>& columns, std::initializer_list<Ptr<Game::Property>> props,
           Game::Entity::EntityPool pool = Game::Entity::LivePool)
{
    // Columns are declared between the begin and end calls, before the row is added, so the new
    // row has a cell for each of them. A test that needs a further attribute has to pass its
    // definition in here.
    Ptr<Attr::AttributeTable> t = Attr::AttributeTable::Create();
    t->BeginAddColumns();
    for (const Attr::AttributeDefinition* d : columns)
        t->AddColumn(*d);
    t->EndAddColumns();
    const int row = t->AddRow();
    Ptr<Game::Entity> e = Game::Entity::Create();
    e->SetCategory("Thing");
    e->SetEntityPool(pool);
    e->SetAttrTable(t);
    e->SetAttrTableRowIndex(row);
    // Properties are attached after the entity has its pool, table and row. Activation is left to
    // the caller, which can first fill in attributes that the properties read when they come up.
    for (const Ptr<Game::Property>& p : props)
        e->AttachProperty(p);
    return e;
}

// Runs a test against the recording services instead of real servers, and owns the entities the
// test makes.
class ServicesFixture : public TestSupport::KernelFixture
{
protected:
    void SetUp() override
    {
        TestSupport::KernelFixture::SetUp();
        Log.clear();
        // Installs a pointer to a member of this fixture, so TearDown has to take it out again
        // before the fixture is destroyed.
        WorldServices::Set(&this->services);
    }
    void TearDown() override
    {
        // Entities still active are shut down while the recording services are installed, because
        // their properties call the services on deactivation. Only then are the references dropped
        // and the services unset; the other order would leave those calls without a receiver.
        // Entities a test has already deactivated are skipped.
        for (auto& e : this->entities)
            if (e->IsActive())
                e->OnDeactivate();
        this->entities.clear();
        WorldServices::Set(0);
        TestSupport::KernelFixture::TearDown();
    }
    // Holds a reference so that the raw pointer returned stays valid until TearDown, which also
    // deactivates the entity if an ASSERT ends the test early.
    Game::Entity* Keep(const Ptr<Game::Entity>& e)
    {
        this->entities.push_back(e);
        return e.get();
    }
    Services services;
    std::vector<Ptr<Game::Entity>> entities;
};
} // namespace LevelObjectsTest

using namespace LevelObjectsTest;

//------------------------------------------------------------------------------
// the batch entity's graphics: keys, swap removal, local matrices, the level
class EnvironmentBatch : public ServicesFixture
{
protected:
    void SetUp() override
    {
        ServicesFixture::SetUp();
        this->gfx = Properties::EnvironmentGraphicsProperty::Create();
        // One active entity carries the graphics of all objects a test adds. The objects
        // themselves are just entries in the property, not game entities.
        this->batch = this->Keep(MakeEntity({ &Attr::Transform }, { this->gfx.get() }));
        this->batch->OnActivate();
    }
    /// adds an object with one graphics entity named like it, at x
    void Add(const char* id, int guid, float x)
    {
        // The graphics entity sits at height 1 and the object at height 0, so the matrix between
        // them is a shift by (0, 1, 0) whatever x is. The id is used both as the entry's key and
        // as the resource in the log.
        Util::Array<Ptr<WorldServices::GfxEntity>> a;
        a.Append(Gfx(id, At(x, 1, 0)));
        this->gfx->AddGraphicsEntities(id, Guid(guid), At(x, 0, 0), a);
    }
    Ptr<Properties::EnvironmentGraphicsProperty> gfx;
    Game::Entity* batch = 0;
};

TEST_F(EnvironmentBatch, RemovingSwapsTheLastEntryInAndKeepsBothKeysResolving)
{
    this->Add("a", 1, 10);
    this->Add("b", 2, 20);
    this->Add("c", 3, 30);
    // For each object the grass is set up before the entity is attached, and objects are handled
    // one by one in the order they were added.
    EXPECT_EQ("grass a, attach a, grass b, attach b, grass c, attach c", Joined());
    Log.clear();

    this->gfx->RemoveGraphicsEntities("a");
    EXPECT_EQ("remove a", Joined());
    // Taken by reference, so the later checks through it see the removals that follow.
    const Properties::EnvironmentEntries<WorldServices::GfxEntity>& entries = this->gfx->GetEntries();
    ASSERT_EQ(2, entries.Size());
    // Entries were [a, b, c]. Removing index 0 moves the last one, c, into the gap and leaves b at
    // 1, giving [c, b]. Both lookups, by name and by guid, have to follow c from 2 to 0; a stale
    // index in either would point past the end.
    EXPECT_EQ(0, entries.IndexOf(Util::StringAtom("c")));
    EXPECT_EQ(0, entries.IndexOf(Guid(3)));
    EXPECT_EQ(1, entries.IndexOf(Util::StringAtom("b")));
    EXPECT_EQ(1, entries.IndexOf(Guid(2)));
    // Goes through the public getters as well, to show that the moved entry took its graphics
    // entities along and not only its keys.
    EXPECT_STREQ("c", this->gfx->GetGraphicsEntities(zString("c"))[0]->resource.Get());
    EXPECT_STREQ("c", this->gfx->GetGraphicsEntities(Guid(3))[0]->resource.Get());
    EXPECT_FALSE(this->gfx->HasGraphicsEntities(zString("a")));
    EXPECT_FALSE(this->gfx->HasGraphicsEntities(Guid(1)));

    // the last entry, then the only one: nothing else moves
    this->gfx->RemoveGraphicsEntities("b");
    // With [c, b], b is itself the last entry, so there is nothing to move into its place and c
    // has to stay at 0 under both keys.
    EXPECT_EQ(0, entries.IndexOf(Util::StringAtom("c")));
    EXPECT_EQ(0, entries.IndexOf(Guid(3)));
    this->gfx->RemoveGraphicsEntities("c");
    EXPECT_TRUE(entries.IsEmpty());
}

TEST_F(EnvironmentBatch, ObjectsWithoutAGuidShareTheNilKeyWithoutMixingUpTheirEntries)
{
    // All three objects get the same guid, so the guid can't say which entry is meant and removal
    // has to go by name. [a, b, c] without b is [a, c], and without a it is [c].
    this->Add("a", 0, 10);
    this->Add("b", 0, 20);
    this->Add("c", 0, 30);
    this->gfx->RemoveGraphicsEntities("b");
    this->gfx->RemoveGraphicsEntities("a");
    ASSERT_EQ(1, this->gfx->GetEntries().Size());
    EXPECT_STREQ("c", this->gfx->GetGraphicsEntities(zString("c"))[0]->resource.Get());
    // The shared key has to lead to the one survivor at its new index, although two other holders
    // of that key have been removed.
    EXPECT_EQ(0, this->gfx->GetEntries().IndexOf(zGuid()));
}

TEST_F(EnvironmentBatch, LocalMatricesGiveTheEntitiesBackFromTheObjectTransform)
{
    this->Add("a", 1, 10);
    // The stored matrix is the entity's transform times the inverse of the object's: (10, 1, 0)
    // seen from (10, 0, 0) is (0, 1, 0).
    const matrix44& local = this->gfx->GetLocalMatrices("a")[0];
    EXPECT_TRUE(local.pos_component().isequal(vector3(0, 1, 0), 1e-5f));
    // Multiplying from the left by the local matrix gives the world transform for a new object
    // position: (0, 1, 0) moved by (5, 5, 5) is (5, 6, 5). The order of the factors matters as
    // soon as rotation or scale is involved.
    matrix44 moved = local * At(5, 5, 5);
    EXPECT_TRUE(moved.pos_component().isequal(vector3(5, 6, 5), 1e-5f));

    // a singular object transform stays as it is: local = entity × transform
    matrix44 flat;
    // A scale of zero on all axes has no inverse, so this is the case where the usual formula
    // can't be used.
    flat.scale(vector3(0, 0, 0));
    Util::Array<Ptr<WorldServices::GfxEntity>> one;
    one.Append(Gfx("flat", At(1, 2, 3)));
    this->gfx->AddGraphicsEntities("flat", Guid(2), flat, one);
    matrix44 expected = At(1, 2, 3) * flat;
    // The tolerance of zero demands the very same product, not merely a close one.
    EXPECT_TRUE(this->gfx->GetLocalMatrices("flat")[0].isequal(expected, 0.0f));

    // an object without graphics entities is still an entry
    this->gfx->AddGraphicsEntities("empty", Guid(3), At(0, 0, 0), Util::Array<Ptr<WorldServices::GfxEntity>>());
    // Has tells whether an entry exists, not whether it holds anything. Callers must be ready for
    // empty arrays from both getters.
    EXPECT_TRUE(this->gfx->HasGraphicsEntities(zString("empty")));
    EXPECT_EQ(0, this->gfx->GetGraphicsEntities(Guid(3)).Size());
    EXPECT_EQ(0, this->gfx->GetLocalMatrices("empty").Size());
}

TEST_F(EnvironmentBatch, DeactivationTakesEverythingOutAndLeavesBothPropertiesEmpty)
{
    Ptr<Properties::EnvironmentCollideProperty> collide = Properties::EnvironmentCollideProperty::Create();
    // The collide property lives on an entity of its own here, so each of the two deactivations
    // below has to clean up exactly one property.
    Game::Entity* e = this->Keep(MakeEntity({ &Attr::Transform }, { collide.get() }));
    e->OnActivate();
    this->Add("a", 1, 10);
    Ptr<WorldServices::Shape> s = WorldServices::Shape::Create();
    s->meshFile = "meshes:rock.z3d2";
    Util::Array<Ptr<WorldServices::Shape>> shapes;
    shapes.Append(s);
    collide->AddShapes("a", Guid(1), At(10, 0, 0), shapes);
    // AddShapes is expected to leave the shape in the environment category; the same bits are
    // checked on a real physics shape in EnvironmentPhysics.
    EXPECT_EQ(0x10000, s->categoryBits);
    EXPECT_TRUE(collide->HasShapes(Guid(1)));
    Log.clear();

    this->batch->OnDeactivate();
    e->OnDeactivate();
    // The log was emptied after the adding, so this is the complete list of calls made by the two
    // deactivations, in the order they were run. Neither object was removed by hand before.
    EXPECT_EQ("remove a, remove shape meshes:rock.z3d2", Joined());
    EXPECT_TRUE(this->gfx->GetEntries().IsEmpty());
    EXPECT_TRUE(collide->GetEntries().IsEmpty());
    // the live pool only: a sleeping batch entity has no environment
    EXPECT_EQ(Game::Entity::LivePool, this->gfx->GetActiveEntityPools());
    EXPECT_EQ(Game::Entity::LivePool, collide->GetActiveEntityPools());
}

//------------------------------------------------------------------------------
// the collide property over the physics part of the world services
class EnvironmentPhysics : public PhysicsTest::Fixture
{
protected:
    void SetUp() override
    {
        PhysicsTest::Fixture::SetUp();
        // The counts in the header must agree with the lines that follow: four "v" vertices and
        // two "t" triangles, which together form a unit square lying flat at height 0.
        const std::string header = "type z3d2\nnumgroups 1\nnumvertices 4\nvertexwidth 3\nnumtris 2\nnumedges 0\nvertexcomps coord\n";
        this->Write("meshes/rock.z3d2", header + "g 0 4 0 2 0 0\nv 0 0 0\nv 1 0 0\nv 1 0 1\nv 0 0 1\nt 0 1 2\nt 0 2 3\n");
        // The file's place under physics gives the name that ReadMeshShapes is asked for,
        // "env/rock". It has no bodies, just one mesh shape pointing at the mesh written above.
        this->Write("physics/env/rock.xml", "<Physics><Composite name=\"rock\" numBodies=\"0\" numJoints=\"0\" numMeshes=\"1\">"
                                             "<MeshShape file=\"meshes:rock.z3d2\" meshGroup=\"0\" mat=\"Stone\"/>"
                                             "</Composite></Physics>");
        // Only the physics part of the world services is real in these tests. It is a member of
        // the fixture, so TearDown unsets it, and does so before the base fixture takes the
        // physics level down.
        Managers::WorldServices::SetPhysics(&this->physics);
    }
    void TearDown() override
    {
        Managers::WorldServices::SetPhysics(0);
        PhysicsTest::Fixture::TearDown();
    }
    Physics::PhysicsAppServer::WorldPhysics physics;
};

TEST_F(EnvironmentPhysics, ShapesJoinTheStaticSpaceAsEnvironmentWithTag8AndLeaveOnRemoval)
{
    Ptr<Properties::EnvironmentCollideProperty> collide = Properties::EnvironmentCollideProperty::Create();
    Ptr<Game::Entity> e = MakeEntity({ &Attr::Transform }, { collide.get() });
    e->OnActivate();
    WorldServices* services = WorldServices::Instance();
    // Reading builds the shapes at the given transform with user tag 8 but puts nothing into the
    // level. That is the job of AddShapes, which is why the shape count is checked before and
    // after.
    Util::Array<Ptr<WorldServices::Shape>> shapes = services->ReadMeshShapes("env/rock", At(4, 0, 0), 8);
    ASSERT_EQ(1, shapes.Size());
    EXPECT_EQ(0, this->level->GetNumShapes()) << "read, not attached";
    collide->AddShapes("|rock", Guid(1), At(4, 0, 0), shapes);
    ASSERT_EQ(1, this->level->GetNumShapes());
    Physics::Shape* shape = this->level->GetShapeAt(0);
    EXPECT_EQ(0x10000u, shape->GetCategoryBits());
    // 0x17 is 0x10 + 0x4 + 0x2 + 0x1, so the environment's own bit 0x10000 isn't among the
    // categories it collides with.
    EXPECT_EQ(0x17u, shape->GetCollideBits());
    EXPECT_EQ(8, shape->GetUserTag());
    EXPECT_TRUE(shape->IsAttached());

    // moving the object moves the shape by its local matrix
    collide->GetShapes(zString("|rock"))[0]->SetTransform(collide->GetLocalMatrices("|rock")[0] * At(0, 0, 7));
    EXPECT_TRUE(shape->GetTransform().pos_component().isequal(vector3(0, 0, 7), 1e-5f));

    collide->RemoveShapes("|rock");
    EXPECT_EQ(0, this->level->GetNumShapes());
    EXPECT_FALSE(shape->IsAttached());
    // This fixture keeps no list of entities, so the test has to deactivate its entity itself,
    // while the physics services are still set.
    e->OnDeactivate();
}

//------------------------------------------------------------------------------
// navigation blockades on a 9 x 9 grid map of spacing 1 and a physics level
class Blockades : public PhysicsTest::Fixture
{
protected:
    // Builds the navigation graph by hand. Node (x, z) has index z * 9 + x and is linked to its
    // direct neighbours, without diagonals.
    void SetUp() override
    {
        PhysicsTest::Fixture::SetUp();
        this->nav = Navigation::NavigationServer::Create();
        this->nav->Open();
        Util::Array<vector3> pos;
        Util::Array<Util::Array<int>> nb;
        for (int z = 0; z < 9; z++)
        {
            for (int x = 0; x < 9; x++)
            {
                pos.Append(vector3((float)x, 0.0f, (float)z));
                Util::Array<int> n;
                // Looks one step back and one step ahead on both axes and drops what falls off the
                // grid. Node 40 at (4, 4) gets 39, 31, 41 and 49, while the corner node 0 gets
                // just 1 and 9.
                for (int d : { -1, 1 })
                {
                    if (x + d >= 0 && x + d < 9) n.Append(z * 9 + x + d);
                    if (z + d >= 0 && z + d < 9) n.Append((z + d) * 9 + x);
                }
                nb.Append(n);
            }
        }
        this->map = Navigation::Map::Create();
        ASSERT_TRUE(this->map->SetGraph(pos, nb));
        this->nav->SetMap(this->map);
    }
    void TearDown() override
    {
        // Active blockades are taken down first, while the server and the map they act on still
        // exist. Closing the server before that would leave the properties to unregister from
        // something already shut.
        for (auto& e : this->entities)
            if (e->IsActive())
                e->OnDeactivate();
        this->entities.clear();
        this->nav->Close();
        this->nav = 0;
        this->map = 0;
        PhysicsTest::Fixture::TearDown();
    }
    /// an active, started entity with a blockade property
    Game::Entity* Make(Ptr<Game::Property> prop, const char* shape, const matrix44& m, bool active,
                       Game::Entity::EntityPool pool = Game::Entity::LivePool)
    {
        // The entity is only filled and kept here. Start brings it up later, so that a test can
        // set more attributes in between, such as BlockadeSize or State.
        Ptr<Game::Entity> e = MakeEntity({ &Attr::Transform, &Attr::Name, &Attr::BlockadeShape, &Attr::BlockadeIsActive,
                                           &Attr::BlockadeSize, &Attr::BlockadeState, &Attr::State },
                                         { prop }, pool);
        e->SetString(Attr::Name, "gate");
        e->SetString(Attr::BlockadeShape, shape);
        e->SetBool(Attr::BlockadeIsActive, active);
        e->SetTransform(m, true);
        this->entities.push_back(e);
        return e.get();
    }
    // Runs activation and then start, the two steps after which the tests expect a blockade to be
    // there.
    static void Start(Game::Entity* e)
    {
        e->OnActivate();
        e->OnStart();
    }
    // Counts over the whole map, so a node covered by two blockades counts once, and 0 means that
    // the map is fully open.
    int ClosedNodes() const
    {
        int n = 0;
        for (int i = 0; i < this->map->GetNumNodes(); i++)
            n += this->map->GetNode(i).free ? 0 : 1;
        return n;
    }
    // Sends synchronously, so the effect of the switch can be checked as soon as this returns.
    static void Send(Game::Entity* e, bool on)
    {
        if (on)
            e->SendSync(Ptr<Message::ActivateBlockade>(Message::ActivateBlockade::Create()));
        else
            e->SendSync(Ptr<Message::DeactivateBlockade>(Message::DeactivateBlockade::Create()));
    }
    /// the stock materials and "NavMapBorder"
    std::string Materials() const override
    {
        using PhysicsTest::Sheet;
        // Replaces the base fixture's materials because the blockade's shape is expected to use
        // "NavMapBorder". The first row holds the column names, the second their types, and the
        // rest the materials.
        const std::vector<std::vector<std::string>> materials = {
            { "Name", "Density" }, { "string", "float" }, { "Wood", "1" }, { "Stone", "2.5" }, { "NavMapBorder", "1" },
        };
        // One square table serves for both friction and bouncyness. Each pair is filled in once,
        // on or above the diagonal: Wood with Stone is 0.5, and the cell for Stone with Wood stays
        // blank. A new material needs both a row and a column.
        const std::vector<std::vector<std::string>> pairs = {
            { "", "Wood", "Stone", "NavMapBorder" }, { "", "", "", "" }, { "Wood", "0.5", "0.5", "0" },
            { "Stone", "", "0.8", "0" }, { "NavMapBorder", "", "", "0" },
        };
        return PhysicsTest::Workbook(Sheet("materials", materials) + Sheet("friction", pairs) + Sheet("bouncyness", pairs));
    }
    Ptr<Navigation::NavigationServer> nav;
    Ptr<Navigation::Map> map;
    std::vector<Ptr<Game::Entity>> entities;
};

TEST_F(Blockades, ABoxClosesItsNodesStopsCharactersAndReopensWhenSwitchedOrRemoved)
{
    // 3 x 3 nodes around (4, 0, 4)
    matrix44 m;
    // The scale comes before the translation, as otherwise the position would be scaled too. A
    // size of 2.5 around 4 reaches from 2.75 to 5.25, which takes in the nodes 3, 4 and 5 on each
    // axis and so closes 9.
    m.scale(vector3(2.5f, 1.0f, 2.5f));
    m.translate(vector3(4, 0, 4));
    Ptr<Properties::NavigationBlockadeProperty> prop = Properties::NavigationBlockadeProperty::Create();
    Game::Entity* e = this->Make(prop.get(), "box", m, true);
    Start(e);
    ASSERT_NE(nullptr, prop->GetBlockade());
    EXPECT_TRUE(prop->GetBlockade()->IsA(Navigation::BoxBlockade::RTTI));
    EXPECT_EQ(1, this->nav->GetBlockades().Size());
    EXPECT_EQ(9, this->ClosedNodes());
    Physics::Shape* shape = prop->GetBlockadeShape();
    ASSERT_NE(nullptr, shape);
    EXPECT_TRUE(shape->IsAttached());
    // Tag, category and collide bits are what other code can recognise the shape by, so they are
    // pinned to exact values.
    EXPECT_EQ(7, shape->GetUserTag());
    EXPECT_EQ(0x20000u, shape->GetCategoryBits());
    EXPECT_EQ(0x4u, shape->GetCollideBits()) << "characters only";
    EXPECT_EQ(Physics::MaterialTable::FindMaterialType("NavMapBorder"), shape->GetMaterialType());

    Send(e, false);
    EXPECT_FALSE(e->GetBool(Attr::BlockadeIsActive));
    EXPECT_EQ(0, this->ClosedNodes());
    // Switching off clears both masks, so the shape takes part in no collision, and it opens the
    // nodes. The shape object itself is kept for switching on again.
    EXPECT_EQ(0u, shape->GetCategoryBits());
    EXPECT_EQ(0u, shape->GetCollideBits());
    Send(e, true);
    EXPECT_EQ(9, this->ClosedNodes());
    // Changes the attribute without a message, so the blockade stays active. Saving has to
    // overwrite the attribute with the blockade's real state, or the false written here would end
    // up in the save.
    e->SetBool(Attr::BlockadeIsActive, false);
    e->OnSave();
    EXPECT_TRUE(e->GetBool(Attr::BlockadeIsActive)) << "saving writes the blockade's switch";

    // removing the entity while the blockade is active opens its nodes again
    Ptr<Physics::Shape> keep = shape;
    e->OnDeactivate();
    EXPECT_EQ(0, this->ClosedNodes());
    EXPECT_EQ(0, this->nav->GetBlockades().Size());
    EXPECT_FALSE(keep->IsAttached());
    EXPECT_EQ(nullptr, prop->GetBlockade());
}

TEST_F(Blockades, ASphereHasOneRadiusForPhysicsAndNavigation)
{
    matrix44 m;
    // The three scales differ on purpose: the radius has to be the 1.2 of the x axis, and the 3.5
    // on z must not show up in physics or navigation.
    m.scale(vector3(1.2f, 1.0f, 3.5f));
    m.translate(vector3(4, 0, 4));
    Ptr<Properties::NavigationBlockadeProperty> prop = Properties::NavigationBlockadeProperty::Create();
    Start(this->Make(prop.get(), "sphere", m, true));
    ASSERT_TRUE(prop->GetBlockadeShape()->IsA(Physics::SphereShape::RTTI));
    EXPECT_FLOAT_EQ(1.2f, static_cast<Physics::SphereShape*>(prop->GetBlockadeShape())->GetRadius());
    EXPECT_FLOAT_EQ(1.2f, prop->GetBlockade()->GetTransform().z_component().len());
    // the nodes strictly within 1.2 of the centre: the centre and its four neighbours
    EXPECT_EQ(5, this->ClosedNodes());
}

TEST_F(Blockades, ShapesOtherThanBoxAndSphereAndZeroScalesAreReportedNotFatal)
{
    FrameworkTest::PrintCapture print;
    matrix44 flat;
    flat.scale(vector3(1.0f, 0.0f, 1.0f));
    struct Case
    {
        const char* shape;
        matrix44 transform;
        const char* text;
    };
    // Shape names are matched with their case, so "Box" is as unknown as "cube". In the third case
    // the name is right, but the zero height makes the transform unusable.
    for (const Case& c : { Case{ "Box", At(4, 0, 4), "blockade shape 'Box'" }, Case{ "cube", At(4, 0, 4), "blockade shape 'cube'" },
                           Case{ "box", flat, "zero scale" } })
    {
        // Clears the capture for each case, so that a message from the case before can't satisfy
        // this one.
        print.Clear();
        Ptr<Properties::NavigationBlockadeProperty> prop = Properties::NavigationBlockadeProperty::Create();
        Game::Entity* e = this->Make(prop.get(), c.shape, c.transform, true);
        Start(e);
        EXPECT_EQ(nullptr, prop->GetBlockade()) << c.shape;
        EXPECT_EQ(nullptr, prop->GetBlockadeShape()) << c.shape;
        EXPECT_NE(std::string::npos, print.Text().find(c.text)) << print.Text();
        // the switch still works on the attribute alone
        Send(e, false);
        EXPECT_FALSE(e->GetBool(Attr::BlockadeIsActive));
        // Deactivation has to cope with there being no blockade and no shape.
        e->OnDeactivate();
    }
    EXPECT_EQ(0, this->nav->GetBlockades().Size());
    EXPECT_EQ(0, this->level->GetNumShapes());
}

TEST_F(Blockades, ASleepingEntityOnlyKeepsTheSwitchAndComesUpWithIt)
{
    Ptr<Properties::NavigationBlockadeProperty> prop = Properties::NavigationBlockadeProperty::Create();
    // Unlike the environment properties, this one also runs in the sleeping pool, because it has
    // to take the switch messages there.
    EXPECT_EQ(Game::Entity::LivePool | Game::Entity::SleepingPool, prop->GetActiveEntityPools());
    Game::Entity* e = this->Make(prop.get(), "box", At(4, 0, 4), false, Game::Entity::SleepingPool);
    Start(e);
    EXPECT_EQ(nullptr, prop->GetBlockade());
    Send(e, true);
    EXPECT_TRUE(e->GetBool(Attr::BlockadeIsActive));
    // Table and row are fetched before the entity goes down. They carry the changed switch over to
    // the entity made next.
    Ptr<Attr::AttributeTable> table = e->GetAttrTable();
    const int row = e->GetAttrTableRowIndex();
    e->OnDeactivate();
    // woken up live: a new entity over the same row, as the entity manager makes it
    Ptr<Properties::NavigationBlockadeProperty> live = Properties::NavigationBlockadeProperty::Create();
    // No pool is set here, so the entity relies on the default pool of a new one being the live
    // pool.
    Ptr<Game::Entity> awake = Game::Entity::Create();
    awake->SetCategory("Thing");
    awake->SetAttrTable(table);
    awake->SetAttrTableRowIndex(row);
    awake->AttachProperty(live.get());
    this->entities.push_back(awake);
    Start(awake.get());
    ASSERT_NE(nullptr, live->GetBlockade());
    EXPECT_TRUE(live->GetBlockade()->IsActive());
    // The transform has no scale, so the box is one unit wide and reaches from 3.5 to 4.5 around
    // (4, 0, 4). Only the node in the middle is inside.
    EXPECT_EQ(1, this->ClosedNodes());
}

TEST_F(Blockades, TheStateVariantSizesItselfFromBlockadeSizeOrItsPhysicsState)
{
    // an unset size and no physics: the fallback (1.2, 4.0, 1.2) at the entity
    Ptr<Properties::StateNaviBlockadeProperty> plain = Properties::StateNaviBlockadeProperty::Create();
    Game::Entity* a = this->Make(plain.get(), "box", At(2, 0, 2), true);
    // A size this small counts as not set. With no physics state to measure either, the property
    // falls back to a fixed size.
    a->SetVector3(Attr::BlockadeSize, vector3(0.05f, 0.05f, 0.05f));
    a->SetString(Attr::State, "standing");
    Start(a);
    // BlockadeState was left unset, so the property fills it from State and writes it back to the
    // attribute.
    EXPECT_STREQ("standing", a->GetString(Attr::BlockadeState).Get()) << "taken from State";
    ASSERT_NE(nullptr, plain->GetBlockade());
    const matrix44& t = plain->GetBlockade()->GetTransform();
    // The blockade's transform carries its size as scale, so the lengths of the three axes are the
    // box's width, height and depth.
    EXPECT_TRUE(vector3(t.x_component().len(), t.y_component().len(), t.z_component().len()).isequal(vector3(1.2f, 4.0f, 1.2f), 1e-5f));
    EXPECT_TRUE(t.pos_component().isequal(vector3(2, 0, 2), 1e-5f));

    // a set size is used as it is
    Ptr<Properties::StateNaviBlockadeProperty> sized = Properties::StateNaviBlockadeProperty::Create();
    Game::Entity* b = this->Make(sized.get(), "box", At(6, 0, 6), false);
    b->SetVector3(Attr::BlockadeSize, vector3(3, 1, 2));
    b->SetString(Attr::BlockadeState, "open");
    Start(b);
    // The blockade is switched off here, yet it exists and has its size. Being inactive and having
    // no blockade are different things.
    EXPECT_FLOAT_EQ(2.0f, sized->GetBlockade()->GetTransform().z_component().len());

    // neither "BlockadeState" nor "State": no blockade at all
    Ptr<Properties::StateNaviBlockadeProperty> none = Properties::StateNaviBlockadeProperty::Create();
    // Shape, position and switch are all valid here, so the missing state is the only reason for
    // the null below.
    Start(this->Make(none.get(), "box", At(4, 0, 4), true));
    EXPECT_EQ(nullptr, none->GetBlockade());
}

TEST_F(Blockades, AnUnsetStateSizeComesFromThePhysicsStateBoxPlusAMargin)
{
    const std::string header = "type z3d2\nnumgroups 1\nnumvertices 4\nvertexwidth 3\nnumtris 2\nnumedges 0\nvertexcomps coord\n";
    // The four vertices span 2 by 1 by 1 from the origin, so their box has its centre at (1, 0.5,
    // 0.5) and not at the entity's own position.
    this->Write("meshes/slab.z3d2", header + "g 0 4 0 2 0 0\nv 0 0 0\nv 2 0 0\nv 2 1 1\nv 0 1 1\nt 0 1 2\nt 0 2 3\n");
    // The composites are named after states, and State selects "standing" below.
    this->Write("physics/slab.xml", "<Physics>"
                                    "<Composite name=\"standing\" numBodies=\"0\" numJoints=\"0\" numMeshes=\"1\">"
                                    "<MeshShape file=\"meshes:slab.z3d2\" meshGroup=\"0\" mat=\"Stone\"/></Composite>"
                                    "<Composite name=\"broken\" numBodies=\"0\" numJoints=\"0\" numMeshes=\"1\">"
                                    "<MeshShape file=\"meshes:slab.z3d2\" meshGroup=\"0\" mat=\"Stone\"/></Composite>"
                                    "</Physics>");
    Ptr<Properties::StatePhysicsProperty> physics = Properties::StatePhysicsProperty::Create();
    Ptr<Properties::StateNaviBlockadeProperty> prop = Properties::StateNaviBlockadeProperty::Create();
    // Both properties sit on one entity, so that the blockade can measure the physics of its
    // neighbour. BlockadeSize is left as it comes from the table, which has to count as unset.
    Ptr<Game::Entity> e = MakeEntity({ &Attr::Transform, &Attr::Name, &Attr::BlockadeShape, &Attr::BlockadeIsActive, &Attr::BlockadeSize,
                                       &Attr::BlockadeState, &Attr::State, &Attr::Physics, &Attr::PhysicCategory, &Attr::VelocityVector },
                                     { physics.get(), prop.get() });
    this->entities.push_back(e);
    e->SetString(Attr::Physics, "slab");
    e->SetString(Attr::State, "standing");
    e->SetString(Attr::BlockadeShape, "box");
    e->SetTransform(At(3, 0, 3), true);
    Start(e.get());
    ASSERT_NE(nullptr, prop->GetBlockade());
    const matrix44& t = prop->GetBlockade()->GetTransform();
    // The margin is 0.25 on each axis: 2 + 0.25, 1 + 0.25 and 1 + 0.25.
    EXPECT_TRUE(vector3(t.x_component().len(), t.y_component().len(), t.z_component().len()).isequal(vector3(2.25f, 1.25f, 1.25f), 1e-4f))
        << t.x_component().len() << " " << t.y_component().len() << " " << t.z_component().len();
    // The centre of the mesh's box, (1, 0.5, 0.5), added to the entity's position (3, 0, 3).
    EXPECT_TRUE(t.pos_component().isequal(vector3(4.0f, 0.5f, 3.5f), 1e-4f));
}

//------------------------------------------------------------------------------
// ambience bubbles filling post-effect regions
class Bubbles : public ServicesFixture
{
protected:
    Game::Entity* Make()
    {
        // Each call replaces prop, so Effect() refers to the bubble made last. Entities made
        // earlier stay alive through Keep, but their region can't be reached through the fixture
        // any more.
        this->prop = Properties::AmbienceBubbleProperty::Create();
        std::vector<const Attr::AttributeDefinition*> columns = {
            &Attr::Transform, &Attr::PEDefaultEntity, &Attr::PEShapeType, &Attr::PEFadeTime, &Attr::AmbienceBubbleEnabled,
            &Attr::AmbienceBubblePriority, &Attr::Saturation, &Attr::Balance, &Attr::BloomScale, &Attr::BloomColor,
            &Attr::BrightPassThreshold, &Attr::FogColor, &Attr::FogIntensity, &Attr::FogNearDist, &Attr::FogFarDist,
            &Attr::FogHeight, &Attr::PrimFogColor, &Attr::PrimFogIntensity, &Attr::PrimFogNearDist, &Attr::PrimFogFarDist,
            &Attr::PrimFogHeight, &Attr::FogConeAngle, &Attr::FocusDist, &Attr::FocusLength, &Attr::SkyContrast,
            &Attr::SkyBrightness, &Attr::SkyTexture, &Attr::LightIntensity, &Attr::LightColor, &Attr::LightOppositeColor,
            &Attr::LightAmbient, &Attr::BackLightFactor, &Attr::LightShadowIntensity, &Attr::SkyBloomScale, &Attr::SkyBloomFade,
            &Attr::SkyBrightPassThreshold,
        };
        return this->Keep(MakeEntity(columns, { this->prop.get() }));
    }
    WorldServices::PostEffect* Effect() const { return this->prop->GetPostEffect(); }
    Ptr<Properties::AmbienceBubbleProperty> prop;
};

TEST_F(Bubbles, TheRegionIsFilledFromTheAttributesAndAttachedWhileActive)
{
    Game::Entity* e = this->Make();
    e->SetString(Attr::PEShapeType, "Box");
    e->SetFloat(Attr::PEFadeTime, 3.0f);
    e->SetInt(Attr::AmbienceBubblePriority, 7);
    e->SetBool(Attr::AmbienceBubbleEnabled, true);
    e->SetFloat(Attr::LightIntensity, 0.5f);
    e->SetVector4(Attr::LightColor, vector4(1.0f, 0.8f, 0.6f, 1.0f));
    e->SetFloat(Attr::FogConeAngle, 90.0f);
    e->SetFloat(Attr::FogNearDist, 12.0f);
    e->SetVector4(Attr::PrimFogColor, vector4(0.1f, 0.2f, 0.3f, 0.4f));
    e->SetFloat(Attr::Saturation, 0.25f);
    e->SetString(Attr::SkyTexture, "textures:sky/dusk.tga");
    e->SetTransform(At(1, 2, 3), true);
    e->OnActivate();
    // The region is filled before it is attached, so the texture load comes first. The name
    // arrives with the ending .dds in place of .tga.
    EXPECT_EQ("sky textures:sky/dusk.dds, attach effect", Joined());
    WorldServices::PostEffect* p = this->Effect();
    ASSERT_EQ(1u, this->services.effects.size());
    EXPECT_EQ(p, this->services.effects[0]);
    EXPECT_EQ(WorldServices::PostEffect::Box, p->shapeType);
    EXPECT_FLOAT_EQ(3.0f, p->fadeTime);
    EXPECT_EQ(7, p->priority);
    EXPECT_TRUE(p->enabled);
    EXPECT_FALSE(p->isDefault);
    // The colour is multiplied by the light intensity in all four components, alpha included: (1,
    // 0.8, 0.6, 1) times 0.5.
    EXPECT_TRUE(p->params.lightColor.isequal(vector4(0.5f, 0.4f, 0.3f, 0.5f), 1e-6f));
    // The attribute holds degrees and the region radians, so 90 becomes half of pi.
    EXPECT_FLOAT_EQ(3.1415927f / 2.0f, p->params.fogConeAngle);
    EXPECT_FLOAT_EQ(12.0f, p->params.fog.nearDist);
    EXPECT_FLOAT_EQ(0.3f, p->params.primFog.color.z);
    EXPECT_FLOAT_EQ(0.25f, p->params.saturation);
    EXPECT_FLOAT_EQ(0.5f, p->params.lightShadowIntensity) << "the attribute's default";
    EXPECT_TRUE(p->GetTransform().pos_component().isequal(vector3(1, 2, 3), 0.0f));
    // The inverse is kept along with the transform. For a plain translation it is the negated
    // position.
    EXPECT_TRUE(p->GetInvTransform().pos_component().isequal(vector3(-1, -2, -3), 1e-6f));

    // updated attributes: the same sky is not loaded again, a new one is
    Log.clear();
    e->SetFloat(Attr::PEFadeTime, 5.0f);
    // The message makes the property read its attributes again into the same region, so p stays
    // valid. The empty log shows that neither the sky was loaded again nor the region attached a
    // second time.
    e->SendSync(Ptr<Message::AttributesUpdated>(Message::AttributesUpdated::Create()));
    EXPECT_FLOAT_EQ(5.0f, p->fadeTime);
    EXPECT_EQ("", Joined());
    e->SetString(Attr::SkyTexture, "textures:sky/night");
    e->SendSync(Ptr<Message::AttributesUpdated>(Message::AttributesUpdated::Create()));
    // The name had no ending this time, so .dds is appended instead of replacing one.
    EXPECT_EQ("sky textures:sky/night.dds", Joined());

    Log.clear();
    e->OnDeactivate();
    EXPECT_EQ("remove effect", Joined());
    EXPECT_TRUE(this->services.effects.empty());
    // The property gives up its region here, so p must not be used from this point on.
    EXPECT_EQ(nullptr, this->Effect());
}

TEST_F(Bubbles, ShapeTypesAndSkyTextureNames)
{
    struct Shape
    {
        const char* text;
        int type;
    };
    // The match is by exact case, and a text that names no type gives -1.
    for (Shape s : { Shape{ "Sphere", 0 }, Shape{ "Box", 1 }, Shape{ "BigSphere", 2 }, Shape{ "sphere", -1 }, Shape{ "", -1 } })
    {
        EXPECT_EQ(s.type, Properties::AmbienceBubbleProperty::StringToShapeType(s.text)) << s.text;
    }
    struct Sky
    {
        const char* in;
        const char* out;
    };
    // Only what follows the last dot is exchanged: "a.b/c.d.png" keeps the dots in "a.b" and "c.d"
    // and becomes "a.b/c.d.dds".
    for (Sky s : { Sky{ "x.tga", "x.dds" }, Sky{ "sky/clouds", "sky/clouds.dds" }, Sky{ "a.b/c.d.png", "a.b/c.d.dds" },
                   Sky{ "x.dds", "x.dds" }, Sky{ "", "" } })
    {
        EXPECT_STREQ(s.out, Properties::AmbienceBubbleProperty::SkyTextureName(s.in).Get()) << s.in;
    }
    // a shape text from data that is none is reported, and the bubble is left out
    FrameworkTest::PrintCapture print;
    Game::Entity* e = this->Make();
    e->SetString(Attr::PEShapeType, "sphere");
    e->OnActivate();
    EXPECT_EQ(nullptr, this->Effect());
    EXPECT_TRUE(this->services.effects.empty());
    EXPECT_NE(std::string::npos, print.Text().find("invalid shape type 'sphere'")) << print.Text();
    // With no region made, both the update message and the deactivation have to do nothing instead
    // of reaching for one.
    e->SendSync(Ptr<Message::AttributesUpdated>(Message::AttributesUpdated::Create()));
    e->OnDeactivate();
    EXPECT_TRUE(this->services.effects.empty());
}

TEST_F(Bubbles, ABigSphereKeepsItsScaleAndTakesOnlyTheTranslation)
{
    Game::Entity* e = this->Make();
    e->SetString(Attr::PEShapeType, "BigSphere");
    e->OnActivate();
    matrix44 m;
    // Rotation and scale are put in to prove that they are ignored. The translation comes last, so
    // it isn't scaled and reaches the region as (5, 6, 7).
    m.rotate_y(1.0f);
    m.scale(vector3(2, 2, 2));
    m.translate(vector3(5, 6, 7));
    Ptr<Message::UpdateTransform> move = Message::UpdateTransform::Create();
    move->SetMatrix(m);
    e->SendSync(move);
    matrix44 expected;
    // The fixed scale of 10000 has to survive the move, where the incoming matrix has 2. The zero
    // tolerance also rules out any trace of the rotation.
    expected.scale(vector3(10000, 10000, 10000));
    expected.set_translation(vector3(5, 6, 7));
    EXPECT_TRUE(this->Effect()->GetTransform().isequal(expected, 0.0f));
}

TEST_F(Bubbles, EnablingWritesTheAttributeInEitherPoolAndTheRegionOnlyWhenLive)
{
    Game::Entity* live = this->Make();
    live->OnActivate();
    EXPECT_FALSE(this->Effect()->enabled);
    Ptr<Message::EnableAmbienceBubble> on = Message::EnableAmbienceBubble::Create();
    on->SetEnabled(true);
    live->SendSync(on);
    EXPECT_TRUE(this->Effect()->enabled);
    EXPECT_TRUE(live->GetBool(Attr::AmbienceBubbleEnabled));

    // Make replaces the property, so from here on Effect() means the region of this second entity.
    Game::Entity* sleeping = this->Make();
    sleeping->SetBool(Attr::AmbienceBubbleEnabled, true);
    sleeping->OnActivate();
    WorldServices::PostEffect* region = this->Effect();
    ASSERT_NE(nullptr, region);
    // The pool is changed on an entity that is already active, so it still has a region to touch.
    // This shows that the pool decides whether the region is updated, not whether a region exists.
    sleeping->SetEntityPool(Game::Entity::SleepingPool);
    Ptr<Message::EnableAmbienceBubble> off = Message::EnableAmbienceBubble::Create();
    off->SetEnabled(false);
    sleeping->SendSync(off);
    EXPECT_FALSE(sleeping->GetBool(Attr::AmbienceBubbleEnabled));
    EXPECT_TRUE(region->enabled) << "a sleeping entity's region is left alone";
}

//------------------------------------------------------------------------------
// the mouse gripper on a crate of a real physics level
class Gripper : public PhysicsTest::Fixture
{
protected:
    void SetUp() override
    {
        PhysicsTest::Fixture::SetUp();
        // A unit cube centred on its body. With the crate placed at height 5 below, its top is at
        // 5.5.
        this->Write("physics/crate.xml", "<Physics><Composite name=\"crate\" numBodies=\"1\" numJoints=\"0\" numMeshes=\"0\">"
                                         "<RigidBody name=\"box\" numShapes=\"1\">"
                                         "<BoxShape pos=\"0 0 0\" rot=\"0 0 0 1\" size=\"1 1 1\" mat=\"Wood\"/>"
                                         "</RigidBody></Composite></Physics>");
        this->phys = Properties::PhysicsProperty::Create();
        this->crate = MakeEntity({ &Attr::Transform, &Attr::Physics, &Attr::PhysicCategory, &Attr::VelocityVector }, { this->phys.get() });
        this->crate->SetString(Attr::Physics, "crate");
        this->crate->SetString(Attr::PhysicCategory, "Pickable");
        this->crate->SetTransform(At(0, 5, 0), true);
        this->crate->OnActivate();
        this->gripper = Properties::MouseGripperProperty::Create();
        this->holder = MakeEntity({ &Attr::Transform, &Attr::MaxDistance, &Attr::Enabled }, { this->gripper.get() });
        this->holder->OnActivate();
    }
    void TearDown() override
    {
        // The holder goes first, because its deactivation may still have to let go of the crate's
        // body. All references are dropped before the base fixture takes the physics down.
        if (this->holder->IsActive())
            this->holder->OnDeactivate();
        if (this->crate->IsActive())
            this->crate->OnDeactivate();
        this->holder = 0;
        this->gripper = 0;
        this->crate = 0;
        this->phys = 0;
        PhysicsTest::Fixture::TearDown();
    }
    /// the crate's top, seen from above
    Physics::ContactPoint Contact()
    {
        // The ray starts above the crate and meets its top. The contact is returned by value, so a
        // test can keep it across later queries. If nothing is hit, the expectation fails and an
        // empty contact is returned, since an ASSERT can't be used in a function that returns a
        // value.
        const Physics::ContactPoint* c =
            this->server->GetClosestContactAlongRay(vector3(0, 10, 0), vector3(0, -10, 0), Physics::FilterSet());
        EXPECT_NE(nullptr, c);
        return c ? *c : Physics::ContactPoint();
    }
    Ptr<Properties::PhysicsProperty> phys;
    Ptr<Game::Entity> crate;
    Ptr<Properties::MouseGripperProperty> gripper;
    Ptr<Game::Entity> holder;
};

TEST_F(Gripper, TheGripBreaksAboveForce100)
{
    struct Case
    {
        vector3 first;
        vector3 second;
        bool breaks;
    };
    // Each of the two forces is measured by its length, and one above the limit is enough. (60,
    // 80, 0) has length 100 and holds, while (60, 80.1, 0) has about 100.08 and breaks although no
    // component reaches 100.
    for (const Case& c : { Case{ vector3(100.0f, 0, 0), vector3(0, 0, 0), false }, Case{ vector3(100.01f, 0, 0), vector3(0, 0, 0), true },
                           Case{ vector3(0, 0, 0), vector3(0, -100.01f, 0), true }, Case{ vector3(60, 80, 0), vector3(0, 0, 0), false },
                           Case{ vector3(60, 80.1f, 0), vector3(1, 0, 0), true } })
    {
        EXPECT_EQ(c.breaks, Properties::MouseGripperProperty::ForceBreaksGrip(c.first, c.second))
            << c.first.len() << " " << c.second.len();
    }
}

TEST_F(Gripper, AGrabbedCrateHangsOnTheSphereAndIsLetGoOnDeactivation)
{
    Physics::ContactPoint contact = this->Contact();
    ASSERT_NE(0u, contact.rigidBodyId);
    this->gripper->Grab(contact, vector3(0, 10, 0));
    ASSERT_TRUE(this->gripper->IsGripping());
    // a grip over steps holds the crate against gravity
    this->phys->GetPhysicsEntity()->SetEnabled(true);
    for (int i = 1; i <= 10; i++)
    {
        // Moves the clock on by 0.02 and lets physics catch up, and only then gives the gripper
        // its turn after the move. The order is that of a game frame.
        this->server->SetTime(i * 0.02);
        this->server->Trigger();
        this->holder->OnMoveAfter();
    }
    EXPECT_TRUE(this->gripper->IsGripping());
    EXPECT_GT(this->phys->GetPhysicsEntity()->GetTransform().pos_component().y, 4.5f) << "held near where it was";

    // a second grab while gripping changes nothing; deactivation lets go
    this->gripper->Grab(contact, vector3(0, 10, 0));
    this->holder->OnDeactivate();
    EXPECT_FALSE(this->gripper->IsGripping());
    // Enabled again for the same reason as before: a body at rest that is disabled wouldn't start
    // to fall.
    this->phys->GetPhysicsEntity()->SetEnabled(true);
    // Goes on at 11 so that the time keeps rising. The 50 steps add up to one second, enough to
    // drop well below 4.
    for (int i = 11; i <= 60; i++)
    {
        this->server->SetTime(i * 0.02);
        this->server->Trigger();
    }
    EXPECT_LT(this->phys->GetPhysicsEntity()->GetTransform().pos_component().y, 4.0f) << "falls once let go";
}

TEST_F(Gripper, ALevelChangeDropsTheGripWithoutTouchingTheOldWorld)
{
    this->gripper->Grab(this->Contact(), vector3(0, 10, 0));
    ASSERT_TRUE(this->gripper->IsGripping());
    // The crate is taken down while its own level is still the current one. The gripper isn't
    // told, so it still believes it is holding something.
    this->crate->OnDeactivate();
    Ptr<Physics::Level> next = Physics::Level::Create();
    this->server->SetLevel(next.get());
    // The fixture's member has to follow the server, so that the old level isn't kept alive here
    // and TearDown deals with the new one.
    this->level = next;
    // The start of the frame is where the gripper notices that the level is another one. The calls
    // after it have to cope with the grip being gone.
    this->holder->OnBeginFrame();
    EXPECT_FALSE(this->gripper->IsGripping());
    this->holder->OnMoveAfter();
    this->holder->OnDeactivate();
}

//------------------------------------------------------------------------------
namespace LevelObjectsTest
{
/// hands out one graphics entity at its entity's transform, as a graphics property does
class FakeGraphics : public Game::Property
{
    FoundationDeclareClass(FakeGraphics);
public:
    void SetupAcceptedMessages() override
    {
        this->RegisterMessage(Message::GfxGetGraphicsEntities::Id);
        Game::Property::SetupAcceptedMessages();
    }
    // Makes the graphics entity on the first request and gives out the same one afterwards, with
    // its transform brought up to date each time. The cast relies on GfxGetGraphicsEntities being
    // the one message registered above; registering another would need a check of the message
    // type.
    void HandleMessage(Message::Msg* msg) override
    {
        if (!this->entity.isvalid())
        {
            this->entity = Graphics::Entity::Create();
        }
        this->entity->SetTransform(this->GetEntity()->GetTransform());
        Util::Array<Ptr<Graphics::Entity>> a;
        a.Append(this->entity);
        static_cast<Message::GfxGetGraphicsEntities*>(msg)->SetEntities(a);
    }
    Ptr<Graphics::Entity> entity;
};
FoundationImplementClass(LevelObjectsTest::FakeGraphics, Game::Property);
} // namespace LevelObjectsTest

// a character's picking boxes over its coarse physics shape
class Picking : public PhysicsTest::Fixture
{
protected:
    void SetUp() override
    {
        PhysicsTest::Fixture::SetUp();
        // The coarse body is a box 2 high with its centre at 1, so it reaches from 0 to 2 and 0.3
        // to each side.
        this->Write("physics/body.xml", "<Physics><Composite name=\"body\" numBodies=\"1\" numJoints=\"0\" numMeshes=\"0\">"
                                        "<RigidBody name=\"capsule\" numShapes=\"1\">"
                                        "<BoxShape pos=\"0 1 0\" rot=\"0 0 0 1\" size=\"0.6 2 0.6\" mat=\"Wood\"/>"
                                        "</RigidBody></Composite></Physics>");
        // The picking file, found under the same name as the graphics resource. No file is written
        // for "stranger", which is what the second test depends on.
        this->Write("physics/hero.xml", "<Physics><Composite name=\"hero\" numBodies=\"1\" numJoints=\"0\" numMeshes=\"0\">"
                                        "<RigidBody name=\"Spine_Picking\" numShapes=\"1\">"
                                        "<BoxShape pos=\"0 1 0\" rot=\"0 0 0 1\" size=\"0.5 0.5 0.5\" mat=\"Wood\"/>"
                                        "</RigidBody></Composite></Physics>");
    }
    void TearDown() override
    {
        // The hero is made by the test and not by SetUp, so it can still be null here.
        if (this->hero.isvalid() && this->hero->IsActive())
            this->hero->OnDeactivate();
        this->hero = 0;
        PhysicsTest::Fixture::TearDown();
    }
    /// the hero at the origin with its coarse body and the picking property
    void Make(const char* graphics)
    {
        this->actor = Properties::PhysicsProperty::Create();
        this->picking = Properties::PickingProperty::Create();
        // Three properties share the entity: one answers the request for graphics entities, one
        // makes the coarse body, and the picking property works on top of both.
        this->hero = MakeEntity({ &Attr::Transform, &Attr::Graphics, &Attr::CharacterSet, &Attr::PickingPhysics,
                                  &Attr::PolyPickingEnabled, &Attr::Physics, &Attr::PhysicCategory, &Attr::VelocityVector },
                                { FakeGraphics::Create(), this->actor.get(), this->picking.get() });
        this->hero->SetString(Attr::Graphics, graphics);
        this->hero->SetString(Attr::Physics, "body");
        this->hero->SetString(Attr::PhysicCategory, "Character");
        this->hero->OnActivate();
        this->hero->OnStart();
    }
    // Takes two end points, unlike the server's ray query further down, which takes a start and a
    // direction.
    void Pick(const vector3& from, const vector3& to)
    {
        Ptr<Message::BeginPicking> begin = Message::BeginPicking::Create();
        begin->SetRay(line3(from, to));
        this->hero->SendSync(begin);
    }
    void EndPick() { this->hero->SendSync(Ptr<Message::EndPicking>(Message::EndPicking::Create())); }
    // Body 0 and shape 0 are the only ones in body.xml. Valid only while the hero has its physics
    // entity.
    Physics::Shape* Coarse() const { return this->actor->GetPhysicsEntity()->GetComposite()->GetBodyAt(0)->GetShapeAt(0); }
    /// the stock materials and "Pickable"
    std::string Materials() const override
    {
        using PhysicsTest::Sheet;
        // Adds "Pickable" to the materials. As above, the pair table fills in each pair once and
        // leaves the mirrored cell blank.
        const std::vector<std::vector<std::string>> materials = {
            { "Name", "Density" }, { "string", "float" }, { "Wood", "1" }, { "Pickable", "1" },
        };
        const std::vector<std::vector<std::string>> pairs = {
            { "", "Wood", "Pickable" }, { "", "", "" }, { "Wood", "0.5", "0" }, { "Pickable", "", "0" },
        };
        return PhysicsTest::Workbook(Sheet("materials", materials) + Sheet("friction", pairs) + Sheet("bouncyness", pairs));
    }

    Ptr<Properties::PhysicsProperty> actor;
    Ptr<Properties::PickingProperty> picking;
    Ptr<Game::Entity> hero;
};

TEST_F(Picking, ANearRayMakesTheBoxesPickableForTheQueryAndAFarOneTakesThemOut)
{
    this->Make("hero");
    EXPECT_TRUE(this->hero->GetBool(Attr::PolyPickingEnabled));
    EXPECT_STREQ("hero", this->hero->GetString(Attr::PickingPhysics).Get());
    // no character to follow: the basement box alone, in a sphere of its own size
    EXPECT_EQ(0, this->picking->GetNumPickingShapes());
    ASSERT_NE(nullptr, this->picking->GetBasementShape());
    EXPECT_EQ(10, this->picking->GetBasementShape()->GetUserTag());
    EXPECT_FLOAT_EQ(0.75f, this->picking->GetPickingRadius());
    EXPECT_EQ(nullptr, this->picking->GetPhysicsEntity()) << "out of the level after the start";
    EXPECT_FALSE(this->picking->IsPickingEnabled());

    // a ray exactly at the radius counts as near
    this->Pick(vector3(0.75f, 10, 0), vector3(0.75f, -10, 0));
    ASSERT_TRUE(this->picking->IsPickingEnabled());
    Physics::Entity* pe = this->picking->GetPhysicsEntity();
    ASSERT_NE(nullptr, pe);
    // The user data carries the game entity's id, which is how a hit on a picking box is traced
    // back to the hero.
    EXPECT_EQ((int)this->hero->GetUniqueId(), pe->GetUserData());
    Physics::Shape* basement = this->picking->GetBasementShape();
    EXPECT_TRUE(basement->IsAttached());
    EXPECT_EQ((unsigned int)Physics::Shape::Pickable, basement->GetCategoryBits());
    EXPECT_EQ(0x10008u, basement->GetCollideBits());
    EXPECT_EQ(0u, this->Coarse()->GetCategoryBits()) << "the coarse shape is silent during the query";
    EXPECT_EQ(0u, this->Coarse()->GetCollideBits());
    // the pick ray lands on the basement box, which names the game entity
    Physics::FilterSet filter;
    // The direction of 20 downwards takes the ray from 10 to -10. At 0.2 it also passes through
    // the coarse box, whose top is at 2, so hitting 0.5 proves that the coarse shape doesn't
    // answer during the query.
    const Physics::ContactPoint* c = this->server->GetClosestContactAlongRay(vector3(0.2f, 10, 0.2f), vector3(0, -20, 0), filter);
    ASSERT_NE(nullptr, c);
    EXPECT_NEAR(0.5f, c->position.y, 1e-3f);
    ASSERT_NE(nullptr, c->GetEntity());
    EXPECT_EQ((int)this->hero->GetUniqueId(), c->GetEntity()->GetUserData());

    // after the query: the coarse shape back in "Character", the boxes attached but silent
    this->EndPick();
    EXPECT_EQ((unsigned int)Physics::Shape::Character, this->Coarse()->GetCategoryBits());
    EXPECT_EQ(Physics::Shape::CategoryCollideMask(Physics::Shape::Character), this->Coarse()->GetCollideBits());
    EXPECT_TRUE(basement->IsAttached());
    // The boxes stay attached with empty masks, so the next near ray only has to set the bits
    // again.
    EXPECT_EQ(0u, basement->GetCategoryBits());
    // a second near ray keeps them; a far one takes them and the physics entity out
    this->Pick(vector3(0, 10, 0), vector3(0, -10, 0));
    EXPECT_TRUE(this->picking->IsPickingEnabled());
    // Holds a reference so that the physics entity can still be asked for its level after the
    // property has dropped it.
    Ptr<Physics::Entity> keep = this->picking->GetPhysicsEntity();
    // Just outside the radius of 0.75. No EndPicking was sent since the last near ray, so this far
    // ray also has to put the coarse shape back into "Character", as checked at the end.
    this->Pick(vector3(0.76f, 10, 0), vector3(0.76f, -10, 0));
    EXPECT_FALSE(this->picking->IsPickingEnabled());
    EXPECT_FALSE(basement->IsAttached());
    EXPECT_EQ(nullptr, keep->GetLevel());
    EXPECT_EQ(nullptr, this->picking->GetPhysicsEntity());
    EXPECT_EQ((unsigned int)Physics::Shape::Character, this->Coarse()->GetCategoryBits());
}

TEST_F(Picking, WithoutItsPhysicsFileACharacterIgnoresThePickingMessages)
{
    this->Make("stranger");
    EXPECT_FALSE(this->hero->GetBool(Attr::PolyPickingEnabled));
    ASSERT_NE(nullptr, this->picking->GetBasementShape()) << "the basement box is made all the same";
    this->Pick(vector3(0, 10, 0), vector3(0, -10, 0));
    EXPECT_FALSE(this->picking->IsPickingEnabled());
    // An arbitrary mark that differs from what EndPicking would restore, so any write to the
    // category would show.
    this->Coarse()->SetCategoryBits(0x40);
    this->EndPick();
    EXPECT_EQ(0x40u, this->Coarse()->GetCategoryBits()) << "EndPicking changes nothing";

    // a character set: the skeleton's file is asked for
    Ptr<Properties::PickingProperty> other = Properties::PickingProperty::Create();
    Ptr<Game::Entity> e = MakeEntity({ &Attr::Transform, &Attr::Graphics, &Attr::CharacterSet, &Attr::PickingPhysics,
                                       &Attr::PolyPickingEnabled },
                                     { FakeGraphics::Create(), other.get() });
    e->SetString(Attr::Graphics, "hero");
    e->SetString(Attr::CharacterSet, "armour");
    e->OnActivate();
    // With a character set, the name is built from the graphics resource plus "/skeleton", where
    // the hero without one got plain "hero". The fixture writes no such file, so picking stays
    // off.
    EXPECT_STREQ("hero/skeleton", e->GetString(Attr::PickingPhysics).Get());
    EXPECT_FALSE(e->GetBool(Attr::PolyPickingEnabled));
    // The fixture knows only its hero, so this second entity has to be deactivated here.
    e->OnDeactivate();
}
