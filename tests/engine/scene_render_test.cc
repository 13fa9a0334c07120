// The scene server drawing through the stock render path on the GL device:
// checked by pixels.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>
#include "engine/gfx2/zcamera2.h"
#include "engine/gfx2/zrenderpath2.h"
#include "engine/scene/zlightnode.h"
#include "engine/scene/zrendercontext.h"
#include "engine/scene/zsceneserver.h"
#include "engine/scene/zshadownode.h"
#include "engine/scene/zshapenode.h"
#include "engine/shadow2/zshadowcaster2.h"
#include "engine/shadow2/zshadowserver2.h"
#include "engine/tools/zmeshbuilder.h"
#include "support/scenefixture.h"
#include "support/shadowmeshes.h"

// kept to this file: the test files are compiled in batches
namespace scene_render_test
{

namespace
{
using TestSupport::RGB;

class SceneRender : public TestSupport::SceneFixture
{
protected:
    // a shape node of the stock "static" shader, white, over the stock box
    // (a unit cube about its origin)
    zShapeNode* Box(const char* path, const vector3& pos, const vector3& scale)
    {
        zShapeNode* box = (zShapeNode*)this->ks->New("zshapenode", path);
        box->SetShader("static");
        box->SetMesh("meshes:box.z3d2");
        box->SetTexture(zShaderState::DiffMap0, "textures:system/white.dds");
        box->SetVector(zShaderState::MatDiffuse, vector4(0.9f, 0.9f, 0.9f, 1.0f));
        box->SetVector(zShaderState::MatSpecular, vector4(0, 0, 0, 1));
        box->SetPosition(pos);
        box->SetScale(scale);
        return box;
    }
    zLightNode* Light(const char* path, zLight::Type type, const matrix44& m)
    {
        zLightNode* l = (zLightNode*)this->ks->New("zlightnode", path);
        l->SetType(type);
        l->SetFloat(zShaderState::LightRange, 12.0f);
        l->SetVector(zShaderState::LightDiffuse, vector4(1.0f, 1.0f, 1.0f, 1.0f));
        l->SetVector(zShaderState::LightSpecular, vector4(0, 0, 0, 1));
        l->SetVector(zShaderState::LightAmbient, vector4(0.1f, 0.1f, 0.1f, 1.0f));
        l->SetTransform(m);
        l->SetLocalBox(bbox3(vector3(0, 0, 0), vector3(12, 12, 12)));
        return l;
    }
    // the camera at pos looking at the origin
    static matrix44 Viewer(const vector3& pos)
    {
        matrix44 m;
        m.set_translation(pos);
        m.lookatRh(vector3(0, 0, 0), vector3(0, 1, 0));
        return m;
    }
    // draws the contexts seen from the viewer, twice: a node finds its
    // shader bucket while its first frame is prepared; counts the draw calls
    void Frame(const matrix44& viewer, const std::vector<zRenderContext*>& contexts)
    {
        for (int i = 0; i < 2; i++)
        {
            ASSERT_TRUE(this->scene->BeginScene(viewer));
            for (zRenderContext* c : contexts)
                this->scene->Attach(c);
            this->scene->EndScene();
            this->gfx->GetDevice().ResetStats();
            this->scene->RenderScene();
            this->drawCalls = this->gfx->GetDevice().GetNumDrawCalls();
            if (i == 1)
                this->Keep();
            this->scene->PresentScene();
        }
    }
    // window pixel of a world position in the last frame
    RGB At(const vector3& world)
    {
        vector4 p = this->gfx->GetTransform(zGfxServer2::ViewProjection) * vector4(world.x, world.y, world.z, 1.0f);
        int x = (int)((p.x / p.w * 0.5f + 0.5f) * this->displayWidth);
        int y = (int)((0.5f - p.y / p.w * 0.5f) * this->displayHeight);
        return this->Pixel(x, y);
    }
    // window pixel x, y (from the top left) of the last frame
    RGB Pixel(int x, int y) const { return this->frame.at(y * this->displayWidth + x); }
    void Keep()
    {
        std::vector<unsigned char> px(this->displayWidth * this->displayHeight * 4);
        if (this->readTarget)
            this->gfx->SetRenderTarget(this->readTarget);
        this->gfx->GetDevice().ReadPixels(0, 0, this->displayWidth, this->displayHeight, px.data());
        if (this->readTarget)
            this->gfx->SetRenderTarget(0);
        this->frame.clear();
        for (size_t i = 0; i < px.size(); i += 4)
            this->frame.push_back({ px[i], px[i + 1], px[i + 2] });
        if (const char* keep = getenv("HALVANE_KEEP_SHOTS"))
        {
            std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
            this->gfx->SaveScreenshot((std::string(keep) + "/scene_" + name + ".png").c_str(), zTexture2::PNG);
        }
    }
    static int Luma(const RGB& c) { return c[0] + c[1] + c[2]; }

    std::vector<RGB> frame;
    int drawCalls = 0;
    // the target Keep reads, the window's back buffer when null
    zTexture2* readTarget = 0;
};
} // namespace

TEST_F(SceneRender, BoxLitOnTheSideFacingTheLight)
{
    zShapeNode* box = this->Box("/box", vector3(0, 0, 0), vector3(1, 1, 1));
    // a point lamp off the +x face; a sun shining from +x and a little above
    matrix44 lamp;
    lamp.set_translation(vector3(3.0f, 0.3f, -0.2f));
    matrix44 sun;
    sun.set_translation(vector3(10.0f, 2.0f, -1.0f));
    sun.lookatRh(vector3(0, 0, 0), vector3(0, 1, 0));
    const struct
    {
        const char* name;
        zLight::Type type;
        matrix44 m;
    } cases[] = {
        { "point", zLight::Point, lamp },
        { "directional", zLight::Directional, sun },
    };
    for (const auto& c : cases)
    {
        zLightNode* light = this->Light("/light", c.type, c.m);
        zRenderContext boxCtx, lightCtx;
        boxCtx.SetRootNode(box);
        lightCtx.SetRootNode(light);
        this->Frame(Viewer(vector3(2.0f, 1.5f, 3.0f)), { &boxCtx, &lightCtx });
        // the +x face looks at the light, the +z face away from it; the
        // background keeps the clear colour
        RGB lit = this->At(vector3(0.5f, 0.0f, 0.1f));
        RGB away = this->At(vector3(0.0f, 0.0f, 0.5f));
        EXPECT_GT(Luma(lit), Luma(away) + 150) << c.name << ": " << lit[0] << " vs " << away[0];
        EXPECT_GT(Luma(away), 0) << c.name;
        EXPECT_EQ((RGB{ 114, 140, 178 }), this->frame.at(2 * this->displayWidth + 2)) << c.name;
        light->Release();
    }
    box->Release();
}

// A fenced point lamp lights only its box: the ground inside the lamp's
// scissor rectangle but beyond the box's planes keeps the colour of the
// unlit phase, and the ground inside the box is lit to its edge.
TEST_F(SceneRender, FencedPointLightStopsAtItsClipPlanes)
{
    zShapeNode* ground = this->Box("/ground", vector3(0.0f, -0.05f, 0.0f), vector3(10.0f, 0.1f, 10.0f));
    matrix44 lamp;
    lamp.set_translation(vector3(0.0f, 0.5f, 0.0f));
    zLightNode* light = this->Light("/light", zLight::Point, lamp);
    light->SetFloat(zShaderState::LightRange, 6.0f);
    // 3 wide along x (the scissor circle's radius), a slab 1 deep along z
    light->SetLocalBox(bbox3(vector3(0, 0, 0), vector3(3.0f, 3.0f, 0.5f)));
    zRenderContext groundCtx, lightCtx;
    groundCtx.SetRootNode(ground);
    lightCtx.SetRootNode(light);
    const matrix44 viewer = Viewer(vector3(0.0f, 7.0f, 3.0f));
    // inside the slab near both of its faces, beyond it on both sides
    const vector3 inside[] = { vector3(0.0f, 0.0f, 0.4f), vector3(0.3f, 0.0f, -0.4f), vector3(-0.4f, 0.0f, 0.2f) };
    const vector3 beyond[] = { vector3(0.0f, 0.0f, 0.8f), vector3(0.0f, 0.0f, -0.8f), vector3(-0.4f, 0.0f, 0.8f) };
    std::vector<int> open;
    for (bool fencing : { false, true })
    {
        this->scene->SetClipPlaneFencing(fencing);
        this->Frame(viewer, { &groundCtx, &lightCtx });
        const RGB unlit = this->At(vector3(0.0f, 0.0f, -4.5f)); // beyond the scissor rectangle
        for (int i = 0; i < 3; i++)
        {
            const int in = Luma(this->At(inside[i])), out = Luma(this->At(beyond[i]));
            if (!fencing)
            {
                open.push_back(out);
                continue;
            }
            EXPECT_GT(in, Luma(unlit) + 150) << "lit inside the box, point " << i;
            EXPECT_NEAR(Luma(unlit), out, 6) << "the unlit colour beyond the planes, point " << i;
            EXPECT_GT(std::abs(open[i] - out), 60) << "the lamp reaches there without the fence, point " << i;
        }
    }
    light->Release();
    ground->Release();
}

TEST_F(SceneRender, BoxOverGroundCastsAShadow)
{
    zShadowServer2* shadow = (zShadowServer2*)this->ks->New("zshadowserver2", "/sys/servers/shadow");
    ASSERT_TRUE(shadow->Open());
    zMeshBuilder cube;
    TestSupport::BuildCube(cube);
    ASSERT_TRUE(cube.BuildEdges());
    ASSERT_TRUE(cube.Save(this->fs, "tst:cube.z3d2"));

    // a unit box floating over the ground, its shadow node the cube -1..1 halved
    zShapeNode* ground = this->Box("/ground", vector3(0.0f, -0.05f, 0.0f), vector3(10.0f, 0.1f, 10.0f));
    zShapeNode* box = this->Box("/box", vector3(0.0f, 1.5f, 0.0f), vector3(1, 1, 1));
    zShadowNode* caster = (zShadowNode*)this->ks->New("zshadownode", "/shadow");
    caster->SetMesh("tst:cube.z3d2");
    caster->SetPosition(vector3(0.0f, 1.5f, 0.0f));
    caster->SetScale(vector3(0.5f, 0.5f, 0.5f));
    matrix44 sun;
    sun.set_translation(vector3(10.0f, 20.0f, 0.0f));
    sun.lookatRh(vector3(0, 0, 0), vector3(0, 1, 0));
    matrix44 lamp;
    lamp.set_translation(vector3(1.5f, 5.0f, 0.0f));
    const struct
    {
        const char* name;
        zLight::Type type;
        matrix44 m;
        vector3 shadowed; // in the shadow and not hidden by the box
        vector3 beside;   // lit ground beside the shadow
    } cases[] = {
        // the sun along (1, 2, 0): the shadow spans x -1.5..0
        { "directional", zLight::Directional, sun, vector3(-1.1f, 0.0f, 0.0f), vector3(1.3f, 0.0f, 0.0f) },
        // the lamp at (1.5, 5, 0): the shadow spans x -1.8..0.25
        { "point", zLight::Point, lamp, vector3(-1.4f, 0.0f, 0.0f), vector3(-1.4f, 0.0f, 1.6f) },
    };
    for (const auto& c : cases)
    {
        zLightNode* light = this->Light("/light", c.type, c.m);
        light->SetFloat(zShaderState::LightRange, 20.0f);
        light->SetCastShadows(true);
        zRenderContext groundCtx, boxCtx, shadowCtx, lightCtx;
        groundCtx.SetRootNode(ground);
        boxCtx.SetRootNode(box);
        shadowCtx.SetRootNode(caster);
        lightCtx.SetRootNode(light);
        const matrix44 viewer = Viewer(vector3(0.0f, 8.0f, 6.0f));
        this->Frame(viewer, { &groundCtx, &boxCtx, &lightCtx });
        const RGB openSpot = this->At(c.shadowed), openBeside = this->At(c.beside);
        this->Frame(viewer, { &groundCtx, &boxCtx, &shadowCtx, &lightCtx });
        ASSERT_NE(nullptr, caster->GetShadowCaster()) << c.name;
        EXPECT_GT(caster->GetShadowCaster()->GetDrawCount(), 0) << c.name;
        const RGB dark = this->At(c.shadowed), beside = this->At(c.beside);
        // the lamp's light is gone from the shadow, only the ambient phase's is left
        EXPECT_LT(Luma(dark) + 90, Luma(openSpot)) << c.name << ": " << dark[0] << " vs " << openSpot[0];
        EXPECT_GT(Luma(dark), 0) << c.name;
        EXPECT_NEAR(Luma(openBeside), Luma(beside), 6) << c.name;
        // the box's top faces the lamp and stays lit
        const vector3 top(0.0f, 2.0f, 0.0f);
        EXPECT_GT(Luma(this->At(top)), Luma(dark) + 90) << c.name;
        // The side towards the viewer is turned away from the point lamp
        // and edge-on to the sun. Its edge with the top crosses column 80
        // at y 47.3: the row below it, where the volume's cap and side meet
        // the side, has the shadow's colour as the rest of that side does,
        // never the darker ambient of the lamp's own pass; the top's row
        // above it is lit.
        for (int x : { 72, 76, 80, 84, 86 })
        {
            EXPECT_NEAR(Luma(this->Pixel(x, 47)), Luma(dark), 6) << c.name << " at " << x << ", 47";
            EXPECT_NEAR(Luma(this->Pixel(x, 52)), Luma(dark), 6) << c.name << " at " << x << ", 52";
            EXPECT_GT(Luma(this->Pixel(x, 46)), Luma(dark) + 90) << c.name << " at " << x << ", 46";
        }
        light->Release();
    }
    caster->Release();
    box->Release();
    ground->Release();
    shadow->Release();
}

TEST_F(SceneRender, MissingRenderPathTextureIsReportedAndDrawingGoesOn)
{
    // the stock render path with a global texture whose file is missing
    std::ifstream in(this->fs->ManglePath("renderpath:dx9hdr_renderpath.xml").Get());
    std::stringstream ss;
    ss << in.rdbuf();
    std::string xml = ss.str();
    size_t at = xml.find("<Section");
    ASSERT_NE(std::string::npos, at);
    xml.insert(at, "<Texture name=\"NoiseMap\" value=\"textures:missing.dds\"/>\n");
    this->Write("rp.xml", xml);
    this->scene->Close();
    this->scene->SetRenderPathFilename("tst:rp.xml");
    testing::internal::CaptureStdout();
    ASSERT_TRUE(this->scene->Open());
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find("*** RESOURCE ERROR: couldn't load texture file 'textures:missing.dds'!")) << out;

    zShapeNode* box = this->Box("/box", vector3(0, 0, 0), vector3(1, 1, 1));
    matrix44 lamp;
    lamp.set_translation(vector3(3.0f, 0.3f, -0.2f));
    zLightNode* light = this->Light("/light", zLight::Point, lamp);
    zRenderContext boxCtx, lightCtx;
    boxCtx.SetRootNode(box);
    lightCtx.SetRootNode(light);
    this->Frame(Viewer(vector3(2.0f, 1.5f, 3.0f)), { &boxCtx, &lightCtx });
    EXPECT_GT(Luma(this->At(vector3(0.5f, 0.0f, 0.1f))), Luma(this->At(vector3(0.0f, 0.0f, 0.5f))) + 150);
    light->Release();
    box->Release();
}

TEST_F(SceneRender, ShadowOnAGroundPlane)
{
    // the shadow server is opened by the scene server; it needs reopening
    this->scene->Close();
    zRoot* shadowServer = this->ks->New("zshadowserver2", "/sys/servers/shadow");
    ASSERT_TRUE(this->scene->Open());
    zShapeNode* ground = this->Box("/ground", vector3(0, -0.05f, 0), vector3(8, 0.1f, 8));
    zTransformNode* block = (zTransformNode*)this->ks->New("ztransformnode", "/block");
    this->ks->PushCwd(block);
    this->Box("body", vector3(0, 0.5f, 0), vector3(1, 1, 1));
    // the caster's mesh: the cube -1..1 with shared corners and its edges
    zMeshBuilder cube;
    TestSupport::BuildCube(cube);
    ASSERT_TRUE(cube.BuildEdges());
    ASSERT_TRUE(cube.Save(this->fs, "tst:cube.z3d2"));
    zShadowNode* caster = (zShadowNode*)this->ks->New("zshadownode", "shadow");
    caster->SetMesh("tst:cube.z3d2");
    caster->SetPosition(vector3(0, 0.5f, 0));
    caster->SetScale(vector3(0.5f, 0.5f, 0.5f));
    this->ks->PopCwd();
    // a lamp up and to the -x side: the block's shadow falls towards +x
    matrix44 lamp;
    lamp.set_translation(vector3(-2.0f, 2.5f, 0.0f));
    zLightNode* light = this->Light("/lamp", zLight::Point, lamp);
    light->SetCastShadows(true);
    light->SetFloat(zShaderState::LightShadowIntensity, 1.0f);
    zRenderContext groundCtx, blockCtx, lightCtx;
    groundCtx.SetRootNode(ground);
    blockCtx.SetRootNode(block);
    lightCtx.SetRootNode(light);
    lightCtx.SetFlag(zRenderContext::CastShadows, true);
    // drawn into the window, then redirected into a target of the window's
    // size as an offscreen renderer does
    zTexture2* offscreen = this->gfx->NewRenderTarget("offscreen", this->displayWidth, this->displayHeight,
                                                      zTexture2::A8R8G8B8,
                                                      zTexture2::RenderTargetColor | zTexture2::CreateEmpty, false);
    ASSERT_TRUE(offscreen->IsLoaded());
    zRpSection& section = this->scene->GetRenderPath()->GetSection(0);
    for (zTexture2* target : { (zTexture2*)0, offscreen })
    {
        const char* name = target ? "offscreen" : "window";
        if (target)
            section.SetRenderTarget(section.GetMainRenderTarget(), target);
        this->readTarget = target;
        this->Frame(Viewer(vector3(0.5f, 6.0f, 4.0f)), { &groundCtx, &blockCtx, &lightCtx });
        ASSERT_EQ(1, this->scene->GetNumShadowLights()) << name;
        // two ground points at the same distance from the lamp: behind the
        // block (in its shadow) and beside it
        RGB shadowed = this->At(vector3(1.2f, 0.0f, 0.0f));
        RGB open = this->At(vector3(-2.0f + 3.2f * 0.6f, 0.0f, 3.2f * 0.8f));
        EXPECT_GT(Luma(open), Luma(shadowed) + 90) << name << ": " << open[0] << " vs " << shadowed[0];
        section.ClearRenderTargets();
    }
    this->readTarget = 0;
    offscreen->Release();
    light->Release();
    block->Release();
    ground->Release();
    this->scene->Close();
    shadowServer->Release();
    ASSERT_TRUE(this->scene->Open());
}

// Many instances of one shape node go out in one call per pass, and look
// as they do drawn one by one (a per-instance value that the shader reads
// keeps an instance out of the batch): moved, turned, scaled unevenly,
// opaque and blended.
TEST_F(SceneRender, InstancesOfOneShapeDrawInOneCallAndLookAsDrawnOneByOne)
{
    const int count = 16;
    matrix44 lamp;
    lamp.set_translation(vector3(1.0f, 4.0f, 2.0f));
    zLightNode* light = this->Light("/light", zLight::Point, lamp);
    light->SetFloat(zShaderState::LightRange, 20.0f);
    const struct
    {
        const char* shader;
        vector4 colour;
    } cases[] = {
        { "static", vector4(0.9f, 0.8f, 0.7f, 1.0f) },
        { "alpha", vector4(0.3f, 0.8f, 0.9f, 0.5f) },
    };
    for (const auto& c : cases)
    {
        // the node's own offset and scale, under each instance's transform
        zShapeNode* box = this->Box("/box", vector3(0.0f, 0.3f, 0.0f), vector3(0.6f, 0.4f, 0.8f));
        box->SetShader(c.shader);
        box->SetVector(zShaderState::MatDiffuse, c.colour);
        std::vector<zRenderContext> boxes(count);
        zRenderContext lightCtx;
        lightCtx.SetRootNode(light);
        std::vector<zRenderContext*> contexts;
        for (int i = 0; i < count; i++)
        {
            matrix44 m;
            m.scale(vector3(1.0f, 1.0f + 0.1f * (i % 3), 1.0f));
            m.rotate_y(0.4f * i);
            m.translate(vector3(-2.4f + 1.6f * (i % 4), 0.0f, -2.4f + 1.6f * (i / 4)));
            boxes[i].SetRootNode(box);
            boxes[i].SetTransform(m);
            contexts.push_back(&boxes[i]);
        }
        contexts.push_back(&lightCtx);
        const matrix44 viewer = Viewer(vector3(1.0f, 5.0f, 6.0f));
        this->Frame(viewer, contexts);
        const std::vector<RGB> batched = this->frame;
        const int batchedCalls = this->drawCalls;
        for (zRenderContext& b : boxes)
            b.GetShaderOverrides().SetArg(zShaderState::MatDiffuse, zShaderArg(c.colour));
        this->Frame(viewer, contexts);
        // one call per box in the depth and the lamp's phase (blended boxes
        // draw in the lamp's phase only) against one for them all
        const int phases = (0 == strcmp(c.shader, "static")) ? 2 : 1;
        EXPECT_EQ(this->drawCalls - batchedCalls, (count - 1) * phases) << c.shader;
        int differing = 0, largest = 0, boxPixels = 0;
        for (size_t i = 0; i < batched.size(); i++)
        {
            int d = 0;
            for (int k = 0; k < 3; k++)
                d = std::max(d, std::abs(batched[i][k] - this->frame[i][k]));
            largest = std::max(largest, d);
            differing += (d > 2) ? 1 : 0;
            boxPixels += (batched[i] != this->Pixel(0, 0)) ? 1 : 0;
        }
        EXPECT_GT(boxPixels, (int)batched.size() / 10) << c.shader << ": the boxes are in view";
        EXPECT_LE(differing, 3) << c.shader << ", largest difference " << largest;
        box->Release();
    }
    light->Release();
}

}  // namespace scene_render_test
