// Mesh resources, the mesh copy loader, the dynamic mesh and the fog
// server; meshes on the OpenGL device under a virtual X server.
#include <gtest/gtest.h>
#include "engine/gfx2/zd3d9mesh.h"
#include "engine/gfx2/zdynamicmesh.h"
#include "engine/gfx2/zfogserver.h"
#include "engine/resource/zmeshcopyresourceloader.h"
#include "support/devicefixture.h"
#include "support/recordinggfxserver.h"

// kept to this file: the test files are compiled in batches
namespace gfx2_mesh_test
{

namespace
{
using TestSupport::RGB;

// The program reads one attribute, a position at location 0, and one uniform, mvp. The drawing
// test therefore has to upload the matrix itself once the program is bound.
const char* const FlatVertexSource =
    "layout(location = 0) in vec3 position;\n"
    "uniform mat4 mvp;\n"
    "void main() { gl_Position = hvClip(mvp * vec4(position, 1.0)); }\n";
// Flat yellow with no lighting or texture reads back as 255, 255, 0, so a single pixel tells
// covered from uncovered.
const char* const FlatFragmentSource =
    "out vec4 outColor;\n"
    "void main() { outColor = vec4(1.0, 1.0, 0.0, 1.0); }\n";

/// a z3d2 file of positions: two groups, the second naming only vertex 3
std::string
QuadFile(int numEdges)
{
    // These counts must agree with the lines that follow: four v lines of three numbers, three t
    // lines and numEdges e lines.
    std::string s = "type z3d2\nnumgroups 2\nnumvertices 4\nvertexwidth 3\nnumtris 3\nnumedges " +
                    std::to_string(numEdges) + "\nvertexcomps coord\n";
    // The first group takes vertices 0 to 3, triangles 0 and 1 and all edges. The second takes one
    // vertex from 3 on, one triangle from 2 on and no edges.
    s += "g 0 4 0 2 0 " + std::to_string(numEdges) + "\ng 3 1 2 1 0 0\n";
    s += "v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv 2 3 4\n";
    // The first triangle, 0 2 1, is the half of the square below its diagonal. The last one names
    // vertex 3 three times, so it has no area and the box around it has no extent.
    s += "t 0 2 1\nt 0 3 2\nt 3 3 3\n";
    // The closing 2 of each line is the value the copy test later expects in vertex[1] of an edge.
    for (int i = 0; i < numEdges; i++)
        s += "e 0 1 0 2\n";
    return s;
}

// Fixture that opens the display before each test and keeps one reference to each object in held.
// A test can stop at a failed ASSERT without leaking, because TearDown still runs.
class Meshes : public TestSupport::DeviceFixture
{
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        // Without a graphics server there is nothing to open, so a null gfx skips this step
        // instead of crashing.
        if (this->gfx)
            this->Open();
    }
    void TearDown() override
    {
        // The references are dropped before the base class takes down the servers that the objects
        // were created from.
        for (zRoot* r : this->held)
            r->Release();
        DeviceFixture::TearDown();
    }
    zMesh2* Mesh(const std::string& name)
    {
        zMesh2* m = this->gfx->NewMesh(name.c_str());
        // The reference passes to held, so callers must not release the returned mesh themselves.
        this->held.push_back(m);
        return m;
    }
    /// loads a mesh file; the printed messages in *out
    zMesh2* LoadFile(const std::string& name, bool* ok, std::string* out = 0)
    {
        zMesh2* m = this->Mesh(name);
        m->SetFilename(name.c_str());
        // Capture covers Load alone. It has to be ended by GetCapturedStdout even when out is
        // null, because gtest allows only one capture of stdout at a time.
        testing::internal::CaptureStdout();
        *ok = m->Load();
        std::string printed = testing::internal::GetCapturedStdout();
        if (out)
            *out = printed;
        return m;
    }
    std::vector<zRoot*> held;
};
} // namespace

TEST_F(Meshes, FilesLoadWithGroupsBoxesAndDraw)
{
    bool ok = false;
    zMesh2* box = this->LoadFile("meshes:box.z3d2", &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(zResource::Valid, box->GetState());
    EXPECT_EQ(24, box->GetNumVertices());
    EXPECT_EQ(36, box->GetNumIndices());
    EXPECT_EQ(8, box->GetVertexWidth());
    // The vertex bytes count twice and the index bytes once: 24 vertices * 8 floats * 4 bytes is
    // 768, doubled 1536, plus 36 * 2 = 72 for 16-bit indices, 1608 in all.
    EXPECT_EQ(24 * 8 * 4 * 2 + 36 * 2, box->GetByteSize());
    EXPECT_EQ(1, box->GetNumGroups());
    EXPECT_FLOAT_EQ(-0.5f, box->Group(0).GetBoundingBox().vmin.x);
    EXPECT_FLOAT_EQ(0.5f, box->Group(0).GetBoundingBox().vmax.y);
    EXPECT_EQ(3u, ((zD3D9Mesh*)box)->GetVertexDeclaration().size());
    zMesh2* zvx2 = this->LoadFile("meshes:box.zvx2", &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(36, zvx2->GetNumIndices());

    // groups: one box over its triangles, one of zero size at vertex 3
    this->Write("quad.z3d2", QuadFile(0));
    zMesh2* quad = this->LoadFile("tst:quad.z3d2", &ok);
    ASSERT_TRUE(ok);
    const bbox3& b0 = quad->Group(0).GetBoundingBox();
    EXPECT_FLOAT_EQ(-1.0f, b0.vmin.x);
    EXPECT_FLOAT_EQ(2.0f, b0.vmax.x); // the second triangle names vertex 3
    const bbox3& b1 = quad->Group(1).GetBoundingBox();
    // Vertex 3 is (2, 3, 4), and the group's only triangle uses nothing else, so the lower and
    // upper y are both 3.
    EXPECT_FLOAT_EQ(3.0f, b1.vmin.y);
    EXPECT_FLOAT_EQ(3.0f, b1.vmax.y);

    // the mesh's buffers through SetMesh draw the quad's first triangle: the
    // lower right half of the view (ortho 4 wide: x 0..1 maps to 32..48)
    std::string log;
    Platform::GLDevice& device = this->gfx->GetDevice();
    unsigned program = device.CreateProgram(FlatVertexSource, FlatFragmentSource, &log);
    ASSERT_NE(0u, program) << log;
    // a plain shader object stands in for an effect: the program is the test's own
    zShader2* shader = (zShader2*)this->ks->New("zshader2", "/tmp/flatshader");
    this->held.push_back(shader);
    ASSERT_TRUE(this->Begin());
    this->gfx->SetShader(shader);
    this->gfx->SetMesh(quad, quad);
    // Bound after SetShader and SetMesh, so that this program is the current one when the draw
    // call runs.
    device.UseProgram(program);
    matrix44 mvp = this->gfx->GetTransform(zGfxServer2::ModelViewProjection);
    device.SetUniformMatrix(device.GetUniform(program, "mvp"), &mvp.m[0][0]);
    // With culling off, the winding of triangle 0 2 1 cannot decide whether it appears.
    device.SetCullMode(Platform::GLDevice::CullNone);
    // Three indices from 0 on select the first triangle only; the vertex range still spans all
    // four vertices of the group.
    this->gfx->SetIndexRange(0, 3);
    this->gfx->SetVertexRange(0, 4);
    this->gfx->DrawIndexedNS(zGfxServer2::TriangleList);
    // One unit is 16 pixels and the centre is at 32, so pixel (44, 36) is x = 12 / 16 and y = -4 /
    // 16. That lies below the diagonal y = x, while the next point lies above it.
    EXPECT_EQ((RGB{ 255, 255, 0 }), this->Pixel(44, 36)); // (0.75, -0.25)
    EXPECT_EQ((RGB{ 0, 0, 0 }), this->Pixel(20, 28));     // (-0.75, 0.25)
    this->End();
    device.DeleteProgram(program);
    // the presented frame's statistics outlast an offscreen frame after it
    EXPECT_EQ(1, this->gfx->GetLastFrameStats().drawCalls);
    EXPECT_EQ(1, this->gfx->GetLastFrameStats().primitives);
    ASSERT_TRUE(this->gfx->BeginFrame());
    this->gfx->EndFrame();
    EXPECT_EQ(1, this->gfx->GetLastFrameStats().drawCalls);

    // unloading any mesh empties the server's current meshes
    this->gfx->SetMesh(quad, quad);
    // The mesh unloaded here is not the one just set, yet GetVertexMesh must return null
    // afterwards.
    zvx2->Unload();
    EXPECT_EQ(nullptr, this->gfx->GetVertexMesh());
    EXPECT_EQ(0, zvx2->GetByteSize());
}

// mesh files are outside input: whatever is wrong, the mesh stays unloaded
TEST_F(Meshes, BadFilesAreRefusedAndStayUnloaded)
{
    std::string quad = QuadFile(0);
    // The three t lines take 24 characters, so cutting 20 leaves only "t 0 " of them. The header
    // still promises three triangles, and the reader runs out of data.
    this->Write("cut.z3d2", quad.substr(0, quad.size() - 20));
    // The extension is matched with its case: ZVX2 in capitals counts as an unsupported type,
    // whatever the content.
    this->Write("upper.ZVX2", "ZVX2");
    // A right magic with a bad remainder gives the same message as a file that does not exist, not
    // the "could not read" of the cut text file.
    this->Write("bad.zvx2", "ZVX2 but nothing after the magic");
    this->Write("empty.z3d2", "");
    // This text is complete and well formed, but zero triangles means zero indices, and a mesh
    // file without indices is refused.
    this->Write("noindices.z3d2",
                "type z3d2\nnumgroups 1\nnumvertices 1\nvertexwidth 3\nnumtris 0\nnumedges 0\nvertexcomps coord\n"
                "g 0 1 0 0 0 0\nv 0 0 0\n");
    struct
    {
        const char* name;
        const char* message;
    } const table[] = {
        { "tst:missing.zvx2", "could not open file 'tst:missing.zvx2'" },
        { "tst:cut.z3d2", "could not read file 'tst:cut.z3d2'" },
        { "tst:upper.ZVX2", "filetype not supported" },
        { "tst:bad.zvx2", "could not open file 'tst:bad.zvx2'" },
        { "tst:empty.z3d2", "could not open file" },
        { "tst:noindices.z3d2", "holds no group, vertex or index" },
    };
    for (const auto& row : table)
    {
        // Starting from true makes the check below prove that Load itself returned false.
        bool ok = true;
        std::string out;
        zMesh2* m = this->LoadFile(row.name, &ok, &out);
        EXPECT_FALSE(ok) << row.name;
        EXPECT_EQ(zResource::Unloaded, m->GetState()) << row.name;
        EXPECT_EQ(0, m->GetByteSize()) << row.name;
        EXPECT_NE(std::string::npos, out.find(row.message)) << row.name << ": " << out;
    }
}

TEST_F(Meshes, UsagesEmptyMeshesAndALostDevice)
{
    // no file, no loader: buffers and a declaration, Empty for the owner
    zMesh2* empty = this->Mesh("");
    empty->SetVertexComponents(zVertexComponents::Coord | zVertexComponents::Uv0);
    empty->SetNumVertices(100);
    // Load succeeds with nothing to read. Empty then tells the owner that the buffers exist but
    // hold no data yet.
    ASSERT_TRUE(empty->Load());
    EXPECT_EQ(zResource::Empty, empty->GetState());
    EXPECT_NE(0u, ((zD3D9Mesh*)empty)->GetVertexBuffer());
    // No index count was set, so no index buffer is made, and the handle stays 0.
    EXPECT_EQ(0u, ((zD3D9Mesh*)empty)->GetIndexBuffer());
    EXPECT_EQ(2u, ((zD3D9Mesh*)empty)->GetVertexDeclaration().size());

    // ReadOnly: memory only; a range lock points into it
    zMesh2* readOnly = this->Mesh("");
    readOnly->SetVertexUsage(zMesh2::ReadOnly);
    readOnly->SetIndexUsage(zMesh2::ReadOnly);
    readOnly->SetVertexComponents(zVertexComponents::Coord);
    readOnly->SetNumVertices(20);
    readOnly->SetNumIndices(6);
    ASSERT_TRUE(readOnly->Load());
    EXPECT_EQ(0u, ((zD3D9Mesh*)readOnly)->GetVertexBuffer());
    EXPECT_EQ(0u, ((zD3D9Mesh*)readOnly)->GetIndexBuffer());
    float* all = readOnly->LockVertices(0);
    readOnly->UnlockVertices();
    // Range locks count in vertices while the pointer counts in floats: vertex 10 * width 3 = 30
    // floats past the start.
    EXPECT_EQ(all + 30, readOnly->LockVertexRange(0, 10, 5));
    readOnly->UnlockVertices();

    // a lost device: WriteOnly meshes come back Empty, others stay
    zMesh2* dynamic = this->Mesh("");
    dynamic->SetVertexUsage(zMesh2::WriteOnly);
    dynamic->SetIndexUsage(zMesh2::WriteOnly);
    dynamic->SetVertexComponents(zVertexComponents::Coord);
    dynamic->SetNumVertices(10);
    ASSERT_TRUE(dynamic->Load());
    bool ok = false;
    zMesh2* box = this->LoadFile("meshes:box.zvx2", &ok);
    ASSERT_TRUE(ok);
    this->gfx->OnDeviceLost(false);
    EXPECT_EQ(zResource::Lost, dynamic->GetState());
    EXPECT_EQ(zResource::Valid, box->GetState());
    this->gfx->OnDeviceRestored(false);
    EXPECT_EQ(zResource::Empty, dynamic->GetState());
    // The buffer is back after the restore, but its contents are not, which is why the state is
    // Empty and not Valid.
    EXPECT_NE(0u, ((zD3D9Mesh*)dynamic)->GetVertexBuffer());
    EXPECT_EQ(zResource::Valid, box->GetState());

    // offsets of components by the pairs' present members
    zMesh2* layout = this->Mesh("");
    layout->SetVertexComponents(zVertexComponents::Coord | zVertexComponents::NormalUB4N | zVertexComponents::Uv0S2 |
                                zVertexComponents::Uv1);
    // The width counts floats: Coord 3, NormalUB4N 1, Uv0S2 1 and Uv1 2 make 7. Uv1 comes after
    // the first three, at 3 + 1 + 1 = 5.
    EXPECT_EQ(7, layout->GetVertexWidth());
    EXPECT_EQ(5, layout->GetVertexComponentOffset(zVertexComponents::Uv1));
    EXPECT_EQ(0, layout->GetVertexComponentOffset(zVertexComponents::Coord));
    // In this style gtest starts the test binary again for the death check and reruns the test up
    // to that statement, instead of only forking a process that may already have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(layout->GetVertexComponentOffset(zVertexComponents::NormalUB4N), "Requested component");
}

TEST_F(Meshes, ResourceLoadersFillOrFail)
{
    this->Write("quad.z3d2", QuadFile(2));
    bool ok = false;
    zMesh2* src = this->LoadFile("tst:quad.z3d2", &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(2, src->GetNumEdges());

    // the copy carries fewer components, all indices, groups and edges
    zMeshCopyResourceLoader* loader =
        (zMeshCopyResourceLoader*)this->ks->New("zmeshcopyresourceloader", "/usr/loaders/copy");
    this->held.push_back(loader);
    // The source has to be set before copy->Load, which is when the loader does its work.
    loader->SetSourceMesh(src);
    zMesh2* copy = this->Mesh("copy");
    copy->SetVertexComponents(zVertexComponents::Coord);
    copy->SetResourceLoader("/usr/loaders/copy");
    ASSERT_TRUE(copy->Load());
    EXPECT_EQ(zResource::Valid, copy->GetState());
    EXPECT_TRUE(loader->IsLoaded());
    EXPECT_EQ(2, copy->GetNumGroups());
    // Three triangles of three indices make 9, the degenerate one included.
    EXPECT_EQ(9, copy->GetNumIndices());
    float* v = copy->LockVertices(0);
    // Vertex 3 starts at float 3 * 3, and its z is two further on: the 4 of "v 2 3 4".
    EXPECT_FLOAT_EQ(4.0f, v[3 * 3 + 2]);
    copy->UnlockVertices();
    uint16_t* idx = copy->LockIndices(0);
    // The indices run 0 2 1, 0 3 2, 3 3 3, so entry 4 is the middle one of the second triangle.
    EXPECT_EQ(3, idx[4]);
    copy->UnlockIndices();
    zMesh2::Edge* edges = copy->LockEdges();
    EXPECT_EQ(2, edges[1].vertex[1]);
    copy->UnlockEdges();

    // a loader that cannot fill the mesh reports failure; nothing stays
    zResourceLoader* failing = (zResourceLoader*)this->ks->New("zresourceloader", "/usr/loaders/none");
    this->held.push_back(failing);
    zMesh2* broken = this->Mesh("broken");
    // The plain base class loader exists under this path but cannot fill a mesh, so Load has to
    // fail after the loader has been found.
    broken->SetResourceLoader("/usr/loaders/none");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(broken->Load());
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(zResource::Unloaded, broken->GetState());
    EXPECT_NE(std::string::npos, out.find("could not set up")) << out;
}

TEST_F(Meshes, DynamicMeshSharesAndChunks)
{
    typedef zVertexComponents V;
    EXPECT_STREQ("particles_abefg",
                 zDynamicMesh::MeshName("particles_", V::Coord | V::Normal | V::Uv0 | V::Uv1 | V::Color).Get());
    // Names do not tell all components apart: NormalUB4N gives the same letter b as Normal above,
    // and the four components of the next case give only three letters.
    EXPECT_STREQ("x_ab", zDynamicMesh::MeshName("x_", V::Coord | V::NormalUB4N).Get());
    EXPECT_STREQ("x_ajk", zDynamicMesh::MeshName("x_", V::Coord | V::WeightsUB4N | V::JIndices | V::Coord4).Get());

    zDynamicMesh a, b;
    ASSERT_TRUE(a.Initialize(V::Coord | V::Uv0, 100, "test_"));
    // Same prefix and same components lead to the same mesh, so the request for 5 vertices changes
    // nothing: the mesh keeps the 100 of the first call.
    ASSERT_TRUE(b.Initialize(V::Coord | V::Uv0, 5, "test_"));
    EXPECT_EQ(a.GetMesh(), b.GetMesh());
    EXPECT_EQ(100, b.GetMesh()->GetNumVertices()); // the first one made it
    EXPECT_EQ(zResource::Empty, a.GetMesh()->GetState());
    EXPECT_TRUE(a.IsValid());

    float* p = 0;
    int granted = 0, first = -1;
    a.Begin();
    // A wanted count of 0 asks for whatever is left, here the full 100. Writing must stay within
    // the granted count.
    a.BeginChunk(0, p, granted);
    EXPECT_EQ(100, granted);
    p[0] = 7.0f;
    // EndChunk takes the number really used, 70 of the 100 granted, and returns where the chunk
    // starts. The unused 30 are available to the next chunk.
    a.EndChunk(70, first);
    EXPECT_EQ(0, first);
    float* q = 0;
    // Asking for more than remains is no error: 100 are wanted, 30 granted. The pointer moves on
    // by 70 vertices of 5 floats, Coord 3 plus Uv0 2.
    a.BeginChunk(100, q, granted);
    EXPECT_EQ(30, granted);
    EXPECT_EQ(p + 70 * 5, q);
    a.EndChunk(30, first);
    EXPECT_EQ(70, first);
    // A full mesh grants 0, so a caller has to check the count before it writes. The start
    // returned is then 100, one past the last vertex.
    a.BeginChunk(0, q, granted);
    EXPECT_EQ(0, granted);
    a.EndChunk(0, first);
    EXPECT_EQ(100, first);
    a.End();
    // a lost device leaves the shared mesh loaded and Empty; Begin refills
    this->gfx->OnDeviceLost(false);
    this->gfx->OnDeviceRestored(false);
    EXPECT_TRUE(a.IsValid());
    // Initialize is not called again: the same object goes on working with the restored mesh.
    a.Begin();
    a.End();
}

//------------------------------------------------------------------------------
namespace
{
/// records what the fog server writes
class FogShader : public zShader2
{
public:
    bool usesDirFog = true;
    std::vector<vector4> distances, colors;
    // The value -9 does not occur in the expected results, so finding it later proves that nothing
    // was written.
    vector4 dirFog = vector4(-9, -9, -9, -9);
    bool IsParameterUsed(zShaderState::Param p) override { return p == zShaderState::DirFogParams && usesDirFog; }
    // The array is copied, since the caller's memory may be gone when the test looks. Whatever is
    // not FogDistances lands in colors.
    void SetVector4Array(zShaderState::Param p, const vector4* a, int n) override
    {
        (p == zShaderState::FogDistances ? distances : colors).assign(a, a + n);
    }
    void SetVector4(zShaderState::Param p, const vector4& v) override
    {
        if (p == zShaderState::DirFogParams)
            dirFog = v;
    }
};

// Fixture that puts a recording graphics server under a real fog server, so the values computed
// can be checked without a device.
class Fog : public TestSupport::KernelFixture
{
protected:
    void SetUp() override
    {
        KernelFixture::SetUp();
        this->gfx = TestSupport::RecordingGfxServer::Install(this->ks);
        this->fog = (zFogServer*)this->ks->New("zfogserver", "/sys/servers/fog");
        this->shader = new FogShader;
    }
    void TearDown() override
    {
        // The server lets go of its current shader first, so it does not hold one that the next
        // line may destroy.
        this->gfx->SetShader(0);
        this->shader->Release();
        this->fog->Release();
        KernelFixture::TearDown();
    }
    TestSupport::RecordingGfxServer* gfx = 0;
    zFogServer* fog = 0;
    FogShader* shader = 0;
};
} // namespace

TEST_F(Fog, DefaultsAndArithmetic)
{
    EXPECT_EQ(this->fog, zFogServer::Instance());
    this->fog->SetFogParams(this->shader);
    ASSERT_EQ(2u, this->shader->distances.size());
    for (int i = 0; i < 2; i++)
    {
        const vector4& d = this->shader->distances[i];
        // The last component is far minus near: 1000 - 100 = 900. With near set to 50 below, it
        // becomes 950.
        EXPECT_EQ(vector4(100, 1000, 100, 900), d) << i;
        const vector4& c = this->shader->colors[i];
        EXPECT_EQ(vector4(0.5f, 0.5f, 1.0f, 0.0f), c) << i;
    }
    this->fog->secondaryFog.intensity = 0.25f;
    this->fog->primaryFog.nearDist = 50.0f;
    this->fog->SetFogParams(this->shader);
    // The alpha written is one minus the intensity: 1 - 0.25 = 0.75. Entry 1 is the secondary fog,
    // and entry 0 keeps its 0.
    EXPECT_FLOAT_EQ(0.75f, this->shader->colors[1].w);
    EXPECT_FLOAT_EQ(0.0f, this->shader->colors[0].w);
    EXPECT_FLOAT_EQ(950.0f, this->shader->distances[0].w);

    // directional fog through the inverse model matrix of the current shape
    this->gfx->SetShader(this->shader);
    this->gfx->SetTransform(zGfxServer2::Model, matrix44());
    this->fog->SetDirFogParams();
    EXPECT_FLOAT_EQ(-1.0f, this->shader->dirFog.z);
    // The last component follows coneAngle: 1000 with the default angle, and 1 once the angle is
    // set to pi below.
    EXPECT_FLOAT_EQ(1000.0f, this->shader->dirFog.w);
    this->fog->coneAngle = 3.1415927f;
    matrix44 moved;
    moved.scale(vector3(2, 2, 2));
    moved.set_translation(vector3(5, 6, 7)); // translation does not act on w = 0
    this->gfx->SetTransform(zGfxServer2::Model, moved);
    this->fog->direction = vector4(3, 0, 4, 0);
    this->fog->SetDirFogParams();
    // The inverse of the scale turns (3, 0, 4) into (1.5, 0, 2) with length 2.5. Dividing by the
    // length gives 0.6 and 0.8, so the model's scale drops out.
    EXPECT_NEAR(0.6f, this->shader->dirFog.x, 1e-6f);
    EXPECT_NEAR(0.8f, this->shader->dirFog.z, 1e-6f);
    EXPECT_FLOAT_EQ(1.0f, this->shader->dirFog.w);
    // a shader without the variable is left alone
    this->shader->usesDirFog = false;
    this->shader->dirFog = vector4(-9, -9, -9, -9);
    this->fog->SetDirFogParams();
    EXPECT_EQ(vector4(-9, -9, -9, -9), this->shader->dirFog);
}

}  // namespace gfx2_mesh_test
