//------------------------------------------------------------------------------
//  The post effects in a real frame: the stock render path draws the level
//  into its scene target and the compose pass lays it over the frame with
//  what the post-effects server wrote (saturation, fog by the depth the
//  scene target's depth texture shows), read back by pixels.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include <vector>
#include "engine/gfx2/zfogserver.h"
#include "engine/scene/zsceneserver.h"
#include "engine/variable/zvariableserver.h"
#include "framework/graphics/level.h"
#include "framework/graphics/lightentity.h"
#include "framework/graphics/server.h"
#include "framework/posteffects/posteffectsserver.h"
#include "support/devicefixture.h"

// kept to this file: the test files are compiled in batches
namespace posteffectframe_test
{

namespace
{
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

bool
Grey(const TestSupport::RGB& c)
{
    return std::abs(c[0] - c[1]) <= 1 && std::abs(c[1] - c[2]) <= 1;
}
} // namespace

class PostEffectFrame : public TestSupport::DeviceFixture
{
protected:
    void SetUp() override
    {
        this->displayWidth = 96;
        this->displayHeight = 96;
        TestSupport::DeviceFixture::SetUp();
        if (this->IsSkipped())
        {
            return;
        }
        this->ks->New("zvariableserver", "/sys/servers/variable");
        this->ks->New("zfogserver", "/sys/servers/fog");
        this->ks->New("zshadowserver2", "/sys/servers/shadow");
        this->ks->New("zsceneserver", "/sys/servers/scene");
        this->Write("gfxlib/test/box.z2", BoxZ2);
        this->fs->SetAssign("gfxlib", this->Path("gfxlib").c_str());
        this->server = Graphics::Server::Create();
        this->server->SetDisplayMode(this->gfx->GetDisplayMode());
        this->server->SetRenderPath("renderpath:dx9hdr_renderpath.xml");
        ASSERT_TRUE(this->server->Open());
        this->level = Graphics::Level::Create();
        this->level->SetRootCell(Graphics::BuildQuadTreeCells(bbox3(vector3(0, 0, 0), vector3(32, 32, 32)), 3).get());
        this->server->SetLevel(this->level.get());
        matrix44 cam;
        cam.set_translation(vector3(0, 0, 4));
        this->level->GetCamera()->SetTransform(cam);

        Ptr<Graphics::Entity> box = Graphics::Entity::Create();
        box->SetResourceName("test/box");
        this->level->AttachEntity(box.get());
        this->entities.Append(box);
        Ptr<Graphics::LightEntity> sun = Graphics::LightEntity::Create();
        zLight desc;
        desc.SetType(zLight::Directional);
        desc.SetDiffuse(vector4(1.0f, 0.1f, 0.1f, 1.0f));
        desc.SetAmbient(vector4(0, 0, 0, 1));
        sun->SetLight(desc);
        matrix44 m;
        m.set_translation(vector3(0, 5, 10));
        m.lookatRh(vector3(0, 0, 0), vector3(0, 1, 0));
        sun->SetTransform(m);
        this->level->AttachEntity(sun.get());
        this->entities.Append(sun.get());

        this->effects = PostEffects::PostEffectsServer::Create();
        this->effects->Open();
    }
    void TearDown() override
    {
        if (this->effects.isvalid())
        {
            this->effects->Close();
            this->effects = 0;
        }
        if (this->server.isvalid())
        {
            this->entities.Clear();
            this->level = 0;
            this->server->Close();
            this->server = 0;
        }
        TestSupport::DeviceFixture::TearDown();
    }
    /// the look that applies everywhere, attached as the default bubble
    PostEffects::PostEffectsEntity* Look()
    {
        Ptr<PostEffects::PostEffectsEntity> e = PostEffects::PostEffectsEntity::Create();
        e->isDefault = true;
        e->shapeType = Managers::WorldServices::PostEffect::BigSphere;
        e->params.fog.farDist = 0.0f; // no fog unless a test asks for it
        e->params.fog.nearDist = 0.0f;
        e->params.primFog = e->params.fog;
        this->effects->AttachEntity(e.get());
        return e.get();
    }
    /// the server's step, then two frames (a node finds its bucket in the first)
    void Frame(const char* shot)
    {
        this->effects->OnFrame();
        for (int i = 0; i < 2; i++)
        {
            ASSERT_TRUE(this->server->BeginRender());
            this->server->Render();
            this->centre = this->Pixel(this->displayWidth / 2, this->displayHeight / 2);
            this->corner = this->Pixel(2, 2);
            this->row.clear();
            for (int x = 0; x < this->displayWidth; x++)
            {
                this->row.push_back(this->Pixel(x, this->displayHeight / 2));
            }
            this->server->EndRender();
        }
        if (const char* keep = getenv("HALVANE_KEEP_SHOTS"))
        {
            this->gfx->SaveScreenshot((std::string(keep) + "/" + shot + ".png").c_str(), zTexture2::PNG);
        }
    }

    Ptr<Graphics::Server> server;
    Ptr<Graphics::Level> level;
    Util::Array<Ptr<Graphics::Entity>> entities;
    Ptr<PostEffects::PostEffectsServer> effects;
    TestSupport::RGB centre{};
    TestSupport::RGB corner{};
    /// the middle row of the last frame
    std::vector<TestSupport::RGB> row;
};

TEST_F(PostEffectFrame, SaturationZeroTurnsTheFrameGrey)
{
    if (this->IsSkipped())
    {
        return;
    }
    PostEffects::PostEffectsEntity* look = this->Look();
    this->Frame("posteffect_colour");
    EXPECT_GT(this->centre[0], this->centre[1] + 40) << "red light on the white box, as without post effects";
    EXPECT_FALSE(Grey(this->corner)) << "the blue clear colour";
    look->params.saturation = 0.0f;
    this->Frame("posteffect_grey");
    EXPECT_TRUE(Grey(this->centre)) << int(this->centre[0]) << " " << int(this->centre[1]) << " " << int(this->centre[2]);
    EXPECT_TRUE(Grey(this->corner));
    EXPECT_NE(this->centre, this->corner);
}

TEST_F(PostEffectFrame, FogCoversWhatLiesBeyondItsNearDistance)
{
    if (this->IsSkipped())
    {
        return;
    }
    PostEffects::PostEffectsEntity* look = this->Look();
    // the box's front face lies 3.5 away, the background at the far plane
    look->params.fog.nearDist = 10.0f;
    look->params.fog.farDist = 20.0f;
    look->params.fog.intensity = 1.0f;
    look->params.fog.color = vector4(0.0f, 1.0f, 0.0f, 1.0f);
    this->Frame("posteffect_fog");
    EXPECT_GT(this->centre[0], this->centre[1] + 40) << "the near box keeps its colour";
    EXPECT_LE(this->corner[0], 2);
    EXPECT_GE(this->corner[1], 253) << "the background is all fog";
    EXPECT_LE(this->corner[2], 2);
    // a fog layer that starts in front of the box covers it too
    look->params.fog.nearDist = 0.5f;
    look->params.fog.farDist = 1.0f;
    this->Frame("posteffect_fog_near");
    EXPECT_GE(this->centre[1], 253);
    EXPECT_LE(this->centre[0], 2);
}

// The box in focus, the background far behind it: the box keeps its
// pixels, and the background beside its edge takes some of its colour.
TEST_F(PostEffectFrame, DepthOfFieldBlursTheBackgroundAndKeepsTheFocusSharp)
{
    if (this->IsSkipped())
    {
        return;
    }
    this->Look();
    this->Frame("posteffect_sharp");
    const std::vector<TestSupport::RGB> sharp = this->row;
    // the box's left edge on the middle row: the first pixel that is not the background
    int edge = 0;
    while (edge < this->displayWidth && sharp[edge] == this->corner)
    {
        edge++;
    }
    ASSERT_GT(edge, 12) << "the box leaves background to its left, wider than the filter";
    ASSERT_LT(edge, this->displayWidth / 2);

    PostEffects::DepthOfFieldParams dof;
    dof.focusDistance = 3.5f;
    dof.focusLength = 1.0f;
    dof.filterSize = 8.0f;
    this->effects->SetDepthOfField(dof);
    this->effects->SetComposeFlags(3);
    this->Frame("posteffect_dof");
    EXPECT_EQ(sharp[this->displayWidth / 2], this->row[this->displayWidth / 2]) << "the box in focus stays as it is";
    EXPECT_GT(this->row[edge - 2][0], sharp[edge - 2][0] + 10) << "the box's red bleeds onto the blurred background";
    EXPECT_EQ(this->corner, this->row[2]) << "far from the box the blurred background is the background";

    this->effects->SetComposeFlags(1);
    this->Frame("posteffect_sharp_again");
    EXPECT_EQ(sharp, this->row);
}

}  // namespace posteffectframe_test
