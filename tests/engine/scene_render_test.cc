// The scene server drawing through the stock render path on the GL device:
// checked by pixels.
#include <gtest/gtest.h>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include "engine/gfx2/zcamera2.h"
#include "engine/scene/zlightnode.h"
#include "engine/scene/zrendercontext.h"
#include "engine/scene/zsceneserver.h"
#include "engine/scene/zshapenode.h"
#include "support/devicefixture.h"

namespace
{
using TestSupport::RGB;

class SceneRender : public TestSupport::DeviceFixture
{
protected:
    void SetUp() override
    {
        this->displayWidth = 160;
        this->displayHeight = 120;
        TestSupport::DeviceFixture::SetUp();
        if (this->IsSkipped())
            return;
        this->ks->New("zvariableserver", "/sys/servers/variable");
        this->scene = (zSceneServer*)this->ks->New("zsceneserver", "/sys/servers/scene");
        this->scene->SetRenderPathFilename("renderpath:dx9hdr_renderpath.xml");
        ASSERT_TRUE(this->scene->Open());
        zCamera2 camera(50.0f, 160.0f / 120.0f, 0.1f, 100.0f);
        this->gfx->SetCamera(camera);
    }
    void TearDown() override
    {
        if (this->scene)
        {
            this->scene->Close();
            this->scene->Release();
        }
        TestSupport::DeviceFixture::TearDown();
    }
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
    // shader bucket while its first frame is prepared
    void Frame(const matrix44& viewer, std::initializer_list<zRenderContext*> contexts)
    {
        for (int i = 0; i < 2; i++)
        {
            ASSERT_TRUE(this->scene->BeginScene(viewer));
            for (zRenderContext* c : contexts)
                this->scene->Attach(c);
            this->scene->EndScene();
            this->scene->RenderScene();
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
        return this->frame.at(y * this->displayWidth + x);
    }
    void Keep()
    {
        std::vector<unsigned char> px(this->displayWidth * this->displayHeight * 4);
        this->gfx->GetDevice().ReadPixels(0, 0, this->displayWidth, this->displayHeight, px.data());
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

    zSceneServer* scene = 0;
    std::vector<RGB> frame;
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
