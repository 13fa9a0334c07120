//------------------------------------------------------------------------------
//  Skinned shadow casters and the shadow skin shape node: the volume built
//  from a skinned column follows its upper joint; the node takes skeletons
//  from its skin animator and saves its commands.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <cmath>
#include <set>
#include <string>
#include <vector>
#include "engine/anim2/zanimationserver.h"
#include "engine/character/zcharacter2.h"
#include "engine/character/zcharskeleton.h"
#include "engine/character/zshadowskinshapenode.h"
#include "engine/scene/zrendercontext.h"
#include "engine/shadow2/zshadowserver2.h"
#include "engine/shadow2/zskinnedshadowcaster2.h"
#include "engine/tools/zmeshbuilder.h"
#include "engine/variable/zvariableserver.h"
#include "support/nodecmdsfixture.h"
#include "support/recordinggfxserver.h"
#include "support/shadowmeshes.h"
#include "support/testsceneserver.h"

// kept to this file: the test files are compiled in batches
namespace skinnedshadow_test
{

namespace
{
using TestSupport::AddTri;
using TestSupport::SaveCase;

const float Pi = 3.1415927f;

/// a closed column 0.5 wide and 2 high in two sections: rings of four
/// corners at y = 0, 1, 2 (ring r holds vertices 4r .. 4r + 3); rings 0 and
/// 1 follow joint 0, ring 2 joint 1 (the first joint of each vertex; the
/// second, with no weight, tells nothing)
void
BuildColumn(zMeshBuilder& b)
{
    const float h = 0.25f;
    const vector3 corner[4] = { vector3(-h, 0, -h), vector3(h, 0, -h), vector3(h, 0, h), vector3(-h, 0, h) };
    for (int r = 0; r < 3; r++)
    {
        for (int c = 0; c < 4; c++)
        {
            zMeshBuilder::Vertex v;
            v.SetCoord(corner[c] + vector3(0.0f, (float)r, 0.0f));
            v.SetWeights(vector4(1.0f, 0.0f, 0.0f, 0.0f));
            v.SetJointIndices(r < 2 ? vector4(0, 1, 0, 0) : vector4(1, 0, 0, 0));
            b.AddVertex(v);
        }
    }
    // outward winding by the direction away from the column's axis
    auto tri = [&](int i0, int i1, int i2, const vector3& out) {
        const vector3 a = b.GetVertexAt(i0).GetCoord(), bb = b.GetVertexAt(i1).GetCoord(),
                      c = b.GetVertexAt(i2).GetCoord();
        if (vector3::cross(bb - a, c - a) % out < 0.0f)
            AddTri(b, i0, i2, i1);
        else
            AddTri(b, i0, i1, i2);
    };
    for (int s = 0; s < 2; s++)
    {
        for (int c = 0; c < 4; c++)
        {
            const int a = 4 * s + c, n = 4 * s + (c + 1) % 4;
            vector3 mid = (corner[c] + corner[(c + 1) % 4]) * 0.5f;
            tri(a, n, n + 4, mid);
            tri(a, n + 4, a + 4, mid);
        }
    }
    tri(0, 1, 2, vector3(0, -1, 0));
    tri(0, 2, 3, vector3(0, -1, 0));
    tri(8, 9, 10, vector3(0, 1, 0));
    tri(8, 10, 11, vector3(0, 1, 0));
}

/// two joints: the root at the origin, the upper one a unit above it
void
SetupJoints(zCharSkeletonTemplate& t)
{
    t.BeginJoints(2);
    t.SetJoint(0, -1, vector3(), quaternion(), vector3(1, 1, 1), "root");
    t.SetJoint(1, 0, vector3(0, 1, 0), quaternion(), vector3(1, 1, 1), "top");
}

/// the upper joint in its place, turned about z
void
Bend(zCharSkeleton& s, float degrees)
{
    s.GetJointAt(1).SetTranslate(vector3(0.0f, 1.0f, 0.0f));
    const float half = 0.5f * degrees * Pi / 180.0f;
    s.GetJointAt(1).SetRotate(quaternion(0.0f, 0.0f, sinf(half), cosf(half)));
    s.Evaluate();
}

zLight
PointLight()
{
    zLight l;
    l.SetType(zLight::Point);
    return l;
}

matrix44
At(const vector3& p)
{
    matrix44 m;
    m.set_translation(p);
    return m;
}

/// source vertices (index / 2) named by the side quads of the last volume
std::set<int>
SilhouetteVertices(const zShadowCaster2* c, int numSideIndices)
{
    std::set<int> v;
    for (int i = 0; i < numSideIndices; i++)
        v.insert(c->GetVolumeIndices()[(size_t)i] / 2);
    return v;
}

/// a render device with stencil bits, so the shadow server begins
class StencilGfx : public TestSupport::RecordingGfxServer
{
public:
    int GetNumStencilBits() const override { return 8; }
};

// the upper joint turning a quarter about z over one second
const char* Quarter = "type zanim2\nnumgroups 1\nnumkeys 2\n"
                      "group 6 0 2 1 1 0 clamp\n"
                      "curve linear -1 1 0 0 0 0\ncurve linear -1 1 0 0 0 1\ncurve linear -1 1 1 1 1 0\n"
                      "curve linear -1 1 0 1 0 0\ncurve quat 0 1 0 0 0 1\ncurve linear -1 1 1 1 1 0\n"
                      "key 0 0 0 1\nkey 0 0 0.70710677 0.70710677\n";

class SkinnedShadows : public TestSupport::NodeCmdsFixture
{
protected:
    zSkinnedShadowCaster2* Load(const char* file, bool packed)
    {
        zMeshBuilder b;
        BuildColumn(b);
        b.SetPackWeights(packed);
        EXPECT_TRUE(b.BuildEdges());
        EXPECT_TRUE(b.Save(this->fs, file));
        auto* c = (zSkinnedShadowCaster2*)this->ks->NewUnnamedObject("zskinnedshadowcaster2");
        c->SetFilename(file);
        c->Load();
        return c;
    }
};
} // namespace

TEST_F(SkinnedShadows, VolumeFollowsTheUpperJoint)
{
    zCharSkeletonTemplate templ;
    SetupJoints(templ);
    for (bool packed : { false, true })
    {
        for (const char* file : { "tst:column.z3d2", "tst:column.zvx2" })
        {
            if (packed && std::string(file).find("z3d2") != std::string::npos)
                continue;  // text files hold float joint indices only
            SCOPED_TRACE(std::string(file) + (packed ? " packed" : ""));
            zSkinnedShadowCaster2* c = this->Load(file, packed);
            ASSERT_TRUE(c->IsLoaded());
            EXPECT_EQ(20, c->GetNumFaces());
            EXPECT_EQ(30, (int)c->GetGeometry().edges.size());
            EXPECT_EQ(24, (int)c->GetGeometry().vertices.size() / 4);

            // bind pose, lamp high above: the top rim is the silhouette
            const matrix44 above = At(vector3(0.0f, 10.0f, 0.0f));
            c->BuildShadowVolume(PointLight(), above, false);
            EXPECT_EQ(4 * 6, c->GetDrawCount());
            EXPECT_EQ((std::set<int>{ 8, 9, 10, 11 }), SilhouetteVertices(c, c->GetDrawCount()));
            c->BuildShadowVolume(PointLight(), above, true);
            EXPECT_EQ(4 * 6 + 20 * 3, c->GetDrawCount());

            // the upper joint bent a quarter to the left: the top ring moves
            // to x = -1 and the upper section's right side faces the lamp,
            // so its lower edge (ring 1) joins the silhouette
            zCharSkeleton skel;
            skel.Setup(&templ);
            Bend(skel, 90.0f);
            c->SetCharSkeleton(&skel);
            EXPECT_TRUE(c->IsSkeletonChanged());
            const int updates = c->GetNumLitUpdates();
            c->BuildShadowVolume(PointLight(), above, false);
            EXPECT_FALSE(c->IsSkeletonChanged());
            EXPECT_EQ(updates + 1, c->GetNumLitUpdates());  // same light, new faces
            // vertex 10 was (0.25, 2, 0.25): turned about (0, 1, 0) to (-1, 1.25, 0.25), both copies
            const float* v = &c->GetGeometry().vertices[4 * 20];
            EXPECT_NEAR(-1.0f, v[0], 1e-5f);
            EXPECT_NEAR(1.25f, v[1], 1e-5f);
            EXPECT_NEAR(0.25f, v[2], 1e-5f);
            EXPECT_EQ(0.0f, v[3]);
            EXPECT_NEAR(-1.0f, v[4], 1e-5f);
            EXPECT_EQ(1.0f, v[7]);
            // ring 0 and ring 1 stayed with the root
            EXPECT_NEAR(0.25f, c->GetGeometry().vertices[4 * 2 * 5], 1e-6f);
            std::set<int> bent = SilhouetteVertices(c, c->GetDrawCount());
            EXPECT_TRUE(bent.count(5) && bent.count(6)) << c->GetDrawCount();
            EXPECT_FALSE(bent.count(0) || bent.count(1));

            // the same light without a new skeleton: flags and volume stay
            const int count = c->GetDrawCount();
            c->BuildShadowVolume(PointLight(), above, false);
            c->BuildShadowVolume(PointLight(), above, false);
            EXPECT_EQ(count, c->GetDrawCount());
            EXPECT_EQ(updates + 1, c->GetNumLitUpdates());

            // back to the bind pose: the rim again
            Bend(skel, 0.0f);
            c->SetCharSkeleton(&skel);
            c->BuildShadowVolume(PointLight(), above, false);
            EXPECT_EQ((std::set<int>{ 8, 9, 10, 11 }), SilhouetteVertices(c, c->GetDrawCount()));

            // a spot light casts nothing and does not stop
            zLight spot;
            spot.SetType(zLight::Spot);
            c->BuildShadowVolume(spot, above, true);
            EXPECT_EQ(0, c->GetDrawCount());
            c->Release();
        }
    }
}

TEST_F(SkinnedShadows, RefusesFilesItCannotSkin)
{
    // positions without joint indices, a missing file, a group that is not there
    zMeshBuilder plain;
    TestSupport::BuildCube(plain);
    ASSERT_TRUE(plain.BuildEdges());
    ASSERT_TRUE(plain.Save(this->fs, "tst:cube.zvx2"));
    zMeshBuilder column;
    BuildColumn(column);
    ASSERT_TRUE(column.BuildEdges());
    ASSERT_TRUE(column.Save(this->fs, "tst:column.zvx2"));
    this->Write("nopos.z3d2", "type z3d2\nnumgroups 1\nnumvertices 3\nvertexwidth 8\nnumtris 1\nnumedges 0\n"
                              "vertexcomps weights jindices\ng 0 3 0 1 0 0\n"
                              "v 1 0 0 0 0 0 0 0\nv 1 0 0 0 0 0 0 0\nv 1 0 0 0 0 0 0 0\nt 0 1 2\n");
    struct
    {
        const char* file;
        int group;
        const char* message;
    } cases[] = {
        { "tst:cube.zvx2", 0, "Error loading shadow skin mesh 'tst:cube.zvx2'! It has no joint indices" },
        { "tst:nothing.zvx2", 0, "Error loading shadow skin mesh 'tst:nothing.zvx2'!" },
        { "tst:column.zvx2", 3, "has no group 3" },
        { "tst:nopos.z3d2", 0, "Error loading shadow skin mesh 'tst:nopos.z3d2'! 'tst:nopos.z3d2' has too many "
                               "vertices or no positions" },
    };
    for (const auto& k : cases)
    {
        auto* c = (zSkinnedShadowCaster2*)this->ks->NewUnnamedObject("zskinnedshadowcaster2");
        c->SetFilename(k.file);
        c->SetMeshGroupIndex(k.group);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(c->Load()) << k.file;
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(std::string::npos, out.find(k.message)) << out;
        EXPECT_FALSE(c->IsLoaded());
        c->Release();
    }
}

TEST_F(SkinnedShadows, NodeSavesMeshAndAnimatorAlways)
{
    const SaveCase cases[] = {
        { "initial values", "", ".setmesh \"\"\n.setskinanimator \"\"\n" },
        { "after the transform", ".setposition 1 2 3; .setskinanimator ../anim; .setmesh meshes:shadow.zvx2",
          ".setposition 1.000000 2.000000 3.000000\n.setmesh \"meshes:shadow.zvx2\"\n"
          ".setskinanimator \"../anim\"\n" },
    };
    this->RunTable("zshadowskinshapenode", cases, sizeof(cases) / sizeof(cases[0]));
    this->ks->SetCwd(this->ks->New("zshadowskinshapenode", "/s"));
    EXPECT_EQ("", this->Tcl(".setmesh a.z3d2; .setskinanimator ../skin"));
    EXPECT_EQ("a.z3d2 ../skin", this->Tcl("list [.getmesh] [.getskinanimator]"));
}

TEST_F(SkinnedShadows, NodeCastsTheAnimatedSkeletonWithinTheShadowDistance)
{
    zVariableServer* vs = (zVariableServer*)this->ks->New("zvariableserver", "/sys/servers/variable");
    const zVariable::Handle time = vs->GetVariableHandleByName("time");
    this->ks->New("zanimationserver", "/sys/servers/anim");
    TestSupport::RecordingGfxServer::Install(this->ks)->Release();
    if (!this->ks->FindClass("zstencilgfx"))
    {
        this->ks->AddModule(
            "zstencilgfx",
            [](zClass* cl, zKernelServer* ks) {
                cl->SetProperName("zStencilGfx");
                cl->SetInstanceSize((int)sizeof(StencilGfx));
                ks->AddClass("zgfxserver2", cl);
                return true;
            },
            []() -> zRoot* { return new StencilGfx; });
    }
    auto* gfx = (StencilGfx*)this->ks->New("zstencilgfx", "/sys/servers/gfx");
    auto* scene = TestSupport::TestSceneServer::Install(this->ks, { "static" });
    auto* shadow = (zShadowServer2*)this->ks->New("zshadowserver2", "/sys/servers/shadow");
    ASSERT_TRUE(shadow->Open());
    zMeshBuilder b;
    BuildColumn(b);
    ASSERT_TRUE(b.BuildEdges());
    ASSERT_TRUE(b.Save(this->fs, "tst:column.zvx2"));
    this->Write("quarter.zanim2", Quarter);

    this->ks->New("ztransformnode", "/char");
    auto* animator = (zSkinAnimator*)this->ks->New("zskinanimator", "/char/skinanimator");
    animator->SetAnim("tst:quarter.zanim2");
    animator->BeginJoints(2);
    animator->SetJoint(0, -1, vector3(), quaternion(), vector3(1, 1, 1), "root");
    animator->SetJoint(1, 0, vector3(0, 1, 0), quaternion(), vector3(1, 1, 1), "top");
    auto* node = (zShadowSkinShapeNode*)this->ks->New("zshadowskinshapenode", "/char/shadow");
    node->SetMesh("tst:column.zvx2");
    node->SetSkinAnimator("../skinanimator");
    ASSERT_TRUE(animator->LoadResources());
    ASSERT_TRUE(node->LoadResources());
    zSkinnedShadowCaster2* first = node->GetShadowCaster();
    ASSERT_NE(nullptr, first);
    EXPECT_STREQ("zskinnedshadowcaster2", first->GetClass()->GetName());
    EXPECT_EQ(0, first->GetMeshGroupIndex());
    // loading again makes a new caster
    const zString firstName = first->GetName();
    node->UnloadResources();
    EXPECT_EQ(nullptr, node->GetShadowCaster());
    ASSERT_TRUE(node->LoadResources());
    zSkinnedShadowCaster2* caster = node->GetShadowCaster();
    EXPECT_NE(firstName, zString(caster->GetName()));

    zRenderContext rc;
    int frame = 1;
    rc.SetRootNode(node);
    animator->RenderContextCreated(&rc);
    rc.SetVariable(zVariable(time, 1.0f));
    // the first evaluation takes the clip's first pose; later frames play it
    rc.SetFrameId(frame++);
    animator->Animate(node, &rc);

    ASSERT_TRUE(shadow->BeginScene());
    zLight light = PointLight();
    light.SetTransform(At(vector3(0.0f, 10.0f, 0.0f)));
    shadow->BeginLight(light);
    for (float d : { 30.0f, 29.9f })
    {
        SCOPED_TRACE(d);
        rc.SetFrameId(frame++);
        // camera at the origin, the character d units in front
        gfx->SetTransform(zGfxServer2::View, matrix44());
        const matrix44 model = At(vector3(0.0f, 0.0f, -d));
        gfx->calls.clear();
        EXPECT_TRUE(node->RenderShadow(scene, &rc, model));
        // the top ring's vertex 10: turned a quarter about joint 1 when cast
        const float x = caster->GetGeometry().vertices[4 * 20];
        if (d < 30.0f)
        {
            EXPECT_NEAR(-1.0f, x, 1e-4f);
            EXPECT_GT(caster->GetDrawCount(), 0);
        }
        else
        {
            EXPECT_EQ(0.25f, x);
            EXPECT_EQ(0, caster->GetDrawCount());
        }
    }
    shadow->EndLight();
    shadow->EndScene();

    animator->RenderContextDestroyed(&rc);
    node->Release();
    shadow->Release();
}

}  // namespace skinnedshadow_test
