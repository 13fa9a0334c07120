//------------------------------------------------------------------------------
//  Shadow casters: volumes built on the CPU from mesh files.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "engine/shadow2/zshadowcaster2.h"
#include "engine/tools/zmeshbuilder.h"
#include "engine/gfx2/zvertexcomponents.h"
#include "support/kernelfixture.h"
#include "support/recordinggfxserver.h"
#include "support/shadowmeshes.h"

// kept to this file: the test files are compiled in batches
namespace shadowcaster_test
{

namespace
{
typedef zMeshBuilder::Vertex Vertex;
using TestSupport::AddTri;
using TestSupport::BuildCube;

/// n separate triangles: every edge a border edge
void
BuildLooseTriangles(zMeshBuilder& b, int n)
{
    for (int i = 0; i < n; i++)
    {
        const float x = 3.0f * i;
        const vector3 c[3] = { vector3(x, 0, 0), vector3(x + 1, 0, 0), vector3(x, 1, 0) };
        for (const vector3& v3 : c)
        {
            Vertex v;
            v.SetCoord(v3);
            b.AddVertex(v);
        }
        AddTri(b, 3 * i, 3 * i + 1, 3 * i + 2);
    }
}

zLight
LightOf(zLight::Type type)
{
    zLight l;
    l.SetType(type);
    return l;
}

matrix44
LightAt(const vector3& pos)
{
    matrix44 m;
    m.set_translation(pos);
    return m;
}

class ShadowCasters : public TestSupport::KernelFixture
{
protected:
    zStaticShadowCaster2* Load(zMeshBuilder& b, const char* file, int group = 0)
    {
        EXPECT_TRUE(b.BuildEdges());
        EXPECT_TRUE(b.Save(this->fs, file));
        auto* c = (zStaticShadowCaster2*)this->ks->NewUnnamedObject("zstaticshadowcaster2");
        c->SetFilename(file);
        c->SetMeshGroupIndex(group);
        c->Load();
        return c;
    }
};
} // namespace

TEST_F(ShadowCasters, CubeVolumeHasSixIndicesPerSilhouetteEdgeAndThreePerCapFace)
{
    for (const char* file : { "tst:cube.z3d2", "tst:cube.zvx2" })
    {
        zMeshBuilder b;
        BuildCube(b);
        zStaticShadowCaster2* c = this->Load(b, file);
        ASSERT_TRUE(c->IsLoaded()) << file;
        EXPECT_EQ(12, c->GetNumFaces());
        EXPECT_EQ(18, (int)c->GetGeometry().edges.size());
        EXPECT_EQ(16, (int)c->GetGeometry().vertices.size() / 4);
        EXPECT_EQ(144, c->GetIndexCapacity());

        struct Case
        {
            vector3 light;
            bool caps;
            int silhouette;
        };
        const Case cases[] = {
            { vector3(5.0f, 0.3f, 0.2f), false, 4 },  // one face toward the light
            { vector3(5.0f, 0.3f, 0.2f), true, 4 },
            { vector3(5.0f, 4.0f, 3.0f), false, 6 },  // three faces: a hexagon
            { vector3(5.0f, 4.0f, 3.0f), true, 6 },
        };
        for (const Case& k : cases)
        {
            c->BuildShadowVolume(LightOf(zLight::Point), LightAt(k.light), k.caps);
            EXPECT_EQ(6 * k.silhouette + (k.caps ? 36 : 0), c->GetDrawCount()) << file;
            const std::vector<uint16_t>& v = c->GetVolumeIndices();
            for (int i = 0; i < 6 * k.silhouette; i += 6)
            {
                // a quad joins an edge to its w = 1 twin
                EXPECT_EQ(0, v[i] % 2);
                EXPECT_EQ(0, v[i + 1] % 2);
                EXPECT_EQ(v[i] + 1, v[i + 2]);
                EXPECT_EQ(v[i + 1] + 1, v[i + 4]);
            }
        }
        // a face counts as lit when it turns away from the light; the two
        // faces toward it form the far cap from their w = 1 twins
        c->BuildShadowVolume(LightOf(zLight::Point), LightAt(vector3(5.0f, 0.3f, 0.2f)), true);
        int odd = 0;
        for (int i = 24; i < 60; i++) odd += c->GetVolumeIndices()[i] % 2;
        EXPECT_EQ(6, odd);
        // a directional light from far away on the same side flags the same
        // faces as a point light there: the faces it falls on are never part
        // of the near cap
        const vector3 far(500.0f, 30.0f, 20.0f);
        c->BuildShadowVolume(LightOf(zLight::Point), LightAt(far), true);
        std::vector<bool> point;
        for (int i = 0; i < c->GetNumFaces(); i++) point.push_back(c->IsFaceLit(i));
        matrix44 sun;
        sun.set_translation(far);
        sun.lookatRh(vector3(0, 0, 0), vector3(0, 1, 0));
        c->BuildShadowVolume(LightOf(zLight::Directional), sun, true);
        for (int i = 0; i < c->GetNumFaces(); i++) EXPECT_EQ(point[i], c->IsFaceLit(i)) << "face " << i;
        c->Release();
    }
}

TEST_F(ShadowCasters, OpenMeshVolumeFitsItsIndexList)
{
    struct Case
    {
        int triangles;
        bool caps;
        int expected;
    };
    // a lone triangle needs 21 indices, more than four times its three
    const Case cases[] = { { 1, true, 21 }, { 1, false, 18 }, { 40, true, 840 }, { 40, false, 720 } };
    for (const Case& k : cases)
    {
        zMeshBuilder b;
        BuildLooseTriangles(b, k.triangles);
        zStaticShadowCaster2* c = this->Load(b, "tst:open.z3d2");
        ASSERT_TRUE(c->IsLoaded());
        EXPECT_GE(c->GetIndexCapacity(), k.expected);
        for (float z : { 4.0f, -4.0f })
        {
            c->BuildShadowVolume(LightOf(zLight::Point), LightAt(vector3(0.5f, 0.5f, z)), k.caps);
            EXPECT_EQ(k.expected, c->GetDrawCount()) << k.triangles << " z " << z;
        }
        // a border edge is a silhouette either way; the face's flag orders its vertices
        c->BuildShadowVolume(LightOf(zLight::Point), LightAt(vector3(0.5f, 0.5f, 4.0f)), false);
        std::vector<uint16_t> up(c->GetVolumeIndices().begin(), c->GetVolumeIndices().begin() + 6);
        c->BuildShadowVolume(LightOf(zLight::Point), LightAt(vector3(0.5f, 0.5f, -4.0f)), false);
        EXPECT_EQ(up[0], c->GetVolumeIndices()[1]);
        EXPECT_EQ(up[1], c->GetVolumeIndices()[0]);
        c->Release();
    }
}

TEST_F(ShadowCasters, LitFlagsFollowOnlyRealLightChanges)
{
    zMeshBuilder b;
    BuildCube(b);
    zStaticShadowCaster2* c = this->Load(b, "tst:cube.z3d2");
    ASSERT_TRUE(c->IsLoaded());
    const zLight point = LightOf(zLight::Point);
    c->BuildShadowVolume(point, LightAt(vector3(5.0f, 0.3f, 0.2f)), false);
    EXPECT_EQ(1, c->GetNumLitUpdates());
    c->BuildShadowVolume(point, LightAt(vector3(5.0009f, 0.3f, 0.2f)), false);
    EXPECT_EQ(1, c->GetNumLitUpdates());
    c->BuildShadowVolume(point, LightAt(vector3(5.0f, 0.302f, 0.2f)), false);
    EXPECT_EQ(2, c->GetNumLitUpdates());

    // same vector, other type: recomputed. The directional light's z axis is row 2.
    matrix44 m;
    m.set_translation(vector3(0.0f, 0.0f, 1.0f));
    c->BuildShadowVolume(point, m, false);
    EXPECT_EQ(3, c->GetNumLitUpdates());
    c->BuildShadowVolume(LightOf(zLight::Directional), m, false);
    EXPECT_EQ(4, c->GetNumLitUpdates());
    EXPECT_EQ(24, c->GetDrawCount());

    // a spot light casts nothing and does not stop the program
    c->BuildShadowVolume(LightOf(zLight::Spot), m, true);
    EXPECT_EQ(0, c->GetDrawCount());
    c->BuildShadowVolume(LightOf(zLight::Spot), m, true);
    EXPECT_EQ(0, c->GetDrawCount());
    c->BuildShadowVolume(point, LightAt(vector3(5.0f, 0.3f, 0.2f)), false);
    EXPECT_EQ(24, c->GetDrawCount());
    c->Release();
}

TEST_F(ShadowCasters, RefusesMissingFilesAndGroups)
{
    auto* c = (zStaticShadowCaster2*)this->ks->NewUnnamedObject("zstaticshadowcaster2");
    c->SetFilename("tst:none.z3d2");
    EXPECT_FALSE(c->Load());
    EXPECT_FALSE(c->IsLoaded());
    c->Release();

    zMeshBuilder b;
    BuildCube(b);
    c = this->Load(b, "tst:cube.z3d2", 3);
    EXPECT_FALSE(c->IsLoaded());
    c->Release();
}

TEST_F(ShadowCasters, SetupHandsTheVolumeToTheRenderServer)
{
    auto* gfx = TestSupport::RecordingGfxServer::Install(this->ks);
    // group 0 the cube, group 1 a lone triangle after its eight corners
    zMeshBuilder b;
    BuildCube(b);
    const vector3 c[3] = { vector3(4, 0, 0), vector3(5, 0, 0), vector3(4, 1, 0) };
    for (const vector3& p : c)
    {
        Vertex v;
        v.SetCoord(p);
        b.AddVertex(v);
    }
    zMeshBuilder::Triangle t;
    t.SetVertexIndices(8, 9, 10);
    t.SetGroupId(1);
    b.AddTriangle(t);
    zStaticShadowCaster2* cube = this->Load(b, "tst:two.z3d2", 0);
    auto* tri = (zStaticShadowCaster2*)this->ks->NewUnnamedObject("zstaticshadowcaster2");
    tri->SetFilename("tst:two.z3d2");
    tri->SetMeshGroupIndex(1);
    tri->Load();
    ASSERT_TRUE(cube->IsLoaded() && tri->IsLoaded());

    const zLight point = LightOf(zLight::Point);
    cube->SetupShadowVolume(point, LightAt(vector3(5.0f, 0.3f, 0.2f)));
    zMesh2* vertices = gfx->GetVertexMesh();
    zRef<zMesh2> indices;
    indices = gfx->GetIndexMesh();
    ASSERT_TRUE(vertices && indices.isvalid());
    EXPECT_EQ(22, vertices->GetNumVertices());
    EXPECT_EQ(zVertexComponents::Coord4, vertices->GetVertexComponents());
    EXPECT_GE(indices->GetNumIndices(), 21 + 144);
    // the group's doubled vertex range, the indices written
    EXPECT_EQ(0, gfx->GetFirstVertex());
    EXPECT_EQ(16, gfx->GetNumVertices());
    // one face toward the lamp: four silhouette quads and both caps
    EXPECT_EQ(4 * 6 + 36, cube->GetDrawCount());
    cube->RenderShadowVolume();
    EXPECT_EQ("DrawIndexedNS 3 0 60", gfx->Last());

    // another group of the file shares the meshes
    tri->SetupShadowVolume(point, LightAt(vector3(4.5f, 0.5f, 4.0f)));
    EXPECT_EQ(vertices, gfx->GetVertexMesh());
    EXPECT_EQ(indices.get(), gfx->GetIndexMesh());
    EXPECT_EQ(16, gfx->GetFirstVertex());
    EXPECT_EQ(6, gfx->GetNumVertices());
    tri->RenderShadowVolume();
    EXPECT_EQ("DrawIndexedNS 3 0 21", gfx->Last());

    // a spot light: nothing to draw
    const size_t before = gfx->calls.size();
    testing::internal::CaptureStdout();
    cube->SetupShadowVolume(LightOf(zLight::Spot), LightAt(vector3(5.0f, 0.3f, 0.2f)));
    testing::internal::GetCapturedStdout();
    cube->RenderShadowVolume();
    EXPECT_EQ(before, gfx->calls.size());

    // the last caster of the file takes the shared meshes with it
    cube->Release();
    EXPECT_TRUE(indices.isvalid());
    tri->Release();
    EXPECT_FALSE(indices.isvalid());
    gfx->Release();
}

}  // namespace shadowcaster_test
