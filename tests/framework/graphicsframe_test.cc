//------------------------------------------------------------------------------
//  One world frame through the OpenGL device and the stock render path:
//  a level with a box entity, a camera and a light, read back by pixels.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "engine/scene/zsceneserver.h"
#include "engine/shadow2/zshadowserver2.h"
#include "engine/variable/zvariableserver.h"
#include "framework/graphics/level.h"
#include "framework/graphics/lightentity.h"
#include "framework/graphics/offscreenlevelrenderer.h"
#include "framework/graphics/server.h"
#include "framework/attr/attributes.h"
#include "framework/attr/attributetable.h"
#include "framework/game/entity.h"
#include "framework/game/time/timesource.h"
#include "framework/properties/offscreenrenderproperty.h"
#include "support/devicefixture.h"

// kept to this file: the test files are compiled in batches
namespace graphicsframe_test
{

namespace
{
// The sel lines step down into a node just made and the two "sel .." climb back out, so the script
// ends at the node it began in. White texture and white MatDiffuse leave the colour of the picture
// to the light, which the red-light test depends on.
const char* const BoxZ2 =
    "# ---\n"
    "# $parser:ztclserver$ $class:ztransformnode$\n"
    "# ---\n"
    ".setlocalbox 0.000000 0.000000 0.000000 0.500000 0.500000 0.500000\n"
    "new ztransformnode model\n"
    "\tsel model\n"
    "\t.setlocalbox 0.000000 0.000000 0.000000 0.500000 0.500000 0.500000\n"
    "\tnew zshapenode box\n"
    "\t\tsel box\n"
    "\t\t.setlocalbox 0.000000 0.000000 0.000000 0.500000 0.500000 0.500000\n"
    "\t\t.setshader \"static\"\n"
    "\t\t.settexture \"DiffMap0\" \"textures:system/white.dds\"\n"
    "\t\t.setvector \"MatDiffuse\" 1.000000 1.000000 1.000000 1.000000\n"
    "\t\t.setmesh \"meshes:box.zvx2\"\n"
    "\t\t.setgroupindex 0\n"
    "\tsel ..\n"
    "sel ..\n"
    "# ---\n"
    "# Eof\n";
} // namespace

// Fixture for tests that draw real frames and judge them by single pixels. SetUp builds device,
// servers and an empty level, the tests fill it with AddBox and AddSun, and Frame draws it and
// stores two sample pixels. The parts depend on each other, so TearDown lets go of them in the
// reverse order.
class GraphicsFrame : public TestSupport::DeviceFixture
{
protected:
    void SetUp() override
    {
        // The size has to be set before the base SetUp runs. 96 x 96 also limits the size of the
        // offscreen target in the property test further down.
        this->displayWidth = 96;
        this->displayHeight = 96;
        TestSupport::DeviceFixture::SetUp();
        // A skipped base leaves the server pointer null, and TearDown tests for just that.
        if (this->IsSkipped())
        {
            return;
        }
        this->ks->New("zvariableserver", "/sys/servers/variable");
        this->ks->New("zshadowserver2", "/sys/servers/shadow");
        this->ks->New("zsceneserver", "/sys/servers/scene");
        this->Write("gfxlib/test/box.z2", BoxZ2);
        // Points the assign at the directory just written, so that the resource name "test/box"
        // leads to gfxlib/test/box.z2.
        this->fs->SetAssign("gfxlib", this->Path("gfxlib").c_str());
        this->server = Graphics::Server::Create();
        this->server->SetDisplayMode(this->gfx->GetDisplayMode());
        this->server->SetRenderPath("renderpath:dx9hdr_renderpath.xml");
        // A failed assertion leaves SetUp here and the test body does not run. The server pointer
        // is already set by then, so TearDown still closes it.
        ASSERT_TRUE(this->server->Open());
        bbox3 world(vector3(0, 0, 0), vector3(32, 32, 32));
        this->level = Graphics::Level::Create();
        this->level->SetRootCell(Graphics::BuildQuadTreeCells(world, 3).get());
        this->server->SetLevel(this->level.get());
    }
    void TearDown() override
    {
        if (this->server.isvalid())
        {
            // The fixture's references to entities and level go first, while the server they were
            // used with is still open. The base TearDown comes last, after the server has been
            // closed.
            this->entities.Clear();
            this->level = 0;
            this->server->Close();
            this->server = 0;
        }
        TestSupport::DeviceFixture::TearDown();
    }
    void AddBox(const vector3& pos)
    {
        Ptr<Graphics::Entity> e = Graphics::Entity::Create();
        // The name is given relative to the gfxlib assign and without the .z2 extension.
        e->SetResourceName("test/box");
        matrix44 m;
        m.set_translation(pos);
        e->SetTransform(m);
        this->level->AttachEntity(e.get());
        // The fixture keeps its own reference besides attaching the entity to the level. It is
        // dropped in TearDown.
        this->entities.Append(e);
    }
    void AddSun(const vector4& color)
    {
        Ptr<Graphics::LightEntity> sun = Graphics::LightEntity::Create();
        zLight desc;
        desc.SetType(zLight::Directional);
        desc.SetDiffuse(color);
        // Black ambient leaves the brightness and tint of the box to the diffuse colour passed in.
        desc.SetAmbient(vector4(0, 0, 0, 1));
        desc.SetRange(100.0f);
        sun->SetLight(desc);
        // from behind the camera and above
        matrix44 m;
        m.set_translation(vector3(0, 5, 10));
        // The call takes a target and an up vector but no eye point. The eye is the translation
        // already in the matrix, so set_translation has to come first.
        m.lookatRh(vector3(0, 0, 0), vector3(0, 1, 0));
        sun->SetTransform(m);
        this->level->AttachEntity(sun.get());
        this->entities.Append(sun.get());
    }
    /// two frames: a node finds its shader bucket while its first frame is prepared
    bool Frame()
    {
        // The second call is skipped when the first fails. After success centre and corner hold
        // the pixels of the second frame.
        return this->OneFrame() && this->OneFrame();
    }
    // Draws one frame and samples it between Render and EndRender. When BeginRender refuses, it
    // returns false without calling EndRender, and the two samples keep their former values.
    bool OneFrame()
    {
        if (!this->server->BeginRender())
        {
            return false;
        }
        this->server->Render();
        // read before the present swaps the buffers
        this->centre = this->Pixel(this->displayWidth / 2, this->displayHeight / 2);
        // On the 96 x 96 display the centre sample is pixel (48, 48), where a box at the origin
        // lands when the camera faces it. Pixel (2, 2) lies clear of the box and gives the
        // background to compare with.
        this->corner = this->Pixel(2, 2);
        this->server->EndRender();
        return true;
    }

    Ptr<Graphics::Server> server;
    Ptr<Graphics::Level> level;
    Util::Array<Ptr<Graphics::Entity>> entities;
    // Both samples start as black and are overwritten by each successful OneFrame.
    TestSupport::RGB centre{};
    TestSupport::RGB corner{};
};

TEST_F(GraphicsFrame, LitBoxShowsInTheCameraView)
{
    matrix44 cam;
    // An unrotated camera looks along its negative z axis, so from z = 4 it faces the box at the
    // origin.
    cam.set_translation(vector3(0, 0, 4));
    this->level->GetCamera()->SetTransform(cam);
    this->AddBox(vector3(0, 0, 0));
    this->AddSun(vector4(1.0f, 0.1f, 0.1f, 1.0f));
    ASSERT_TRUE(this->Frame());
    // The variable names a directory for a screenshot to look at by hand. Without it no file is
    // written, and the checks are the same either way.
    if (const char* keep = getenv("HALVANE_KEEP_SHOTS"))
    {
        this->gfx->SaveScreenshot((std::string(keep) + "/graphicsframe_lit.png").c_str(), zTexture2::PNG);
    }
    // The light is an entity with a camera link too, so two links are expected and one is taken
    // off.
    EXPECT_EQ(1, this->level->GetCamera()->GetNumLinks(Graphics::Entity::CameraLink) - 1) << "the box besides the light";
    // A margin of 40 also shuts out a sky like the one the offscreen tests read, (114, 140, 178),
    // because its red is below its green.
    EXPECT_GT(this->centre[0], this->centre[1] + 40) << "red light on the white box";
    EXPECT_NE(this->centre, this->corner);

    // the camera turned away: the box leaves the view and the picture
    TestSupport::RGB lit = this->centre;
    cam.rotate_y(3.1415927f);
    // The matrix already held a position when it was rotated, so the position is set again. The
    // camera thus stays at z = 4 and now faces away from the box.
    cam.set_translation(vector3(0, 0, 4));
    this->level->GetCamera()->SetTransform(cam);
    ASSERT_TRUE(this->Frame());
    // With the box out of view both samples show plain background and must be equal.
    EXPECT_EQ(this->corner, this->centre);
    EXPECT_NE(lit, this->centre);
}

// the level drawn into a texture through the level renderer's own camera
TEST_F(GraphicsFrame, OffscreenLevelRendererDrawsThroughItsOwnCamera)
{
    this->AddBox(vector3(0, 0, 0));
    this->AddSun(vector4(1.0f, 1.0f, 1.0f, 1.0f));
    // Remembered to check that the renderer puts the level's own camera back after drawing through
    // another.
    Graphics::CameraEntity* levelCamera = this->level->GetCamera();

    Ptr<Graphics::OffscreenLevelRenderer> r = Graphics::OffscreenLevelRenderer::Create();
    // The size must agree with the px buffer and the row width used by the at lambda below.
    r->SetWidth(32);
    r->SetHeight(32);
    r->Open();
    r->GetCamera()->SetCamera(zCamera2(40.0f, 1.0f, 0.1f, 100.0f));
    matrix44 eye;
    eye.set_translation(vector3(0, 2, 4));
    eye.lookatRh(vector3(0, 0, 0), vector3(0, 1, 0));
    r->GetCamera()->SetTransform(eye);
    // Rendered twice for the same reason as in Frame: the first pass prepares the nodes, the
    // second draws them.
    r->Render();
    r->Render();
    EXPECT_EQ(levelCamera, this->level->GetCamera());
    EXPECT_TRUE(levelCamera->IsActive());
    EXPECT_FALSE(r->GetCamera()->IsActive());

    unsigned char px[4 * 32 * 32];
    this->gfx->BeginFrame();
    // ReadPixels reads from the target that is bound, so the texture is bound for the read and
    // target 0 is put back before the frame ends.
    this->gfx->SetRenderTarget(r->GetRenderTarget());
    this->gfx->GetDevice().ReadPixels(0, 0, 32, 32, px);
    this->gfx->SetRenderTarget(0);
    this->gfx->EndFrame();
    // Pixels take four bytes and a row 32 pixels, so at(1, 1) starts at byte (32 + 1) * 4 = 132.
    // The fourth byte is left out of the result.
    auto at = [&](int x, int y) {
        const unsigned char* p = px + (y * 32 + x) * 4;
        return TestSupport::RGB{ p[0], p[1], p[2] };
    };
    EXPECT_EQ((TestSupport::RGB{ 114, 140, 178 }), at(1, 1)) << "the sky around";
    TestSupport::RGB centre = at(16, 16);
    EXPECT_NE(at(1, 1), centre);
    // The sky adds up to 432, so the inequality above tells box from sky, while this sum tells a
    // lit box from a nearly black one.
    EXPECT_GT(centre[0] + centre[1] + centre[2], 150) << "the lit box in the middle";
    r->Close();
}

// The statistics line: yellow text at the top right over the frame, with
// the draw calls and primitives the render server counted.
TEST_F(GraphicsFrame, StatisticsLineShowsTheFrameCounts)
{
    this->AddBox(vector3(0, 0, 0));
    this->AddSun(vector4(1.0f, 1.0f, 1.0f, 1.0f));
    ASSERT_TRUE(this->Frame());
    // Counts yellow pixels in the right half of the top 16 rows, 48 x 16 = 768 pixels. Red and
    // green must exceed 180 and blue stay under 100, which a sky of (114, 140, 178) does not meet.
    auto yellowPixels = [&] {
        int n = 0;
        for (int y = 0; y < 16; y++)
        {
            for (int x = this->displayWidth / 2; x < this->displayWidth; x++)
            {
                TestSupport::RGB p = this->Pixel(x, y);
                n += (p[0] > 180 && p[1] > 180 && p[2] < 100) ? 1 : 0;
            }
        }
        return n;
    };
    // The frame is run by hand because OneFrame offers no place between Render and EndRender.
    // Counting on both sides of RenderStats shows that the yellow comes from that call.
    ASSERT_TRUE(this->server->BeginRender());
    this->server->Render();
    int before = yellowPixels();
    this->server->RenderStats();
    int after = yellowPixels();
    this->server->EndRender();
    EXPECT_EQ(0, before);
    EXPECT_GT(after, 10);

    // the previous frame drew the sky, the ground pass and the box
    std::string text = this->server->GetStatsText().Get();
    int draws = -1, primitives = -1;
    float fps = -1.0f, ms = -1.0f;
    // sscanf returns the number of values converted, so 4 means the whole pattern was read. The -1
    // start values would fail the checks below if a field were left unread.
    ASSERT_EQ(4, sscanf(text.c_str(), "%f fps %f ms %d draws %d primitives", &fps, &ms, &draws, &primitives)) << text;
    EXPECT_GT(draws, 0) << text;
    EXPECT_GE(primitives, 12) << text << ": at least the box's twelve triangles";
}

namespace
{
/// an entity over a one-row table of the offscreen-render attributes, at eye
Ptr<Game::Entity>
OffscreenEntity(Ptr<Properties::OffscreenRenderProperty> prop, float interval, const matrix44& eye)
{
    Ptr<Attr::AttributeTable> t = Attr::AttributeTable::Create();
    // The columns are declared between the begin and end calls, and the row is added after the set
    // of columns is complete.
    t->BeginAddColumns();
    for (const Attr::AttributeDefinition* d : { &Attr::Transform, &Attr::RenderTargetSection, &Attr::RenderTargetName,
                                                &Attr::RenderTargetWidth, &Attr::RenderTargetHeight, &Attr::RenderTargetUpdateTime })
        t->AddColumn(*d);
    t->EndAddColumns();
    const int row = t->AddRow();
    // The interval is the one attribute written here. Name, section, width and height keep their
    // defaults, which the property test relies on for its 320 x 256 request.
    t->SetFloat(Attr::RenderTargetUpdateTime, row, interval);
    Ptr<Game::Entity> e = Game::Entity::Create();
    e->SetCategory("Screen");
    // Table and row index are handed over before SetTransform, since the transform is one of the
    // table's columns.
    e->SetAttrTable(t);
    e->SetAttrTableRowIndex(row);
    e->SetTransform(eye, true);
    // Activation is left to the caller, so a test can look at the property before OnActivate.
    e->AttachProperty(prop.get());
    return e;
}
} // namespace

// an entity's view of the level rendered into a texture at an interval of system time
TEST_F(GraphicsFrame, OffscreenRenderPropertyRendersTheLevelFromItsEntityAtItsInterval)
{
    this->AddBox(vector3(0, 0, 0));
    this->AddSun(vector4(1.0f, 1.0f, 1.0f, 1.0f));
    Ptr<Game::SystemTimeSource> clock = Game::SystemTimeSource::Create();
    // UpdateTime takes a step, not an absolute time, as the repeated 0.2 below shows. The clock
    // stands at 1.0 when the entity is activated.
    clock->UpdateTime(1.0);
    matrix44 eye;
    eye.set_translation(vector3(0, 2, 4));
    eye.lookatRh(vector3(0, 0, 0), vector3(0, 1, 0));
    Ptr<Properties::OffscreenRenderProperty> prop = Properties::OffscreenRenderProperty::Create();
    Ptr<Game::Entity> e = OffscreenEntity(prop, 0.5f, eye);
    EXPECT_EQ(Game::Entity::LivePool, prop->GetActiveEntityPools());
    e->OnActivate();
    Graphics::OffscreenLevelRenderer* r = prop->GetRenderer();
    ASSERT_NE(nullptr, r);
    EXPECT_TRUE(r->IsOpen());
    // the default 320 x 256, limited by the 96 x 96 display
    EXPECT_EQ(96, r->GetWidth());
    EXPECT_EQ(96, r->GetHeight());
    EXPECT_STREQ("default", r->GetSection().Get());

    // frames 0.2 s apart: 0.6 s > 0.5 s passes every third frame
    std::string renders;
    // The first frame renders at once. The gaps since then are 0.2 and 0.4 on frames two and
    // three, and 0.6 on frame four, which renders again. Frame seven is the third render, hence
    // "1112223".
    for (int frame = 0; frame < 7; frame++)
    {
        clock->UpdateTime(0.2);
        e->OnRender();
        renders += std::to_string(prop->GetNumRenders());
    }
    EXPECT_EQ("1112223", renders);
    // The renderer's camera has taken over the entity's transform exactly, with a tolerance of
    // zero.
    EXPECT_TRUE(r->GetCamera()->GetTransform().isequal(eye, 0.0f));

    // the box lit in the middle of the texture, the sky around it
    std::vector<unsigned char> px(4 * 96 * 96);
    this->gfx->BeginFrame();
    this->gfx->SetRenderTarget(r->GetRenderTarget());
    this->gfx->GetDevice().ReadPixels(0, 0, 96, 96, px.data());
    this->gfx->SetRenderTarget(0);
    this->gfx->EndFrame();
    auto at = [&](int x, int y) {
        const unsigned char* p = px.data() + (y * 96 + x) * 4;
        return TestSupport::RGB{ p[0], p[1], p[2] };
    };
    if (const char* keep = getenv("HALVANE_KEEP_SHOTS"))
    {
        FILE* f = fopen((std::string(keep) + "/offscreen_property.ppm").c_str(), "wb");
        // A file that can't be opened is passed over, since the picture is an aid and no part of
        // the test.
        if (f)
        {
            fprintf(f, "P6\n96 96\n255\n");
            // Binary PPM holds three bytes a pixel, so the fourth byte of each read pixel is
            // skipped.
            for (int i = 0; i < 96 * 96; i++)
                fwrite(px.data() + i * 4, 1, 3, f);
            fclose(f);
        }
    }
    EXPECT_EQ((TestSupport::RGB{ 114, 140, 178 }), at(1, 1)) << "the sky around";
    TestSupport::RGB centre = at(48, 48);
    EXPECT_GT(centre[0] + centre[1] + centre[2], 150) << "the lit box in the middle";

    // a second screen without a name gets a target of its own
    Ptr<Properties::OffscreenRenderProperty> other = Properties::OffscreenRenderProperty::Create();
    Ptr<Game::Entity> e2 = OffscreenEntity(other, 0.0f, eye);
    e2->OnActivate();
    EXPECT_NE(r->GetName(), other->GetRenderer()->GetName());
    EXPECT_NE(r->GetRenderTarget(), other->GetRenderer()->GetRenderTarget());
    // with interval 0: every frame whose time advanced
    e2->OnRender();
    e2->OnRender();
    EXPECT_EQ(0, other->GetNumRenders()) << "no time has passed since activation";
    clock->UpdateTime(0.01);
    e2->OnRender();
    EXPECT_EQ(1, other->GetNumRenders());
    e2->OnDeactivate();
    e->OnDeactivate();
    // Deactivation gives up the renderer, so the raw pointer r must not be used after this point.
    EXPECT_EQ(nullptr, prop->GetRenderer());
}

}  // namespace graphicsframe_test
