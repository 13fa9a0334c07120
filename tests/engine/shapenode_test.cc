#include <gtest/gtest.h>
#include "engine/gfx2/zinstancebuffer.h"
#include "foundation/core/ptr.h"
#include "engine/scene/zrendercontext.h"
#include "engine/scene/zshapenode.h"
#include "support/kernelfixture.h"
#include "support/recordinggfxserver.h"
#include "support/testsceneserver.h"

// kept to this file: the test files are compiled in batches
namespace shapenode_test
{

namespace
{
// a shader that counts how often a parameter block reaches it
class CountingShader : public zShader2
{
public:
    // Counts each block that arrives, including blocks without a diffuse colour.
    int setParams = 0;
    // The red values in order of arrival, not just the latest, so a test can compare the whole
    // sequence.
    std::vector<float> lastDiffuseR;
    void SetParams(const zShaderParams& p) override
    {
        this->setParams++;
        // A block without the parameter adds no entry, so the list can be shorter than the count.
        if (p.IsParameterValid(zShaderState::MatDiffuse))
            this->lastDiffuseR.push_back(p.GetArg(zShaderState::MatDiffuse).GetVector4().x);
    }
};

class ShapeNodes : public TestSupport::KernelFixture
{
protected:
    void SetUp() override
    {
        // The base goes first: the installs below need its kernel server.
        TestSupport::KernelFixture::SetUp();
        this->gfx = TestSupport::RecordingGfxServer::Install(this->ks);
        // The order matters: a shader's position in this list is the bucket index the tests
        // expect, so static is 0, lit is 1 and obsolete is 2.
        this->scene = TestSupport::TestSceneServer::Install(this->ks, { "static", "lit", "obsolete" });
        TestSupport::RecordingTexture::failLoads = false;
        TestSupport::RecordingMesh::failLoads = false;
    }
    void TearDown() override
    {
        // These flags are static and outlive the fixture; clearing them here keeps a test that
        // stopped halfway from failing loads elsewhere.
        TestSupport::RecordingTexture::failLoads = false;
        TestSupport::RecordingMesh::failLoads = false;
        TestSupport::KernelFixture::TearDown();
    }
    // a loaded mesh resource of that name with two groups
    zMesh2* MakeMesh(const char* rsrcName)
    {
        // The caller owns the returned reference and has to release it.
        zMesh2* m = this->gfx->NewMesh(rsrcName);
        m->SetNumGroups(2);
        m->Group(0).SetNumIndices(36);
        m->Group(0).SetNumVertices(24);
        // Group 1 starts where group 0 ends, at index 36 and vertex 24, so a draw that used the
        // wrong group shows up in the numbers.
        m->Group(1).SetFirstIndex(36);
        m->Group(1).SetNumIndices(6);
        m->Group(1).SetFirstVertex(24);
        m->Group(1).SetNumVertices(4);
        // Only this group is given a box, which is why the box check selects group 1.
        m->Group(1).SetBoundingBox(bbox3(vector3(0, 0, 0), vector3(1, 2, 3)));
        m->SetFilename("meshes:box.zvx2");
        EXPECT_TRUE(m->Load());
        return m;
    }
    zShapeNode* Shape(const char* path)
    {
        zShapeNode* n = (zShapeNode*)this->ks->New("zshapenode", path);
        n->SetShader("static");
        return n;
    }
    TestSupport::RecordingGfxServer* gfx = 0;
    TestSupport::TestSceneServer* scene = 0;
};
} // namespace

TEST_F(ShapeNodes, MeshResourceNameCarriesTheUsage)
{
    // The node looks for its mesh name plus an underscore and the usage value: 1 by default, 129
    // once a vertex shader is needed.
    zMesh2* plain = this->MakeMesh("meshes:box.zvx2_1");
    zMesh2* vs = this->MakeMesh("meshes:box.zvx2_129");
    zShapeNode* a = this->Shape("/a");
    a->SetMesh("meshes:box.zvx2");
    a->SetGroupIndex(1);
    EXPECT_TRUE(a->LoadResources());
    EXPECT_EQ(plain, a->GetMeshObject());
    EXPECT_EQ(0, a->GetShaderBucket());
    // the local box becomes the group's box
    EXPECT_EQ(vector3(1, 2, 3), a->GetLocalBox().vmax);

    zShapeNode* b = this->Shape("/b");
    b->SetMesh("meshes:box.zvx2");
    b->SetNeedsVertexShader(true);
    EXPECT_EQ(129, b->GetMeshUsage());
    // No LoadResources was called on this node; asking for the mesh object is enough to get it.
    EXPECT_EQ(vs, b->GetMeshObject());

    // SetMesh drops the mesh; it comes back through LoadResources
    a->SetMesh("meshes:box.zvx2");
    // The one reference left is the test's own from MakeMesh.
    EXPECT_EQ(1, plain->GetRefCount());
    plain->Release();
    vs->Release();
    a->UnloadResources();
    b->UnloadResources();
}

TEST_F(ShapeNodes, DrawsItsGroupPlainOrInstanced)
{
    zMesh2* mesh = this->MakeMesh("m.zvx2_1");
    zShapeNode* n = this->Shape("/n");
    n->SetMesh("m.zvx2");
    n->SetGroupIndex(1);
    n->LoadResources();
    zRenderContext ctx;
    ctx.SetRootNode(n);

    EXPECT_TRUE(n->ApplyGeometry(this->scene));
    EXPECT_EQ(mesh, this->gfx->GetVertexMesh());
    EXPECT_EQ(mesh, this->gfx->GetIndexMesh());
    // Group 1's vertex range, set by ApplyGeometry; its index range, 36 and 6, appears in the draw
    // call below.
    EXPECT_EQ(24, this->gfx->GetFirstVertex());
    EXPECT_EQ(4, this->gfx->GetNumVertices());
    EXPECT_TRUE(n->RenderGeometry(this->scene, &ctx));
    EXPECT_EQ("DrawIndexedNS 3 36 6", this->gfx->Last());

    Ptr<zInstanceBuffer> ib = new zInstanceBuffer;
    ctx.SetInstanceBuffer(ib.get());
    size_t before = this->gfx->calls.size();
    n->RenderGeometry(this->scene, &ctx);
    EXPECT_EQ(before, this->gfx->calls.size()) << "an empty instance buffer draws nothing";
    // Detached again, so that the next check can only pass because of the unloaded mesh.
    ctx.SetInstanceBuffer(0);

    // a mesh that is not valid is skipped
    mesh->Unload();
    before = this->gfx->calls.size();
    n->RenderGeometry(this->scene, &ctx);
    EXPECT_EQ(before, this->gfx->calls.size());
    mesh->Release();
    n->UnloadResources();
}

TEST_F(ShapeNodes, ANodeWithoutMeshOrWithABadGroupDrawsNothing)
{
    zRenderContext ctx;
    // No mesh, a mesh that fails to load, then group indices above and below the valid range 0 to
    // 1.
    const struct
    {
        const char* mesh;  // null: none set
        int group;
        bool failLoad;
    } cases[] = { { nullptr, 0, false }, { "gone.zvx2", 0, true }, { "m.zvx2", 7, false }, { "m.zvx2", -1, false } };
    // Registered up front, so the last two cases have a valid mesh and only their group is wrong.
    zMesh2* mesh = this->MakeMesh("m.zvx2_1");
    for (const auto& c : cases)
    {
        zShapeNode* n = this->Shape("/n");
        // Set on each pass, as the previous pass released its node.
        ctx.SetRootNode(n);
        if (c.mesh)
            n->SetMesh(c.mesh);
        n->SetGroupIndex(c.group);
        TestSupport::RecordingMesh::failLoads = c.failLoad;
        testing::internal::CaptureStdout();
        // Succeeds even when the mesh cannot be loaded; the failure shows only in the output.
        EXPECT_TRUE(n->LoadResources());
        std::string out = testing::internal::GetCapturedStdout();
        if (c.failLoad)
        {
            EXPECT_NE(std::string::npos, out.find("zMeshNode: Error loading mesh 'gone.zvx2'")) << out;
        }
        TestSupport::RecordingMesh::failLoads = false;
        // Counted after loading, so only the two geometry calls are measured.
        size_t before = this->gfx->calls.size();
        EXPECT_TRUE(n->ApplyGeometry(this->scene));
        EXPECT_TRUE(n->RenderGeometry(this->scene, &ctx));
        EXPECT_EQ(before, this->gfx->calls.size());
        n->Release();
    }
    mesh->Release();
}

TEST_F(ShapeNodes, MissingShaderFallsBackToObsolete)
{
    // Created directly because Shape() would already set a valid shader.
    zShapeNode* n = (zShapeNode*)this->ks->New("zshapenode", "/n");
    n->SetShader("nosuchshader");
    testing::internal::CaptureStdout();
    n->LoadResources();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(2, n->GetShaderBucket());
    EXPECT_NE(std::string::npos,
              out.find("WARNING: Shader 'nosuchshader' not found in 'test_renderpath.xml', falling back to shader "
                       "'obsolete'!"))
        << out;
    // The new name takes effect on the bucket through the LoadResources that follows.
    n->SetShader("lit");
    n->LoadResources();
    EXPECT_EQ(1, n->GetShaderBucket());
}

TEST_F(ShapeNodes, TexturesLoadByNameAndBecomeArguments)
{
    zShapeNode* n = this->Shape("/n");
    n->SetTexture(zShaderState::DiffMap0, "textures:a.dds");
    n->SetTexture(zShaderState::BumpMap0, "textures:b.dds");
    testing::internal::CaptureStdout();
    TestSupport::RecordingTexture::failLoads = true;
    EXPECT_TRUE(n->LoadResources()) << "a failed texture does not fail the node";
    TestSupport::RecordingTexture::failLoads = false;
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find("zAbstractShaderNode: Error loading texture 'textures:a.dds'")) << out;
    // A texture that failed to load leaves no argument behind.
    EXPECT_FALSE(n->HasParam(zShaderState::DiffMap0));

    // the next LoadResources retries
    testing::internal::CaptureStdout();
    n->LoadResources();
    // The text is dropped, but the call is needed: gtest allows only one stdout capture at a time.
    testing::internal::GetCapturedStdout();
    // An assert, because the lines below dereference the texture.
    ASSERT_TRUE(n->HasParam(zShaderState::DiffMap0));
    zTexture2* a = n->GetShaderParams().GetArg(zShaderState::DiffMap0).GetTexture();
    ASSERT_NE(nullptr, a);
    EXPECT_STREQ("textures:a.dds", a->GetFilename().Get());
    EXPECT_EQ(1, a->GetRefCount());

    // replacing the name drops the old texture; the new one waits for LoadResources
    a->AddRef();
    // The extra reference keeps the old texture alive for inspection: the count goes from 1 to 2,
    // and back to 1 when the node lets go.
    n->SetTexture(zShaderState::DiffMap0, "textures:c.dds");
    EXPECT_FALSE(n->AreResourcesValid());
    EXPECT_EQ(1, a->GetRefCount());
    a->Release();
    testing::internal::CaptureStdout();
    n->LoadResources();
    testing::internal::GetCapturedStdout();
    EXPECT_STREQ("textures:c.dds",
                 n->GetShaderParams().GetArg(zShaderState::DiffMap0).GetTexture()->GetFilename().Get());

    // the invalid parameter warns and changes nothing
    testing::internal::CaptureStdout();
    n->SetTexture(zShaderState::InvalidParameter, "x.dds");
    n->SetFloat(zShaderState::InvalidParameter, 1.0f);
    out = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find("WARNING: invalid shader parameter in object 'n'")) << out;
    EXPECT_EQ(nullptr, n->GetTexture(zShaderState::InvalidParameter));
    n->UnloadResources();
}

TEST_F(ShapeNodes, ParametersReachTheShaderOncePerRunOrPerInstance)
{
    zShapeNode* n = this->Shape("/n");
    n->SetVector(zShaderState::MatDiffuse, vector4(1, 0, 0, 1));
    CountingShader* shader = new CountingShader;
    // Both contexts share one node, so any difference in the blocks comes from the overrides
    // alone.
    zRenderContext plain, overriding;
    plain.SetRootNode(n);
    overriding.SetRootNode(n);
    overriding.GetShaderOverrides().SetArg(zShaderState::MatDiffuse, zShaderArg(vector4(0.5f, 0, 0, 1)));

    // without animators the node's block goes once per run
    n->ApplyShader(this->scene, shader);
    EXPECT_EQ(shader, this->gfx->GetShader());
    n->RenderShader(this->scene, shader, &plain);
    n->RenderShader(this->scene, shader, &plain);
    EXPECT_EQ(1, shader->setParams);
    // an instance with overrides, then one without: the node's own again
    n->RenderShader(this->scene, shader, &overriding);
    // The override replaced the node's values in the shader, so they must be sent again: red runs
    // 1.0, 0.5, 1.0.
    n->RenderShader(this->scene, shader, &plain);
    EXPECT_EQ((std::vector<float>{ 1.0f, 0.5f, 1.0f }), shader->lastDiffuseR);

    // The server lets go of the shader before the test gives up its own reference.
    this->gfx->SetShader(0);
    shader->Release();
}

}  // namespace shapenode_test
