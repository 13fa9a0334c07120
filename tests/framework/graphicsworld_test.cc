//------------------------------------------------------------------------------
//  The world graphics frame without a device: graphics server, level and
//  cell tree, entities, camera and light entities, over a recording render
//  server and a scene server that records what is attached.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "engine/scene/zlightnode.h"
#include "engine/scene/zsceneserver.h"
#include "engine/shadow2/zshadowserver2.h"
#include "engine/variable/zvariableserver.h"
#include "framework/game/time/timesource.h"
#include "framework/graphics/graphicsappserver.h"
#include "framework/graphics/level.h"
#include "framework/graphics/resource.h"
#include "framework/graphics/lightentity.h"
#include "framework/graphics/server.h"
#include "support/recordinggfxserver.h"
#include "support/scriptfixture.h"

// kept to this file: the test files are compiled in batches
namespace graphicsworld_test
{

namespace
{
/// records the frame steps and the attached render contexts
class RecordingSceneServer : public zSceneServer
{
public:
    // Holds the step names in call order; tests compare it whole, so a new entry here changes the
    // expected lists. Attach leaves no entry and goes to the other list.
    std::vector<std::string> calls;
    // Contexts in the order they were attached, compared by address. The list is emptied when a
    // scene begins, not when it ends, so a test can still read a frame's contexts after EndRender.
    std::vector<zRenderContext*> attached;
    // Set to false by a test to make the next BeginScene report failure.
    bool beginOk = true;

    bool Open() override
    {
        this->calls.push_back("Open");
        this->isOpen = true;
        return true;
    }
    void Close() override
    {
        this->calls.push_back("Close");
        this->isOpen = false;
    }
    bool BeginScene(const matrix44&) override
    {
        this->calls.push_back("BeginScene");
        this->attached.clear();
        // The && stops early: with beginOk false the graphics server's BeginFrame is not called,
        // so a refused scene opens no graphics frame that would need an EndFrame.
        return this->beginOk && zGfxServer2::Instance()->BeginFrame();
    }
    void Attach(zRenderContext* ctx) override { this->attached.push_back(ctx); }
    void EndScene() override { this->calls.push_back("EndScene"); }
    void RenderScene() override { this->calls.push_back("RenderScene"); }
    void PresentScene() override
    {
        this->calls.push_back("PresentScene");
        // Closes the graphics frame that BeginScene opened. The two calls form a pair across the
        // two servers, and dropping one would leave the recorded frame unbalanced.
        zGfxServer2::Instance()->EndFrame();
    }
    // Handed to AddModule together with Create. It gives the class its name and instance size and
    // registers it with zsceneserver as its parent class, which lets the kernel build it by name
    // in SetUp.
    static bool Init(zClass* cl, zKernelServer* ks)
    {
        cl->SetProperName("zRecordingSceneServer");
        cl->SetInstanceSize((int)sizeof(RecordingSceneServer));
        ks->AddClass("zsceneserver", cl);
        return true;
    }
    static zRoot* Create() { return new RecordingSceneServer; }
};

/// a shape entity whose shadow box follows its lights
class ShadowEntity : public Graphics::Entity
{
public:
    void OnActivate() override
    {
        Graphics::Entity::OnActivate();
        // Changed after the base activation has run, so whatever that does to the flag cannot
        // override this value. With the box no longer fixed, UpdateShadowBox can stretch it along
        // the linked lights.
        this->fixedShadowBox = false;
    }
};

// A pure translation. The position sits in the last row of the matrix, as the written-out light
// matrix in a later test also shows.
matrix44
At(float x, float y, float z)
{
    matrix44 m;
    m.set_translation(vector3(x, y, z));
    return m;
}

// Takes the minimum corner first and does not sort the values, so the caller must pass each
// minimum no larger than its maximum.
bbox3
Box(float x0, float y0, float z0, float x1, float y1, float z1)
{
    bbox3 b;
    b.vmin.set(x0, y0, z0);
    b.vmax.set(x1, y1, z1);
    return b;
}

// The six numbers of setlocalbox are the centre and the half size, so this box spans -1..1 on each
// axis and is 2 units wide.
const char* const BoxZ2 =
    "# ---\n"
    "# $parser:ztclserver$ $class:ztransformnode$\n"
    "# ---\n"
    ".setlocalbox 0 0 0 1 1 1\n"
    "# ---\n"
    "# Eof\n";
} // namespace

// Fixture that opens a graphics server over the recording servers. A test calls MakeLevel before
// Camera, Shape or Light, since those three use the level without checking for null.
class GraphicsWorld : public TestSupport::ScriptFixture
{
protected:
    // The order matters: the base fixture supplies the kernel and file servers, then come the
    // variable, graphics, scene and shadow servers, and the graphics server opens last, on top of
    // them. After it returns the recorders already hold the entries made by Open.
    void SetUp() override
    {
        TestSupport::ScriptFixture::SetUp();
        // Guards against registering the module a second time if the kernel already knows the
        // class.
        if (!this->ks->FindClass("zrecordingsceneserver"))
        {
            this->ks->AddModule("zrecordingsceneserver", &RecordingSceneServer::Init, &RecordingSceneServer::Create);
        }
        this->ks->New("zvariableserver", "/sys/servers/variable");
        this->gfx = TestSupport::RecordingGfxServer::Install(this->ks);
        this->gfx->OpenDisplay();
        this->scene = (RecordingSceneServer*)this->ks->New("zrecordingsceneserver", "/sys/servers/scene");
        this->shadow = (zShadowServer2*)this->ks->New("zshadowserver2", "/sys/servers/shadow");
        // The file path and the assign together make the resource name "test/box" resolve to
        // gfxlib/test/box.z2 in the test's own directory.
        this->Write("gfxlib/test/box.z2", BoxZ2);
        this->fs->SetAssign("gfxlib", this->Path("gfxlib").c_str());
        zDisplayMode2 mode;
        mode.SetWidth(1024);
        mode.SetHeight(768);
        this->server = Graphics::Server::Create();
        this->server->SetDisplayMode(mode);
        ASSERT_TRUE(this->server->Open());
    }
    // References go first and the base fixture last, because the level, server and time source
    // were made on top of the kernel it set up.
    void TearDown() override
    {
        this->level = 0;
        // Some tests close the server themselves, so it is closed here only while still open.
        if (this->server->IsOpen())
        {
            this->server->Close();
        }
        this->server = 0;
        this->gameTime = 0;
        TestSupport::ScriptFixture::TearDown();
    }
    /// a level over -64..64 (height -16..16) with a cell tree of the depth, made current
    void MakeLevel(int depth = 3)
    {
        // The depth counts the root as one level: 3 gives 1 + 4 + 16 = 21 cells, with leaves 128 /
        // 4 = 32 units wide.
        this->level = Graphics::Level::Create();
        this->level->SetRootCell(Graphics::BuildQuadTreeCells(Box(-64, -16, -64, 64, 16, 64), depth).get());
        this->server->SetLevel(this->level.get());
    }
    /// the default camera at (0, 0, 20) looking down -z
    Graphics::CameraEntity* Camera(const matrix44& m = At(0, 0, 20))
    {
        // The level already has this camera in its cell tree, so it is moved rather than attached.
        // The returned pointer is not a counted reference.
        Graphics::CameraEntity* cam = this->level->GetCamera();
        cam->SetTransform(m);
        return cam;
    }
    // The transform is set before attaching, so the entity is sorted straight into the cell for
    // its position. The returned reference lets a test go on examining the entity after it has
    // been removed from the level.
    Ptr<Graphics::Entity> Shape(const matrix44& m, const char* res = "test/box")
    {
        Ptr<Graphics::Entity> e = Graphics::Entity::Create();
        e->SetResourceName(res);
        e->SetTransform(m);
        this->level->AttachEntity(e.get());
        return e;
    }
    // For a point light the range ends up as the scale of the entity's transform while the
    // position is kept, so the transform and the light description both shape the final matrix.
    Ptr<Graphics::LightEntity> Light(zLight::Type type, const matrix44& m, float range)
    {
        Ptr<Graphics::LightEntity> l = Graphics::LightEntity::Create();
        l->SetTransform(m);
        zLight desc;
        desc.SetType(type);
        desc.SetRange(range);
        l->SetLight(desc);
        this->level->AttachEntity(l.get());
        return l;
    }
    // Runs one whole frame. When BeginRender refuses, neither Render nor EndRender is called, and
    // the false result tells the test that the frame was skipped.
    bool Frame()
    {
        if (!this->server->BeginRender())
        {
            return false;
        }
        this->server->Render();
        this->server->EndRender();
        return true;
    }

    TestSupport::RecordingGfxServer* gfx = 0;
    RecordingSceneServer* scene = 0;
    zShadowServer2* shadow = 0;
    Ptr<Graphics::Server> server;
    Ptr<Graphics::Level> level;
    // Filled only by the test for delayed removals, which needs a game clock; it stays empty in
    // the others.
    Ptr<Game::GameTimeSource> gameTime;
};

//------------------------------------------------------------------------------
TEST_F(GraphicsWorld, OpenShowsOneClearedFrameAndCloseDropsTheLevel)
{
    // Nothing has been rendered by the test yet: this frame comes from Open itself. It goes
    // straight to the graphics server, which is why the scene server's list below holds just
    // "Open".
    std::vector<std::string> frame = { "BeginFrame", "BeginScene", "Clear 7", "EndScene", "PresentScene", "EndFrame" };
    EXPECT_EQ(frame, this->gfx->calls);
    EXPECT_EQ(std::vector<std::string>{ "Open" }, this->scene->calls);
    EXPECT_TRUE(this->scene->GetObeyLightLinks());
    // The camera is taken from the current level, and none has been set so far.
    EXPECT_EQ(0, this->server->GetCamera());

    this->MakeLevel();
    EXPECT_EQ(this->level->GetCamera(), this->server->GetCamera());
    this->server->Close();
    EXPECT_EQ(0, this->server->GetLevel());
    EXPECT_EQ("Close", this->scene->calls.back());
    // the level let its camera go when the server released it
    this->level = 0;
}

TEST_F(GraphicsWorld, FeatureSetsAndRenderPathTakeEffectAtOpen)
{
    // SetUp left the server open, and both settings are read when it opens, so it has to be closed
    // before they are changed.
    this->server->Close();
    struct Case { const char* name; int code; };
    // Names are matched with their case: "dx9" gives 0, while "DX9" falls to 4, the same result as
    // the unknown "vulkan".
    const Case cases[] = { { "dx9", 0 }, { "dx9low", 1 }, { "dx9flt", 2 }, { "DX9", 4 }, { "vulkan", 4 } };
    for (const Case& c : cases)
    {
        this->server->SetFeatureSet(c.name);
        ASSERT_TRUE(this->server->Open());
        EXPECT_EQ(c.code, (int)this->gfx->GetFeatureSetOverride()) << c.name;
        this->server->Close();
    }
    // An empty render path means "leave the scene server's own file name alone"; a name that is
    // not empty replaces it, as the second half checks.
    this->scene->SetRenderPathFilename("own.xml");
    this->server->SetRenderPath("");
    ASSERT_TRUE(this->server->Open());
    EXPECT_STREQ("own.xml", this->scene->GetRenderPathFilename());
    this->server->Close();
    this->server->SetRenderPath("other.xml");
    ASSERT_TRUE(this->server->Open());
    EXPECT_STREQ("other.xml", this->scene->GetRenderPathFilename());
}

TEST_F(GraphicsWorld, VisibilityParametersDefaultAndStored)
{
    float mn, mx, sz;
    // The three results come back as minimum distance, maximum distance and minimum size, the same
    // order as the components of the vector that sets them.
    this->server->GetVisibilityParameters(Graphics::Entity::RTTI, mn, mx, sz);
    EXPECT_EQ(0.0f, mn);
    EXPECT_EQ(1000.0f, mx);
    EXPECT_EQ(0.0f, sz);
    this->server->SetVisibilityParameters(Graphics::Entity::RTTI, vector3(5, 50, 0.1f));
    this->server->GetVisibilityParameters(Graphics::Entity::RTTI, mn, mx, sz);
    EXPECT_EQ(5.0f, mn);
    EXPECT_EQ(50.0f, mx);
    EXPECT_FLOAT_EQ(0.1f, sz);
    // another class keeps the defaults
    this->server->GetVisibilityParameters(Graphics::LightEntity::RTTI, mn, mx, sz);
    EXPECT_EQ(1000.0f, mx);
}

//------------------------------------------------------------------------------
TEST_F(GraphicsWorld, CellTreeContainsEntitiesInTheDeepestCell)
{
    this->MakeLevel(3);
    Graphics::Cell* root = this->level->GetRootCell();
    ASSERT_EQ(4, root->GetNumChildCells());
    int cells = 0;
    // Walks the tree with an explicit stack: each cell popped is counted and its children are
    // pushed, so every cell is counted once.
    std::vector<Graphics::Cell*> todo = { root };
    while (!todo.empty())
    {
        Graphics::Cell* c = todo.back();
        todo.pop_back();
        cells++;
        for (int i = 0; i < c->GetNumChildCells(); i++)
        {
            todo.push_back(c->GetChildCellAt(i));
        }
    }
    EXPECT_EQ(21, cells);
    // child i covers column 2c + (i & 1), row 2r + (i >> 1)
    EXPECT_EQ(-64.0f, root->GetChildCellAt(0)->GetBox().vmin.x);
    // Child 1 has column bit 1 and row bit 0, so it starts at x = 0. Child 2 has the bits the
    // other way round and starts at z = 0 with x = -64.
    EXPECT_EQ(0.0f, root->GetChildCellAt(1)->GetBox().vmin.x);
    EXPECT_EQ(0.0f, root->GetChildCellAt(2)->GetBox().vmin.z);
    EXPECT_EQ(-64.0f, root->GetChildCellAt(2)->GetBox().vmin.x);

    // The depth counts steps down from the root, so 2 is a leaf. At x = -40 the box spans -41..-39
    // and fits the leaf -64..-32. At x = -31 it spans -32..-30, touching the leaf border at -32,
    // and stays one level up in -64..0. At 1 it starts on 0, the border of the children
    // themselves, and stays in the root.
    struct Case { matrix44 m; int depth; const char* what; };
    // the box resource spans -1..1 around the position
    const Case cases[] = {
        { At(-40, 0, -40), 2, "inside a leaf" },
        { At(-31, 0, -40), 1, "its minimum face on a leaf border: strict minimum" },
        { At(1, 0, 1), 0, "minimum face exactly on the centre lines: root" },
        { At(2, 0, 2), 2, "just past the centre lines" },
        { At(0, 0, 0), 0, "across the centre: root" },
        { At(500, 0, 0), 0, "outside the world: root" },
    };
    for (const Case& c : cases)
    {
        Ptr<Graphics::Entity> e = this->Shape(c.m);
        int depth = 0;
        // Climbs until a cell has no parent, which is the root; an entity held by the root gives
        // 0.
        for (Graphics::Cell* p = e->GetCell(); p->GetParentCell(); p = p->GetParentCell())
        {
            depth++;
        }
        EXPECT_EQ(c.depth, depth) << c.what;
        // Takes the entity out before its reference goes out of scope, so one case leaves nothing
        // in the tree for the next.
        this->level->RemoveEntity(e.get());
    }
    // the fixed box of an always-visible entity lives in the root
    Ptr<Graphics::Entity> always = Graphics::Entity::Create();
    always->SetResourceName("test/box");
    // Set before attaching, because the entity then gets a huge fixed box in place of the one from
    // its resource. Reaching to 10000, it fits no child cell.
    always->SetAlwaysVisible(true);
    this->level->AttachEntity(always.get());
    EXPECT_EQ(root, always->GetCell());
    EXPECT_EQ(10000.0f, always->GetBox().vmax.x);
}

TEST_F(GraphicsWorld, CountsFollowAttachMoveAndRemove)
{
    this->MakeLevel(3);
    Graphics::Cell* root = this->level->GetRootCell();
    // the default camera is in the tree already
    EXPECT_EQ(1, root->GetNumEntitiesInHierarchy(Graphics::Entity::Camera));
    Ptr<Graphics::Entity> e = this->Shape(At(-40, 0, -40));
    Graphics::Cell* first = e->GetCell();
    EXPECT_EQ(1, root->GetNumEntitiesInHierarchy(Graphics::Entity::Shape));
    EXPECT_EQ(1, root->GetNumEntitiesInHierarchyByTypeMask(1));
    // The mask selects entity types by bit. The tree holds one shape and one camera, so a result
    // of 2 means that 5 covers both types, while 1 covers a single one.
    EXPECT_EQ(2, root->GetNumEntitiesInHierarchyByTypeMask(5));
    EXPECT_EQ(1, first->GetParentCell()->GetNumEntitiesInHierarchy(Graphics::Entity::Shape));

    // attaching twice adds it once
    this->level->AttachEntity(e.get());
    EXPECT_EQ(1, root->GetNumEntitiesInHierarchy(Graphics::Entity::Shape));

    // across the world to the opposite leaf: both ancestor chains follow
    e->AddLink(Graphics::Entity::CameraLink, this->level->GetCamera());
    e->SetTransform(At(40, 0, 40));
    Graphics::Cell* second = e->GetCell();
    EXPECT_NE(first, second);
    // GetNumEntities looks at this one cell, while the InHierarchy counts also include the cells
    // below it. The old leaf and its parent must both fall back to zero.
    EXPECT_EQ(0, first->GetNumEntities(Graphics::Entity::Shape));
    EXPECT_EQ(0, first->GetParentCell()->GetNumEntitiesInHierarchyAllTypes());
    EXPECT_EQ(1, second->GetParentCell()->GetNumEntitiesInHierarchy(Graphics::Entity::Shape));
    EXPECT_EQ(0, e->GetNumLinks(Graphics::Entity::CameraLink));

    this->level->RemoveEntity(e.get());
    EXPECT_FALSE(e->IsActive());
    EXPECT_EQ(0, e->GetCell());
    EXPECT_EQ(0, root->GetNumEntitiesInHierarchy(Graphics::Entity::Shape));
    // removing an entity that is not in the level does nothing
    Ptr<Graphics::Entity> never = Graphics::Entity::Create();
    this->level->RemoveEntity(never.get());
    // The one entity left is the default camera, so the removal of the stranger changed no count.
    EXPECT_EQ(1, root->GetNumEntitiesInHierarchyAllTypes());
}

TEST_F(GraphicsWorld, NewRootCellMovesTheDefaultCamera)
{
    this->MakeLevel(2);
    Graphics::CameraEntity* cam = this->level->GetCamera();
    Graphics::Cell* oldRoot = this->level->GetRootCell();
    EXPECT_EQ(1, oldRoot->GetNumEntitiesInHierarchy(Graphics::Entity::Camera));
    // A second reference to the old root. Without it the level could drop the last one in
    // SetRootCell, and the count read through oldRoot afterwards would touch a deleted cell.
    Ptr<Graphics::Cell> keep = oldRoot;
    this->level->SetRootCell(Graphics::BuildQuadTreeCells(Box(-8, -8, -8, 8, 8, 8), 1).get());
    EXPECT_EQ(0, oldRoot->GetNumEntitiesInHierarchyAllTypes());
    EXPECT_EQ(cam, this->level->GetCamera());
    EXPECT_TRUE(cam->IsActive());
    // A tree of depth 1 is the root alone, so the camera can be in no other cell.
    EXPECT_EQ(this->level->GetRootCell(), cam->GetCell());
}

//------------------------------------------------------------------------------
TEST_F(GraphicsWorld, CameraLinksWhatItSeesAndLightsLinkWhatTheyReach)
{
    this->MakeLevel(3);
    Graphics::CameraEntity* cam = this->Camera();
    // With the eye at z = 20 looking down -z, this shape is 30 units ahead, while the one at z =
    // 40 is 20 units behind the eye.
    Ptr<Graphics::Entity> front = this->Shape(At(0, 0, -10));
    Ptr<Graphics::Entity> behind = this->Shape(At(0, 0, 40));
    Ptr<Graphics::Entity> far = this->Shape(At(-30, 0, -30));
    Ptr<Graphics::Entity> hidden = this->Shape(At(2, 0, -10));
    // It stands beside the front shape, well inside the view, so the visible flag alone keeps it
    // from being linked.
    hidden->SetVisible(false);
    Ptr<Graphics::LightEntity> sun = this->Light(zLight::Directional, At(0, 50, 0), 10);
    // The front shape's box starts 1 unit from this light and is within its range of 5. The far
    // shape is about 35 units away and is not.
    Ptr<Graphics::LightEntity> lamp = this->Light(zLight::Point, At(0, 0, -12), 5);
    Ptr<Graphics::LightEntity> unseen = this->Light(zLight::Point, At(0, 0, 60), 2);

    // The links are made here, so they can be checked before anything is drawn. Render then works
    // from these links.
    ASSERT_TRUE(this->server->BeginRender());
    // A link is stored at both ends. The helper looks from each side, reports a link known to one
    // side only, and returns true when both have it.
    auto linked = [](Graphics::Entity* a, Graphics::Entity* b, Graphics::Entity::LinkType t) {
        bool ab = false, ba = false;
        for (int i = 0; i < a->GetNumLinks(t); i++) ab |= a->GetLinkAt(t, i) == b;
        for (int i = 0; i < b->GetNumLinks(t); i++) ba |= b->GetLinkAt(t, i) == a;
        EXPECT_EQ(ab, ba);
        return ab && ba;
    };
    EXPECT_TRUE(linked(cam, front.get(), Graphics::Entity::CameraLink));
    EXPECT_TRUE(linked(cam, far.get(), Graphics::Entity::CameraLink));
    EXPECT_FALSE(linked(cam, behind.get(), Graphics::Entity::CameraLink));
    EXPECT_FALSE(linked(cam, hidden.get(), Graphics::Entity::CameraLink));
    EXPECT_TRUE(linked(cam, sun.get(), Graphics::Entity::CameraLink));
    EXPECT_TRUE(linked(cam, lamp.get(), Graphics::Entity::CameraLink));
    EXPECT_FALSE(linked(cam, unseen.get(), Graphics::Entity::CameraLink));

    EXPECT_TRUE(linked(sun.get(), front.get(), Graphics::Entity::LightLink));
    EXPECT_TRUE(linked(sun.get(), far.get(), Graphics::Entity::LightLink));
    EXPECT_FALSE(linked(sun.get(), behind.get(), Graphics::Entity::LightLink)) << "the camera does not see it";
    EXPECT_TRUE(linked(lamp.get(), front.get(), Graphics::Entity::LightLink));
    EXPECT_FALSE(linked(lamp.get(), far.get(), Graphics::Entity::LightLink)) << "out of range";
    EXPECT_EQ(0, unseen->GetNumLinks(Graphics::Entity::LightLink));
    EXPECT_EQ(3, front->GetRenderContext().GetFlags() & 3);

    // rendering attaches the seen entities with their lights, in link order
    this->server->Render();
    this->server->EndRender();
    std::vector<zRenderContext*> expected;
    // The expected list is read from the camera after the frame has ended, so the links must
    // survive EndRender.
    for (int i = 0; i < cam->GetNumLinks(Graphics::Entity::CameraLink); i++)
    {
        expected.push_back(&cam->GetLinkAt(Graphics::Entity::CameraLink, i)->GetRenderContext());
    }
    EXPECT_EQ(expected, this->scene->attached);
    zRenderContext& ctx = front->GetRenderContext();
    ASSERT_EQ(2, ctx.GetNumLinks());
    EXPECT_EQ(&sun->GetRenderContext(), ctx.GetLinkAt(0));
    EXPECT_EQ(&lamp->GetRenderContext(), ctx.GetLinkAt(1));
    EXPECT_TRUE(ctx.GetTransform().isequal(At(0, 0, -10), 0.0f));
    // "Open" is left over from SetUp; the other four are this frame's steps, each made once and in
    // this order.
    std::vector<std::string> steps = { "Open", "BeginScene", "EndScene", "RenderScene", "PresentScene" };
    EXPECT_EQ(steps, this->scene->calls);
}

TEST_F(GraphicsWorld, ShadowBoxReachingIntoTheViewLinksWithShapeHidden)
{
    this->MakeLevel(3);
    Graphics::CameraEntity* cam = this->Camera();
    // a tall box just left of the view at z = -10, lit by a shadow-casting sun shining from the left
    Ptr<Graphics::Entity> e = new ShadowEntity;
    e->SetResourceName("test/box");
    e->SetTransform(At(-27, 0, -10));
    this->level->AttachEntity(e.get());
    // Attaching brings in the resource's own box, so the taller one is set afterwards.
    e->SetLocalBox(Box(-1, -5, -1, 1, 5, 1));
    Ptr<Graphics::LightEntity> sun = Graphics::LightEntity::Create();
    zLight desc;
    desc.SetType(zLight::Directional);
    desc.SetCastShadows(true);
    sun->SetLight(desc);
    // z axis towards -x: the shadow falls to +x
    sun->SetTransform(matrix44(0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1));
    this->level->AttachEntity(sun.get());
    // a frame with the light linked gives the entity its extruded shadow box
    e->AddLink(Graphics::Entity::LightLink, sun.get());
    e->UpdateShadowBox();
    EXPECT_GT(e->GetShadowBox().vmax.x, e->GetBox().vmax.x);
    // The situation the test depends on: the entity's own box, whose right face is at x = -26,
    // misses the view while its shadow box does not. If either check failed, the flags below would
    // prove nothing.
    bool outside = Graphics::Entity::Outside == cam->GetBoxClipStatus(e->GetBox());
    ASSERT_TRUE(outside);
    ASSERT_NE(Graphics::Entity::Outside, cam->GetBoxClipStatus(e->GetShadowBox()));

    ASSERT_TRUE(this->server->BeginRender());
    ASSERT_EQ(1, e->GetNumLinks(Graphics::Entity::CameraLink));
    // The entity is linked for its shadow alone: the shape flag is off and the shadow flag is on.
    EXPECT_FALSE(e->GetRenderContext().GetFlag(zRenderContext::ShapeVisible));
    EXPECT_TRUE(e->GetRenderContext().GetFlag(zRenderContext::ShadowVisible));
    this->server->Render();
    this->server->EndRender();
}

TEST_F(GraphicsWorld, FrustumAndLightClipTables)
{
    this->MakeLevel(2);
    Graphics::CameraEntity* cam = this->Camera(At(0, 0, 0));
    struct Case { bbox3 box; Graphics::Entity::ClipStatus status; const char* what; };
    // The camera is at the origin looking down -z. The last box runs from 2900 to 3100 units ahead
    // and is cut, so the far plane lies between those distances.
    const Case frustum[] = {
        { Box(-1, -1, -11, 1, 1, -9), Graphics::Entity::Inside, "ahead" },
        { Box(-1, -1, 9, 1, 1, 11), Graphics::Entity::Outside, "behind" },
        { Box(-1, -1, -1, 1, 1, 1), Graphics::Entity::Clipped, "around the eye" },
        { Box(100, -1, -11, 102, 1, -9), Graphics::Entity::Outside, "far to the right" },
        { Box(-1, -1, -3100, 1, 1, -2900), Graphics::Entity::Clipped, "across the far plane" },
    };
    for (const Case& c : frustum)
    {
        EXPECT_EQ(c.status, cam->GetBoxClipStatus(c.box)) << c.what;
    }
    // a moved camera is stale until asked
    cam->SetTransform(At(0, 0, 100));
    EXPECT_EQ(Graphics::Entity::Outside, cam->GetBoxClipStatus(Box(-1, -1, 109, 1, 1, 111)));
    // The view matrix is the inverse of the camera's transform: a camera moved to z = 100 gives a
    // shift of -100.
    EXPECT_TRUE(cam->GetView().isequal(At(0, 0, -100), 0.0001f));

    Ptr<Graphics::LightEntity> point = this->Light(zLight::Point, At(0, 0, 0), 10);
    Ptr<Graphics::LightEntity> spot = this->Light(zLight::Spot, At(0, 0, 0), 10);
    Ptr<Graphics::LightEntity> sun = this->Light(zLight::Directional, At(0, 0, 0), 10);
    // The test is against the sphere of radius 10, not its cube. The second box starts at (8, 8),
    // and its nearest point is about 11.3 units away (the root of 64 + 64), so it is outside
    // although it overlaps the cube.
    const Case light[] = {
        { Box(-1, -1, -1, 1, 1, 1), Graphics::Entity::Inside, "within the cube" },
        { Box(8, 8, -1, 12, 12, 1), Graphics::Entity::Outside, "in the cube's corner, out of the sphere" },
        { Box(5, -1, -1, 15, 1, 1), Graphics::Entity::Clipped, "across the sphere" },
        { Box(20, 20, 20, 21, 21, 21), Graphics::Entity::Outside, "far away" },
    };
    for (const Case& c : light)
    {
        EXPECT_EQ(c.status, point->GetBoxClipStatus(c.box)) << c.what;
        // The spot light gives the same answers as the point light for these boxes, and the
        // directional light takes in every one of them.
        EXPECT_EQ(c.status, spot->GetBoxClipStatus(c.box)) << "spot: " << c.what;
        EXPECT_EQ(Graphics::Entity::Inside, sun->GetBoxClipStatus(c.box)) << c.what;
    }
}

//------------------------------------------------------------------------------
TEST_F(GraphicsWorld, EntityTimeRunsFromItsOrigin)
{
    this->MakeLevel(1);
    // Set before the entity is attached, because activation takes the current time as its origin:
    // 100 here becomes entity time 0.
    this->server->SetTime(100.0);
    Ptr<Graphics::Entity> e = this->Shape(At(0, 0, -10));
    EXPECT_EQ(0.0, e->GetEntityTime());
    this->server->SetTime(103.0);
    EXPECT_DOUBLE_EQ(3.0, e->GetEntityTime());
    e->SetTimeFactor(2.0f);
    EXPECT_DOUBLE_EQ(3.0, e->GetEntityTime()) << "no jump";
    // One more second at factor 2 adds 2 to the 3 already reached, giving 5. The factor applies
    // from the moment it was set, not back to the origin.
    this->server->SetTime(104.0);
    EXPECT_DOUBLE_EQ(5.0, e->GetEntityTime());
    // A new origin replaces the time built up so far: at 104 the entity stands at 104 - 101 = 3,
    // without the earlier doubling.
    e->SetTimeOrigin(101.0);
    EXPECT_DOUBLE_EQ(3.0, e->GetEntityTime());
    // Before the origin the difference would be -51; the result is held at 0 instead.
    this->server->SetTime(50.0);
    EXPECT_EQ(0.0, e->GetEntityTime()) << "before the origin";

    // the render context's "time" is the entity time
    this->server->SetTime(104.0);
    this->Camera();
    // The variable is written to the render context as the entity is rendered, so a frame with the
    // entity in view has to run before it is read.
    ASSERT_TRUE(this->Frame());
    int h = zVariableServer::Instance()->GetVariableHandleByName("time");
    ASSERT_NE(nullptr, e->GetRenderContext().GetVariable(h));
    EXPECT_FLOAT_EQ(3.0f, e->GetRenderContext().GetVariable(h)->GetFloat());
    // The graphics server gets the server's own time, 104, not the time of an entity.
    EXPECT_DOUBLE_EQ(104.0, this->gfx->GetTime());
}

TEST_F(GraphicsWorld, LevelOfDetailByDistanceAndSize)
{
    this->MakeLevel(1);
    // Never attached, so it still has its built-in limit of 10000. Attached entities take the
    // limit of their class, 1000 by default.
    Ptr<Graphics::Entity> fresh = Graphics::Entity::Create();
    EXPECT_EQ(10000.0f, fresh->GetMaxVisibleDistance());
    Graphics::CameraEntity* cam = this->Camera(At(0, 0, 0));
    Ptr<Graphics::Entity> near = this->Shape(At(0, 0, -999));
    Ptr<Graphics::Entity> far = this->Shape(At(0, 0, -1001));
    EXPECT_EQ(1000.0f, near->GetMaxVisibleDistance());
    EXPECT_TRUE(near->TestLodVisibility());
    EXPECT_FALSE(far->TestLodVisibility());
    ASSERT_TRUE(this->server->BeginRender());
    EXPECT_EQ(1, near->GetNumLinks(Graphics::Entity::CameraLink));
    // An entity that fails the detail test is not linked to the camera, even when it lies straight
    // ahead.
    EXPECT_EQ(0, far->GetNumLinks(Graphics::Entity::CameraLink));
    this->server->Render();
    this->server->EndRender();

    // projected size: a 2-unit box at 100 units covers about 1/60 of the screen height
    this->server->SetVisibilityParameters(Graphics::Entity::RTTI, vector3(0, 1000, 0.05f));
    Ptr<Graphics::Entity> small = this->Shape(At(0, 0, -100));
    Ptr<Graphics::Entity> big = this->Shape(At(0, 0, -10));
    // 1/60 is about 0.017, under the minimum size of 0.05. The same box ten times nearer covers
    // about 0.17 and passes.
    EXPECT_FALSE(small->TestLodVisibility());
    EXPECT_TRUE(big->TestLodVisibility());
    this->server->SetVisibilityParameters(Graphics::Entity::RTTI, vector3(200, 1000, 0.05f));
    // Visibility parameters are taken over at activation, so an entity already in the level must
    // be removed and attached again to get the new ones.
    this->level->RemoveEntity(small.get());
    this->level->AttachEntity(small.get());
    // At 100 units the box is still too small for 0.05, yet it passes: nearer than the minimum
    // distance of 200 the size limit does not apply.
    EXPECT_TRUE(small->TestLodVisibility()) << "nearer than the minimum distance";
    (void)cam;

    // always visible passes without a camera
    this->level->SetCamera(0);
    Ptr<Graphics::Entity> always = Graphics::Entity::Create();
    always->SetAlwaysVisible(true);
    EXPECT_TRUE(always->TestLodVisibility());
    this->level->SetCamera(this->level->GetDefaultCamera());
}

TEST_F(GraphicsWorld, FrameSkippedWhenTheSceneCannotBeginOrInDialogMode)
{
    this->MakeLevel(1);
    this->Camera();
    ASSERT_TRUE(this->Frame());
    int id = this->server->GetFrameId();
    EXPECT_EQ(this->gfx->GetFrameId(), id);
    ASSERT_TRUE(this->Frame());
    EXPECT_EQ(id + 1, this->server->GetFrameId());

    // The refused frame leaves the frame id where the last full frame put it, so ids count frames
    // that really ran.
    this->scene->beginOk = false;
    EXPECT_FALSE(this->Frame());
    EXPECT_EQ(id + 1, this->server->GetFrameId());
    // Restored so that the next refusal can come from the dialog mode alone.
    this->scene->beginOk = true;

    this->gfx->EnterDialogBoxMode();
    // In dialog mode the server gives up before it reaches the scene server. A refusal through
    // beginOk would still have added a "BeginScene" entry.
    size_t steps = this->scene->calls.size();
    EXPECT_FALSE(this->server->BeginRender());
    EXPECT_EQ(steps, this->scene->calls.size()) << "nothing begun";
}

TEST_F(GraphicsWorld, ShadowDistancesFromTheFadeValues)
{
    this->MakeLevel(1);
    this->Camera();
    // The shared variable and the shadow server's limit are filled in while a frame runs, so a
    // frame is needed before they are read, and again after new fade values are set.
    ASSERT_TRUE(this->Frame());
    int h = zVariableServer::Instance()->GetVariableHandleByName("ShadowDistances");
    zVariable* v = zVariableServer::Instance()->GetGlobalVariableContext().GetVariable(h);
    ASSERT_NE(nullptr, v);
    EXPECT_EQ(10.0f, v->GetVector4()[0]);
    EXPECT_EQ(5.0f, v->GetVector4()[1]);
    // The limit is fade distance plus fade length: 10 + 5 = 15 by default, and 100 + 50 = 150
    // after the change.
    EXPECT_EQ(15.0f, this->shadow->GetMaxShadowDistance());
    this->server->SetShadowFadeDistance(100.0f);
    this->server->SetShadowFadeLength(50.0f);
    ASSERT_TRUE(this->Frame());
    EXPECT_EQ(150.0f, this->shadow->GetMaxShadowDistance());
}

TEST_F(GraphicsWorld, DelayedRemovalsLeaveAtTheFirstEndRenderPastTheirTime)
{
    // Removal times are counted on the game clock, so the time source must exist before the first
    // delayed removal is asked for.
    this->gameTime = Game::GameTimeSource::Create();
    this->MakeLevel(1);
    this->Camera();
    Ptr<Graphics::Entity> a = this->Shape(At(0, 0, -10));
    Ptr<Graphics::Entity> b = this->Shape(At(2, 0, -10));
    Ptr<Graphics::Entity> now = this->Shape(At(-2, 0, -10));
    // A delay of zero removes the entity at once and puts nothing in the queue.
    this->level->RemoveEntityDelayed(now.get(), 0.0);
    EXPECT_FALSE(now->IsActive());
    this->level->RemoveEntityDelayed(now.get(), 1.0);
    EXPECT_EQ(0, this->level->GetNumDelayedRemovals()) << "inactive: ignored";
    this->level->RemoveEntityDelayed(a.get(), 2.0);
    this->level->RemoveEntityDelayed(b.get(), 1.5);
    // The clock goes to 2.0. The entity due at 1.5 leaves at the end of the next frame, while the
    // one due at exactly 2.0 stays, as the time must be greater.
    this->gameTime->UpdateTime(2.0);
    ASSERT_TRUE(this->Frame());
    EXPECT_FALSE(b->IsActive());
    EXPECT_TRUE(a->IsActive()) << "2.0 is not past 0 + 2.0";
    // The argument is a step added to the clock: 2.0 + 0.5 = 2.5, now past 2.0.
    this->gameTime->UpdateTime(0.5);
    ASSERT_TRUE(this->Frame());
    EXPECT_FALSE(a->IsActive());
    EXPECT_EQ(0, this->level->GetNumDelayedRemovals());
}

//------------------------------------------------------------------------------
TEST_F(GraphicsWorld, ShadowResourceRendersThroughASecondContext)
{
    this->MakeLevel(1);
    this->Camera();
    Ptr<Graphics::Entity> e = Graphics::Entity::Create();
    e->SetResourceName("test/box");
    e->SetShadowResourceName("test/box");
    e->SetTransform(At(0, 0, -10));
    this->level->AttachEntity(e.get());
    Ptr<Graphics::Entity> plain = this->Shape(At(3, 0, -10));
    ASSERT_TRUE(this->Frame());
    // The shadow context follows directly after its entity's own context. The plain entity names
    // no shadow resource and adds just one.
    std::vector<zRenderContext*> expected = { &e->GetRenderContext(), &e->GetShadowRenderContext(),
                                              &plain->GetRenderContext() };
    EXPECT_EQ(expected, this->scene->attached);
    EXPECT_TRUE(e->GetShadowRenderContext().GetGlobalBox().vmin.isequal(e->GetRenderContext().GetGlobalBox().vmin, 0.0f));
    // deactivation unbinds both and a new activation binds them again
    this->level->RemoveEntity(e.get());
    EXPECT_EQ(nullptr, e->GetResource());
    // The resource names outlive the deactivation, so attaching again is enough to bind the
    // resource once more.
    this->level->AttachEntity(e.get());
    EXPECT_NE(nullptr, e->GetResource());
}

TEST_F(GraphicsWorld, SubResourceNameBindsOnlyItsNode)
{
    // "test/barrel/lid" draws the lid, not the whole barrel
    this->Write("gfxlib/test/barrel.z2",
                "# ---\n"
                "# $parser:ztclserver$ $class:ztransformnode$\n"
                "# ---\n"
                ".setlocalbox 0 0 0 4 4 4\n"
                "new ztransformnode lid\n"
                "\tsel lid\n"
                "\t.setlocalbox 0 0 0 1 1 1\n"
                "\t.setposition 0 2 0\n"
                "sel ..\n"
                "# ---\n"
                "# Eof\n");
    this->MakeLevel(1);
    Ptr<Graphics::Entity> e = Graphics::Entity::Create();
    e->SetResourceName("test/barrel/lid");
    e->SetTransform(At(0, 0, -10));
    this->level->AttachEntity(e.get());
    ASSERT_NE(nullptr, e->GetResource());
    zSceneNode* lid = e->GetResource()->GetNode();
    ASSERT_NE(nullptr, lid);
    EXPECT_STREQ("lid", lid->GetName());
    // Drawing starts at this node, so the rest of the barrel stays out of the render context.
    EXPECT_EQ(lid, e->GetRenderContext().GetRootNode());
    // The half size is 1 from the lid; the barrel's own box would give 4.
    EXPECT_EQ(1.0f, e->GetLocalBox().Extents().x);
    // the lid's own offset moves its global box
    EXPECT_NEAR(2.0f, e->GetBox().Center().y, 1e-5f);
    this->level->RemoveEntity(e.get());
}

TEST_F(GraphicsWorld, LightEntitiesOwnANewNodePerActivation)
{
    this->MakeLevel(1);
    Ptr<Graphics::LightEntity> l = Graphics::LightEntity::Create();
    zLight desc;
    desc.SetType(zLight::Point);
    desc.SetRange(4.0f);
    l->SetTransform(At(3, 2, 1));
    l->SetLight(desc);
    EXPECT_TRUE(l->GetTransform().isequal(matrix44(4, 0, 0, 0, 0, 4, 0, 0, 0, 0, 4, 0, 3, 2, 1, 1), 0.0f));
    this->level->AttachEntity(l.get());
    // Kept as a separate string, because the next activation gives the entity a new resource name.
    zString first = l->GetResourceName();
    ASSERT_NE(nullptr, l->GetLightNode());
    EXPECT_EQ(zLight::Point, l->GetLightNode()->GetType());
    this->level->RemoveEntity(l.get());
    EXPECT_EQ(nullptr, l->GetLightNode());
    this->level->AttachEntity(l.get());
    // The name is "lights/light" followed by a running number. Skipping the prefix and comparing
    // the numbers shows that the second activation took the next one; another light activated in
    // between would break the a + 1.
    int a = atoi(first.Get() + strlen("lights/light"));
    int b = atoi(l->GetResourceName().Get() + strlen("lights/light"));
    EXPECT_EQ(a + 1, b);

    desc.SetType(zLight::Directional);
    // Changing the description of an active light updates its existing node at once. The new type
    // gets a box so large that it is not limited by place, and it also passes the detail test.
    l->SetLight(desc);
    EXPECT_EQ(100000.0f, l->GetLightNode()->GetLocalBox().vmax.x);
    EXPECT_TRUE(l->TestLodVisibility());
}

//------------------------------------------------------------------------------
TEST_F(GraphicsWorld, WorldServicesBuildTheLevelAndItsEnvironmentLights)
{
    this->Write("gfxlib/test/lamp.z2",
                "# ---\n"
                "# $parser:ztclserver$ $class:ztransformnode$\n"
                "# ---\n"
                ".setlocalbox 0 0 0 1 1 1\n"
                "new zlightnode bulb\n"
                "\tsel bulb\n"
                "\t.setposition 0 2 0\n"
                "\t.setfloat \"LightRange\" 6\n"
                "\t.setvector \"LightDiffuse\" 1 0.5 0 1\n"
                "\t.settype \"Point\"\n"
                "sel ..\n"
                "# ---\n"
                "# Eof\n");
    Graphics::GraphicsAppServer::WorldGraphics services;
    bbox3 world = Box(-64, -16, -64, 64, 16, 64);
    // Builds the level with its cell tree and makes it the server's current level in one call.
    services.SetGraphicsLevel(&world, 3);
    Graphics::Level* level = this->server->GetLevel();
    ASSERT_NE(nullptr, level);
    // The fixture's own reference is set to it so that the Light helper below can attach to this
    // level.
    this->level = level;
    EXPECT_EQ(4, level->GetRootCell()->GetNumChildCells());

    // One item for the object's shape and one for each light node inside it. lightType is -1 for
    // the shape, 0 for a point light and 1 for a directional one.
    Util::Array<Ptr<Managers::WorldServices::GfxEntity>> items = services.CreateGraphicsEntities("test/lamp", At(10, 0, 10));
    ASSERT_EQ(2, items.Size());
    EXPECT_EQ(-1, items[0]->lightType);
    EXPECT_EQ(0, items[1]->lightType);
    Graphics::Cell* root = level->GetRootCell();
    // made, not yet shown; attaching twice attaches once
    EXPECT_EQ(0, root->GetNumEntitiesInHierarchy(Graphics::Entity::Shape));
    for (int k = 0; k < 2; k++)
    {
        services.AttachGraphicsEntity(items[0].get());
        services.AttachGraphicsEntity(items[1].get());
    }
    EXPECT_EQ(1, root->GetNumEntitiesInHierarchy(Graphics::Entity::Shape));
    ASSERT_EQ(1, root->GetNumEntitiesInHierarchy(Graphics::Entity::Light));
    // the light stands where its node is in the placed object
    EXPECT_TRUE(items[1]->GetTransform().pos_component().isequal(vector3(10, 2, 10), 0.0001f));

    // asking for the lights hands them out without taking them away
    Ptr<Managers::WorldServices::GfxEntity> sun;
    {
        // This reference and the returned items end with the block. The count of 2 after it shows
        // that the level holds the sun by itself and that dropping handed-out items leaves their
        // lights in place.
        Ptr<Graphics::LightEntity> l = this->Light(zLight::Directional, At(0, 50, 0), 10);
        Util::Array<Ptr<Managers::WorldServices::GfxEntity>> lights = services.GetRootCellLights();
        // the lamp's reach covers the centre lines too
        ASSERT_EQ(2, lights.Size());
        EXPECT_EQ(0, lights[0]->lightType);
        EXPECT_EQ(1, lights[1]->lightType);
    }
    EXPECT_EQ(2, root->GetNumEntitiesInHierarchy(Graphics::Entity::Light));

    // removing takes an entity out; dropping the items takes the others out
    services.RemoveGraphicsEntity(items[1].get());
    EXPECT_EQ(1, root->GetNumEntitiesInHierarchy(Graphics::Entity::Light));
    // Attached again so that both items are in the level when the array is cleared.
    services.AttachGraphicsEntity(items[1].get());
    // Drops the last references to the created items, which takes their entities out of the level.
    // The sun stays, as it was attached directly.
    items.Clear();
    EXPECT_EQ(0, root->GetNumEntitiesInHierarchy(Graphics::Entity::Shape));
    EXPECT_EQ(1, root->GetNumEntitiesInHierarchy(Graphics::Entity::Light));
    // The test's own reference goes before the services are told to drop the level. The null box
    // on the next line means no level, leaving the server without a current one.
    this->level = 0;
    services.SetGraphicsLevel(0, 0);
    EXPECT_EQ(nullptr, this->server->GetLevel());
}

}  // namespace graphicsworld_test
