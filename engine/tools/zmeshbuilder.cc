//------------------------------------------------------------------------------
//  zmeshbuilder.cc: vertices, triangles and the per-element operations
//------------------------------------------------------------------------------
#include "engine/tools/zmeshbuilder.h"
#include <new>
#include "foundation/core/debug.h"

// Static, so a SetPlatform call made for one mesh applies to every builder in the process.
int zMeshBuilder::platform = 0;

namespace
{
/// the eleven builder components in comparison order, with their tolerance
struct CompareEntry
{
    int component;
    // Largest difference per float that still counts as equal.
    float tolerance;
};
// GetWidth and CopyComponentsFrom walk this table too, so a component left out here would be
// neither counted nor copied. The 0.5 for joint indices separates whole numbers: 3 and 4 differ by
// 1 and compare as different.
const CompareEntry CompareOrder[] = {
    { zMeshBuilder::Vertex::Coord, 0.0001f },     { zMeshBuilder::Vertex::Normal, 0.001f },
    { zMeshBuilder::Vertex::Tangent, 0.001f },    { zMeshBuilder::Vertex::Binormal, 0.001f },
    { zMeshBuilder::Vertex::Color, 0.001f },      { zMeshBuilder::Vertex::Uv0, 0.000001f },
    { zMeshBuilder::Vertex::Uv1, 0.000001f },     { zMeshBuilder::Vertex::Uv2, 0.000001f },
    { zMeshBuilder::Vertex::Uv3, 0.000001f },     { zMeshBuilder::Vertex::Weights, 0.00001f },
    { zMeshBuilder::Vertex::JIndices, 0.5f },
};

/// floats of a builder component, 0 for anything else
int
ElementCount(int component)
{
    // Expects one component bit, not a combined mask. The 0 for anything else is how ZeroComponent
    // and CopyComponentToComponent recognise a bad argument.
    switch (component)
    {
    case zMeshBuilder::Vertex::Coord:
    case zMeshBuilder::Vertex::Normal:
    case zMeshBuilder::Vertex::Tangent:
    case zMeshBuilder::Vertex::Binormal: return 3;
    case zMeshBuilder::Vertex::Uv0:
    case zMeshBuilder::Vertex::Uv1:
    case zMeshBuilder::Vertex::Uv2:
    case zMeshBuilder::Vertex::Uv3: return 2;
    case zMeshBuilder::Vertex::Color:
    case zMeshBuilder::Vertex::Weights:
    case zMeshBuilder::Vertex::JIndices: return 4;
    default: return 0;
    }
}

int
UvLayer(int component)
{
    // -1 tells Read and Write that the component is not a uv layer.
    switch (component)
    {
    case zMeshBuilder::Vertex::Uv0: return 0;
    case zMeshBuilder::Vertex::Uv1: return 1;
    case zMeshBuilder::Vertex::Uv2: return 2;
    case zMeshBuilder::Vertex::Uv3: return 3;
    default: return -1;
    }
}

// The inverse of UvLayer: from layer number to component bit.
const int UvBits[zMeshBuilder::Vertex::MAX_TEXTURE_LAYERS] = {
    zMeshBuilder::Vertex::Uv0, zMeshBuilder::Vertex::Uv1, zMeshBuilder::Vertex::Uv2, zMeshBuilder::Vertex::Uv3
};

/// an empty array of this capacity, growing by half of it
template<class T>
void
Renew(Util::Array<T>& a, int capacity)
{
    if (capacity < 0)
    {
        capacity = 0;
    }
    // Ends the old array's life, contents included, so that a new one with its own capacity and
    // growth can be built in the same place.
    a.~Array<T>();
    // The growth is kept at 1 or more: capacity 10 grows by 5, but 0 and 1 would halve to 0.
    new (&a) Util::Array<T>(capacity, capacity / 2 > 0 ? capacity / 2 : 1);
}

float
Element(const vector4& v, int i)
{
    return (0 == i) ? v.x : ((1 == i) ? v.y : ((2 == i) ? v.z : v.w));
}
} // namespace

//------------------------------------------------------------------------------
zMeshBuilder::Vertex::Vertex() : color(0, 0, 0, 0), weights(0, 0, 0, 0), jointIndices(0, 0, 0, 0), compMask(0), flags(0)
{
    // compMask starts at 0, so these zeros are only stored values; a component counts as present
    // once its bit is set.
    for (int i = 0; i < MAX_TEXTURE_LAYERS; i++)
    {
        uv[i].set(0.0f, 0.0f);
    }
}

//------------------------------------------------------------------------------
void
zMeshBuilder::Vertex::SetUv(int layer, const vector2& v)
{
    z_assert_as((layer >= 0) && (layer < MAX_TEXTURE_LAYERS), "(layer >= 0) && (layer < Vertex::MAX_TEXTURE_LAYERS)");
    uv[layer] = v;
    // Sets the presence bit as the inline setters do; writing to uv directly would leave the layer
    // absent for Compare, GetWidth and FlipUvs.
    compMask |= UvBits[layer];
}

//------------------------------------------------------------------------------
const vector2&
zMeshBuilder::Vertex::GetUv(int layer) const
{
    z_assert((layer >= 0) && (layer < MAX_TEXTURE_LAYERS));
    // Returns the stored value whether or not the layer is present; HasComponents tells which.
    return uv[layer];
}

//------------------------------------------------------------------------------
int
zMeshBuilder::Vertex::GetWidth() const
{
    // A vertex with Coord, Normal and Uv0 is 3 + 3 + 2 = 8 floats wide.
    int w = 0;
    for (const CompareEntry& e : CompareOrder)
    {
        if (compMask & e.component)
        {
            w += ElementCount(e.component);
        }
    }
    return w;
}

//------------------------------------------------------------------------------
vector4
zMeshBuilder::Vertex::Read(int component) const
{
    // Does not look at compMask: after RemoveComponents the old value can still be read, so
    // callers that care test the bit first.
    switch (component)
    {
    case Coord: return vector4(coord.x, coord.y, coord.z, 0.0f);
    case Normal: return vector4(normal.x, normal.y, normal.z, 0.0f);
    case Tangent: return vector4(tangent.x, tangent.y, tangent.z, 0.0f);
    case Binormal: return vector4(binormal.x, binormal.y, binormal.z, 0.0f);
    case Color: return color;
    case Weights: return weights;
    case JIndices: return jointIndices;
    default:
    {
        int layer = UvLayer(component);
        if (layer >= 0)
        {
            return vector4(uv[layer].x, uv[layer].y, 0.0f, 0.0f);
        }
        return vector4(0.0f, 0.0f, 0.0f, 0.0f);
    }
    }
}

//------------------------------------------------------------------------------
void
zMeshBuilder::Vertex::Write(int component, const vector4& v)
{
    // Leaves compMask alone, so each caller decides about presence: ZeroComponent, Interpolate and
    // CopyComponentsFrom set the bit, CopyComponentToComponent does not. Floats the component has
    // no room for are dropped, and an unknown component is ignored.
    switch (component)
    {
    case Coord: coord.set(v.x, v.y, v.z); break;
    case Normal: normal.set(v.x, v.y, v.z); break;
    case Tangent: tangent.set(v.x, v.y, v.z); break;
    case Binormal: binormal.set(v.x, v.y, v.z); break;
    case Color: color = v; break;
    case Weights: weights = v; break;
    case JIndices: jointIndices = v; break;
    default:
    {
        int layer = UvLayer(component);
        if (layer >= 0)
        {
            uv[layer].set(v.x, v.y);
        }
        break;
    }
    }
}

//------------------------------------------------------------------------------
void
zMeshBuilder::Vertex::ZeroComponent(int component)
{
    // Checked before compMask is touched, so that a bit which is no component is reported rather
    // than quietly recorded as present.
    if (0 == ElementCount(component))
    {
        z_error("INVALID VERTEX COMPONENT!");
    }
    Write(component, vector4(0.0f, 0.0f, 0.0f, 0.0f));
    compMask |= component;
}

//------------------------------------------------------------------------------
int
zMeshBuilder::Vertex::Compare(const Vertex& other) const
{
    for (const CompareEntry& e : CompareOrder)
    {
        // A component that only one vertex has is ignored, so a vertex with just a coord equals
        // one with the same coord plus a normal. Call ExtendVertexComponents first where absence
        // should count as a zero value.
        if ((compMask & e.component) && (other.compMask & e.component))
        {
            vector4 a = Read(e.component);
            vector4 b = other.Read(e.component);
            int n = ElementCount(e.component);
            for (int i = 0; i < n; i++)
            {
                float d = Element(a, i) - Element(b, i);
                // The tolerance makes equality non-transitive: x values 0, 0.00009 and 0.00018 are
                // equal from neighbour to neighbour, but the first and last differ by more than
                // 0.0001.
                if (z_fabs(d) > e.tolerance)
                {
                    // The first element out of tolerance decides. The sign is the reverse of
                    // strcmp's: x = 1 against x = 2 gives +1.
                    return (Element(b, i) > Element(a, i)) ? 1 : -1;
                }
            }
        }
    }
    return 0;
}

//------------------------------------------------------------------------------
void
zMeshBuilder::Vertex::Transform(const matrix44& m, const matrix33& r)
{
    if (compMask & Coord)
    {
        // Treats coord as a point with w = 1 and ignores the matrix's fourth column, so there is
        // no perspective divide.
        const vector3 c = coord;
        coord.set(c.x * m.m[0][0] + c.y * m.m[1][0] + c.z * m.m[2][0] + m.m[3][0],
                  c.x * m.m[0][1] + c.y * m.m[1][1] + c.z * m.m[2][1] + m.m[3][1],
                  c.x * m.m[0][2] + c.y * m.m[1][2] + c.z * m.m[2][2] + m.m[3][2]);
    }
    // dirs and bits run in parallel: entry k of one belongs to entry k of the other. Directions
    // take no translation, hence the separate 3x3 matrix.
    vector3* dirs[3] = { &normal, &tangent, &binormal };
    const int bits[3] = { Normal, Tangent, Binormal };
    for (int k = 0; k < 3; k++)
    {
        if (compMask & bits[k])
        {
            const vector3 v = *dirs[k];
            dirs[k]->set(v.x * r.m[0][0] + v.y * r.m[1][0] + v.z * r.m[2][0],
                         v.x * r.m[0][1] + v.y * r.m[1][1] + v.z * r.m[2][1],
                         v.x * r.m[0][2] + v.y * r.m[1][2] + v.z * r.m[2][2]);
        }
    }
}

//------------------------------------------------------------------------------
void
zMeshBuilder::Vertex::Interpolate(const Vertex& a, const Vertex& b, float t)
{
    // Joint indices are labels, not amounts: halfway between joints 2 and 6 would be joint 4,
    // which has nothing to do with either. Weights belong to those indices and stay out with them,
    // so this vertex keeps its own values for both.
    static const int lerped[] = { Coord, Normal, Tangent, Binormal, Color, Uv0, Uv1, Uv2, Uv3 };
    for (int c : lerped)
    {
        if (a.compMask & c)
        {
            // Only a's mask is tested; b's stored value is used even where b lacks the component,
            // so both should have the same components. Both values are read before Write, so this
            // vertex may itself be a or b.
            vector4 va = a.Read(c), vb = b.Read(c);
            vector4 r(va.x + (vb.x - va.x) * t, va.y + (vb.y - va.y) * t, va.z + (vb.z - va.z) * t,
                      va.w + (vb.w - va.w) * t);
            Write(c, r);
            compMask |= c;
        }
    }
    // Blending shortens unit vectors: halfway from (1, 0, 0) to (0, 1, 0) lies (0.5, 0.5, 0), with
    // length 0.71, so the directions are normalised again.
    if (a.compMask & Normal) normal.norm();
    if (a.compMask & Tangent) tangent.norm();
    if (a.compMask & Binormal) binormal.norm();
}

//------------------------------------------------------------------------------
void
zMeshBuilder::Vertex::CopyComponentsFrom(const Vertex& other, int mask)
{
    for (const CompareEntry& e : CompareOrder)
    {
        // Only the mask decides: a component the other vertex lacks is copied with whatever value
        // it stores and becomes present here. Mask bits that are no component have no effect,
        // since the loop goes by the table.
        if (mask & e.component)
        {
            Write(e.component, other.Read(e.component));
            compMask |= e.component;
        }
    }
}

//------------------------------------------------------------------------------
void
zMeshBuilder::Vertex::CopyComponentToComponent(int from, int to)
{
    // A vertex without the source component is left as it is, rather than having its target
    // overwritten by a meaningless value.
    if (0 == ElementCount(from) || !(compMask & from))
    {
        return;
    }
    // Going through four floats lets components of different width be copied: a normal (0, 1, 0)
    // arrives in the colour as (0, 1, 0, 0).
    vector4 tmp = Read(from);
    Write(to, tmp);
}

//------------------------------------------------------------------------------
zMeshBuilder::Triangle::Triangle() : usageFlags(1), groupId(0), materialId(0), compMask(0)
{
    // The zero indices are placeholders: compMask lacks VertexIndices until SetVertexIndices is
    // called. Usage flags start at 1, as they do in Group.
    vertexIndex[0] = vertexIndex[1] = vertexIndex[2] = 0;
}

//------------------------------------------------------------------------------
void
zMeshBuilder::Triangle::SetVertexIndices(int i0, int i1, int i2)
{
    vertexIndex[0] = i0;
    vertexIndex[1] = i1;
    vertexIndex[2] = i2;
    compMask |= VertexIndices;
}

//------------------------------------------------------------------------------
void
zMeshBuilder::Triangle::GetVertexIndices(int& i0, int& i1, int& i2) const
{
    i0 = vertexIndex[0];
    i1 = vertexIndex[1];
    i2 = vertexIndex[2];
}

//------------------------------------------------------------------------------
bool
zMeshBuilder::Triangle::HasSameVertices(const Triangle& other) const
{
    // Order and winding play no part. The test runs one way only, which matters when an index
    // repeats: (1, 1, 2) passes against (1, 2, 3), but (1, 2, 3) fails against (1, 1, 2).
    for (int i = 0; i < 3; i++)
    {
        int v = vertexIndex[i];
        if (v != other.vertexIndex[0] && v != other.vertexIndex[1] && v != other.vertexIndex[2])
        {
            return false;
        }
    }
    return true;
}

//------------------------------------------------------------------------------
zMeshBuilder::zMeshBuilder() :
    vertexArray(10000, 10000),
    triangleArray(10000, 10000),
    edgeArray(20000, 20000),
    packNormals(false),
    packUvs(false),
    packColors(false),
    packWeights(false)
{
}

//------------------------------------------------------------------------------
zMeshBuilder::~zMeshBuilder()
{
    edgeArray.Delete();
    triangleArray.Delete();
    vertexArray.Delete();
}

//------------------------------------------------------------------------------
void
zMeshBuilder::Reallocate(int numVertices, int numTriangles, int numEdges)
{
    Renew(vertexArray, numVertices);
    Renew(triangleArray, numTriangles);
    Renew(edgeArray, numEdges);
}

//------------------------------------------------------------------------------
void
zMeshBuilder::Clear()
{
    vertexArray.Reset();
    triangleArray.Reset();
    edgeArray.Reset();
}

//------------------------------------------------------------------------------
void
zMeshBuilder::CopyFrom(const zMeshBuilder& other)
{
    vertexArray = other.vertexArray;
    triangleArray = other.triangleArray;
}

//------------------------------------------------------------------------------
/**
    The other's group ids move past the highest group id of this builder,
    so that no appended group merges with an existing one, sorted or not.
*/
void
zMeshBuilder::Append(const zMeshBuilder& other)
{
    // Must be read before the vertices are appended, as it is the offset for the new triangles:
    // with 100 vertices here, the other's index 5 becomes 105.
    int base = GetNumVertices();
    // Ends up one past the highest group id: with ids 0 and 4 here it is 5, so the other's group 0
    // becomes group 5. With no triangles here it stays 0 and the ids are kept.
    int groupBase = 0;
    for (int i = 0; i < triangleArray.Size(); i++)
    {
        if (triangleArray[i].groupId + 1 > groupBase)
        {
            groupBase = triangleArray[i].groupId + 1;
        }
    }
    // The other must be a different builder, because its size is read again on each pass and would
    // grow along with this one.
    for (int i = 0; i < other.vertexArray.Size(); i++)
    {
        vertexArray.Append(other.vertexArray[i]);
    }
    for (int i = 0; i < other.triangleArray.Size(); i++)
    {
        // Works on a copy, so the other builder's triangle keeps its own indices and group id.
        Triangle t = other.triangleArray[i];
        t.vertexIndex[0] += base;
        t.vertexIndex[1] += base;
        t.vertexIndex[2] += base;
        t.groupId += groupBase;
        triangleArray.Append(t);
    }
}

//------------------------------------------------------------------------------
void
zMeshBuilder::Transform(const matrix44& m)
{
    // Normalising the rows takes the scale out of the direction matrix: a uniform scale of 2
    // doubles the coords but leaves a normal (0, 1, 0) at length 1.
    vector3 r0(m.m[0][0], m.m[0][1], m.m[0][2]);
    vector3 r1(m.m[1][0], m.m[1][1], m.m[1][2]);
    vector3 r2(m.m[2][0], m.m[2][1], m.m[2][2]);
    r0.norm();
    r1.norm();
    r2.norm();
    matrix33 r(r0, r1, r2);
    for (int i = 0; i < vertexArray.Size(); i++)
    {
        vertexArray[i].Transform(m, r);
    }
}

//------------------------------------------------------------------------------
void
zMeshBuilder::ForceVertexComponents(int mask)
{
    for (int i = 0; i < vertexArray.Size(); i++)
    {
        Vertex& v = vertexArray[i];
        if (v.compMask == mask)
        {
            continue;
        }
        // Goes bit by bit so that components already present keep their values. Every mask bit
        // must be a real component below bit 22: higher bits are not looked at, and a lower one
        // that is no component ends in ZeroComponent's error.
        for (int bit = 0; bit < 22; bit++)
        {
            int c = 1 << bit;
            bool has = (v.compMask & c) != 0;
            bool want = (mask & c) != 0;
            if (has && !want)
            {
                v.RemoveComponents(c);
            }
            else if (want && !has)
            {
                // Overwrites whatever value was left behind, so a component removed and later
                // added again comes back as zero.
                v.ZeroComponent(c);
            }
        }
    }
}

//------------------------------------------------------------------------------
void
zMeshBuilder::ExtendVertexComponents()
{
    // The union has to be complete before any vertex is changed, hence two passes. If one vertex
    // has a colour, all the others gain (0, 0, 0, 0).
    int mask = 0;
    for (int i = 0; i < vertexArray.Size(); i++)
    {
        mask |= vertexArray[i].compMask;
    }
    ForceVertexComponents(mask);
}

//------------------------------------------------------------------------------
void
zMeshBuilder::CopyVertexComponent(int from, int to)
{
    for (int i = 0; i < vertexArray.Size(); i++)
    {
        // The target's bit stays as it was. To make the target present, call ForceVertexComponents
        // before this copy; afterwards it would zero the copied values.
        vertexArray[i].CopyComponentToComponent(from, to);
    }
}

//------------------------------------------------------------------------------
void
zMeshBuilder::CopyComponentsByCollapseMap(const zMeshBuilder& src,
                                          const Util::FixedArray<Util::Array<int>>& collapseMap, int mask)
{
    // Entry i of the map lists the vertices of this builder that were merged into vertex i of src.
    // With the list {0, 7} for entry 0, src's vertex 0 is copied to both 0 and 7. The vertices
    // here must therefore still have the order they had when the map was made. The shorter of the
    // two sizes ends the loop.
    for (int i = 0; i < src.GetNumVertices() && i < collapseMap.Size(); i++)
    {
        const Util::Array<int>& list = collapseMap[i];
        for (int k = 0; k < list.Size(); k++)
        {
            vertexArray[list[k]].CopyComponentsFrom(src.vertexArray[i], mask);
        }
    }
}

//------------------------------------------------------------------------------
bbox3
zMeshBuilder::GetBBox() const
{
    bbox3 box;
    box.BeginExtend();
    for (int i = 0; i < vertexArray.Size(); i++)
    {
        box.Extend(vertexArray[i].coord);
    }
    box.EndExtend();
    return box;
}

//------------------------------------------------------------------------------
bbox3
zMeshBuilder::GetGroupBBox(int groupId) const
{
    bbox3 box;
    box.BeginExtend();
    // Looks at every triangle, so the groups need not be sorted; a vertex shared by several
    // triangles is simply added again, which does not change the box.
    for (int i = 0; i < triangleArray.Size(); i++)
    {
        const Triangle& t = triangleArray[i];
        if (t.groupId == groupId)
        {
            for (int k = 0; k < 3; k++)
            {
                box.Extend(vertexArray[t.vertexIndex[k]].coord);
            }
        }
    }
    box.EndExtend();
    return box;
}

//------------------------------------------------------------------------------
int
zMeshBuilder::CountVerticesInBox(const bbox3& box) const
{
    int n = 0;
    for (int i = 0; i < vertexArray.Size(); i++)
    {
        // As the lower bound is exclusive and the upper inclusive, a vertex on the face between
        // two adjoining boxes is counted in one of them, not both.
        if (box.Contains(vertexArray[i].coord))
        {
            n++;
        }
    }
    return n;
}

//------------------------------------------------------------------------------
void
zMeshBuilder::FlipUvs()
{
    for (int i = 0; i < vertexArray.Size(); i++)
    {
        Vertex& v = vertexArray[i];
        for (int layer = 0; layer < Vertex::MAX_TEXTURE_LAYERS; layer++)
        {
            // Absent layers keep their stored value. A second call undoes the first, apart from
            // rounding: 0.25 becomes 0.75 and then 0.25 again.
            if (v.compMask & UvBits[layer])
            {
                v.uv[layer].y = 1.0f - v.uv[layer].y;
            }
        }
    }
}

//------------------------------------------------------------------------------
bool
zMeshBuilder::FitTriangleUvsToRange(int triangleIndex, float rangeMin, float rangeMax)
{
    bool result = true;
    // lo and hi bound the whole parts of the uvs, not the uvs themselves, leaving room for the
    // fraction. For the range 0 to 4 they are 1 and 3, so a shifted u such as 3.7 still lies below
    // 4.
    const int lo = (int)(rangeMin + 1.5f);
    const int hi = (int)(rangeMax - 0.5f);
    const Triangle& t = triangleArray[triangleIndex];
    for (int layer = 0; layer < Vertex::MAX_TEXTURE_LAYERS; layer++)
    {
        // The starting values assume whole parts between -1024 and 1024.
        int maxU = -1024, minU = 1024, maxV = -1024, minV = 1024;
        for (int k = 0; k < 3; k++)
        {
            const vector2& uv = vertexArray[t.vertexIndex[k]].uv[layer];
            int u = (int)uv.x, v = (int)uv.y;
            maxU = (u > maxU) ? u : maxU;
            minU = (u < minU) ? u : minU;
            maxV = (v > maxV) ? v : maxV;
            minV = (v < minV) ? v : minV;
        }
        // A layer spanning more whole units than the range offers cannot be fitted by shifting. It
        // is left alone, but the remaining layers are still moved, so a false result does not mean
        // that nothing changed.
        if ((maxU - minU) > (hi - lo) || (maxV - minV) > (hi - lo))
        {
            result = false;
            continue;
        }
        // With the range 0 to 4 and u values 5.2, 5.7 and 4.9, maxU is 5 and du is 3 - 5 = -2,
        // which gives 3.2, 3.7 and 2.9. Whole units keep the fractions, so a repeating texture
        // looks the same.
        float du = 0.0f, dv = 0.0f;
        if (maxU > hi) du = (float)(hi - maxU);
        else if (minU < lo) du = (float)(lo - minU);
        if (maxV > hi) dv = (float)(hi - maxV);
        else if (minV < lo) dv = (float)(lo - minV);
        if (du != 0.0f || dv != 0.0f)
        {
            for (int k = 0; k < 3; k++)
            {
                // Changes the vertices themselves, so neighbouring triangles that share them move
                // too; UnshareVertices beforehand gives each triangle its own.
                Vertex& vx = vertexArray[t.vertexIndex[k]];
                vx.SetUv(layer, vector2(vx.uv[layer].x + du, vx.uv[layer].y + dv));
            }
        }
    }
    return result;
}

//------------------------------------------------------------------------------
void
zMeshBuilder::UnshareVertices()
{
    // Built apart from vertexArray, which must stay intact while corners are still copied from it.
    // A cube with 8 vertices and 12 triangles ends up with 36 vertices; those no triangle uses
    // disappear.
    Util::Array<Vertex> newArray(3 * triangleArray.Size(), 16);
    for (int i = 0; i < triangleArray.Size(); i++)
    {
        Triangle& t = triangleArray[i];
        for (int k = 0; k < 3; k++)
        {
            newArray.Append(vertexArray[t.vertexIndex[k]]);
            // Set only after the old index has been used for the copy above. Triangle 2 gets the
            // vertices 6, 7 and 8.
            t.vertexIndex[k] = 3 * i + k;
        }
    }
    vertexArray = newArray;
    // The edges hold vertex indices in the old numbering, which mean nothing now.
    edgeArray.Reset();
}

//------------------------------------------------------------------------------
void
zMeshBuilder::BuildVertexTriangleMap(Util::FixedArray<Util::Array<int>>& map) const
{
    map.SetSize(GetNumVertices());
    for (int i = 0; i < map.Size(); i++)
    {
        // Makes the result independent of what a reused map held before; a vertex used by no
        // triangle ends with an empty list.
        map[i].Clear();
    }
    for (int i = 0; i < triangleArray.Size(); i++)
    {
        for (int k = 0; k < 3; k++)
        {
            // Lists come out in ascending triangle order. A triangle that repeats a vertex is
            // entered once per corner: triangle 9 with indices (4, 4, 5) appears twice in the list
            // of vertex 4.
            map[triangleArray[i].vertexIndex[k]].Append(i);
        }
    }
}
