// Offscreen renderers: the stock render path drawn into a texture and read
// back by pixels; the device and render path left as they were.
#include <gtest/gtest.h>
#include "engine/gfx2/zcamera2.h"
#include "engine/gfx2/zrenderpath2.h"
#include "engine/scene/zrendercontext.h"
#include "engine/scene/zsceneserver.h"
#include "framework/graphics/offscreenentityrenderer.h"
#include "framework/graphics/offscreenrendererbase.h"
#include "framework/graphics/resourcemanager.h"
#include "support/scenefixture.h"

// kept to this file: the test files are compiled in batches
namespace offscreen_test
{

namespace
{
using TestSupport::RGB;

// Every test gets a fresh scene from the base fixture plus an open resource manager. The usual
// path through a test is to open a renderer, draw between its begin and end calls, then read the
// target back with ReadTarget and compare single pixels.
class Offscreen : public TestSupport::SceneFixture
{
protected:
    void SetUp() override
    {
        TestSupport::SceneFixture::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before this->fs is used.
        if (this->IsSkipped() || this->HasFatalFailure())
            return;
        this->fs->SetAssign("gfxlib", "export:gfxlib");
        this->manager = Graphics::ResourceManager::Create();
        this->manager->Open();
    }
    void TearDown() override
    {
        // gtest calls TearDown even when SetUp returned early, and then there is no manager to
        // close. Otherwise the manager goes first, while the base fixture is still up.
        if (this->manager.isvalid())
        {
            this->manager->Close();
            this->manager = 0;
        }
        TestSupport::SceneFixture::TearDown();
    }
    // the camera at pos looking at the origin
    static matrix44 Viewer(const vector3& pos)
    {
        matrix44 m;
        // The position has to be set first: lookatRh is given just the target and the up vector,
        // so it takes the eye point from the matrix itself.
        m.set_translation(pos);
        m.lookatRh(vector3(0, 0, 0), vector3(0, 1, 0));
        return m;
    }
    // the scene server's frame into whatever the section draws into
    void DrawScene(const matrix44& viewer, zRenderContext* ctx)
    {
        // Call this between BeginRender and EndRender when the picture should land in an offscreen
        // target; the helper picks no target of its own.
        ASSERT_TRUE(this->scene->BeginScene(viewer));
        this->scene->Attach(ctx);
        this->scene->EndScene();
        this->scene->RenderScene();
        this->gfx->EndScene();
        this->gfx->EndFrame();
    }
    // every pixel of a render target
    std::vector<RGB> ReadTarget(zTexture2* rt)
    {
        // Four bytes per pixel are read and the fourth is dropped below, so a 64 by 48 target
        // gives 12288 bytes and 3072 RGB entries. Pixel (x, y) is at index y * width + x.
        std::vector<unsigned char> px(rt->GetWidth() * rt->GetHeight() * 4);
        this->gfx->BeginFrame();
        this->gfx->SetRenderTarget(rt);
        this->gfx->GetDevice().ReadPixels(0, 0, rt->GetWidth(), rt->GetHeight(), px.data());
        this->gfx->SetRenderTarget(0);
        this->gfx->EndFrame();
        std::vector<RGB> out;
        for (size_t i = 0; i < px.size(); i += 4)
            out.push_back({ px[i], px[i + 1], px[i + 2] });
        // HALVANE_KEEP_SHOTS=<folder> keeps the target as a PPM picture
        if (const char* keep = getenv("HALVANE_KEEP_SHOTS"))
        {
            std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
            // The folder must already exist, since fopen does not create it; if the file can't be
            // opened the picture is left out and the test goes on. A second read in the same test
            // overwrites the first picture.
            FILE* f = fopen((std::string(keep) + "/offscreen_" + name + ".ppm").c_str(), "wb");
            if (f)
            {
                fprintf(f, "P6\n%d %d\n255\n", rt->GetWidth(), rt->GetHeight());
                for (const RGB& c : out)
                    fputc(c[0], f), fputc(c[1], f), fputc(c[2], f);
                fclose(f);
            }
        }
        return out;
    }
    Ptr<Graphics::ResourceManager> manager;
};

TEST_F(Offscreen, NamesSizesAndSharedTargets)
{
    Ptr<Graphics::OffscreenRendererBase> r1 = Graphics::OffscreenRendererBase::Create();
    Ptr<Graphics::OffscreenRendererBase> r2 = Graphics::OffscreenRendererBase::Create();
    // The digits after the 17-character prefix are a running number, so two renderers created in a
    // row differ by one.
    int n1 = atoi(r1->GetName().Get() + strlen("MirevaleOffscreen"));
    EXPECT_EQ(0, strncmp("MirevaleOffscreen", r1->GetName().Get(), 17));
    EXPECT_EQ(n1 + 1, atoi(r2->GetName().Get() + 17));
    EXPECT_EQ(160, r1->GetWidth());
    EXPECT_EQ(96, r1->GetHeight());
    // A width of 4096 does not take effect and reads back as 160, while a height of 64 is
    // accepted.
    r1->SetWidth(4096);
    r1->SetHeight(64);
    EXPECT_EQ(160, r1->GetWidth());
    EXPECT_EQ(64, r1->GetHeight());

    r1->Open();
    ASSERT_NE(nullptr, r1->GetRenderTarget());
    EXPECT_EQ(160, r1->GetRenderTarget()->GetWidth());
    EXPECT_TRUE(r1->IsRenderTargetDirty());
    // Targets are shared by name: with r1's name, r2 gets the very same texture on Open, and
    // closing r2 must leave r1 open.
    r2->SetName(r1->GetName());
    r2->Open();
    EXPECT_EQ(r1->GetRenderTarget(), r2->GetRenderTarget());
    r2->Close();
    EXPECT_TRUE(r1->IsOpen());
    // The death check runs its statement in a child process, so r1 is still open here and can be
    // closed normally.
    EXPECT_DEATH(r1->Open(), "!this->isOpen");
    r1->Close();
    EXPECT_DEATH(r1->Render(), "this->IsOpen\\(\\)");
}

TEST_F(Offscreen, ABoxDrawnIntoTheTargetAndTheDeviceLeftAsItWas)
{
    Ptr<Graphics::Resource> box = this->manager->LoadResource("shapes/box");
    // With a placeholder in place of the box, the checks on the centre pixel would say nothing
    // about the real mesh.
    ASSERT_FALSE(box->IsPlaceholder());
    zRenderContext ctx;
    ctx.SetRootNode(box->GetNode());

    Ptr<Graphics::OffscreenRendererBase> r = Graphics::OffscreenRendererBase::Create();
    r->SetWidth(64);
    r->SetHeight(48);
    r->Open();
    r->SetPassClearColor("Depth", vector4(1.0f, 0.0f, 0.0f, 1.0f));
    // A pass name the section lacks must be tolerated: BeginRender still has to go through with
    // this entry set.
    r->SetPassClearColor("NoSuchPass", vector4(0.0f, 1.0f, 0.0f, 1.0f));
    r->SetPassEnabled("Gui", false);

    zRenderPath2* rp = this->scene->GetRenderPath();
    zRpSection& sec = rp->GetSection(rp->FindSectionIndex("default"));
    zRpPass& depth = sec.GetPass(sec.FindPassIndex("Depth"));
    // This is a copy, while sec and depth are references into the live render path, so comparing
    // them after EndRender shows whether the pass was really put back.
    const vector4 sky = depth.GetClearColor();
    zCamera2 camera(50.0f, 160.0f / 120.0f, 0.1f, 100.0f);
    this->gfx->SetCamera(camera);
    matrix44 view = this->gfx->GetTransform(zGfxServer2::View);
    // Set to something other than the renderer's own section, so that the switch to "default" and
    // the way back can both be seen.
    this->scene->SetRenderSection("elsewhere");

    // a wide camera for the target
    r->BeginRender();
    EXPECT_STREQ("default", this->scene->GetRenderSection().Get());
    zCamera2 wide(70.0f, 64.0f / 48.0f, 0.1f, 100.0f);
    this->gfx->SetCamera(wide);
    this->DrawScene(Viewer(vector3(1.5f, 1.2f, 2.0f)), &ctx);
    r->EndRender();

    // back as before
    EXPECT_STREQ("elsewhere", this->scene->GetRenderSection().Get());
    // The tolerance of zero asks for the saved value itself, not one that is merely close.
    EXPECT_TRUE(depth.GetClearColor().isequal(sky, 0.0f));
    EXPECT_TRUE(sec.GetPass(sec.FindPassIndex("Gui")).GetEnabled());
    EXPECT_EQ(nullptr, depth.GetRenderTarget());
    EXPECT_FLOAT_EQ(camera.GetAngleOfView(), this->gfx->GetCamera().GetAngleOfView());
    EXPECT_TRUE(this->gfx->GetTransform(zGfxServer2::View).isequal(view, 0.0f));
    EXPECT_FALSE(r->IsRenderTargetDirty());

    // red around, the box in the middle lit by the ambient light
    std::vector<RGB> px = this->ReadTarget(r->GetRenderTarget());
    ASSERT_EQ(64u * 48u, px.size());
    // Index 65 is one pixel in from the corner, clear of the box, and shows the Depth clear colour
    // set above.
    EXPECT_EQ((RGB{ 255, 0, 0 }), px[1 * 64 + 1]);
    RGB centre = px[24 * 64 + 32];
    // The clear colour would give 255 red and no green, so less red, some green and the two within
    // 40 of each other mean a greyish surface was drawn here.
    EXPECT_LT(centre[0], 200) << centre[0] << " " << centre[1] << " " << centre[2];
    EXPECT_GT(centre[1], 20);
    EXPECT_NEAR(centre[1], centre[0], 40);

    r->Close();
    this->manager->ReleaseResource(box);
}

TEST_F(Offscreen, EntitiesAndALampSeenByTheRenderersOwnCamera)
{
    Ptr<Graphics::Entity> box = Graphics::Entity::Create();
    box->SetResourceName("shapes/box");
    Ptr<Graphics::LightEntity> lamp = Graphics::LightEntity::Create();
    matrix44 lampAt;
    // At z = -0.2 the lamp is behind the plane of the box's z = 0.5 face, so its diffuse light
    // reaches the +x face but not that one. The camera sees both.
    lampAt.set_translation(vector3(3.0f, 0.3f, -0.2f));
    lamp->SetTransform(lampAt);
    zLight desc;
    desc.SetType(zLight::Point);
    desc.SetRange(12.0f);
    desc.SetDiffuse(vector4(1.0f, 1.0f, 1.0f, 1.0f));
    desc.SetSpecular(vector4(0.0f, 0.0f, 0.0f, 1.0f));
    desc.SetAmbient(vector4(0.1f, 0.1f, 0.1f, 1.0f));
    lamp->SetLight(desc);

    Ptr<Graphics::OffscreenEntityRenderer> r = Graphics::OffscreenEntityRenderer::Create();
    r->SetWidth(64);
    r->SetHeight(48);
    r->Open();
    r->GetCamera()->SetCamera(zCamera2(50.0f, 64.0f / 48.0f, 0.1f, 100.0f));
    r->GetCamera()->SetTransform(Viewer(vector3(2.0f, 1.5f, 3.0f)));
    r->AttachEntity(box.get(), true);
    r->AttachLight(lamp.get());
    EXPECT_TRUE(box->IsActive());
    EXPECT_TRUE(lamp->IsActive());
    // a node finds its shader bucket while its first frame is prepared
    r->Render();
    r->Render();
    // Rendering must not leave camera links behind on the entity.
    EXPECT_EQ(0, box->GetNumLinks(Graphics::Entity::CameraLink));
    EXPECT_FALSE(r->IsRenderTargetDirty());

    // the +x face towards the lamp bright, the sky colour around
    std::vector<RGB> px = this->ReadTarget(r->GetRenderTarget());
    // No clear colour is set in this test, so these exact numbers change with the colour the
    // render path clears to.
    EXPECT_EQ((RGB{ 114, 140, 178 }), px[1 * 64 + 1]);
    matrix44 viewProj = r->GetCamera()->GetViewProjection();
    // Projects a world point to its pixel. Clip y points up while rows count down, hence the
    // minus: a point in the middle of the view, 0 after the divide, lands at x = 32, y = 24.
    auto at = [&](const vector3& w) {
        vector4 p = viewProj * vector4(w.x, w.y, w.z, 1.0f);
        int x = (int)((p.x / p.w * 0.5f + 0.5f) * 64);
        int y = (int)((0.5f - p.y / p.w * 0.5f) * 48);
        return px.at(y * 64 + x);
    };
    RGB lit = at(vector3(0.5f, 0.0f, 0.1f));
    RGB away = at(vector3(0.0f, 0.0f, 0.5f));
    // The margin of 150 is over the sum of three channels, about 50 for each.
    EXPECT_GT(lit[0] + lit[1] + lit[2], away[0] + away[1] + away[2] + 150);

    r->RemoveEntity(box.get(), true);
    EXPECT_FALSE(box->IsActive());
    // The box was already removed above, so the lookup yields -1 and the assertion stops the child
    // process.
    EXPECT_DEATH(r->RemoveEntity(box.get(), true), "-1 != index");
    r->Close();
    // The lamp was never removed by hand; Close has to deactivate what is still attached.
    EXPECT_FALSE(lamp->IsActive());
}

TEST_F(Offscreen, AnUnknownSectionStopsTheProgram)
{
    Ptr<Graphics::OffscreenRendererBase> r = Graphics::OffscreenRendererBase::Create();
    // Neither SetSection nor Open objects to the unknown name; the section is looked up in
    // BeginRender. That call dies in the child process, so Close here still meets a renderer that
    // is merely open.
    r->SetSection("minimap");
    r->Open();
    EXPECT_DEATH(r->BeginRender(), "OffscreenRendererBase: invalid render path section 'minimap'!");
    r->Close();
}
} // namespace

}  // namespace offscreen_test
