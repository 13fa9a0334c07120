//------------------------------------------------------------------------------
//  The bundled skinned mesh drawn on the OpenGL device through the stock
//  "skinned" effect: a skin shape node animated by the bundled animation
//  hands its joint palette to the effect, and the bent upper joint shows up
//  in the pixels read back; then the same character drawn by the scene
//  server through the stock render path.
//------------------------------------------------------------------------------
#include <set>
#include <gtest/gtest.h>
#include "engine/anim2/zanimationserver.h"
#include "engine/anim2/zskinanimator.h"
#include "engine/character/zcharacter2.h"
#include "engine/character/zskinshapenode.h"
#include "engine/gfx2/zd3d9mesh.h"
#include "engine/gfx2/zd3d9shader.h"
#include "engine/gfx2/zvertexcomponents.h"
#include "engine/gfx2/zcamera2.h"
#include "engine/scene/zlightnode.h"
#include "engine/scene/zrendercontext.h"
#include "engine/scene/zsceneserver.h"
#include "engine/character/zshadowskinshapenode.h"
#include "engine/scene/zshapenode.h"
#include "engine/shadow2/zshadowserver2.h"
#include "engine/tools/zmeshbuilder.h"
#include "engine/variable/zvariableserver.h"
#include "support/scenefixture.h"
#include "support/testsceneserver.h"

// kept to this file: the test files are compiled in batches
namespace skinneddraw_test
{

namespace
{
using TestSupport::RGB;

const RGB Lit = { 255, 255, 255 };
const RGB Dark = { 0, 0, 0 };

class SkinnedDraw : public TestSupport::DeviceFixture
{
protected:
    void SetUp() override
    {
        this->displayWidth = 128;
        this->displayHeight = 128;
        DeviceFixture::SetUp();
        if (!this->gfx)
            return;
        zVariableServer* vs = (zVariableServer*)this->ks->New("zvariableserver", "/sys/servers/variable");
        this->time = vs->GetVariableHandleByName("time");
        this->ks->New("zanimationserver", "/sys/servers/anim");
        this->scene = TestSupport::TestSceneServer::Install(this->ks, { "skinned" });
        this->Open();
    }
    void TearDown() override
    {
        if (this->shader)
            this->shader->Release();
        DeviceFixture::TearDown();
    }
    /// the bundled column: joint 0 at the foot, joint 1 one unit up, the
    /// mesh's one group drawn as one fragment naming both joints
    zSkinShapeNode* Character()
    {
        this->ks->New("ztransformnode", "/char");
        auto* a = (zSkinAnimator*)this->ks->New("zskinanimator", "/char/skinanimator");
        a->SetAnim("anims:skinned.zax2");
        a->BeginJoints(2);
        a->SetJoint(0, -1, vector3(), quaternion(), vector3(1, 1, 1), "root");
        a->SetJoint(1, 0, vector3(0, 1, 0), quaternion(), vector3(1, 1, 1), "top");
        a->BeginClips(2);
        a->SetClip(0, 0, "swing");
        a->SetClip(1, 1, "grow");
        auto* n = (zSkinShapeNode*)this->ks->New("zskinshapenode", "/char/skin");
        n->SetShader("skinned");
        n->SetMesh("meshes:skinned.zvx2");
        n->SetSkinAnimator("../skinanimator");
        n->BeginFragments(1);
        n->SetFragGroupIndex(0, 0);
        n->BeginJointPalette(0, 2);
        const int joints[8] = { 0, 1 };
        n->SetJointIndices(0, 0, joints);
        this->animator = a;
        return n;
    }
    /// the stock effect without lamps: ambient times the (unbound, black)
    /// texture plus emissive, so the shape is drawn plain white
    void LoadEffect()
    {
        this->shader = (zD3D9Shader*)this->gfx->NewShader("skinned");
        this->shader->SetFilename("shaders:skinned.fx");
        ASSERT_TRUE(this->shader->Load());
        EXPECT_EQ(std::string("shaders:skinned") + zD3D9Shader::ProfileSuffix().Get(),
                  this->shader->GetEffectPath().Get());
        ASSERT_TRUE(this->shader->IsParameterUsed(zShaderState::JointPalette));
        this->shader->SetVector4(zShaderState::MatEmissive, vector4(1.0f, 1.0f, 1.0f, 1.0f));
        this->shader->SetInt(zShaderState::CullMode, 1);
    }
    /// one frame of the node at an animation time
    void Draw(zSkinShapeNode* node, zRenderContext* rc, float t, int frameId)
    {
        rc->SetVariable(zVariable(this->time, t));
        rc->SetFrameId(frameId);
        ASSERT_TRUE(this->Begin());
        // joint 1 at the view's centre, the column in front of the camera
        matrix44 model;
        model.translate(vector3(0.0f, -1.0f, -5.0f));
        this->gfx->SetTransform(zGfxServer2::Model, model);
        this->gfx->SetShader(this->shader);
        ASSERT_EQ(1, this->shader->Begin(true));
        this->shader->BeginPass(0);
        node->ApplyGeometry(this->scene);
        node->RenderGeometry(this->scene, rc);
        this->shader->EndPass();
        this->shader->End();
        this->End();
    }
    /// the pixel at a point of the view (4 units wide, y up)
    RGB At(float x, float y)
    {
        return this->Pixel((int)((x + 2.0f) * 32.0f), (int)((2.0f - y) * 32.0f));
    }
    zVariable::Handle time = zVariable::InvalidHandle;
    TestSupport::TestSceneServer* scene = 0;
    zSkinAnimator* animator = 0;
    zD3D9Shader* shader = 0;
};
} // namespace

TEST_F(SkinnedDraw, BundledColumnBendsWithItsUpperJoint)
{
    this->LoadEffect();
    zSkinShapeNode* node = this->Character();
    ASSERT_TRUE(node->LoadResources());
    ASSERT_TRUE(this->animator->LoadResources());
    // the device mesh feeds weights and joint indices to the effect's inputs
    auto* mesh = (zD3D9Mesh*)node->GetMeshObject();
    ASSERT_TRUE(mesh);
    std::set<int> locations;
    for (const auto& e : mesh->GetVertexDeclaration())
        locations.insert(e.location);
    EXPECT_TRUE(locations.count(zD3D9Shader::AttributeLocation(zVertexComponents::Weights)));
    EXPECT_TRUE(locations.count(zD3D9Shader::AttributeLocation(zVertexComponents::JIndices)));
    zRenderContext rc;
    rc.SetRootNode(node);
    this->animator->RenderContextCreated(&rc);
    zCharacter2* character = this->animator->GetCharacter(&rc);
    ASSERT_TRUE(character);
    character->GetClipScheduler().SetClipWeight(0, 1.0f);

    // "swing" keys a quarter second apart: rest, 30 degrees to the left
    // about z, rest, 30 degrees to the right
    struct
    {
        const char* pose;
        float time;
        RGB middleTop, leftTop, rightTop;
    } poses[] = {
        { "rest", 0.0f, Lit, Dark, Dark },
        { "bent left", 0.25f, Dark, Lit, Dark },
        { "rest again", 0.5f, Lit, Dark, Dark },
        { "bent right", 0.75f, Dark, Dark, Lit },
    };
    int frame = 1;
    for (const auto& p : poses)
    {
        SCOPED_TRACE(p.pose);
        this->Draw(node, &rc, p.time, frame++);
        // the lower part follows joint 0, which stays put
        EXPECT_EQ(Lit, this->At(0.0f, -0.5f));
        EXPECT_EQ(Dark, this->At(0.6f, -0.5f));
        // near the top of the upper part: straight up, or turned by 30 degrees
        EXPECT_EQ(p.middleTop, this->At(0.0f, 0.9f));
        EXPECT_EQ(p.leftTop, this->At(-0.45f, 0.8f));
        EXPECT_EQ(p.rightTop, this->At(0.45f, 0.8f));
    }
    this->animator->RenderContextDestroyed(&rc);
}

namespace
{
/// the scene server drawing characters through the stock render path
class SkinnedScene : public TestSupport::SceneFixture
{
protected:
    void SetUp() override
    {
        TestSupport::SceneFixture::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure())
            return;
        this->time = this->variables->GetVariableHandleByName("time");
        this->ks->New("zanimationserver", "/sys/servers/anim");
    }
    /// the bundled column as a character under /char, white and lit
    zTransformNode* Character()
    {
        auto* root = (zTransformNode*)this->ks->New("ztransformnode", "/char");
        auto* a = (zSkinAnimator*)this->ks->New("zskinanimator", "/char/skinanimator");
        a->SetAnim("anims:skinned.zax2");
        a->BeginJoints(2);
        a->SetJoint(0, -1, vector3(), quaternion(), vector3(1, 1, 1), "root");
        a->SetJoint(1, 0, vector3(0, 1, 0), quaternion(), vector3(1, 1, 1), "top");
        auto* n = (zSkinShapeNode*)this->ks->New("zskinshapenode", "/char/skin");
        n->SetShader("skinned");
        n->SetMesh("meshes:skinned.zvx2");
        n->SetTexture(zShaderState::DiffMap0, "textures:system/white.dds");
        n->SetVector(zShaderState::MatSpecular, vector4(0, 0, 0, 1));
        n->SetSkinAnimator("../skinanimator");
        n->BeginFragments(1);
        n->BeginJointPalette(0, 2);
        const int joints[8] = { 0, 1 };
        n->SetJointIndices(0, 0, joints);
        this->animator = a;
        return root;
    }
    zLightNode* Lamp(const vector3& pos)
    {
        auto* l = (zLightNode*)this->ks->New("zlightnode", "/lamp");
        l->SetType(zLight::Point);
        l->SetFloat(zShaderState::LightRange, 20.0f);
        l->SetVector(zShaderState::LightDiffuse, vector4(1.0f, 1.0f, 1.0f, 1.0f));
        l->SetVector(zShaderState::LightSpecular, vector4(0, 0, 0, 1));
        l->SetVector(zShaderState::LightAmbient, vector4(0.1f, 0.1f, 0.1f, 1.0f));
        matrix44 m;
        m.set_translation(pos);
        l->SetTransform(m);
        l->SetLocalBox(bbox3(vector3(0, 0, 0), vector3(20, 20, 20)));
        return l;
    }
    /// two frames at an animation time seen from eye; the second is kept
    void Frame(const vector3& eye, float t, std::initializer_list<zRenderContext*> contexts,
               const vector3& target = vector3(0, 1, 0))
    {
        matrix44 viewer;
        viewer.set_translation(eye);
        viewer.lookatRh(target, vector3(0, 1, 0));
        for (int i = 0; i < 2; i++)
        {
            for (zRenderContext* c : contexts)
            {
                c->SetVariable(zVariable(this->time, t));
                c->SetFrameId(++this->frameId);
            }
            ASSERT_TRUE(this->scene->BeginScene(viewer));
            for (zRenderContext* c : contexts)
                this->scene->Attach(c);
            this->scene->EndScene();
            this->scene->RenderScene();
            if (1 == i)
            {
                std::vector<unsigned char> px((size_t)this->displayWidth * this->displayHeight * 4);
                this->gfx->GetDevice().ReadPixels(0, 0, this->displayWidth, this->displayHeight, px.data());
                this->frame.clear();
                for (size_t k = 0; k < px.size(); k += 4)
                    this->frame.push_back({ px[k], px[k + 1], px[k + 2] });
                if (const char* keep = getenv("HALVANE_KEEP_SHOTS"))
                {
                    std::string name = std::string(keep) + "/skinned_" + std::to_string(this->frameId) + ".png";
                    this->gfx->SaveScreenshot(name.c_str(), zTexture2::PNG);
                }
            }
            this->scene->PresentScene();
        }
    }
    /// window pixel of a world position in the kept frame
    RGB At(const vector3& world)
    {
        vector4 p = this->gfx->GetTransform(zGfxServer2::ViewProjection) * vector4(world.x, world.y, world.z, 1.0f);
        int x = (int)((p.x / p.w * 0.5f + 0.5f) * this->displayWidth);
        int y = (int)((0.5f - p.y / p.w * 0.5f) * this->displayHeight);
        return this->frame.at((size_t)(y * this->displayWidth + x));
    }

    zVariable::Handle time = zVariable::InvalidHandle;
    zSkinAnimator* animator = 0;
    static int Luma(const RGB& c) { return c[0] + c[1] + c[2]; }
    std::vector<RGB> frame;
    int frameId = 0;
};

const RGB Sky = { 114, 140, 178 };
} // namespace

TEST_F(SkinnedScene, CharacterBendsThroughTheRenderPath)
{
    zTransformNode* root = this->Character();
    zLightNode* lamp = this->Lamp(vector3(1.0f, 3.0f, 4.0f));
    zRenderContext rc, lampCtx;
    rc.SetRootNode(root);
    lampCtx.SetRootNode(lamp);
    root->RenderContextCreated(&rc);
    zCharacter2* character = this->animator->GetCharacter(&rc);
    ASSERT_TRUE(character);
    character->GetClipScheduler().SetClipWeight(0, 1.0f);

    // left at 0.25, right at 0.75: the top leans 0.5 to that side
    const struct
    {
        const char* pose;
        float time;
        bool left;
    } poses[] = { { "bent left", 0.25f, true }, { "bent right", 0.75f, false } };
    for (const auto& p : poses)
    {
        SCOPED_TRACE(p.pose);
        this->Frame(vector3(0.0f, 1.0f, 5.0f), p.time, { &rc, &lampCtx });
        // the lower part is drawn lit; the upper part shows on its side only
        RGB lower = this->At(vector3(0.0f, 0.5f, 0.25f));
        EXPECT_NE(Sky, lower);
        EXPECT_GT(lower[0], 60);
        EXPECT_EQ(p.left, Sky != this->At(vector3(-0.45f, 1.8f, 0.25f)));
        EXPECT_EQ(!p.left, Sky != this->At(vector3(0.45f, 1.8f, 0.25f)));
        EXPECT_EQ(Sky, this->At(vector3(0.0f, 1.95f, 0.25f)));
    }
    root->RenderContextDestroyed(&rc);
    lamp->Release();
    root->Release();
}

TEST_F(SkinnedScene, ShadowOnTheGroundFollowsTheBend)
{
    auto* shadowServer = (zShadowServer2*)this->ks->New("zshadowserver2", "/sys/servers/shadow");
    ASSERT_TRUE(shadowServer->Open());
    // the shadow mesh: the bundled column's shape, closed and with edges
    zMeshBuilder column;
    for (int r = 0; r < 3; r++)
    {
        for (int c = 0; c < 4; c++)
        {
            zMeshBuilder::Vertex v;
            v.SetCoord(vector3((c == 1 || c == 2) ? 0.25f : -0.25f, (float)r, c >= 2 ? 0.25f : -0.25f));
            v.SetWeights(vector4(1, 0, 0, 0));
            v.SetJointIndices(vector4(r < 2 ? 0.0f : 1.0f, 0, 0, 0));
            column.AddVertex(v);
        }
    }
    auto tri = [&](int a, int b, int c, const vector3& out) {
        const vector3 pa = column.GetVertexAt(a).GetCoord(), pb = column.GetVertexAt(b).GetCoord(),
                      pc = column.GetVertexAt(c).GetCoord();
        zMeshBuilder::Triangle t;
        if (vector3::cross(pb - pa, pc - pa) % out < 0.0f)
            std::swap(b, c);
        t.SetVertexIndices(a, b, c);
        t.SetGroupId(0);
        column.AddTriangle(t);
    };
    for (int s = 0; s < 2; s++)
        for (int c = 0; c < 4; c++)
        {
            const int a = 4 * s + c, n = 4 * s + (c + 1) % 4;
            vector3 out = column.GetVertexAt(a).GetCoord() + column.GetVertexAt(n).GetCoord();
            out.y = 0.0f;
            tri(a, n, n + 4, out);
            tri(a, n + 4, a + 4, out);
        }
    tri(0, 1, 2, vector3(0, -1, 0));
    tri(0, 2, 3, vector3(0, -1, 0));
    tri(8, 9, 10, vector3(0, 1, 0));
    tri(8, 10, 11, vector3(0, 1, 0));
    ASSERT_TRUE(column.BuildEdges());
    ASSERT_TRUE(column.Save(this->fs, "tst:column.zvx2"));

    zTransformNode* root = this->Character();
    auto* shadow = (zShadowSkinShapeNode*)this->ks->New("zshadowskinshapenode", "/char/shadow");
    shadow->SetMesh("tst:column.zvx2");
    shadow->SetSkinAnimator("../skinanimator");
    auto* ground = (zShapeNode*)this->ks->New("zshapenode", "/ground");
    ground->SetShader("static");
    ground->SetMesh("meshes:box.z3d2");
    ground->SetTexture(zShaderState::DiffMap0, "textures:system/white.dds");
    ground->SetVector(zShaderState::MatSpecular, vector4(0, 0, 0, 1));
    ground->SetPosition(vector3(0.0f, -0.1f, 0.0f));
    ground->SetScale(vector3(12.0f, 0.2f, 12.0f));
    // a lamp off to +x: the column's shadow falls towards -x
    zLightNode* lamp = this->Lamp(vector3(3.0f, 4.0f, 0.0f));
    lamp->SetCastShadows(true);
    zRenderContext rc;
    rc.SetRootNode(root);
    root->RenderContextCreated(&rc);
    ASSERT_TRUE(shadow->LoadResources());
    zCharacter2* character = this->animator->GetCharacter(&rc);
    ASSERT_TRUE(character);
    character->GetClipScheduler().SetClipWeight(0, 1.0f);

    // the top's shadow reaches x = -3.56 bent left, -2.41 bent right: the
    // ground at x = -3 is in it only while the column leans left
    const struct
    {
        const char* pose;
        float time;
    } poses[] = { { "bent left", 0.25f }, { "bent right", 0.75f } };
    int far[2] = {};
    for (int i = 0; i < 2; i++)
    {
        SCOPED_TRACE(poses[i].pose);
        zRenderContext lampCtx, groundCtx;
        lampCtx.SetRootNode(lamp);
        groundCtx.SetRootNode(ground);
        this->Frame(vector3(-1.0f, 6.0f, 6.0f), poses[i].time, { &rc, &lampCtx, &groundCtx }, vector3(-1.0f, 0.0f, 0.0f));
        const int near = Luma(this->At(vector3(-1.0f, 0.0f, 0.0f)));
        const int lit = Luma(this->At(vector3(-1.0f, 0.0f, 1.0f)));
        far[i] = Luma(this->At(vector3(-3.0f, 0.0f, 0.0f)));
        EXPECT_GT(lit, near + 60) << lit << " " << near;
    }
    EXPECT_GT(far[1], far[0] + 60) << far[1] << " " << far[0];
    root->RenderContextDestroyed(&rc);
    lamp->Release();
    ground->Release();
    root->Release();
    shadowServer->Close();
    shadowServer->Release();
}

}  // namespace skinneddraw_test
