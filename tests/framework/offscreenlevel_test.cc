// The level offscreen renderer: the current level drawn into a texture
// through the renderer's own camera, the level's camera given back after.
#include <gtest/gtest.h>
#include "framework/graphics/cell.h"
#include "framework/graphics/level.h"
#include "framework/graphics/lightentity.h"
#include "framework/graphics/offscreenlevelrenderer.h"
#include "framework/graphics/server.h"
#include "support/devicefixture.h"

namespace
{
using TestSupport::RGB;

// Fixture with a 96x96 display, an opened graphics server and an empty level set on it. SetUp
// builds the parts in the order they depend on one another and TearDown gives them up in reverse.
class OffscreenLevel : public TestSupport::DeviceFixture
{
protected:
    void SetUp() override
    {
        this->displayWidth = 96;
        this->displayHeight = 96;
        TestSupport::DeviceFixture::SetUp();
        // A skipped base leaves server unset, which is what TearDown tests before it touches the
        // level or the server.
        if (this->IsSkipped())
            return;
        this->ks->New("zvariableserver", "/sys/servers/variable");
        this->ks->New("zshadowserver2", "/sys/servers/shadow");
        this->ks->New("zsceneserver", "/sys/servers/scene");
        this->fs->SetAssign("gfxlib", "export:gfxlib");
        this->server = Graphics::Server::Create();
        this->server->SetDisplayMode(this->gfx->GetDisplayMode());
        this->server->SetRenderPath("renderpath:dx9hdr_renderpath.xml");
        ASSERT_TRUE(this->server->Open());
        this->level = Graphics::Level::Create();
        this->level->SetRootCell(Graphics::BuildQuadTreeCells(bbox3(vector3(0, 0, 0), vector3(32, 32, 32)), 3).get());
        this->server->SetLevel(this->level.get());
    }
    void TearDown() override
    {
        if (this->server.isvalid())
        {
            // Entities go before the level and the level before the server closes, so nothing of
            // the scene outlives what it was attached to.
            this->entities.Clear();
            this->level = 0;
            this->server->Close();
            this->server = 0;
        }
        TestSupport::DeviceFixture::TearDown();
    }
    Util::Array<Ptr<Graphics::Entity>> entities;
    Ptr<Graphics::Server> server;
    Ptr<Graphics::Level> level;
};

TEST_F(OffscreenLevel, TheLevelSeenFromTheRenderersCamera)
{
    Ptr<Graphics::Entity> box = Graphics::Entity::Create();
    box->SetResourceName("shapes/box");
    this->level->AttachEntity(box.get());
    this->entities.Append(box);
    Ptr<Graphics::LightEntity> sun = Graphics::LightEntity::Create();
    zLight desc;
    desc.SetType(zLight::Directional);
    desc.SetDiffuse(vector4(1, 1, 1, 1));
    desc.SetAmbient(vector4(0, 0, 0, 1));
    desc.SetRange(100.0f);
    sun->SetLight(desc);
    matrix44 sunAt;
    sunAt.set_translation(vector3(0, 5, 10));
    sunAt.lookatRh(vector3(0, 0, 0), vector3(0, 1, 0));
    sun->SetTransform(sunAt);
    this->level->AttachEntity(sun.get());
    this->entities.Append(sun.get());
    Graphics::CameraEntity* levelCamera = this->level->GetCamera();

    Ptr<Graphics::OffscreenLevelRenderer> r = Graphics::OffscreenLevelRenderer::Create();
    r->SetWidth(32);
    r->SetHeight(32);
    r->Open();
    // The aspect ratio of 1 matches the 32x32 target.
    r->GetCamera()->SetCamera(zCamera2(40.0f, 1.0f, 0.1f, 100.0f));
    matrix44 eye;
    eye.set_translation(vector3(0, 2, 4));
    eye.lookatRh(vector3(0, 0, 0), vector3(0, 1, 0));
    r->GetCamera()->SetTransform(eye);
    r->Render();
    // The second pass shows that the camera swap is undone each time: a swap left half done by the
    // first would show in the three checks below.
    r->Render();
    EXPECT_EQ(levelCamera, this->level->GetCamera());
    EXPECT_TRUE(levelCamera->IsActive());
    EXPECT_FALSE(r->GetCamera()->IsActive());

    unsigned char px[4 * 32 * 32];
    this->gfx->BeginFrame();
    this->gfx->SetRenderTarget(r->GetRenderTarget());
    this->gfx->GetDevice().ReadPixels(0, 0, 32, 32, px);
    this->gfx->SetRenderTarget(0);
    this->gfx->EndFrame();
    // Four bytes to a pixel, rows of 32: pixel (16, 16) starts at byte (16 * 32 + 16) * 4 = 2112.
    auto at = [&](int x, int y) { return RGB{ px[(y * 32 + x) * 4], px[(y * 32 + x) * 4 + 1], px[(y * 32 + x) * 4 + 2] }; };
    // The corner shows the background. The camera looks at the origin, where the box stands, so
    // the centre has to differ.
    EXPECT_EQ((RGB{ 114, 140, 178 }), at(1, 1));
    RGB centre = at(16, 16);
    EXPECT_NE((RGB{ 114, 140, 178 }), centre);
    // A box drawn black would also differ from the background; the sum shows that light reached
    // it.
    EXPECT_GT(centre[0] + centre[1] + centre[2], 150);
    r->Close();
}
} // namespace
