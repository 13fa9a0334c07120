//------------------------------------------------------------------------------
//  The mesh builder: vertices, triangles, clean-up, groups, edges, bundles.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include "engine/tools/zmeshbuilder.h"
#include "engine/tools/zmeshbundle.h"

// kept to this file: the test files are compiled in batches
namespace meshbuilder_test
{

namespace
{
typedef zMeshBuilder::Vertex Vertex;
typedef zMeshBuilder::Triangle Triangle;

// Only the position is set, so the vertex is three floats wide until a test gives it more
// components.
Vertex
At(float x, float y = 0.0f, float z = 0.0f)
{
    Vertex v;
    v.SetCoord(vector3(x, y, z));
    return v;
}

// The usage flag defaults to 1, not 0. Sorting looks at it, so a triangle made with the defaults
// comes after one with usage 0 in the same group and material.
Triangle
Tri(int a, int b, int c, int group = 0, int material = 0, int usage = 1)
{
    Triangle t;
    t.SetVertexIndices(a, b, c);
    t.SetGroupId(group);
    t.SetMaterialId(material);
    t.SetUsageFlags(usage);
    return t;
}

/// n vertices along x and the triangles given
void
Fill(zMeshBuilder& b, int numVertices, std::initializer_list<Triangle> tris)
{
    // The y value alternates between 0 and 1, so three neighbouring vertices never lie on one
    // line: (0,0), (1,1), (2,0). Every position is distinct, so a clean-up would merge none of
    // them.
    for (int i = 0; i < numVertices; i++) b.AddVertex(At((float)i, (float)(i % 2), 0.0f));
    // Indices go in unchecked. The 16-bit test relies on this when it names vertex 70000 in a mesh
    // of three.
    for (const Triangle& t : tris) b.AddTriangle(t);
}

void
ExpectIndices(const Triangle& t, int a, int b, int c)
{
    // Corners are compared slot by slot, so the same triangle started from another corner does not
    // match.
    EXPECT_EQ(a, t.vertexIndex[0]);
    EXPECT_EQ(b, t.vertexIndex[1]);
    EXPECT_EQ(c, t.vertexIndex[2]);
}
} // namespace

//------------------------------------------------------------------------------
TEST(MeshBuilderVertex, WidthComparisonAndComponents)
{
    Vertex v;
    EXPECT_EQ(0, v.GetWidth());
    // Only components present on both sides are compared. With none shared the answer is 0, which
    // here means "no difference found" rather than "same vertex".
    EXPECT_EQ(0, v.Compare(At(5.0f))); // nothing in common
    v.SetCoord(vector3(0, 0, 0));
    v.SetNormal(vector3(0, 0, 1));
    EXPECT_EQ(6, v.GetWidth());
    v.SetUv(0, vector2(0, 0));
    v.SetColor(vector4(1, 1, 1, 1));
    v.SetJointIndices(vector4(1.0f, 0, 0, 0));
    // Widths count floats: the 6 from before, 2 for the uv pair, 4 for the colour and 4 for the
    // joint indices make 16.
    EXPECT_EQ(16, v.GetWidth());

    // Differences within the tolerance count as equal: 0.00005 does, 0.0002 does not. Mind the
    // sign: the result is 1 when the left vertex has the smaller value and -1 when it has the
    // larger, the reverse of strcmp.
    EXPECT_EQ(0, At(0).Compare(At(0.00005f)));
    EXPECT_EQ(1, At(0).Compare(At(0.0002f)));
    EXPECT_EQ(-1, At(0.0002f).Compare(At(0)));
    Vertex j1, j2;
    j1.SetJointIndices(vector4(1.0f, 0, 0, 0));
    j2.SetJointIndices(vector4(1.4f, 0, 0, 0));
    // Joint indices are compared far more coarsely than positions: 1.0 and 1.4 are still the same
    // joint.
    EXPECT_TRUE(j1 == j2);

    Vertex t;
    t.SetTangent(vector3(1, 2, 3));
    // Zeroing a component also marks it as present, while the tangent set before it stays as it
    // was.
    t.ZeroComponent(Vertex::Binormal);
    EXPECT_EQ(vector3(1, 2, 3), t.GetTangent());
    EXPECT_TRUE(t.HasComponents(Vertex::Binormal | Vertex::Tangent));
    EXPECT_EQ(vector3(0, 0, 0), t.GetBinormal());

    Vertex u;
    u.SetUv(0, vector2(0.25f, 0.5f));
    // The copy writes the value but leaves the component mask alone, so the normal can be read
    // although HasComponents denies it. The uv pair fills x and y, and z becomes 0.
    u.CopyComponentToComponent(Vertex::Uv0, Vertex::Normal);
    EXPECT_EQ(vector3(0.25f, 0.5f, 0.0f), u.GetNormal());
    EXPECT_FALSE(u.HasComponents(Vertex::Normal));
    Vertex none;
    // With no uv on the vertex there is nothing to copy, and the normal still reads as zero.
    none.CopyComponentToComponent(Vertex::Uv0, Vertex::Normal);
    EXPECT_EQ(vector3(0, 0, 0), none.GetNormal());

    Vertex a, b, r;
    a.SetNormal(vector3(1, 0, 0));
    a.SetWeights(vector4(1, 0, 0, 0));
    b.SetNormal(vector3(0, 1, 0));
    // Halfway between the two normals is (0.5, 0.5, 0), of length 0.7071; scaled back to length
    // one, x and y become 0.7071. The weights exist on one side only, so the result does not carry
    // them.
    r.Interpolate(a, b, 0.5f);
    EXPECT_NEAR(0.7071f, r.GetNormal().x, 1e-4f);
    EXPECT_NEAR(0.7071f, r.GetNormal().y, 1e-4f);
    EXPECT_FALSE(r.HasComponents(Vertex::Weights));
}

TEST(MeshBuilderVertexDeathTest, InvalidComponentIsFatal)
{
    // The threadsafe style runs the test binary afresh for the dying child instead of carrying on
    // from a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Vertex v;
    EXPECT_DEATH(v.ZeroComponent(0x4), "INVALID VERTEX COMPONENT!");
}

TEST(MeshBuilder, TransformMovesPositionsAndTurnsNormalsWithoutScale)
{
    zMeshBuilder b;
    Vertex v = At(1, 0, 0);
    v.SetNormal(vector3(1, 0, 0));
    b.AddVertex(v);
    // scale 2, a quarter turn about z (x goes to y), then translate by (0, 0, 5)
    matrix44 m(0, 2, 0, 0, -2, 0, 0, 0, 0, 0, 2, 0, 0, 0, 5, 1);
    // Vectors multiply from the left. The position (1, 0, 0) picks the first row (0, 2, 0) and
    // adds the last row (0, 0, 5), giving (0, 2, 5). The normal takes no translation and is
    // brought back to length one, so (0, 2, 0) becomes (0, 1, 0).
    b.Transform(m);
    EXPECT_EQ(vector3(0, 2, 5), b.GetVertexAt(0).GetCoord());
    EXPECT_EQ(vector3(0, 1, 0), b.GetVertexAt(0).GetNormal());
}

TEST(MeshBuilder, ExtendAndForceComponents)
{
    zMeshBuilder b;
    Vertex a = At(1), c = At(2);
    a.SetNormal(vector3(0, 0, 1));
    c.SetUv(0, vector2(0.5f, 0.5f));
    b.AddVertex(a);
    b.AddVertex(c);
    // Each vertex gets the union of the components found in the builder. What it lacked reads as
    // zero: the normal of the second vertex and the uv of the first.
    b.ExtendVertexComponents();
    const int all = Vertex::Coord | Vertex::Normal | Vertex::Uv0;
    EXPECT_EQ(all, b.GetVertexAt(0).GetComponentMask());
    EXPECT_EQ(all, b.GetVertexAt(1).GetComponentMask());
    EXPECT_EQ(vector3(0, 0, 0), b.GetVertexAt(1).GetNormal());
    EXPECT_EQ(0.0f, b.GetVertexAt(0).GetUv(0).x);
    // Forcing sets the mask to exactly this value, so it also takes components away.
    b.ForceVertexComponents(Vertex::Coord);
    EXPECT_EQ(Vertex::Coord, b.GetVertexAt(1).GetComponentMask());
}

TEST(MeshBuilder, AppendMovesIndicesAndGroupsPastThisBuilder)
{
    zMeshBuilder other;
    Fill(other, 4, { Tri(0, 1, 2), Tri(1, 2, 3) });
    struct Case
    {
        const char* what;
        std::initializer_list<Triangle> tris;
        // The expected base is the highest existing group id plus one. Neither the number of
        // groups nor the last triangle's id would do: ids 0 and 5 are two groups but need base 6,
        // and the unsorted case ends on group 0 while group 1 is in use.
        int groupBase;
    };
    // sorted groups 0, 1, 2; and the unsorted 0, 1, 0 (two groups, ids up to 1)
    const Case cases[] = {
        { "sorted", { Tri(0, 1, 2, 0), Tri(1, 2, 3, 1), Tri(2, 3, 4, 2) }, 3 },
        { "unsorted", { Tri(0, 1, 2, 0), Tri(1, 2, 3, 1), Tri(2, 3, 4, 0) }, 2 },
        { "sparse ids", { Tri(0, 1, 2, 0), Tri(1, 2, 3, 5) }, 6 },
    };
    for (const Case& c : cases)
    {
        zMeshBuilder b;
        Fill(b, 10, c.tris);
        // Taken before Append, because the appended triangles start at this index.
        int before = b.GetNumTriangles();
        b.Append(other);
        EXPECT_EQ(14, b.GetNumVertices());
        // Ten vertices were there already, so index 0 of the other mesh becomes 10.
        ExpectIndices(b.GetTriangleAt(before), 10, 11, 12);
        ExpectIndices(b.GetTriangleAt(before + 1), 11, 12, 13);
        EXPECT_EQ(c.groupBase, b.GetTriangleAt(before).groupId) << c.what;
        // no appended triangle shares a group with an existing one
        for (int i = 0; i < before; i++)
        {
            // Comparing with the first appended triangle is enough, as both triangles of the other
            // mesh are in group 0 and move by the same base.
            EXPECT_NE(b.GetTriangleAt(i).groupId, b.GetTriangleAt(before).groupId) << c.what;
        }
    }
}

TEST(MeshBuilder, UnshareUvFitBoxesAndCounts)
{
    zMeshBuilder b;
    Fill(b, 4, { Tri(0, 1, 2), Tri(2, 1, 3) });
    // Each triangle gets three vertices of its own, so two triangles need 6 and their indices
    // simply run on: 0 1 2, then 3 4 5.
    b.UnshareVertices();
    EXPECT_EQ(6, b.GetNumVertices());
    ExpectIndices(b.GetTriangleAt(0), 0, 1, 2);
    ExpectIndices(b.GetTriangleAt(1), 3, 4, 5);
    EXPECT_EQ(0, b.GetNumEdges());

    zMeshBuilder f;
    const float us[3] = { 5.2f, 5.5f, 6.1f };
    for (float u : us)
    {
        Vertex v;
        v.SetUv(0, vector2(u, 0.5f));
        f.AddVertex(v);
    }
    f.AddTriangle(Tri(0, 1, 2));
    // All three corners move by the same whole number, which leaves a repeating texture looking
    // the same. A shift of 2 would still leave 6.1 at 4.1, so 3 is taken off each: 2.2, 2.5 and
    // 3.1.
    EXPECT_TRUE(f.FitTriangleUvsToRange(0, -4.0f, 4.0f));
    EXPECT_NEAR(2.2f, f.GetVertexAt(0).GetUv(0).x, 1e-5f);
    EXPECT_NEAR(2.5f, f.GetVertexAt(1).GetUv(0).x, 1e-5f);
    EXPECT_NEAR(3.1f, f.GetVertexAt(2).GetUv(0).x, 1e-5f);
    f.GetVertexAt(0).SetUv(0, vector2(-3.5f, 0));
    f.GetVertexAt(1).SetUv(0, vector2(4.5f, 0));
    // From -3.5 to 4.5 is 8 wide, exactly the width of the range, but only a shift of -0.5 would
    // make it fit. No whole number does, so the call returns false.
    EXPECT_FALSE(f.FitTriangleUvsToRange(0, -4.0f, 4.0f));

    zMeshBuilder box;
    box.AddVertex(At(1, 1, 1));
    box.AddVertex(At(0, 0, 0));
    box.AddVertex(At(0.5f, 0.5f, 0.5f));
    bbox3 bb;
    bb.vmin.set(0, 0, 0);
    bb.vmax.set(1, 1, 1);
    EXPECT_EQ(2, box.CountVerticesInBox(bb)); // on the max face counts, on the min face not
    zMeshBuilder empty;
    // Without vertices both corners of the box are zero, not some inverted starting value.
    EXPECT_EQ(vector3(0, 0, 0), empty.GetBBox().vmin);
    EXPECT_EQ(vector3(0, 0, 0), empty.GetBBox().vmax);

    zMeshBuilder flip;
    Vertex fv;
    fv.SetUv(1, vector2(0.25f, 0.25f));
    flip.AddVertex(fv);
    // Flipping turns v into 1 - v, here 0.25 into 0.75. The vertex carries only layer 1, so the
    // flip is not limited to layer 0.
    flip.FlipUvs();
    EXPECT_EQ(0.75f, flip.GetVertexAt(0).GetUv(1).y);
}

//------------------------------------------------------------------------------
TEST(MeshBuilder, CleanupMergesEqualVerticesAndMapsThem)
{
    zMeshBuilder b;
    b.AddVertex(At(0, 0, 0));
    b.AddVertex(At(1, 0, 0));
    // Same position as vertex 0. Once the two are merged, the triangles use the same three points
    // in opposite winding.
    b.AddVertex(At(0, 0, 0));
    b.AddVertex(At(0, 1, 0));
    b.AddTriangle(Tri(0, 1, 3));
    b.AddTriangle(Tri(2, 3, 1));
    Util::FixedArray<Util::Array<int>> map;
    b.Cleanup(&map);
    ASSERT_EQ(3, b.GetNumVertices());
    int x0, x1, x2, y0, y1, y2;
    b.GetTriangleAt(0).GetVertexIndices(x0, x1, x2);
    b.GetTriangleAt(1).GetVertexIndices(y0, y1, y2);
    // Corners are compared with each other and not with fixed numbers, so the test does not depend
    // on the order in which the clean-up leaves the vertices.
    EXPECT_EQ(x0, y0);
    EXPECT_EQ(x1, y2);
    EXPECT_EQ(x2, y1);
    // The map has one slot per original vertex. Slot i lists the old indices that became new
    // vertex i, and slots past the new vertex count, here slot 3, stay empty.
    ASSERT_EQ(4, map.Size());
    int listed = 0;
    bool pair = false;
    for (int i = 0; i < 3; i++)
    {
        listed += map[i].Size();
        // The merged vertex lists its sources in rising order, 0 before 2.
        pair = pair || (2 == map[i].Size() && 0 == map[i][0] && 2 == map[i][1]);
    }
    EXPECT_EQ(4, listed);
    EXPECT_TRUE(pair);
    EXPECT_EQ(0, map[3].Size());

    // values computed on the cleaned copy go back to every merged vertex
    zMeshBuilder orig;
    orig.AddVertex(At(0, 0, 0));
    orig.AddVertex(At(1, 0, 0));
    orig.AddVertex(At(0, 0, 0));
    orig.AddVertex(At(0, 1, 0));
    for (int i = 0; i < 3; i++) b.GetVertexAt(i).SetNormal(vector3((float)i, 0, 0));
    // The map speaks of the old indices, so the target must hold its vertices in the order they
    // had before the clean-up. Entries 0 and 2 come from one cleaned vertex and must receive the
    // same normal.
    orig.CopyComponentsByCollapseMap(b, map, Vertex::Normal);
    EXPECT_EQ(orig.GetVertexAt(0).GetNormal(), orig.GetVertexAt(2).GetNormal());
    EXPECT_TRUE(orig.GetVertexAt(3).HasComponents(Vertex::Normal));

    for (float d : { 0.00005f, 0.0002f })
    {
        zMeshBuilder c;
        c.AddVertex(At(0));
        c.AddVertex(At(d));
        c.Cleanup(0);
        EXPECT_EQ(d < 0.0001f ? 1 : 2, c.GetNumVertices()) << d;
    }
}

TEST(MeshBuilder, CleanupSurvivesChainsWithinTolerance)
{
    // each vertex is within tolerance of the next, not of the first
    zMeshBuilder b;
    // Neighbours are 0.00006 apart and count as equal, but two steps are 0.00012 and do not.
    // Equality is therefore not transitive, and the whole chain spans about 0.12. The bounds below
    // are loose because the exact number of survivors depends on how the chain is broken up.
    for (int i = 0; i < 2000; i++) b.AddVertex(At(i * 0.00006f));
    b.Cleanup(0);
    EXPECT_GT(b.GetNumVertices(), 3);
    EXPECT_LT(b.GetNumVertices(), 2000);
}

TEST(MeshBuilder, SortingAndGroupLists)
{
    zMeshBuilder b;
    Fill(b, 4, { Tri(0, 1, 2, 2), Tri(0, 1, 2, 0), Tri(0, 1, 2, 1), Tri(3, 1, 2, 1, 0, 1), Tri(0, 1, 2, 1, 0, 0),
                 Tri(0, 1, 3, 1, 0, 1), Tri(0, 1, 2, 1, 1, 0) });
    // Triangles are ordered by group, then material, then usage flags, then vertex indices. In
    // group 1 the triangle with usage 0 leads, the three with usage 1 follow by index, and the one
    // with material 1 is last despite its usage of 0.
    b.SortTriangles();
    const int want[7][5] = { { 0, 0, 1, 0, 1 }, { 1, 0, 0, 0, 1 }, { 1, 0, 1, 0, 1 }, { 1, 0, 1, 0, 1 },
                             { 1, 0, 1, 3, 1 }, { 1, 1, 0, 0, 1 }, { 2, 0, 1, 0, 1 } };
    for (int i = 0; i < 7; i++)
    {
        const Triangle& t = b.GetTriangleAt(i);
        EXPECT_EQ(want[i][0], t.groupId) << i;
        EXPECT_EQ(want[i][1], t.materialId) << i;
        EXPECT_EQ(want[i][2], t.usageFlags) << i;
        EXPECT_EQ(want[i][3], t.vertexIndex[0]) << i;
    }
    // These two agree on everything up to the second index, so the third index decides.
    ExpectIndices(b.GetTriangleAt(2), 0, 1, 2);
    ExpectIndices(b.GetTriangleAt(3), 0, 1, 3);

    zMeshBuilder g;
    Fill(g, 4, { Tri(0, 1, 2, 0, 0, 1), Tri(0, 1, 2, 0, 0, 1), Tri(0, 1, 2, 0, 1, 1), Tri(0, 1, 2, 1, 0, 1) });
    Util::Array<zMeshBuilder::Group> groups;
    // A new entry starts wherever the material changes, even within one group id, so group 0
    // yields two entries. The columns of gw are id, usage, material, first triangle and triangle
    // count.
    g.BuildGroupMap(groups);
    ASSERT_EQ(3, groups.Size());
    const int gw[3][5] = { { 0, 1, 0, 0, 2 }, { 0, 1, 1, 2, 1 }, { 1, 1, 0, 3, 1 } };
    for (int i = 0; i < 3; i++)
    {
        EXPECT_EQ(gw[i][0], groups[i].GetId());
        EXPECT_EQ(gw[i][1], groups[i].GetUsageFlags());
        EXPECT_EQ(gw[i][2], groups[i].GetMaterialId());
        EXPECT_EQ(gw[i][3], groups[i].GetFirstTriangle());
        EXPECT_EQ(gw[i][4], groups[i].GetNumTriangles());
    }
    EXPECT_EQ(2, g.FindGroupTriangle(0, 1, 1));
    groups[2].SetId(7);
    // Ids are written back through the triangle range of each entry. Entry 2 covers triangle 3
    // alone, so only that one becomes group 7.
    g.ApplyGroupMap(groups);
    EXPECT_EQ(7, g.GetTriangleAt(3).groupId);

    int lo, hi;
    // An unknown group returns false and still sets both outputs to 0. They are uninitialised
    // here, so the two checks after it depend on that.
    EXPECT_FALSE(g.GetGroupVertexRange(9, lo, hi));
    EXPECT_EQ(0, lo);
    EXPECT_EQ(0, hi);
    EXPECT_TRUE(g.GetGroupVertexRange(0, lo, hi));
    EXPECT_EQ(0, lo);
    // The range includes its last vertex: group 0 uses vertices 0 to 2.
    EXPECT_EQ(2, hi);
    // No edges were built on this mesh, so there is no edge range even for a group that exists.
    EXPECT_FALSE(g.GetGroupEdgeRange(0, lo, hi));
    EXPECT_EQ(0, lo);
    EXPECT_EQ(0, hi);
}

//------------------------------------------------------------------------------
TEST(MeshBuilder, BuildEdgesPairsOppositeHalfEdges)
{
    struct EdgeWant
    {
        int v0, v1, f0, f1;
    };
    zMeshBuilder b;
    Fill(b, 4, { Tri(0, 1, 2), Tri(2, 1, 3) });
    ASSERT_TRUE(b.BuildEdges());
    // The first triangle walks the shared edge from 1 to 2 and the second from 2 to 1, so they
    // become one edge with two faces. Edges are ordered by their lower and then their higher
    // vertex, yet keep the direction of the first face, as in (2, 0). 0xFFFF marks a side without
    // a face.
    const EdgeWant want[5] = { { 0, 1, 0, 0xFFFF }, { 2, 0, 0, 0xFFFF }, { 1, 2, 0, 1 }, { 1, 3, 1, 0xFFFF },
                               { 3, 2, 1, 0xFFFF } };
    ASSERT_EQ(5, b.GetNumEdges());
    for (int i = 0; i < 5; i++)
    {
        const zMeshBuilder::Edge& e = b.GetEdgeAt(i);
        EXPECT_EQ(want[i].v0, e.vertexIndex[0]) << i;
        EXPECT_EQ(want[i].v1, e.vertexIndex[1]) << i;
        EXPECT_EQ(want[i].f0, e.faceIndex[0]) << i;
        EXPECT_EQ(want[i].f1, e.faceIndex[1]) << i;
    }
    // Only edge 2 has faces on both sides, so the other four are reported as open, in edge order.
    Util::Array<zString> msgs = b.CheckGeometry();
    ASSERT_EQ(4, msgs.Size());
    const int open[4] = { 0, 1, 3, 4 };
    for (int i = 0; i < 4; i++)
    {
        zString m;
        m.Format("Edge %d is open (holes in model?)!\n", open[i]);
        EXPECT_EQ(m, msgs[i]);
    }
    int first, last;
    EXPECT_TRUE(b.GetGroupEdgeRange(0, first, last));
    EXPECT_EQ(0, first);
    EXPECT_EQ(4, last);

    // wound alike: (1, 2) is open from each side
    zMeshBuilder s;
    Fill(s, 4, { Tri(0, 1, 2), Tri(1, 2, 3) });
    ASSERT_TRUE(s.BuildEdges());
    int twelve = 0;
    for (int i = 0; i < s.GetNumEdges(); i++)
    {
        const zMeshBuilder::Edge& e = s.GetEdgeAt(i);
        EXPECT_EQ(0xFFFF, e.faceIndex[1]);
        // A sum of 3 with a first vertex other than 0 picks the edge between 1 and 2 in either
        // direction, since 0 and 3 share no edge here.
        twelve += (e.vertexIndex[0] + e.vertexIndex[1] == 3 && e.vertexIndex[0] != 0) ? 1 : 0;
    }
    EXPECT_EQ(2, twelve);
}

TEST(MeshBuilder, BuildEdgesRefusesMeshesBeyond16Bits)
{
    zMeshBuilder b;
    // 70000 does not fit into 16 bits. The mesh is refused as a whole: false comes back and no
    // edge is kept, not even those of the valid first triangle.
    Fill(b, 3, { Tri(0, 1, 2), Tri(0, 1, 70000) });
    EXPECT_FALSE(b.BuildEdges());
    EXPECT_EQ(0, b.GetNumEdges());
}

TEST(MeshBuilderDeathTest, BuildEdgesOnlyOnceAndOnlyWithTriangles)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    zMeshBuilder b;
    Fill(b, 3, { Tri(0, 1, 2) });
    ASSERT_TRUE(b.BuildEdges());
    // Calling twice, or on a mesh without triangles, breaks a precondition and ends the program,
    // unlike an oversized mesh, which only gets false. The parentheses are escaped because the
    // expected message is a regular expression.
    EXPECT_DEATH(b.BuildEdges(), "0 == this->GetNumEdges\\(\\)");
    zMeshBuilder none;
    EXPECT_DEATH(none.BuildEdges(), "this->GetNumTriangles\\(\\) > 0");
}

TEST(MeshBuilder, CheckGeometryAndDuplicates)
{
    zMeshBuilder b;
    for (int i = 0; i < 7; i++)
    {
        Vertex v = At((float)i);
        // Each vertex has its own v value, so only the repeated corner 5 of the triangle below can
        // cause a report.
        v.SetUv(0, vector2(0.0f, (float)i));
        b.AddVertex(v);
    }
    b.AddTriangle(Tri(5, 5, 6));
    // One bad triangle gives three messages in a fixed order: indices, vertices, texcoords.
    // Without built edges there are none about open edges.
    Util::Array<zString> msgs = b.CheckGeometry();
    ASSERT_EQ(3, msgs.Size());
    EXPECT_EQ(zString("Triangle with index 0 has identical indices!\n"), msgs[0]);
    EXPECT_EQ(zString("Triangle with index 0 has identical vertices!\n"), msgs[1]);
    EXPECT_EQ(zString("Triangle with index 0 has identical v texcoords on layer 0 (may cause per-pixel lighting "
                      "artefacts)!\n"),
              msgs[2]);

    zMeshBuilder d;
    // Triangle 1 is triangle 0 started from another corner, and triangle 2 is the same with
    // reversed winding. Both count as duplicates; the first occurrence is not listed, and triangle
    // 3 uses another vertex.
    Fill(d, 4, { Tri(0, 1, 2), Tri(2, 0, 1), Tri(1, 0, 2), Tri(0, 1, 3) });
    Util::Array<int> dup = d.FindDuplicateTriangles();
    ASSERT_EQ(2, dup.Size());
    EXPECT_EQ(1, dup[0]);
    EXPECT_EQ(2, dup[1]);
}

TEST(MeshBuilder, SplitGroupCutsAlongThePlane)
{
    zMeshBuilder b;
    b.AddVertex(At(0, 1, 0));  // on the plane: positive
    b.AddVertex(At(-1, -1, 0));
    b.AddVertex(At(1, -1, 0));
    b.AddVertex(At(5, 5, 0));
    b.AddTriangle(Tri(0, 1, 2, 3));
    b.AddTriangle(Tri(3, 3, 3, 4)); // another group: untouched
    int pos = -1, neg = -1;
    // all corners on the positive side: the group changes, nothing is cut
    b.SplitGroup(plane(0, 1, 0, 2), 3, 10, 20, pos, neg);
    EXPECT_EQ(1, pos);
    EXPECT_EQ(0, neg);
    EXPECT_EQ(10, b.GetTriangleAt(0).groupId);
    EXPECT_EQ(4, b.GetTriangleAt(1).groupId);
    // vertex 0 lies on the plane y = 1 and counts as positive
    b.SplitGroup(plane(0, 1, 0, -1), 10, 11, 21, pos, neg);
    EXPECT_EQ(1, pos);
    EXPECT_EQ(2, neg);
    // Two cut points join the four vertices. One triangle gives way to three, so two triangles
    // become four, and the one of group 4 keeps its place.
    EXPECT_EQ(6, b.GetNumVertices());
    EXPECT_EQ(4, b.GetNumTriangles());
    EXPECT_EQ(4, b.GetTriangleAt(1).groupId);

    zMeshBuilder c;
    c.AddVertex(At(0, 1, 0));
    c.AddVertex(At(-1, -1, 0));
    c.AddVertex(At(1, -1, 0));
    c.AddTriangle(Tri(0, 1, 2, 3));
    // With the plane y = 0 both slanted sides are cut in the middle. The tip stays one triangle,
    // and the four-cornered rest below becomes two.
    c.SplitGroup(plane(0, 1, 0, 0), 3, 10, 20, pos, neg);
    EXPECT_EQ(1, pos);
    EXPECT_EQ(2, neg);
    EXPECT_EQ(5, c.GetNumVertices());
    EXPECT_EQ(3, c.GetNumTriangles());
    // The positive piece takes the place of the original triangle; the negative ones are in group
    // 20.
    EXPECT_EQ(10, c.GetTriangleAt(0).groupId);
    EXPECT_EQ(20, c.GetTriangleAt(1).groupId);
    EXPECT_EQ(20, c.GetTriangleAt(2).groupId);
    // The two cut points are appended after the original vertices and shared by the pieces,
    // halfway down each side at (-0.5, 0) and (0.5, 0).
    for (int i = 3; i < 5; i++)
    {
        EXPECT_NEAR(0.0f, c.GetVertexAt(i).GetCoord().y, 1e-6f);
        EXPECT_NEAR(0.5f, z_fabs(c.GetVertexAt(i).GetCoord().x), 1e-6f);
    }
}

//------------------------------------------------------------------------------
TEST(MeshBundle, CutsIntoMeshesBelowTheLimit)
{
    struct Case
    {
        const char* what;
        int maxVertices;
        std::initializer_list<Triangle> tris;
        std::vector<int> vertexCounts;
    };
    // A mesh must stay below the limit, not reach it. With limit 4 the second triangle would add
    // one vertex to three and so starts a new mesh. With limit 2 even the first triangle does not
    // fit into the opening mesh, which stays empty. Vertices that no triangle uses are not carried
    // over.
    const Case cases[] = {
        { "no triangles", 100, {}, { 0 } },
        { "shared vertices kept once", 100, { Tri(0, 1, 2), Tri(2, 1, 3) }, { 4 } },
        { "four: one triangle each", 4, { Tri(0, 1, 2), Tri(2, 1, 3), Tri(3, 4, 5) }, { 3, 3, 3 } },
        { "below four: empty first", 2, { Tri(0, 1, 2), Tri(2, 1, 3) }, { 0, 3, 3 } },
    };
    for (const Case& c : cases)
    {
        zMeshBuilder src;
        Fill(src, 6, c.tris);
        zMeshBundle bundle;
        bundle.Bundle(src, c.maxVertices);
        ASSERT_EQ((int)c.vertexCounts.size(), bundle.GetNumMeshes()) << c.what;
        for (int i = 0; i < bundle.GetNumMeshes(); i++)
        {
            EXPECT_EQ(c.vertexCounts[i], bundle.GetMeshAt(i)->GetNumVertices()) << c.what << " mesh " << i;
        }
    }
    // a second call appends; triangles keep their fields
    zMeshBuilder src;
    Fill(src, 4, { Tri(0, 1, 2, 5, 6, 7), Tri(2, 1, 3) });
    zMeshBundle bundle;
    bundle.Bundle(src, 100);
    bundle.Bundle(src, 4);
    // The first call yields one mesh and the second, with limit 4, two more after it.
    ASSERT_EQ(3, bundle.GetNumMeshes());
    EXPECT_EQ(4, bundle.GetMeshAt(0)->GetNumVertices());
    const Triangle& t = bundle.GetMeshAt(1)->GetTriangleAt(0);
    EXPECT_EQ(5, t.groupId);
    EXPECT_EQ(6, t.materialId);
    EXPECT_EQ(7, t.usageFlags);
    // The source triangle is 2 1 3. In its own mesh the vertices are numbered in order of first
    // use, so source vertex 3 ends up as vertex 2.
    ExpectIndices(bundle.GetMeshAt(2)->GetTriangleAt(0), 0, 1, 2);
    EXPECT_EQ(src.GetVertexAt(3).GetCoord(), bundle.GetMeshAt(2)->GetVertexAt(2).GetCoord());
}

TEST(MeshBundle, StartsANewMeshBefore65532Vertices)
{
    zMeshBuilder src;
    // 21846 triangles of their own three vertices make 65538. After 21844 of them the mesh holds
    // 65532, and the next would bring it to 65535, the limit itself, so the last two triangles go
    // to a second mesh with 6 vertices.
    const int numTris = 21846;
    for (int i = 0; i < numTris * 3; i++) src.AddVertex(At((float)i));
    for (int i = 0; i < numTris; i++) src.AddTriangle(Tri(3 * i, 3 * i + 1, 3 * i + 2));
    zMeshBundle bundle;
    bundle.Bundle(src, 65535);
    ASSERT_EQ(2, bundle.GetNumMeshes());
    EXPECT_EQ(65532, bundle.GetMeshAt(0)->GetNumVertices());
    EXPECT_EQ(6, bundle.GetMeshAt(1)->GetNumVertices());
}

}  // namespace meshbuilder_test
