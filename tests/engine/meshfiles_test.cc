//------------------------------------------------------------------------------
//  Mesh files: the ZVX2 and z3d2 readers, the writers and the converter.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#include "engine/gfx2/zz3d2loader.h"
#include "engine/gfx2/zzvx2loader.h"
#include "engine/tools/zmeshbuilder.h"
#include "engine/tools/zmeshsaver.h"
#include "support/kernelfixture.h"
#include "support/testpaths.h"

// kept to this file: the test files are compiled in batches
namespace meshfiles_test
{

namespace
{
/// little-endian file bytes
class Bytes
{
public:
    // Writes the low byte first whatever the machine's own byte order. The cast to unsigned keeps
    // zero bits coming in from the top for negative values. Returning the object lets calls be
    // chained in file order.
    Bytes& I32(int32_t v)
    {
        for (int i = 0; i < 4; i++) s.push_back((char)((uint32_t)v >> (8 * i)));
        return *this;
    }
    Bytes& F32(float f)
    {
        uint32_t u;
        // Copies the bit pattern without converting the number, so 1.0 goes out as 00 00 80 3F.
        memcpy(&u, &f, 4);
        return I32((int32_t)u);
    }
    Bytes& U16(uint16_t v)
    {
        s.push_back((char)(v & 0xFF));
        s.push_back((char)(v >> 8));
        return *this;
    }
    Bytes& Text(const char* t)
    {
        s += t;
        return *this;
    }
    std::string s;
};

/// the 94-byte file of one triangle with positions only
std::string
TriangleZvx2()
{
    Bytes b;
    // Seven words of header: magic, groups, vertices, floats per vertex, triangles, edges and
    // component mask. The magic is ZVX2 stored as a little-endian word, hence reversed in the
    // file.
    b.Text("2XVZ").I32(1).I32(3).I32(3).I32(1).I32(0).I32(1);
    // The group: first vertex and count, first triangle and count, first edge and count. The sizes
    // add up to 28 header + 24 group + 36 positions + 6 index bytes = 94.
    b.I32(0).I32(3).I32(0).I32(1).I32(0).I32(0);
    b.F32(0).F32(0).F32(0).F32(1).F32(0).F32(0).F32(0).F32(1).F32(0);
    b.U16(0).U16(1).U16(2);
    return b.s;
}

// The old format counts vertices and texcoords from 1 and has no header.
const char* const TriZ3d = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\nf 1/1 2/2 3/3\n";

// Here indices count from 0, and the width of 5 is three floats of position plus two of uv. The
// spaces at the line ends matter, as the writer's output is compared with this text byte by byte.
const char* const TriZ3d2 = "type z3d2\n"
                            "numgroups 1\n"
                            "numvertices 3\n"
                            "vertexwidth 5\n"
                            "numtris 1\n"
                            "numedges 0\n"
                            "vertexcomps coord uv0 \n"
                            "g 0 3 0 1 0 0\n"
                            "v 0.000000 0.000000 0.000000 0.000000 0.000000 \n"
                            "v 1.000000 0.000000 0.000000 1.000000 0.000000 \n"
                            "v 0.000000 1.000000 0.000000 0.000000 1.000000 \n"
                            "t 0 1 2\n";

typedef zMeshBuilder::Vertex Vertex;

/// a builder whose vertices carry every component, in two groups, with edges
void
FillFullMesh(zMeshBuilder& b)
{
    for (int i = 0; i < 5; i++)
    {
        float f = (float)i;
        Vertex v;
        v.SetCoord(vector3(f, f * 0.5f, -f));
        // The values are short binary fractions that six decimals write exactly, and the weights
        // further down add up to 1, so what a round trip loses comes from the format and not from
        // this data.
        v.SetNormal(vector3(0.0f, 1.0f, 0.0f));
        v.SetTangent(vector3(1.0f, 0.0f, 0.0f));
        v.SetBinormal(vector3(0.0f, 0.0f, 1.0f));
        v.SetColor(vector4(0.25f, 0.5f, 0.75f, 1.0f));
        for (int l = 0; l < 4; l++) v.SetUv(l, vector2(0.125f * l, f * 0.25f));
        v.SetWeights(vector4(0.5f, 0.25f, 0.25f, 0.0f));
        v.SetJointIndices(vector4(1.0f, 2.0f, 3.0f, 0.0f));
        b.AddVertex(v);
    }
    // The last column is the group. Group 1 uses only vertices 2 to 4. The sides 1-2 and 2-3 are
    // walked in opposite directions by their two triangles, so nine sides become seven edges.
    const int tris[3][4] = { { 0, 1, 2, 0 }, { 2, 1, 3, 0 }, { 2, 3, 4, 1 } };
    for (const auto& t : tris)
    {
        zMeshBuilder::Triangle tri;
        tri.SetVertexIndices(t[0], t[1], t[2]);
        tri.SetGroupId(t[3]);
        b.AddTriangle(tri);
    }
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(b.BuildEdges());
}

void
ExpectSameVertices(const zMeshBuilder& a, const zMeshBuilder& b, float tol)
{
    // Stops here on unequal counts, since the loop indexes both meshes with the count of the
    // first.
    ASSERT_EQ(a.GetNumVertices(), b.GetNumVertices());
    for (int i = 0; i < a.GetNumVertices(); i++)
    {
        const Vertex& x = a.GetVertexAt(i);
        const Vertex& y = b.GetVertexAt(i);
        EXPECT_EQ(x.GetComponentMask(), y.GetComponentMask()) << "vertex " << i;
        const float* fx = &x.coord.x;
        const float* fy = &y.coord.x;
        // coord .. jointIndices are plain floats in a row
        int n = (int)((const float*)&x.compMask - fx);
        // The count n comes from the distance between coord and compMask, so a member placed
        // between them must be made of floats. Components that the mask lacks are compared as
        // well, so their stored values have to match too.
        for (int k = 0; k < n; k++)
        {
            EXPECT_NEAR(fx[k], fy[k], tol) << "vertex " << i << " float " << k;
        }
    }
}

void
ExpectSameTriangles(const zMeshBuilder& a, const zMeshBuilder& b)
{
    // Compares corners in order and group ids, so a mesh that was sorted or rewound in between
    // does not pass.
    ASSERT_EQ(a.GetNumTriangles(), b.GetNumTriangles());
    for (int i = 0; i < a.GetNumTriangles(); i++)
    {
        for (int k = 0; k < 3; k++)
        {
            EXPECT_EQ(a.GetTriangleAt(i).vertexIndex[k], b.GetTriangleAt(i).vertexIndex[k]);
        }
        EXPECT_EQ(a.GetTriangleAt(i).groupId, b.GetTriangleAt(i).groupId);
    }
}
} // namespace

// Names with the "tst:" prefix go through the engine's file server, while Write, Read and Path
// take the same names without it.
class MeshFiles : public TestSupport::KernelFixture
{
protected:
    void TearDown() override
    {
        // The platform is a static setting of the builder and outlives a test. Resetting it here
        // also covers tests that end early or leave it changed, as the packed normals test does.
        zMeshBuilder::SetPlatform(0);
        TestSupport::KernelFixture::TearDown();
    }
    /// opens a reader on a file of the scratch folder
    template<class LOADER>
    std::unique_ptr<LOADER> OpenLoader(const std::string& name, const std::string& bytes, bool expectOpen = true)
    {
        // The file is written anew on each call, so the loops below can reuse one name for many
        // contents.
        this->Write(name, bytes);
        std::unique_ptr<LOADER> l(new LOADER);
        l->SetFilename(("tst:" + name).c_str());
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        // When opening is meant to fail, the caller gets a reader that is not open.
        EXPECT_EQ(expectOpen, l->Open()) << name;
        return l;
    }
    /// every read of an opened reader; false when one is refused
    static bool ReadAll(zMeshLoader& l, bool wide = false)
    {
        // The width counts floats, hence the factor 4. The extra byte keeps data() from being null
        // when a count is zero, and it is left out of the size handed to the reader.
        std::vector<char> v((size_t)l.GetNumVertices() * l.GetVertexWidth() * 4 + 1);
        std::vector<char> i((size_t)l.GetNumIndices() * (wide ? 4 : 2) + 1);
        std::vector<char> e((size_t)l.GetNumEdges() * 8 + 1);
        // Chosen before reading, as it decides whether an index takes 2 or 4 bytes in the buffer.
        l.SetIndexType(wide ? zMeshLoader::Index32 : zMeshLoader::Index16);
        // Vertices, indices and edges are read in the order in which they lie in the file, and the
        // first refusal stops the rest.
        bool ok = l.ReadVertices(v.data(), (int)v.size() - 1) && l.ReadIndices(i.data(), (int)i.size() - 1);
        // ReadEdges returns false on a file without edges, which would look like a refusal here.
        if (ok && l.GetNumEdges() > 0)
        {
            ok = l.ReadEdges(e.data(), (int)e.size() - 1);
        }
        // Reached after a refused read too, so the file does not stay open.
        l.Close();
        return ok;
    }
};

//------------------------------------------------------------------------------
TEST_F(MeshFiles, WritesTheTriangleAsItsExact94Bytes)
{
    zMeshBuilder b;
    const float pos[3][3] = { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } };
    for (const auto& p : pos)
    {
        Vertex v;
        v.SetCoord(vector3(p[0], p[1], p[2]));
        b.AddVertex(v);
    }
    zMeshBuilder::Triangle t;
    t.SetVertexIndices(0, 1, 2);
    b.AddTriangle(t);
    ASSERT_TRUE(b.Save(this->fs, "tst:tri.zvx2"));
    std::string bytes = this->Read("tri.zvx2");
    EXPECT_EQ(94u, bytes.size());
    // The expected bytes are put together by hand above, so a mistake made alike in writer and
    // reader cannot hide in the round trip that follows.
    EXPECT_EQ(TriangleZvx2(), bytes);

    zMeshBuilder back;
    ASSERT_TRUE(back.Load(this->fs, "tst:tri.zvx2"));
    ExpectSameVertices(b, back, 0.0f);
    ExpectSameTriangles(b, back);
    bbox3 box = back.GetGroupBBox(0);
    EXPECT_EQ(vector3(0, 0, 0), box.vmin);
    EXPECT_EQ(vector3(1, 1, 0), box.vmax);
}

TEST_F(MeshFiles, ReadsTheTriangleFileThroughTheZvx2Reader)
{
    auto l = this->OpenLoader<zZvx2Loader>("tri.zvx2", TriangleZvx2());
    EXPECT_EQ(1, l->GetNumGroups());
    EXPECT_EQ(3, l->GetNumVertices());
    EXPECT_EQ(3, l->GetVertexWidth());
    // The file stores one triangle; the reader speaks of its three indices.
    EXPECT_EQ(3, l->GetNumIndices());
    EXPECT_EQ(0, l->GetNumEdges());
    EXPECT_EQ(1, l->GetVertexComponents());
    EXPECT_EQ(0, l->GetGroup(0).GetFirstIndex());
    EXPECT_EQ(3, l->GetGroup(0).GetNumIndices());
    float v[9];
    uint16_t idx[3];
    ASSERT_TRUE(l->ReadVertices(v, sizeof(v)));
    ASSERT_TRUE(l->ReadIndices(idx, sizeof(idx)));
    // Entry 3 is the x of vertex 1, and entry 7 is the y of vertex 2.
    EXPECT_EQ(1.0f, v[3]);
    EXPECT_EQ(1.0f, v[7]);
    EXPECT_EQ(2, idx[2]);
    uint16_t edges[4];
    EXPECT_FALSE(l->ReadEdges(edges, 0)); // no edges in a ZVX2 file: false
    l->Close();
}

TEST_F(MeshFiles, OldZ3dBecomesTheTwelveLinesOfZ3d2)
{
    this->Write("tri.z3d", TriZ3d);
    zMeshBuilder b;
    ASSERT_TRUE(b.Load(this->fs, "tst:tri.z3d"));
    ASSERT_EQ(3, b.GetNumVertices());
    EXPECT_EQ(Vertex::Coord | Vertex::Uv0, b.GetVertexAt(0).GetComponentMask());
    ASSERT_EQ(1, b.GetNumTriangles());
    // The text has no group line, and its triangle lands in group 0.
    EXPECT_EQ(0, b.GetTriangleAt(0).groupId);
    ASSERT_TRUE(b.Save(this->fs, "tst:tri.z3d2"));
    // The face "1/1 2/2 3/3" has become "t 0 1 2": counting from 1 has turned into counting from
    // 0.
    EXPECT_EQ(TriZ3d2, this->Read("tri.z3d2"));
}

TEST_F(MeshFiles, EveryFormatReadsBackWhatWasWritten)
{
    zMeshBuilder full;
    FillFullMesh(full);
    // Meshes are compared by triangle index, so the order is settled first. These triangles are
    // already in sorted order, which keeps the face numbers of the edges built earlier valid.
    full.SortTriangles();
    for (const char* name : { "tst:full.z3d2", "tst:full.zvx2" })
    {
        zMeshBuilder b;
        // Each format starts from its own copy, so nothing that Save does to a builder reaches the
        // next round.
        b.CopyFrom(full);
        ASSERT_TRUE(b.Save(this->fs, name)) << name;
        zMeshBuilder back;
        ASSERT_TRUE(back.Load(this->fs, name)) << name;
        // The text format prints six decimals, so a value may be off by half of the last digit.
        ExpectSameVertices(b, back, 0.0000005f);
        ExpectSameTriangles(b, back);
    }
    // edges travel in both formats
    ASSERT_TRUE(full.Save(this->fs, "tst:edges.zvx2"));
    ASSERT_TRUE(full.Save(this->fs, "tst:edges.z3d2"));
    zZvx2Loader l;
    l.SetFilename("tst:edges.zvx2");
    ASSERT_TRUE(l.Open());
    ASSERT_EQ(full.GetNumEdges(), l.GetNumEdges());
    ASSERT_EQ(2, l.GetNumGroups());
    // Group 0 has two triangles, so the indices of group 1 start at 6.
    EXPECT_EQ(6, l.GetGroup(1).GetFirstIndex());
    std::vector<float> v(l.GetNumVertices() * l.GetVertexWidth());
    std::vector<uint16_t> i(l.GetNumIndices());
    std::vector<zMeshLoader::Edge> e(l.GetNumEdges());
    // Buffer sizes are given in bytes: 4 per float, 2 per index and 8 per edge of four 16-bit
    // values.
    ASSERT_TRUE(l.ReadVertices(v.data(), (int)v.size() * 4));
    ASSERT_TRUE(l.ReadIndices(i.data(), (int)i.size() * 2));
    ASSERT_TRUE(l.ReadEdges(e.data(), (int)e.size() * 8));
    for (int k = 0; k < full.GetNumEdges(); k++)
    {
        EXPECT_EQ(full.GetEdgeAt(k).faceIndex[0], e[k].face[0]);
        EXPECT_EQ(full.GetEdgeAt(k).faceIndex[1], e[k].face[1]);
        EXPECT_EQ(full.GetEdgeAt(k).vertexIndex[0], e[k].vertex[0]);
        EXPECT_EQ(full.GetEdgeAt(k).vertexIndex[1], e[k].vertex[1]);
    }
    l.Close();

    // the same through z3d2 and its reader, edge lines included
    zZ3d2Loader t;
    t.SetFilename("tst:edges.z3d2");
    ASSERT_TRUE(t.Open());
    EXPECT_EQ(full.GetNumEdges(), t.GetNumEdges());
    EXPECT_TRUE(ReadAll(t));

    // packed: normals, uvs, colours and weights come back within their precision
    zMeshBuilder packed;
    packed.CopyFrom(full);
    packed.SetPackNormals(true);
    packed.SetPackUvs(true);
    packed.SetPackColors(true);
    packed.SetPackWeights(true);
    ASSERT_TRUE(packed.Save(this->fs, "tst:packed.zvx2"));
    zMeshBuilder back;
    ASSERT_TRUE(back.Load(this->fs, "tst:packed.zvx2"));
    // The loosest packing spreads -1 to 1 over 255 steps of about 0.008, so 0.01 is enough. The
    // component masks are compared as well, so the loaded vertices must show the plain components
    // and not the packed ones.
    ExpectSameVertices(packed, back, 0.01f);

    // one z3d file per group, numbered from 1 within the group's vertex range
    zMeshBuilder groups;
    groups.CopyFrom(full);
    // The name gets the group number before its extension, so this one call writes a_0.z3d and
    // a_1.z3d.
    ASSERT_TRUE(groups.Save(this->fs, "tst:a.z3d"));
    zMeshBuilder g1;
    ASSERT_TRUE(g1.Load(this->fs, "tst:a_1.z3d"));
    EXPECT_EQ(3, g1.GetNumVertices()); // vertices 2 to 4
    // Triangle 2 3 4 is written relative to the lowest vertex of its group: 2 becomes 1, 3 becomes
    // 2 and 4 becomes 3.
    EXPECT_NE(std::string::npos, this->Read("a_1.z3d").find("f 1 2 3\n"));
    EXPECT_NE(std::string::npos, this->Read("a_0.z3d").find("vt1 "));
}

TEST_F(MeshFiles, ReadersHandOutOnlyTheValidComponents)
{
    // coord, normal and uv0 (width 8) read as coord and uv0 (width 5): slots 0-2 and 6-7
    std::string z3d2 = "type z3d2\nnumgroups 1\nnumvertices 1\nvertexwidth 8\nnumtris 1\nnumedges 0\n"
                       "vertexcomps coord normal uv0\ng 0 1 0 1 0 0\nv 1 2 3 4 5 6 7 8\nt 0 0 0\n";
    zMeshBuilder b;
    this->Write("one.z3d2", z3d2);
    ASSERT_TRUE(b.Load(this->fs, "tst:one.z3d2"));
    // Loading the text and saving it again gives two files with the same eight floats, one for
    // each reader.
    ASSERT_TRUE(b.Save(this->fs, "tst:one.zvx2"));
    for (const char* name : { "tst:one.z3d2", "tst:one.zvx2" })
    {
        // Both branches need a common pointer type, so the first is cast to the base class.
        std::unique_ptr<zMeshLoader> l(strstr(name, "zvx2") ? (zMeshLoader*)new zZvx2Loader : new zZ3d2Loader);
        l->SetFilename(name);
        l->SetValidVertexComponents(zVertexComponents::Coord | zVertexComponents::Uv0);
        ASSERT_TRUE(l->Open());
        // The file still stores 8 floats per vertex. GetVertexWidth gives what is handed out, 3 +
        // 2, and that is the size the buffer needs.
        EXPECT_EQ(5, l->GetVertexWidth());
        float v[5];
        ASSERT_TRUE(l->ReadVertices(v, sizeof(v)));
        const float want[5] = { 1, 2, 3, 7, 8 };
        for (int i = 0; i < 5; i++) EXPECT_EQ(want[i], v[i]) << name;
        l->Close();
    }
}

TEST_F(MeshFiles, Z3d2HeaderDetails)
{
    // an unknown word in vertexcomps is ignored; no type line is accepted
    auto l = this->OpenLoader<zZ3d2Loader>(
        "comps.z3d2", "numgroups 1\nvertexcomps coord normal bogus uv0\nvertexwidth 8\ng 0 0 0 0 0 0\n");
    // 0xB is 1 + 2 + 8 for coord, normal and uv0. The unknown word adds no bit and no width, so 3
    // + 3 + 2 still agrees with the stated 8.
    EXPECT_EQ(0xB, l->GetFileVertexComponents());
    l->Close();
    // The type line may be missing, but when present it has to say z3d2.
    this->OpenLoader<zZ3d2Loader>("type.z3d2", "type z3d\nnumgroups 0\nvertexcomps coord\nvertexwidth 3\n", false);
}

TEST_F(MeshFiles, Index32WidensWithoutSign)
{
    // 65536 vertices make 65535, the largest 16-bit index, a valid one.
    const int n = 65536;
    Bytes b;
    b.Text("2XVZ").I32(1).I32(n).I32(3).I32(1).I32(0).I32(1);
    b.I32(0).I32(n).I32(0).I32(1).I32(0).I32(0);
    // Three zero floats for each vertex; only the count matters here.
    b.s.append((size_t)n * 12, '\0');
    b.U16(0xFFFF).U16(0).U16(1);
    auto l = this->OpenLoader<zZvx2Loader>("wide.zvx2", b.s);
    l->SetIndexType(zMeshLoader::Index32);
    std::vector<float> v((size_t)n * 3);
    uint32_t idx[3];
    ASSERT_TRUE(l->ReadVertices(v.data(), (int)v.size() * 4));
    ASSERT_TRUE(l->ReadIndices(idx, sizeof(idx)));
    // Widened as a signed value, 0xFFFF would come out as 4294967295.
    EXPECT_EQ(65535u, idx[0]);
    l->Close();
}

//------------------------------------------------------------------------------
// Mesh files are outside input: each of these is refused, none crashes.
TEST_F(MeshFiles, RefusesEveryTruncationOfAZvx2File)
{
    std::string good = TriangleZvx2();
    // Goes from the empty file up to one byte short of the complete one, so the cuts fall into the
    // header, the group, the vertices and the indices.
    for (size_t len = 0; len < good.size(); len++)
    {
        auto l = this->OpenLoader<zZvx2Loader>("cut.zvx2", good.substr(0, len), false);
    }
}

TEST_F(MeshFiles, RefusesZvx2FilesWhoseCountsLie)
{
    struct Case
    {
        const char* what;
        int field;   // header value (0-6) or group value (7-12) to replace
        int32_t value;
        bool opens;  // refused by a read rather than by Open
    };
    // A width of 0x40000000 floats takes 2^32 bytes, which is 0 in 32-bit arithmetic. For field 9,
    // the group already has one triangle, so starting at 1 ends at 2 where the file holds 1.
    const Case cases[] = {
        { "bad magic", 0, 0x12345678, false },
        { "negative groups", 1, -1, false },
        { "more groups than held", 1, 1000, false },
        { "huge vertex count", 2, 0x7FFFFFFF, false },
        { "negative vertex count", 2, -3, false },
        { "width not that of the components", 3, 4, false },
        { "width overflowing 32 bits", 3, 0x40000000, false },
        { "more triangles than held", 4, 1000, false },
        { "more edges than held", 5, 1, false },
        { "no components", 6, 0, false },
        { "group beyond the vertices", 8, 4, false },
        { "group beyond the triangles", 9, 1, false },
        { "negative first triangle", 9, -1, false },
        { "group edges without edges", 12, 1, false },
    };
    for (const Case& c : cases)
    {
        // Starts again from the good file each time, so exactly one value is wrong.
        std::string bytes = TriangleZvx2();
        Bytes v;
        v.I32(c.value);
        // Header and group are rows of four-byte words, so field n starts at byte 4n.
        bytes.replace((size_t)c.field * 4, 4, v.s);
        auto l = this->OpenLoader<zZvx2Loader>("lie.zvx2", bytes, c.opens);
        if (c.opens)
        {
            EXPECT_FALSE(ReadAll(*l)) << c.what;
        }
    }
    // counts whose product passes 64 bits
    {
        std::string bytes = TriangleZvx2();
        Bytes v;
        // As vertex count and as width this asks for about 2^62 floats, and four bytes for each of
        // them go past a signed 64-bit number.
        v.I32(0x7FFFFFFF);
        bytes.replace(2 * 4, 4, v.s);
        bytes.replace(3 * 4, 4, v.s);
        this->OpenLoader<zZvx2Loader>("overflow.zvx2", bytes, false);
    }
    // an index naming a vertex the file does not hold
    std::string bytes = TriangleZvx2();
    // The low byte of the last index. It turns 2 into 3, the first number that three vertices do
    // not cover.
    bytes[bytes.size() - 2] = 3;
    // Open still succeeds, since the counts are consistent; the bad index only comes up when the
    // indices are read.
    auto l = this->OpenLoader<zZvx2Loader>("index.zvx2", bytes);
    EXPECT_FALSE(ReadAll(*l));
    zMeshBuilder b;
    EXPECT_FALSE(b.Load(this->fs, "tst:index.zvx2"));
    // The vertices in the file are fine, but a refused load leaves none of them in the builder.
    EXPECT_EQ(0, b.GetNumVertices());
}

TEST_F(MeshFiles, RefusesMalformedZ3d2Files)
{
    // A valid header for one triangle with positions only. The cases built on it differ in their
    // data lines, so they open and fail on reading.
    const std::string head = "type z3d2\nnumgroups 1\nnumvertices 3\nvertexwidth 3\nnumtris 1\nnumedges 0\n"
                             "vertexcomps coord\ng 0 3 0 1 0 0\n";
    const std::string verts = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    struct Case
    {
        const char* what;
        std::string text;
        // False where the header or the counts already give the fault away, true where it sits in
        // a line that is read later.
        bool opens;
    };
    const Case cases[] = {
        { "keyword without value", "type z3d2\nnumvertices\n", false },
        { "type without value", "type\n", false },
        { "short group line", "numgroups 1\nvertexcomps coord\nvertexwidth 3\ng 0 3 0 1\n", false },
        { "more groups than held", "numgroups 2\nvertexcomps coord\nvertexwidth 3\ng 0 0 0 0 0 0\n", false },
        { "width of other components", "numgroups 1\nvertexcomps coord\nvertexwidth 4\ng 0 0 0 0 0 0\n", false },
        { "no components", "numgroups 1\nvertexwidth 3\ng 0 0 0 0 0 0\n", false },
        { "negative count", "numgroups 1\nnumvertices -2\nvertexcomps coord\nvertexwidth 3\ng 0 0 0 0 0 0\n", false },
        { "more lines promised than held",
          "numgroups 1\nnumvertices 100000000\nvertexcomps coord\nvertexwidth 3\ng 0 0 0 0 0 0\nv 0 0 0\n", false },
        { "group beyond the vertices", "numgroups 1\nnumvertices 1\nvertexcomps coord\nvertexwidth 3\ng 0 2 0 0 0 0\nv 0 0 0\n", false },
        { "short vertex line", head + "v 0 0 0\nv 1 0\nv 0 1 0\nt 0 1 2\n", true },
        { "vertex line of another keyword", head + "v 0 0 0\nx 1 0 0\nv 0 1 0\nt 0 1 2\n", true },
        { "blank line between data", head + "v 0 0 0\n\nv 1 0 0\nv 0 1 0\nt 0 1 2\n", true },
        { "short triangle line", head + verts + "t 0 1\n", true },
        { "index of 65536 or more", head + verts + "t 0 1 70000\n", true },
        { "index beyond the vertices", head + verts + "t 0 1 3\n", true },
        { "negative index", head + verts + "t 0 -1 2\n", true },
        { "edge beyond the triangles",
          "numgroups 1\nnumvertices 3\nvertexwidth 3\nnumtris 1\nnumedges 1\nvertexcomps coord\ng 0 3 0 1 0 1\n" +
              verts + "t 0 1 2\ne 0 7 0 1\n",
          true },
    };
    for (const Case& c : cases)
    {
        auto l = this->OpenLoader<zZ3d2Loader>("bad.z3d2", c.text, c.opens);
        if (c.opens)
        {
            EXPECT_FALSE(ReadAll(*l)) << c.what;
        }
    }
}

TEST_F(MeshFiles, OldZ3dLoadingAndItsRefusals)
{
    zMeshBuilder b;
    this->Write("mesh.obj", TriZ3d);
    // The content is a valid z3d text; the extension alone gets it refused.
    EXPECT_FALSE(b.Load(this->fs, "tst:mesh.obj"));
    EXPECT_EQ(0, b.GetNumVertices());

    this->Write("broken.z3d", "v 0 0 0\nv 1 2\n");
    // The second line has two numbers where three are needed. The vertex before it has already
    // been added and remains, unlike with a refused ZVX2 file.
    EXPECT_FALSE(b.Load(this->fs, "tst:broken.z3d"));
    EXPECT_EQ(1, b.GetNumVertices()); // what was read before stays

    // In turn: a normal with no vertex to belong to, a face naming vertex 2 of one, and a negative
    // index that reaches back too far.
    for (const char* text : { "vn 0 0 1\nv 0 0 0\n", "v 0 0 0\nf 1 1 2\n", "v 0 0 0\nf 1 1 -4\n" })
    {
        zMeshBuilder c;
        this->Write("orphan.z3d", text);
        EXPECT_FALSE(c.Load(this->fs, "tst:orphan.z3d")) << text;
    }
    EXPECT_FALSE(b.Load(this->fs, "tst:missing.z3d"));
}

//------------------------------------------------------------------------------
TEST(MeshPacking, EncodingsOfTheSavers)
{
    int16_t u, v;
    zMeshSaver::PackUv(vector2(0.5f, -1.25f), u, v);
    // A uv is stored in steps of 1/8192: 0.5 gives 4096 and -1.25 gives -10240. A signed 16-bit
    // number therefore reaches from -4 to just below 4.
    EXPECT_EQ(4096, u);
    EXPECT_EQ(-10240, v);

    struct Case
    {
        vector4 w;
        uint8_t bytes[4];
    };
    // The four bytes must add up to 255. Two halves of 127.5 both round to 128, one too many, and
    // the first byte gives it up: 127, 128. Weights of 1, 1, 1 are first scaled to a third each,
    // which is 85. With no weight at all the first byte takes everything.
    const Case cases[] = {
        { vector4(0.5f, 0.5f, 0, 0), { 127, 128, 0, 0 } },
        { vector4(0, 0, 0, 0), { 255, 0, 0, 0 } },
        // the first byte cannot take the difference: the largest does
        { vector4(0, 0.5f, 0.5f, 0), { 0, 127, 128, 0 } },
        { vector4(1, 1, 1, 0), { 85, 85, 85, 0 } },
        { vector4(0.25f, 0.25f, 0.25f, 0.25f), { 63, 64, 64, 64 } },
    };
    for (const Case& c : cases)
    {
        uint32_t p = zMeshSaver::PackWeights(c.w);
        int sum = 0;
        for (int i = 0; i < 4; i++)
        {
            // The first weight sits in the lowest byte.
            EXPECT_EQ(c.bytes[i], (uint8_t)(p >> (8 * i))) << i;
            sum += (uint8_t)(p >> (8 * i));
        }
        EXPECT_EQ(255, sum);
    }
    // X is in the lowest byte in all of these. Unsigned packing moves -1..1 to 0..255, so 0
    // becomes 7F and 1 becomes FF. The signed form scales by 64, so 1 becomes 40. Colours scale by
    // 255 and round: 0.25 gives 63.75 and so 0x40.
    EXPECT_EQ(0x00FF7F7Fu, zMeshSaver::PackNormalUnsigned(vector3(0, 0, 1)));
    EXPECT_EQ(0x00400000u, zMeshSaver::PackNormalSigned64(vector3(0, 0, 1)));
    EXPECT_EQ(0xFFBF8040u, zMeshSaver::PackColor(vector4(0.25f, 0.5f, 0.75f, 1.0f)));
}

TEST_F(MeshFiles, PackedNormalsInZvx2AndZwdl)
{
    zMeshBuilder b;
    Vertex v;
    v.SetCoord(vector3(1, 2, 3));
    v.SetNormal(vector3(0, 0, 1));
    v.SetUv(0, vector2(0, 0));
    for (int i = 0; i < 4; i++) b.AddVertex(v);
    for (int t = 0; t < 2; t++)
    {
        zMeshBuilder::Triangle tri;
        tri.SetVertexIndices(t, t + 1, t + 2);
        b.AddTriangle(tri);
    }
    b.SetPackNormals(true);
    ASSERT_TRUE(b.Save(this->fs, "tst:n.zvx2"));
    // Byte 12 is the width in the header and byte 24 the component mask. The normal comes after 28
    // bytes of header, 24 of group and 12 of position.
    std::string z = this->Read("n.zvx2");
    // width 3 + 1 + 2, mask Coord | NormalUB4N | Uv0
    EXPECT_EQ(Bytes().I32(6).s, z.substr(12, 4));
    EXPECT_EQ(Bytes().I32(1 | 4 | 8).s, z.substr(24, 4));
    // The length is passed explicitly because the text contains a zero byte.
    EXPECT_EQ(std::string("\x7f\x7f\xff\x00", 4), z.substr(28 + 24 + 12, 4));

    zMeshBuilder::SetPlatform(2);
    // On this platform the writer replaces the extension, so the file to look for is n.zwdl.
    ASSERT_TRUE(b.Save(this->fs, "tst:n.zvx2"));
    std::string w = this->Read("n.zwdl");
    ASSERT_GE(w.size(), 24u + 16u);
    EXPECT_EQ("ZWDL", w.substr(0, 4));
    // coord as three big-endian floats, then the signed normal bytes
    EXPECT_EQ(std::string("\x3f\x80\x00\x00", 4), w.substr(24 + 16, 4));
    EXPECT_EQ(std::string("\x00\x00\x40\x00", 4), w.substr(24 + 16 + 12, 4));
    // one group of 2 triangles, A = 3: 39 bytes of list, 64 listed, 128 in the block
    size_t block = 24 + 16 + 4 * 6 * 4;
    EXPECT_EQ(std::string("\0\0\0\x40\0\0\0\x80", 8), w.substr(block, 8));
    // The last two of these bytes are the number of corners, 2 triangles of 3. With 6 corners of 6
    // bytes behind them the list takes 3 + 36 = 39 bytes, padded to 64.
    EXPECT_EQ(std::string("\x90\x00\x06", 3), w.substr(block + 8, 3));
    // The file ends right after the 8 bytes of sizes and the 128 of the block.
    EXPECT_EQ(block + 8 + 128, w.size());

    zMeshBuilder::SetPlatform(1);
    ASSERT_TRUE(b.Save(this->fs, "tst:big.zvx2"));
    // The extension stays here, but the words are big-endian, so the magic reads forwards instead
    // of "2XVZ".
    EXPECT_EQ("ZVX2", this->Read("big.zvx2").substr(0, 4));
}

TEST_F(MeshFiles, WritersRefuseMeshesBeyond16BitIndices)
{
    zMeshBuilder b;
    Vertex v;
    v.SetCoord(vector3(0, 0, 0));
    b.AddVertex(v);
    zMeshBuilder::Triangle t;
    t.SetVertexIndices(0, 0, 70000);
    b.AddTriangle(t);
    for (const char* name : { "tst:big.zvx2", "tst:big.z3d2", "tst:big.zwdl" })
    {
        // The zwdl writer goes with platform 2; the other two names are tried on platform 0.
        zMeshBuilder::SetPlatform(strstr(name, "zwdl") ? 2 : 0);
        EXPECT_FALSE(b.Save(this->fs, name)) << name;
    }
    // A refused save must not leave a partly written file behind.
    EXPECT_FALSE(std::filesystem::exists(this->Path("big.zvx2")));
    // The loop ended on platform 2, and the two checks below are about the plain writers.
    zMeshBuilder::SetPlatform(0);
    zMeshBuilder empty;
    // A mesh without vertices is refused, and so is a name with an extension that has no writer.
    EXPECT_FALSE(empty.Save(this->fs, "tst:empty.zvx2"));
    EXPECT_FALSE(b.Save(this->fs, "tst:big.obj"));
}

//------------------------------------------------------------------------------
// The bundled meshes the build makes from their text sources.
TEST_F(MeshFiles, BundledMeshesLoadThroughTheMeshesAssign)
{
    this->fs->SetAssign("meshes", (TestSupport::SourceDir() + "/data/meshes").c_str());
    struct Case
    {
        const char* name;
        int mask;
    };
    const Case cases[] = {
        { "meshes:box.zvx2", zVertexComponents::Coord | zVertexComponents::Normal | zVertexComponents::Uv0 },
        { "meshes:emitter.zvx2", zVertexComponents::Coord | zVertexComponents::NormalUB4N },
        { "meshes:skinned.zvx2", zVertexComponents::Coord | zVertexComponents::Normal | zVertexComponents::Uv0 |
                                     zVertexComponents::Weights | zVertexComponents::JIndices },
    };
    for (const Case& c : cases)
    {
        zZvx2Loader l;
        l.SetFilename(c.name);
        ASSERT_TRUE(l.Open()) << c.name;
        EXPECT_EQ(c.mask, l.GetVertexComponents()) << c.name;
        // Also closes the reader, whether or not the reads succeed.
        EXPECT_TRUE(ReadAll(l)) << c.name;
    }
    zMeshBuilder box;
    ASSERT_TRUE(box.Load(this->fs, "meshes:box.zvx2"));
    // Six sides with four corners and two triangles each. The corners are not shared between
    // sides.
    EXPECT_EQ(24, box.GetNumVertices());
    EXPECT_EQ(12, box.GetNumTriangles());
    bbox3 bb = box.GetBBox();
    EXPECT_EQ(vector3(-0.5f, -0.5f, -0.5f), bb.vmin);
    EXPECT_EQ(vector3(0.5f, 0.5f, 0.5f), bb.vmax);
    // closed and consistently wound: on positions alone every edge has a
    // triangle on both sides
    box.ForceVertexComponents(Vertex::Coord);
    box.Cleanup(0);
    EXPECT_EQ(8, box.GetNumVertices());
    ASSERT_TRUE(box.BuildEdges());
    for (int i = 0; i < box.GetNumEdges(); i++)
    {
        // The second face is the one to check, since an open edge has its only triangle in the
        // first.
        EXPECT_NE(zMeshBuilder::NoFace, box.GetEdgeAt(i).faceIndex[1]);
    }
}

TEST_F(MeshFiles, ConverterRoundTripsAndRefuses)
{
    std::filesystem::path conv = std::filesystem::path(TestSupport::BuildDir()) / "apps/zmeshconv/zmeshconv";
    // The converter is a separate program; where it was not built the test is skipped instead of
    // failing.
    if (!std::filesystem::exists(conv))
    {
        GTEST_SKIP() << "no converter at " << conv;
    }
    auto run = [&](const std::string& args) {
        std::string cmd = "HALVANE_NO_MESSAGEBOX=1 '" + conv.string() + "' " + args + " >/dev/null 2>&1";
        int rc = std::system(cmd.c_str());
        // Gives the exit code, or -1 when the command did not exit normally, which matches none of
        // the codes expected below.
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    };
    this->Write("tri.z3d", TriZ3d);
    EXPECT_EQ(0, run(this->Path("tri.z3d") + " " + this->Path("tri.zvx2")));
    // Works on the output of the run before it, so the final text shows that nothing was lost on
    // the way through the binary format.
    EXPECT_EQ(0, run(this->Path("tri.zvx2") + " " + this->Path("tri.z3d2")));
    EXPECT_EQ(TriZ3d2, this->Read("tri.z3d2"));
    EXPECT_EQ(0, run("--cleanup --edges " + this->Path("tri.z3d2") + " " + this->Path("e.z3d2")));
    // A lone triangle has three sides, all of them open, and each becomes an edge.
    EXPECT_NE(std::string::npos, this->Read("e.z3d2").find("numedges 3\n"));
    // Header and group take 52 bytes, so 50 end inside the group.
    this->Write("bad.zvx2", TriangleZvx2().substr(0, 50));
    EXPECT_EQ(1, run(this->Path("bad.zvx2") + " " + this->Path("out.z3d2")));
    EXPECT_FALSE(std::filesystem::exists(this->Path("out.z3d2")));
    // The exit code tells the failures apart: 1 for a conversion that failed, 2 for a command line
    // that makes no sense, such as an unknown option or a missing file name.
    EXPECT_EQ(2, run("--bogus a b"));
    EXPECT_EQ(2, run("only-one"));
}

}  // namespace meshfiles_test
