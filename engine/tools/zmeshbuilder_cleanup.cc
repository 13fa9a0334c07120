//------------------------------------------------------------------------------
//  zmeshbuilder_cleanup.cc: clean-up, groups, edges, checks and splitting
//------------------------------------------------------------------------------
#include <algorithm>
#include "engine/tools/zmeshbuilder.h"
#include "foundation/core/debug.h"

namespace
{
/**
    Merge sort of vertex indices by the vertex comparison. The comparison
    has tolerances and so is not transitive; a merge sort stays within its
    bounds whatever the comparison says, and needs no shared state.
*/
void
SortByVertex(const zMeshBuilder& b, int* items, int* tmp, int n)
{
    if (n < 2)
    {
        return;
    }
    int half = n / 2;
    // Both halves use the same scratch buffer from its start. This works because each call copies
    // its result back into items before it returns, so tmp holds nothing still needed when the
    // second half begins.
    SortByVertex(b, items, tmp, half);
    SortByVertex(b, items + half, tmp, n - half);
    int i = 0, j = half, k = 0;
    // Only a strictly greater right-hand vertex overtakes the left one, so a tie keeps its input
    // order. Cleanup passes the indices in ascending order, so of two tied items the one with the
    // lower index stays in front.
    while (i < half && j < n)
    {
        // the comparison is +1 when the second is greater: descending order
        if (b.GetVertexAt(items[j]).Compare(b.GetVertexAt(items[i])) > 0)
        {
            tmp[k++] = items[j++];
        }
        else
        {
            tmp[k++] = items[i++];
        }
    }
    while (i < half) tmp[k++] = items[i++];
    while (j < n) tmp[k++] = items[j++];
    for (k = 0; k < n; k++)
    {
        items[k] = tmp[k];
    }
}

// One directed side of a triangle, running from a to b in the triangle's winding. Two neighbours
// with the same winding run along their shared side in opposite directions, and BuildEdges uses
// that to pair them. Plain ints keep the sort free of 16-bit limits.
struct HalfEdge
{
    int a, b, face, group;
};
} // namespace

//------------------------------------------------------------------------------
void
zMeshBuilder::Cleanup(Util::FixedArray<Util::Array<int>>* collapseMap)
{
    // Merges vertices that compare equal: sort the indices, flag all but the first of each run,
    // work out how far each index moves down, rewrite the triangles, then compact the array. Edge
    // records are not remapped here, so BuildEdges belongs after this call.
    ExtendVertexComponents();
    const int n = GetNumVertices();
    Util::FixedArray<int> indexMap(n), sorted(n), shift(n), tmp(n);
    for (int i = 0; i < n; i++)
    {
        indexMap[i] = sorted[i] = i;
    }
    // An empty mesh has no element 0 whose address could be taken.
    if (n > 0)
    {
        SortByVertex(*this, &sorted[0], &tmp[0], n);
    }
    int i = 0;
    while (i < n - 1)
    {
        int j = i + 1;
        // Each candidate is compared with the head of the run and not with its neighbour. Under a
        // tolerance, neighbour tests could chain a run of small steps into one vertex far from
        // where it began.
        while (j < n && 0 == vertexArray[sorted[i]].Compare(vertexArray[sorted[j]]))
        {
            vertexArray[sorted[j]].SetFlag(Vertex::Redundant);
            // The head itself is not flagged in this pass, so indexMap leads to a kept vertex in
            // one step and needs no chasing.
            indexMap[sorted[j]] = sorted[i];
            j++;
        }
        i = j;
    }
    int redundant = 0;
    for (i = 0; i < n; i++)
    {
        if (vertexArray[i].CheckFlag(Vertex::Redundant))
        {
            redundant++;
        }
        // Number of redundant vertices up to and including i, which is how far a kept vertex i
        // moves down once the gaps close. With four vertices where 2 repeats 0, shift is 0, 0, 1,
        // 1.
        shift[i] = redundant;
    }
    for (i = 0; i < triangleArray.Size(); i++)
    {
        for (int k = 0; k < 3; k++)
        {
            // First go to the kept vertex, then close the gaps. In the example above, index 2
            // becomes 0 - 0 = 0 and index 3 becomes 3 - 1 = 2.
            int r = indexMap[triangleArray[i].vertexIndex[k]];
            triangleArray[i].vertexIndex[k] = r - shift[r];
        }
    }
    // The map goes from new index to the old indices merged into it. It is sized by the old vertex
    // count, so entries past the new count receive nothing. In the example, entry 0 gets 0 and 2,
    // entry 1 gets 1, and entry 2 gets 3.
    if (collapseMap)
    {
        collapseMap->SetSize(n);
        for (i = 0; i < n; i++)
        {
            int r = indexMap[i];
            (*collapseMap)[r - shift[r]].Append(i);
        }
    }
    Util::Array<Vertex> kept(n, n > 0 ? n : 1);
    // The kept vertices are copied in their old order, not in sorted order; the subtraction of
    // shift above is right only for this order.
    for (i = 0; i < n; i++)
    {
        if (!vertexArray[i].CheckFlag(Vertex::Redundant))
        {
            kept.Append(vertexArray[i]);
        }
    }
    vertexArray = kept;
}

//------------------------------------------------------------------------------
void
zMeshBuilder::SortTriangles()
{
    // Orders by group, material and usage flags first, so that triangles with the same three keys
    // become one contiguous run, which BuildGroupMap depends on. Triangle indices change here, so
    // anything that stores them, such as the edge records, must be built afterwards.
    if (triangleArray.Size() < 2)
    {
        return;
    }
    std::sort(triangleArray.Begin(), triangleArray.End(), [](const Triangle& a, const Triangle& b) {
        if (a.groupId != b.groupId) return a.groupId < b.groupId;
        if (a.materialId != b.materialId) return a.materialId < b.materialId;
        if (a.usageFlags != b.usageFlags) return a.usageFlags < b.usageFlags;
        for (int k = 0; k < 3; k++)
        {
            if (a.vertexIndex[k] != b.vertexIndex[k]) return a.vertexIndex[k] < b.vertexIndex[k];
        }
        // Fully equal triangles must compare as not less in both directions, because std::sort
        // needs a strict ordering.
        return false;
    });
}

//------------------------------------------------------------------------------
int
zMeshBuilder::CountGroupTriangles(int groupId, int materialId, int usageFlags, int startIndex) const
{
    // Counts every match from startIndex to the end and does not stop at the first mismatch. The
    // result is the length of a run only when equal keys lie together.
    int n = 0;
    for (int i = startIndex; i < triangleArray.Size(); i++)
    {
        const Triangle& t = triangleArray[i];
        if (t.groupId == groupId && t.materialId == materialId && t.usageFlags == usageFlags)
        {
            n++;
        }
    }
    return n;
}

//------------------------------------------------------------------------------
void
zMeshBuilder::BuildGroupMap(Util::Array<Group>& groupMap) const
{
    // Needs the order made by SortTriangles. Sorted keys A A B give the groups (first 0, count 2)
    // and (first 2, count 1). With A B A, the first group would be counted as 2 and cover the B.
    // Entries are appended, so whatever groupMap already holds stays in front.
    int i = 0;
    while (i < triangleArray.Size())
    {
        const Triangle& t = triangleArray[i];
        int numTrisInGroup = CountGroupTriangles(t.groupId, t.materialId, t.usageFlags, i);
        // The triangle at i matches itself, so the count is at least 1. The loop relies on this to
        // advance.
        z_assert(numTrisInGroup > 0);
        Group g;
        g.SetId(t.groupId);
        g.SetUsageFlags(t.usageFlags);
        g.SetMaterialId(t.materialId);
        g.SetFirstTriangle(i);
        g.SetNumTriangles(numTrisInGroup);
        groupMap.Append(g);
        i += numTrisInGroup;
    }
}

//------------------------------------------------------------------------------
int
zMeshBuilder::FindGroupTriangle(int groupId, int materialId, int usageFlags) const
{
    // Returns the first match, which is the start of the group when the triangles are sorted. The
    // caller must ask for a group that exists, as a miss runs into the assert.
    for (int i = 0; i < triangleArray.Size(); i++)
    {
        const Triangle& t = triangleArray[i];
        if (t.groupId == groupId && t.materialId == materialId && t.usageFlags == usageFlags)
        {
            return i;
        }
    }
    z_assert(false);
    return -1;
}

//------------------------------------------------------------------------------
void
zMeshBuilder::ApplyGroupMap(const Util::Array<Group>& groupMap)
{
    // The reverse of BuildGroupMap: writes the ids, materials and flags of an edited map back by
    // triangle range. The triangles must not be reordered between the two calls, or the ranges hit
    // other triangles. New keys can also break the sorted order.
    for (int g = 0; g < groupMap.Size(); g++)
    {
        const Group& grp = groupMap[g];
        for (int i = grp.GetFirstTriangle(); i < grp.GetFirstTriangle() + grp.GetNumTriangles(); i++)
        {
            triangleArray[i].SetGroupId(grp.GetId());
            triangleArray[i].SetMaterialId(grp.GetMaterialId());
            triangleArray[i].SetUsageFlags(grp.GetUsageFlags());
        }
    }
}

//------------------------------------------------------------------------------
bool
zMeshBuilder::GetGroupVertexRange(int groupId, int& minIndex, int& maxIndex) const
{
    // The minimum starts above every valid index and the maximum at the lowest, so the first
    // matching triangle replaces both. Only the group id is compared, so all materials and usage
    // flags of the group count. Both bounds are inclusive.
    minIndex = GetNumVertices();
    maxIndex = 0;
    bool found = false;
    for (int i = 0; i < triangleArray.Size(); i++)
    {
        const Triangle& t = triangleArray[i];
        if (t.groupId == groupId)
        {
            found = true;
            for (int k = 0; k < 3; k++)
            {
                minIndex = std::min(minIndex, t.vertexIndex[k]);
                maxIndex = std::max(maxIndex, t.vertexIndex[k]);
            }
        }
    }
    if (!found)
    {
        // The pair 0, 0 can also be a real range, so only the return value tells a missing group
        // from one that uses vertex 0 alone.
        minIndex = maxIndex = 0;
    }
    return found;
}

//------------------------------------------------------------------------------
bool
zMeshBuilder::GetGroupEdgeRange(int groupId, int& firstEdge, int& lastEdge) const
{
    // Relies on the edges of a group lying together, as BuildEdges leaves them: the range ends
    // before the first edge of another group.
    const int n = GetNumEdges();
    for (int i = 0; i < n; i++)
    {
        if (edgeArray[i].groupId == groupId)
        {
            firstEdge = i;
            // Stands when no other group follows. lastEdge is inclusive, so a group with one edge
            // has firstEdge equal to lastEdge.
            lastEdge = n - 1;
            for (int k = i + 1; k < n; k++)
            {
                if (edgeArray[k].groupId != groupId)
                {
                    lastEdge = k - 1;
                    break;
                }
            }
            return true;
        }
    }
    firstEdge = lastEdge = 0;
    return false;
}

//------------------------------------------------------------------------------
/**
    Edge records hold vertex and triangle indices in 16 bits, with 0xFFFF
    for "no triangle": a mesh whose indices do not fit is refused.
*/
bool
zMeshBuilder::BuildEdges()
{
    z_assert(0 == this->GetNumEdges());
    z_assert(this->GetNumTriangles() > 0);
    const int numTris = GetNumTriangles();
    // Face numbers run to numTris - 1 and must stay below NoFace, otherwise a real triangle would
    // read as a missing neighbour. Both range checks come before the sort, so a refused mesh keeps
    // its triangle order.
    if (numTris >= NoFace)
    {
        z_printf("zMeshBuilder::BuildEdges(): %d triangles do not fit 16-bit edges!\n", numTris);
        return false;
    }
    for (int i = 0; i < numTris; i++)
    {
        for (int k = 0; k < 3; k++)
        {
            int v = triangleArray[i].vertexIndex[k];
            if (v < 0 || v >= 0xFFFF)
            {
                z_printf("zMeshBuilder::BuildEdges(): vertex %d of triangle %d does not fit 16-bit edges!\n", v, i);
                return false;
            }
        }
    }
    // The edges store triangle indices, so the final triangle order has to be in place before the
    // first one is recorded.
    SortTriangles();

    const int numEdges = 3 * numTris;
    Util::FixedArray<HalfEdge> half(numEdges);
    int edgeIndex = 0;
    for (int i = 0; i < numTris; i++)
    {
        const Triangle& t = triangleArray[i];
        for (int k = 0; k < 3; k++)
        {
            z_assert(edgeIndex < numEdges);
            HalfEdge& h = half[edgeIndex++];
            h.a = t.vertexIndex[k];
            // The modulo closes the triangle: for k = 2 the side runs from the third vertex back
            // to the first.
            h.b = t.vertexIndex[(k + 1) % 3];
            h.face = i;
            h.group = t.groupId;
        }
    }
    // Sorting by the lower, then the higher vertex ignores direction, so sides 2-5 and 5-2 become
    // neighbours. The last key puts the ascending one first. Group comes first because sides are
    // paired only within a group.
    std::sort(half.Begin(), half.End(), [](const HalfEdge& x, const HalfEdge& y) {
        if (x.group != y.group) return x.group < y.group;
        int xl = std::min(x.a, x.b), yl = std::min(y.a, y.b);
        if (xl != yl) return xl < yl;
        int xh = std::max(x.a, x.b), yh = std::max(y.a, y.b);
        if (xh != yh) return xh < yh;
        return x.a < y.a;
    });

    Util::Array<Edge> edges(numEdges, numEdges);
    // The narrowing loses nothing, as the checks at the top have refused indices that need more
    // than 16 bits.
    auto makeEdge = [&edges](int a, int b, int f0, int f1, int group) {
        Edge e;
        e.vertexIndex[0] = (uint16_t)a;
        e.vertexIndex[1] = (uint16_t)b;
        e.faceIndex[0] = (uint16_t)f0;
        e.faceIndex[1] = (uint16_t)f1;
        e.groupId = group;
        edges.Append(e);
    };
    int k = 0;
    while (k < numEdges - 1)
    {
        const HalfEdge& h = half[k];
        const HalfEdge& h1 = half[k + 1];
        // A pair is the same side walked in opposite directions within one group, and it uses up
        // both records. Two triangles that walk a side in the same direction do not match; each
        // then gets an edge of its own with NoFace.
        if (h1.b == h.a && h1.a == h.b && h1.group == h.group)
        {
            makeEdge(h.a, h.b, h.face, h1.face, h.group);
            k += 2;
        }
        else
        {
            makeEdge(h.a, h.b, h.face, NoFace, h.group);
            k += 1;
        }
    }
    const HalfEdge& last = half[numEdges - 1];
    const HalfEdge& prev = half[numEdges - 2 >= 0 ? numEdges - 2 : 0];
    if (!(numEdges >= 2 && last.a == prev.b && last.b == prev.a))
    {
        makeEdge(last.a, last.b, last.face, NoFace, last.group);
    }
    // Pairing followed the half-edge order; this sort adds the face indices as keys, which brings
    // identical records together for the filter below and keeps each group contiguous for
    // GetGroupEdgeRange.
    std::sort(edges.Begin(), edges.End(), [](const Edge& x, const Edge& y) {
        if (x.groupId != y.groupId) return x.groupId < y.groupId;
        int xl = std::min(x.vertexIndex[0], x.vertexIndex[1]), yl = std::min(y.vertexIndex[0], y.vertexIndex[1]);
        if (xl != yl) return xl < yl;
        int xh = std::max(x.vertexIndex[0], x.vertexIndex[1]), yh = std::max(y.vertexIndex[0], y.vertexIndex[1]);
        if (xh != yh) return xh < yh;
        if (x.faceIndex[0] != y.faceIndex[0]) return x.faceIndex[0] < y.faceIndex[0];
        return x.faceIndex[1] < y.faceIndex[1];
    });
    for (int i = 0; i < edges.Size(); i++)
    {
        const Edge& e = edges[i];
        if (i > 0)
        {
            const Edge& p = edges[i - 1];
            if (e.groupId == p.groupId && e.faceIndex[0] == p.faceIndex[0] && e.faceIndex[1] == p.faceIndex[1] &&
                e.vertexIndex[0] == p.vertexIndex[0] && e.vertexIndex[1] == p.vertexIndex[1])
            {
                continue;
            }
        }
        edgeArray.Append(e);
    }
    return true;
}

//------------------------------------------------------------------------------
Util::Array<zString>
zMeshBuilder::CheckGeometry() const
{
    // Collects messages without changing the mesh; an empty result means that no test hit.
    // Triangle indices must already be in range, because they are used directly to fetch vertices.
    // The edge tests have something to look at only after BuildEdges.
    Util::Array<zString> msgs;
    zString msg;
    static const int uvBits[4] = { Vertex::Uv0, Vertex::Uv1, Vertex::Uv2, Vertex::Uv3 };
    for (int p = 0; p < triangleArray.Size(); p++)
    {
        const Triangle& t = triangleArray[p];
        const int* i = t.vertexIndex;
        if (i[0] == i[1] || i[1] == i[2] || i[0] == i[2])
        {
            msg.Format("Triangle with index %d has identical indices!\n", p);
            msgs.Append(msg);
        }
        const Vertex& v0 = vertexArray[i[0]];
        const Vertex& v1 = vertexArray[i[1]];
        const Vertex& v2 = vertexArray[i[2]];
        // Compares the vertices themselves, so it also finds corners that coincide under different
        // indices, which the test above cannot see.
        if (v0 == v1 || v0 == v2 || v1 == v2)
        {
            msg.Format("Triangle with index %d has identical vertices!\n", p);
            msgs.Append(msg);
        }
        for (int layer = 0; layer < 4; layer++)
        {
            if (v0.HasComponents(uvBits[layer]))
            {
                float va = v0.uv[layer].y, vb = v1.uv[layer].y, vc = v2.uv[layer].y;
                // Two matching v values are enough: 0, 0, 1 is reported although the triangle
                // still covers an area in texture space.
                if (z_fabs(vb - va) < 0.00001f || z_fabs(vc - va) < 0.00001f || z_fabs(vc - vb) < 0.00001f)
                {
                    msg.Format("Triangle with index %d has identical v texcoords on layer %d (may cause per-pixel "
                               "lighting artefacts)!\n",
                               p, layer);
                    msgs.Append(msg);
                }
            }
        }
    }
    for (int p = 0; p < edgeArray.Size(); p++)
    {
        const Edge& e = edgeArray[p];
        if (e.vertexIndex[0] == e.vertexIndex[1])
        {
            msg.Format("Edge with index %d has identical vertex indices!\n", p);
            msgs.Append(msg);
        }
        // Happens when a triangle folds onto itself: (4, 4, 7) has the sides 4-7 and 7-4, which
        // BuildEdges pairs although both belong to the same face.
        if (e.faceIndex[0] == e.faceIndex[1])
        {
            msg.Format("Edge with index %d has identical face indices!\n", p);
            msgs.Append(msg);
        }
        if (e.faceIndex[0] == NoFace || e.faceIndex[1] == NoFace)
        {
            msg.Format("Edge %d is open (holes in model?)!\n", p);
            msgs.Append(msg);
        }
        if (e.vertexIndex[0] == 0xFFFF || e.vertexIndex[1] == 0xFFFF)
        {
            msg.Format("Edge %d has invalid vertex index!\n", p);
            msgs.Append(msg);
        }
    }
    return msgs;
}

//------------------------------------------------------------------------------
Util::Array<int>
zMeshBuilder::FindDuplicateTriangles() const
{
    Util::Array<int> result;
    // For each vertex, the triangles accepted so far that touch it. A triangle with the same
    // vertices must touch the first vertex of t too, so searching that one list is enough and
    // avoids comparing every pair.
    Util::FixedArray<Util::Array<int>> lists(GetNumVertices());
    for (int p = 0; p < triangleArray.Size(); p++)
    {
        const Triangle& t = triangleArray[p];
        const Util::Array<int>& first = lists[t.vertexIndex[0]];
        bool dup = false;
        for (int k = 0; k < first.Size() && !dup; k++)
        {
            dup = triangleArray[first[k]].HasSameVertices(t);
        }
        if (dup)
        {
            result.Append(p);
        }
        else
        {
            // Only first occurrences enter the lists. If triangles 0, 2 and 5 are the same, 2 and
            // 5 are both matched against 0, and the result is 2, 5 in ascending order.
            for (int k = 0; k < 3; k++)
            {
                lists[t.vertexIndex[k]].Append(p);
            }
        }
    }
    return result;
}

//------------------------------------------------------------------------------
void
zMeshBuilder::SplitGroup(const plane& p, int groupId, int posGroupId, int negGroupId, int& numPositive,
                         int& numNegative)
{
    numPositive = numNegative = 0;
    // The count is taken before the loop because cut pieces are appended to the same array. They
    // are already on one side and must not be visited again, which matters if posGroupId or
    // negGroupId equals groupId.
    const int numTris = GetNumTriangles();
    for (int ti = 0; ti < numTris; ti++)
    {
        if (triangleArray[ti].groupId != groupId)
        {
            continue;
        }
        int idx[3];
        bool positive[3];
        for (int k = 0; k < 3; k++)
        {
            idx[k] = triangleArray[ti].vertexIndex[k];
            // A vertex exactly on the plane counts as positive, so a triangle lying in the plane
            // goes to posGroupId whole.
            positive[k] = p.distance(vertexArray[idx[k]].coord) >= 0.0f;
        }
        if (positive[0] && positive[1] && positive[2])
        {
            triangleArray[ti].SetGroupId(posGroupId);
            numPositive++;
            continue;
        }
        if (!positive[0] && !positive[1] && !positive[2])
        {
            triangleArray[ti].SetGroupId(negGroupId);
            numNegative++;
            continue;
        }
        // A mixed triangle has two crossed sides and at most two corners on one side, hence four
        // slots. With only corner 0 positive and cuts A and B, pos is 0, A, B and neg is A, 1, 2,
        // B, both in the original winding.
        int pos[4], neg[4], numPos = 0, numNeg = 0;
        for (int k = 0; k < 3; k++)
        {
            int s = idx[k], e = idx[(k + 1) % 3];
            bool sp = positive[k], ep = positive[(k + 1) % 3];
            if (sp) pos[numPos++] = s;
            else neg[numNeg++] = s;
            if (sp != ep)
            {
                // copies: appending may move the vertex array
                Vertex vs = vertexArray[s], ve = vertexArray[e];
                float t = 0.5f;
                if (!p.intersect(line3(vs.coord, ve.coord), t))
                {
                    // Set again so that the midpoint is used whatever the failed call left in t.
                    t = 0.5f;
                }
                Vertex nv;
                nv.Interpolate(vs, ve, t);
                // Each triangle adds its own cut vertices, so two triangles sharing a cut side get
                // separate copies. A later Cleanup merges those that compare equal.
                vertexArray.Append(nv);
                int ni = GetNumVertices() - 1;
                pos[numPos++] = ni;
                neg[numNeg++] = ni;
            }
        }
        triangleArray[ti].SetGroupId(posGroupId);
        // A copy, since appending can move the triangle array. It is taken after the group change
        // and carries material and usage flags to the other pieces.
        Triangle tmpl = triangleArray[ti];
        // The first positive piece reuses the slot of the original triangle; the remaining pieces
        // go to the end. That breaks the group order, so SortTriangles is needed before
        // BuildGroupMap.
        triangleArray[ti].SetVertexIndices(pos[0], pos[1], pos[2]);
        numPositive++;
        if (4 == numPos)
        {
            Triangle t = tmpl;
            t.SetVertexIndices(pos[0], pos[2], pos[3]);
            triangleArray.Append(t);
            numPositive++;
        }
        tmpl.SetGroupId(negGroupId);
        // A fan around neg[0]: three corners give one triangle, four give (0, 1, 2) and (0, 2, 3).
        for (int k = 1; k + 1 < numNeg; k++)
        {
            Triangle t = tmpl;
            t.SetVertexIndices(neg[0], neg[k], neg[k + 1]);
            triangleArray.Append(t);
            numNegative++;
        }
    }
}
