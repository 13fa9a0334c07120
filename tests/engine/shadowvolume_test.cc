//------------------------------------------------------------------------------
//  Shadow volumes drawn on the OpenGL device: a box floating over a ground
//  plane, drawn as the stock render path does (depth and ambient light,
//  the volume into the stencil buffer, then the lamp with the stock
//  "dirshadow" / "pointshadow" effects, which light only where the stencil
//  stayed 0). The ground under the box's shadow must keep the ambient
//  colour while the ground beside it is lit.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <string>
#include "engine/gfx2/zcamera2.h"
#include "engine/gfx2/zmesh2.h"
#include "engine/gfx2/zshader2.h"
#include "engine/gfx2/ztexture2.h"
#include "engine/shadow2/zshadowcaster2.h"
#include "engine/shadow2/zshadowserver2.h"
#include "engine/tools/zmeshbuilder.h"
#include "support/devicefixture.h"
#include "support/recordinggfxserver.h"
#include "support/shadowmeshes.h"

// kept to this file: the test files are compiled in batches
namespace shadowvolume_test
{

namespace
{
using TestSupport::RGB;

/// a light at eye looking at the origin: its z axis points back to it
zLight
LampAt(zLight::Type type, const vector3& eye)
{
    matrix44 m;
    m.set_translation(eye);
    m.lookatRh(vector3(0.0f, 0.0f, 0.0f), std::abs(eye.x) + std::abs(eye.z) > 0.0f ? vector3(0, 1, 0) : vector3(0, 0, 1));
    zLight l;
    l.SetType(type);
    l.SetTransform(m);
    l.SetRange(40.0f);
    l.SetDiffuse(vector4(1.0f, 1.0f, 1.0f, 1.0f));
    l.SetAmbient(vector4(0.2f, 0.2f, 0.2f, 1.0f));
    l.SetSpecular(vector4(0.0f, 0.0f, 0.0f, 1.0f));
    return l;
}

matrix44
Placed(const vector3& scale, const vector3& pos)
{
    matrix44 m;
    m.scale(scale);
    m.translate(pos);
    return m;
}

class ShadowVolumes : public TestSupport::DeviceFixture
{
protected:
    void SetUp() override
    {
        this->displayWidth = 96;
        this->displayHeight = 96;
        DeviceFixture::SetUp();
        if (!this->gfx)
            return;
        this->Open();
        this->shadow = (zShadowServer2*)this->ks->New("zshadowserver2", "/sys/servers/shadow");
        ASSERT_TRUE(this->shadow->Open());

        this->white = this->gfx->NewTexture("textures:system/white.dds");
        this->white->SetFilename("textures:system/white.dds");
        ASSERT_TRUE(this->white->Load());
        this->box = this->gfx->NewMesh("meshes:box.z3d2");
        this->box->SetFilename("meshes:box.z3d2");
        ASSERT_TRUE(this->box->Load());
        this->ambient = this->Shader("shaders:static.fx");
        this->dirLit = this->Shader("shaders:static_dirshadow.fx");
        this->pointLit = this->Shader("shaders:static_pointshadow.fx");

        // the caster: the cube -1..1 with shared corners and edges, the
        // visible box scaled to the same size
        zMeshBuilder cube;
        TestSupport::BuildCube(cube);
        ASSERT_TRUE(cube.BuildEdges());
        ASSERT_TRUE(cube.Save(this->fs, "tst:cube.z3d2"));
        this->caster = this->shadow->NewShadowCaster(zShadowServer2::StaticCaster, "");
        this->caster->SetFilename("tst:cube.z3d2");
        ASSERT_TRUE(this->caster->Load());
    }
    void TearDown() override
    {
        for (zRoot* r : { (zRoot*)this->caster, (zRoot*)this->pointLit, (zRoot*)this->dirLit,
                          (zRoot*)this->ambient, (zRoot*)this->box, (zRoot*)this->white, (zRoot*)this->shadow })
        {
            if (r)
                r->Release();
        }
        DeviceFixture::TearDown();
    }
    zShader2* Shader(const char* name)
    {
        zShader2* s = this->gfx->NewShader(name);
        s->SetFilename(name);
        EXPECT_TRUE(s->Load()) << name;
        return s;
    }
    /// a perspective camera at eye looking at target
    void LookFrom(const vector3& eye, const vector3& target, const vector3& up, float nearPlane = 0.1f)
    {
        zCamera2 camera;
        camera.SetPerspective(60.0f, 1.0f, nearPlane, 100.0f);
        this->gfx->SetCamera(camera);
        matrix44 view;
        view.set_translation(eye);
        view.lookatRh(target, up);
        view.invert_simple();
        this->gfx->SetTransform(zGfxServer2::View, view);
    }
    /// the pixel where a world point lands
    RGB At(const vector3& p)
    {
        const matrix44 vp = this->gfx->GetTransform(zGfxServer2::View) * this->gfx->GetTransform(zGfxServer2::Projection);
        vector4 c = vp * vector4(p.x, p.y, p.z, 1.0f);
        int x = (int)((c.x / c.w + 1.0f) * 0.5f * this->displayWidth);
        int y = (int)((1.0f - c.y / c.w) * 0.5f * this->displayHeight);
        EXPECT_TRUE(x >= 0 && x < this->displayWidth && y >= 0 && y < this->displayHeight) << x << " " << y;
        return this->Pixel(x, y);
    }
    void DrawBox(zShader2* s, const matrix44& model)
    {
        this->gfx->SetTransform(zGfxServer2::Model, model);
        this->gfx->SetShader(s);
        s->SetTexture(zShaderState::DiffMap0, this->white);
        s->SetInt(zShaderState::CullMode, 1);
        this->gfx->SetMesh(this->box, this->box);
        this->gfx->SetVertexRange(0, this->box->GetNumVertices());
        this->gfx->SetIndexRange(0, this->box->GetNumIndices());
        this->gfx->DrawIndexed(zGfxServer2::TriangleList);
    }
    void DrawScene(zShader2* s)
    {
        this->DrawBox(s, Placed(vector3(12.0f, 0.2f, 12.0f), vector3(0.0f, -0.1f, 0.0f)));
        this->DrawBox(s, Placed(vector3(2.0f, 2.0f, 2.0f), this->boxPos));
    }
    /// draws a frame lit by the lamp, with or without the box's shadow
    /// volume, and leaves it unpresented for reading back
    void Frame(const zLight& lamp, bool withVolume)
    {
        ASSERT_TRUE(this->Begin());
        this->gfx->SetLightingMode(0);
        this->DrawScene(this->ambient);
        if (withVolume)
        {
            this->CastVolume(lamp);
        }
        this->Light(lamp);
    }
    /// the box's volume into the stencil buffer, as the shadow pass does
    void CastVolume(const zLight& lamp)
    {
        this->gfx->PushTransform(zGfxServer2::Projection, this->gfx->GetTransform(zGfxServer2::ShadowProjection));
        ASSERT_TRUE(this->shadow->BeginScene());
        this->shadow->BeginLight(lamp);
        matrix44 model;
        model.translate(this->boxPos);
        this->shadow->RenderShadowCaster(this->caster, model);
        this->shadow->EndLight();
        this->shadow->EndScene();
        this->gfx->PopTransform(zGfxServer2::Projection);
    }
    /// the lamp's pass with the stock shadow-testing effect
    void Light(const zLight& lamp)
    {
        this->gfx->SetLightingMode(1);
        this->gfx->ClearLights();
        this->gfx->AddLight(lamp);
        this->DrawScene(zLight::Directional == lamp.GetType() ? this->dirLit : this->pointLit);
    }
    void EndFrame() { this->End(); }

    zShadowServer2* shadow = 0;
    zTexture2* white = 0;
    zMesh2* box = 0;
    zShader2* ambient = 0;
    zShader2* dirLit = 0;
    zShader2* pointLit = 0;
    zShadowCaster2* caster = 0;
    vector3 boxPos = vector3(0.0f, 1.5f, 0.0f);
};

/// 89 red: the ambient colour 0.35; a lit ground is far brighter
bool
Dark(const RGB& c)
{
    return c[0] < 120;
}
bool
Lit(const RGB& c)
{
    return c[0] > 180;
}
} // namespace

TEST_F(ShadowVolumes, BoxOverGroundCastsAShadowForEachLampType)
{
    ASSERT_GE(this->gfx->GetNumStencilBits(), 1);
    this->LookFrom(vector3(0.0f, 9.0f, 5.0f), vector3(0.0f, 0.0f, 0.0f), vector3(0.0f, 1.0f, 0.0f));
    struct Case
    {
        const char* name;
        zLight lamp;
        vector3 shadowed;   // on the ground inside the box's shadow, not hidden by the box
        vector3 lit[2];     // on the ground beside it
    };
    const Case cases[] = {
        // the lamp along (1, 2, 0): the shadow spans x -2.25..0.75
        { "directional", LampAt(zLight::Directional, vector3(10.0f, 20.0f, 0.0f)), vector3(-1.7f, 0.0f, 0.0f),
          { vector3(2.5f, 0.0f, 0.0f), vector3(-3.3f, 0.0f, 0.0f) } },
        // the lamp at (2, 6, 0): the shadow spans x -3.1..-1.3
        { "point", LampAt(zLight::Point, vector3(2.0f, 6.0f, 0.0f)), vector3(-2.2f, 0.0f, 0.0f),
          { vector3(3.0f, 0.0f, 0.0f), vector3(-2.2f, 0.0f, 2.6f) } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // the lamp alone lights the spot; the volume darkens only the shadow
        this->Frame(c.lamp, false);
        EXPECT_TRUE(Lit(this->At(c.shadowed))) << this->At(c.shadowed)[0];
        this->EndFrame();
        this->Frame(c.lamp, true);
        EXPECT_GT(this->caster->GetDrawCount(), 36);
        RGB dark = this->At(c.shadowed);
        EXPECT_TRUE(Dark(dark)) << dark[0] << " " << dark[1] << " " << dark[2];
        for (const vector3& p : c.lit)
        {
            RGB lit = this->At(p);
            EXPECT_TRUE(Lit(lit)) << p.x << " " << p.z << ": " << lit[0];
        }
        // the box's top faces the lamp and is not shadowed by its own volume
        EXPECT_TRUE(Lit(this->At(this->boxPos + vector3(0.0f, 1.0f, 0.0f))));
        this->EndFrame();
    }
}

TEST_F(ShadowVolumes, CameraInsideTheVolumeStillSeesTheShadow)
{
    // between the box and the ground, straight under it: the near plane
    // cuts the volume, which the depth-fail volume with caps survives
    this->LookFrom(vector3(0.2f, 0.3f, 0.1f), vector3(0.2f, 0.0f, 0.1f), vector3(0.0f, 0.0f, -1.0f), 0.05f);
    const zLight lamp = LampAt(zLight::Directional, vector3(0.0f, 20.0f, 0.0f));
    this->Frame(lamp, true);
    RGB dark = this->Pixel(48, 48);
    EXPECT_TRUE(Dark(dark)) << dark[0];
    this->EndFrame();
    this->Frame(lamp, false);
    EXPECT_TRUE(Lit(this->Pixel(48, 48)));
    this->EndFrame();
}

TEST_F(ShadowVolumes, ShadowsSwitchedOffOrAnUnsupportedLampDrawNoVolume)
{
    this->LookFrom(vector3(0.0f, 9.0f, 5.0f), vector3(0.0f, 0.0f, 0.0f), vector3(0.0f, 1.0f, 0.0f));
    const vector3 spot(-1.7f, 0.0f, 0.0f);
    const zLight lamp = LampAt(zLight::Directional, vector3(10.0f, 20.0f, 0.0f));

    this->shadow->SetEnableShadows(false);
    EXPECT_FALSE(this->shadow->BeginScene());
    this->shadow->SetEnableShadows(true);

    // a spot lamp reaching the caster builds an empty volume: nothing drawn
    zLight spotLamp = lamp;
    spotLamp.SetType(zLight::Spot);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(this->Begin());
    this->gfx->SetLightingMode(0);
    this->DrawScene(this->ambient);
    this->CastVolume(spotLamp);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(0, this->caster->GetDrawCount());
    this->Light(lamp);
    EXPECT_TRUE(Lit(this->At(spot)));
    this->EndFrame();
}

}  // namespace shadowvolume_test
