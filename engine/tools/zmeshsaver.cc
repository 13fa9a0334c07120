//------------------------------------------------------------------------------
//  zmeshsaver.cc
//------------------------------------------------------------------------------
#include "engine/tools/zmeshsaver.h"
#include <cstring>
#include <vector>
#include "engine/gfx2/zzvx2loader.h"
#include "engine/kernel/zfileserver2.h"
#include "foundation/core/debug.h"

namespace
{
typedef zMeshBuilder::Vertex Vertex;

/// the builder components in file order (ascending bits)
const int FileOrder[] = {
    Vertex::Coord, Vertex::Normal, Vertex::Uv0,     Vertex::Uv1,      Vertex::Uv2,     Vertex::Uv3,
    Vertex::Color, Vertex::Tangent, Vertex::Binormal, Vertex::Weights, Vertex::JIndices,
};

/// the packed form of a component under the builder's flags, or the component
int
PackedComponent(const zMeshBuilder& b, int c, bool displayList)
{
    // PackedMask() and WriteVertex() both ask here, so the mask in a file header and the bytes of
    // its vertices agree. A component that comes back unchanged is written as floats.
    switch (c)
    {
    case Vertex::Normal: return b.GetPackNormals() ? (int)zVertexComponents::NormalUB4N : c;
    case Vertex::Tangent: return b.GetPackNormals() ? (int)zVertexComponents::TangentUB4N : c;
    case Vertex::Binormal: return b.GetPackNormals() ? (int)zVertexComponents::BinormalUB4N : c;
    case Vertex::Uv0:
    case Vertex::Uv1:
    case Vertex::Uv2:
    // Relies on the packed bit of each uv set lying directly above its float bit.
    case Vertex::Uv3: return b.GetPackUvs() ? (c << 1) : c;
    case Vertex::Color: return b.GetPackColors() ? (int)zVertexComponents::ColorUB4N : c;
    case Vertex::Weights: return b.GetPackWeights() ? (int)zVertexComponents::WeightsUB4N : c;
    // Joint indices have no pack flag of their own: they follow the weights, and a display-list
    // file packs them whatever the flags say.
    case Vertex::JIndices: return (b.GetPackWeights() || displayList) ? (int)zVertexComponents::JIndicesUB4 : c;
    default: return c;
    }
}

int
PackedMask(const zMeshBuilder& b, int mask, bool displayList)
{
    // Built from the unpacked mask bit by bit. The result describes the file and not the builder's
    // vertices, so use it for header fields and never to test a Vertex's compMask.
    int packed = 0;
    for (int c : FileOrder)
    {
        if (mask & c)
        {
            packed |= PackedComponent(b, c, displayList);
        }
    }
    return packed;
}

/// bytes of a file in the making
class Writer
{
public:
    // The source order is fixed at 0, so values are taken to be little-endian in memory and are
    // swapped only when the file order is 1.
    explicit Writer(int order) : bo(0, order) {}
    void Byte(uint8_t v) { bytes.push_back(v); }
    void Raw(const void* p, size_t n)
    {
        const uint8_t* b = (const uint8_t*)p;
        bytes.insert(bytes.end(), b, b + n);
    }
    void U16(uint16_t v)
    {
        v = bo.Convert(v);
        Raw(&v, 2);
    }
    void I32(int32_t v)
    {
        v = bo.Convert(v);
        Raw(&v, 4);
    }
    void F32(float v)
    {
        v = bo.Convert(v);
        Raw(&v, 4);
    }
    /// four packed bytes, byte 0 first, or reversed
    void Packed(uint32_t v, bool reversed)
    {
        // Shifts the bytes out one at a time and bypasses the byte order of the writer. 0x44332211
        // gives 11 22 33 44, or 44 33 22 11 when reversed.
        for (int i = 0; i < 4; i++)
        {
            Byte((uint8_t)(v >> (8 * (reversed ? 3 - i : i))));
        }
    }
    void Floats(const float* f, int n)
    {
        for (int i = 0; i < n; i++)
        {
            F32(f[i]);
        }
    }
    std::vector<uint8_t> bytes;

private:
    ByteOrder bo;
};

const float*
Floats(const Vertex& v, int c)
{
    // Gives the address of the component's first float. Callers read the next FloatCount() floats
    // from it, so x, y, z and w must stay adjacent in the vector types. The default case stands
    // for Uv3, so pass exactly one component bit, not a mask.
    switch (c)
    {
    case Vertex::Coord: return &v.coord.x;
    case Vertex::Normal: return &v.normal.x;
    case Vertex::Tangent: return &v.tangent.x;
    case Vertex::Binormal: return &v.binormal.x;
    case Vertex::Color: return &v.color.x;
    case Vertex::Weights: return &v.weights.x;
    case Vertex::JIndices: return &v.jointIndices.x;
    case Vertex::Uv0: return &v.uv[0].x;
    case Vertex::Uv1: return &v.uv[1].x;
    case Vertex::Uv2: return &v.uv[2].x;
    default: return &v.uv[3].x;
    }
}

int
FloatCount(int c)
{
    // Meant for the unpacked component bits, whose width is their number of floats: three for
    // Coord, two for a uv set.
    return zVertexComponents::GetComponentWidth((uint32_t)c);
}

/// one vertex in the order of the files; signed64 packs normals for the display list
void
WriteVertex(Writer& w, const zMeshBuilder& b, const Vertex& v, bool displayList, bool reversePacked)
{
    // The order here is the file layout; readers find a component by what precedes it. The
    // vertex's own mask decides what is written, while headers take theirs from vertex 0, so the
    // vertices of a builder need the same components for all records to have one size.
    for (int c : FileOrder)
    {
        if (!(v.compMask & c))
        {
            continue;
        }
        int pc = PackedComponent(b, c, displayList);
        const float* f = Floats(v, c);
        // No packed form applies, so the floats go out in the writer's byte order.
        if (pc == c)
        {
            w.Floats(f, FloatCount(c));
            continue;
        }
        switch (c)
        {
        case Vertex::Normal:
        case Vertex::Tangent:
        case Vertex::Binormal:
        {
            vector3 n(f[0], f[1], f[2]);
            // The two encodings differ in scale and sign, so the same normal gives different bytes
            // in a display-list file and in a ZVX2 file.
            w.Packed(displayList ? zMeshSaver::PackNormalSigned64(n) : zMeshSaver::PackNormalUnsigned(n),
                     reversePacked);
            break;
        }
        case Vertex::Color: w.Packed(zMeshSaver::PackColor(v.color), reversePacked); break;
        case Vertex::Weights: w.Packed(zMeshSaver::PackWeights(v.weights), reversePacked); break;
        case Vertex::JIndices: w.Packed(zMeshSaver::PackJointIndices(v.jointIndices), reversePacked); break;
        default:
        {
            int16_t u, vv;
            zMeshSaver::PackUv(vector2(f[0], f[1]), u, vv);
            // Packed uvs are two 16-bit numbers rather than four bytes, so they follow the
            // writer's byte order and ignore reversePacked.
            w.U16((uint16_t)u);
            w.U16((uint16_t)vv);
            break;
        }
        }
    }
}

/// writes the bytes to a new file; false (with a message) when it cannot
bool
WriteFile(const zString& filename, const std::vector<uint8_t>& bytes, const char* who)
{
    zFile* file = zFileServer2::Instance()->NewFileObject();
    z_assert(file);
    bool ok = file->Open(filename, "wb");
    if (ok)
    {
        // An empty vector may have a null data pointer, so nothing is written and that counts as
        // success. Otherwise a short write is a failure.
        ok = bytes.empty() || (int)bytes.size() == file->Write(bytes.data(), (int)bytes.size());
        file->Close();
        if (!ok)
        {
            z_printf("%s: could not write '%s'!\n", who, Core::QuotedText(filename.Get()).Get());
        }
    }
    else
    {
        z_printf("%s: could not open '%s'!\n", who, Core::QuotedText(filename.Get()).Get());
    }
    // Reached on both paths, so the file object is given back even when the open failed.
    file->Release();
    return ok;
}

bool
WriteText(const zString& filename, const zString& text, const char* who)
{
    std::vector<uint8_t> bytes(text.Get(), text.Get() + text.Length());
    return WriteFile(filename, bytes, who);
}

/// a group's vertex and edge ranges as the file records hold them
void
GroupRanges(const zMeshBuilder& b, int id, int& firstVertex, int& numVertices, int& firstEdge, int& numEdges)
{
    int lo, hi;
    b.GetGroupVertexRange(id, lo, hi);
    firstVertex = lo;
    // Both ends of the range are inclusive: lo 4 and hi 9 make 6 vertices.
    numVertices = hi - lo + 1;
    int first, last;
    if (b.GetGroupEdgeRange(id, first, last))
    {
        firstEdge = first;
        numEdges = last - first + 1;
    }
    else
    {
        // A group without edges is recorded as 0, 0; a reader has to look at the count, since 0 is
        // also a valid first edge.
        firstEdge = numEdges = 0;
    }
}
} // namespace

//------------------------------------------------------------------------------
uint32_t
ByteOrder::Convert(uint32_t v) const
{
    if (!swap)
    {
        return v;
    }
    // Moves each byte to its mirrored place: 0x11223344 becomes 0x44332211.
    return (v >> 24) | ((v >> 8) & 0xFF00) | ((v << 8) & 0xFF0000) | (v << 24);
}

//------------------------------------------------------------------------------
float
ByteOrder::Convert(float v) const
{
    uint32_t u;
    // Goes through memcpy because reading a float through an integer pointer is undefined in C++.
    // A swapped result is only a bit pattern to be stored, not a number to calculate with.
    memcpy(&u, &v, 4);
    u = Convert(u);
    memcpy(&v, &u, 4);
    return v;
}

//------------------------------------------------------------------------------
void
zMeshSaver::SetMeshBuilder(zMeshBuilder* b)
{
    z_assert(b != 0);
    // Just the pointer is kept and the saver never deletes it, so the builder must live until
    // Save() returns. Saving also reorders its triangles.
    this->meshBuilder = b;
}

//------------------------------------------------------------------------------
uint32_t
zMeshSaver::PackNormalUnsigned(const vector3& v)
{
    // Maps -1..1 to 0..255 and truncates: -1 gives 0, 0 gives 127 (from 127.5) and 1 gives 255.
    // Components are expected in that range, because the cast to a byte keeps just the low 8 bits.
    uint32_t x = (uint8_t)(int)((v.x + 1.0f) * 0.5f * 255.0f);
    uint32_t y = (uint8_t)(int)((v.y + 1.0f) * 0.5f * 255.0f);
    uint32_t z = (uint8_t)(int)((v.z + 1.0f) * 0.5f * 255.0f);
    return x | (y << 8) | (z << 16);
}

//------------------------------------------------------------------------------
uint32_t
zMeshSaver::PackNormalSigned64(const vector3& v)
{
    // A negative value becomes its two's complement byte: 1 gives 64, 0.5 gives 32 and -1 gives
    // -64, stored as 0xC0. A signed byte has room for -2 up to just below 2 at this scale.
    uint32_t x = (uint8_t)(int)(v.x * 64.0f);
    uint32_t y = (uint8_t)(int)(v.y * 64.0f);
    uint32_t z = (uint8_t)(int)(v.z * 64.0f);
    return x | (y << 8) | (z << 16);
}

//------------------------------------------------------------------------------
uint32_t
zMeshSaver::PackColor(const vector4& v)
{
    // The added 0.5 rounds to the nearest step, unlike the truncating normals: 0.5 gives 128 and 1
    // gives 255. Channels are expected in 0..1.
    uint32_t x = (uint8_t)(int)(v.x * 255.0f + 0.5f);
    uint32_t y = (uint8_t)(int)(v.y * 255.0f + 0.5f);
    uint32_t z = (uint8_t)(int)(v.z * 255.0f + 0.5f);
    uint32_t w = (uint8_t)(int)(v.w * 255.0f + 0.5f);
    return x | (y << 8) | (z << 16) | (w << 24);
}

//------------------------------------------------------------------------------
/**
    The rounding difference goes to the first byte, or, when the first
    byte cannot take it (a first weight near 0), to the largest byte; the
    difference is at most 2, so the bytes always sum to 255.
*/
uint32_t
zMeshSaver::PackWeights(const vector4& v)
{
    float s = v.x + v.y + v.z + v.w;
    // Written as a negated test so that a NaN sum also ends here, before the division below.
    if (!(s > 0.0f))
    {
        return 255;
    }
    const float w[4] = { v.x, v.y, v.z, v.w };
    int b[4];
    int sum = 0;
    for (int i = 0; i < 4; i++)
    {
        // Dividing by the sum means the weights need not add up to 1. Each is rounded on its own,
        // so the bytes can miss 255: four weights of 0.25 give 64 each, together 256, and the
        // first byte then drops to 63.
        b[i] = (uint8_t)(int)((w[i] / s) * 255.0f + 0.5f);
        sum += b[i];
    }
    int diff = 255 - sum;
    if (diff != 0)
    {
        int target = 0;
        // Weights (0, 0.5, 0.5, 0) give bytes 0, 128, 128, 0 and a difference of -1, which would
        // take the first byte below 0. The search picks the second byte, the first of the two
        // largest, and the result is 0, 127, 128, 0.
        if (b[0] + diff < 0 || b[0] + diff > 255)
        {
            for (int i = 1; i < 4; i++)
            {
                if (b[i] > b[target]) target = i;
            }
        }
        b[target] += diff;
    }
    z_assert_as(255 == b[0] + b[1] + b[2] + b[3] && b[0] >= 0 && b[1] >= 0 && b[2] >= 0 && b[3] >= 0,
                "255 == (x + y + z + w)");
    return (uint32_t)b[0] | ((uint32_t)b[1] << 8) | ((uint32_t)b[2] << 16) | ((uint32_t)b[3] << 24);
}

//------------------------------------------------------------------------------
void
zMeshSaver::PackUv(const vector2& uv, int16_t& u, int16_t& v)
{
    // One uv unit is 8192 steps, so 1.0 gives 8192 and -0.5 gives -4096. The 16 bits cover -4 up
    // to just below 4; beyond that the value wraps, and 4.0 comes out as -32768.
    u = (int16_t)(uint16_t)(int)(uv.x * 8192.0f);
    v = (int16_t)(uint16_t)(int)(uv.y * 8192.0f);
}

//------------------------------------------------------------------------------
uint32_t
zMeshSaver::PackJointIndices(const vector4& v)
{
    // The indices are stored as floats in the vertex; the fraction is dropped and a byte holds 0
    // to 255.
    uint32_t x = (uint8_t)(int)v.x, y = (uint8_t)(int)v.y, z = (uint8_t)(int)v.z, w = (uint8_t)(int)v.w;
    return x | (y << 8) | (z << 16) | (w << 24);
}

//------------------------------------------------------------------------------
bool
zMeshSaver::PrepareGroups(Util::Array<zMeshBuilder::Group>& groups, const char* who, const zString& filename)
{
    zMeshBuilder* b = this->meshBuilder;
    // Sorting has to come first: a group is recorded as a first triangle and a count, which only
    // works when its triangles lie in one run. Triangle numbers taken before this call may no
    // longer fit.
    b->SortTriangles();
    b->BuildGroupMap(groups);
    if (b->GetNumVertices() < 1)
    {
        z_printf("%s: no vertices to write to '%s'!\n", who, Core::QuotedText(filename.Get()).Get());
        return false;
    }
    for (int i = 0; i < b->GetNumTriangles(); i++)
    {
        for (int k = 0; k < 3; k++)
        {
            int v = b->GetTriangleAt(i).vertexIndex[k];
            // Tests the indices in use, not the vertex count. Index 65535 passes and 65536 is
            // refused, but a builder may hold more vertices as long as no triangle names them.
            if (v < 0 || v >= b->GetNumVertices() || v > 0xFFFF)
            {
                z_printf("%s: triangle %d names vertex %d, which '%s' cannot hold in 16 bits!\n", who, i, v,
                         Core::QuotedText(filename.Get()).Get());
                return false;
            }
        }
    }
    return true;
}

//------------------------------------------------------------------------------
bool
zWin32MeshSaver::Save(const zString& filename)
{
    z_assert(this->meshBuilder != 0);
    // The extension alone picks the format; any other one fails before the builder is touched.
    if (filename.CheckExtension("z3d2"))
    {
        return this->SaveZ3d2(filename);
    }
    if (filename.CheckExtension("zvx2"))
    {
        return this->SaveZvx2(filename);
    }
    if (filename.CheckExtension("z3d"))
    {
        return this->SaveZ3dGroups(filename);
    }
    z_printf("zWin32MeshSaver::Save(): unsupported file extension in '%s'\n", Core::QuotedText(filename.Get()).Get());
    return false;
}

//------------------------------------------------------------------------------
bool
zWin32MeshSaver::SaveZvx2(const zString& filename)
{
    z_assert(filename.IsValid());
    zMeshBuilder& b = *this->meshBuilder;
    Util::Array<zMeshBuilder::Group> groups;
    if (!this->PrepareGroups(groups, "zWin32MeshSaver::SaveZvx2()", filename))
    {
        return false;
    }
    // Vertex 0 exists, because PrepareGroups() has refused an empty builder. Its mask stands for
    // all vertices in the header and gives the vertex width.
    const int mask = PackedMask(b, b.GetVertexAt(0).compMask, false);
    Writer w(this->byteOrder);
    w.I32((int32_t)zZvx2Loader::Magic);
    w.I32(groups.Size());
    w.I32(b.GetNumVertices());
    w.I32(zVertexComponents::GetVertexWidthFromMask(mask));
    w.I32(b.GetNumTriangles());
    w.I32(b.GetNumEdges());
    w.I32(mask);
    // The header is seven 32-bit values and each group record six, so with two groups the vertex
    // data starts at byte 28 + 2 * 24 = 76. Changing a record here moves everything behind it for
    // the reader.
    for (int g = 0; g < groups.Size(); g++)
    {
        int firstVertex, numVertices, firstEdge, numEdges;
        GroupRanges(b, groups[g].GetId(), firstVertex, numVertices, firstEdge, numEdges);
        w.I32(firstVertex);
        w.I32(numVertices);
        w.I32(groups[g].GetFirstTriangle());
        w.I32(groups[g].GetNumTriangles());
        w.I32(firstEdge);
        w.I32(numEdges);
    }
    // Bytes of packed normals, colors, weights and joint indices are reversed only in a big-endian
    // file, and only while swapPackedValues is set, as it is by default.
    bool reversePacked = this->swapPackedValues && 1 == this->byteOrder;
    for (int i = 0; i < b.GetNumVertices(); i++)
    {
        WriteVertex(w, b, b.GetVertexAt(i), false, reversePacked);
    }
    for (int i = 0; i < b.GetNumTriangles(); i++)
    {
        for (int k = 0; k < 3; k++)
        {
            w.U16((uint16_t)b.GetTriangleAt(i).vertexIndex[k]);
        }
    }
    for (int i = 0; i < b.GetNumEdges(); i++)
    {
        // Four 16-bit values per edge, the two faces before the two vertices, the same order as
        // the "e" lines of the text format.
        const zMeshBuilder::Edge& e = b.GetEdgeAt(i);
        w.U16(e.faceIndex[0]);
        w.U16(e.faceIndex[1]);
        w.U16(e.vertexIndex[0]);
        w.U16(e.vertexIndex[1]);
    }
    return WriteFile(filename, w.bytes, "zWin32MeshSaver::SaveZvx2()");
}

//------------------------------------------------------------------------------
bool
zWin32MeshSaver::SaveZ3d2(const zString& filename)
{
    z_assert(filename.IsValid());
    zMeshBuilder& b = *this->meshBuilder;
    // read back with 16-bit indices, like every mesh file
    Util::Array<zMeshBuilder::Group> groups;
    if (!this->PrepareGroups(groups, "zWin32MeshSaver::SaveZ3d2()", filename))
    {
        return false;
    }
    const Vertex& first = b.GetVertexAt(0);
    zString text, line;
    // The text format ignores the pack flags: the width and the keywords below describe the
    // unpacked components, matching the plain floats in the "v" lines.
    line.Format("type z3d2\nnumgroups %d\nnumvertices %d\nvertexwidth %d\nnumtris %d\nnumedges %d\n", groups.Size(),
                b.GetNumVertices(), first.GetWidth(), b.GetNumTriangles(), b.GetNumEdges());
    text.Append(line);
    text.Append("vertexcomps ");
    // The keywords and the values of each "v" line both follow FileOrder, which is how a reader
    // matches them. JIndices is last in that order, so it gets no space after it.
    for (int c : FileOrder)
    {
        if (first.compMask & c)
        {
            text.Append(zVertexComponents::GetKeyword((uint32_t)c));
            if (c != Vertex::JIndices)
            {
                text.Append(" ");
            }
        }
    }
    text.Append("\n");
    for (int g = 0; g < groups.Size(); g++)
    {
        int firstVertex, numVertices, firstEdge, numEdges;
        GroupRanges(b, groups[g].GetId(), firstVertex, numVertices, firstEdge, numEdges);
        line.Format("g %d %d %d %d %d %d\n", firstVertex, numVertices, groups[g].GetFirstTriangle(),
                    groups[g].GetNumTriangles(), firstEdge, numEdges);
        text.Append(line);
    }
    for (int i = 0; i < b.GetNumVertices(); i++)
    {
        const Vertex& v = b.GetVertexAt(i);
        text.Append("v ");
        for (int c : FileOrder)
        {
            if (v.compMask & c)
            {
                const float* f = Floats(v, c);
                for (int k = 0; k < FloatCount(c); k++)
                {
                    // "%f" keeps six decimals, so a value such as 1/3 is stored as 0.333333 and
                    // does not read back bit for bit.
                    line.Format("%f ", f[k]);
                    text.Append(line);
                }
            }
        }
        text.Append("\n");
    }
    for (int i = 0; i < b.GetNumTriangles(); i++)
    {
        const zMeshBuilder::Triangle& t = b.GetTriangleAt(i);
        line.Format("t %d %d %d\n", t.vertexIndex[0], t.vertexIndex[1], t.vertexIndex[2]);
        text.Append(line);
    }
    for (int i = 0; i < b.GetNumEdges(); i++)
    {
        const zMeshBuilder::Edge& e = b.GetEdgeAt(i);
        line.Format("e %d %d %d %d\n", e.faceIndex[0], e.faceIndex[1], e.vertexIndex[0], e.vertexIndex[1]);
        text.Append(line);
    }
    return WriteText(filename, text, "zWin32MeshSaver::SaveZ3d2()");
}

//------------------------------------------------------------------------------
bool
zWin32MeshSaver::SaveZ3dGroups(const zString& filename)
{
    z_assert(filename.IsValid());
    zMeshBuilder& b = *this->meshBuilder;
    // Does the sorting, grouping and empty check itself instead of calling PrepareGroups(), so
    // indices beyond 16 bits are not refused here; the text has no such limit.
    b.SortTriangles();
    Util::Array<zMeshBuilder::Group> groups;
    b.BuildGroupMap(groups);
    if (b.GetNumVertices() < 1)
    {
        z_printf("zWin32MeshSaver::SaveZ3dGroups(): no vertices to write to '%s'!\n", Core::QuotedText(filename.Get()).Get());
        return false;
    }
    const Vertex& first = b.GetVertexAt(0);
    zString base(filename);
    base.StripExtension();
    bool result = true;
    for (int g = 0; g < groups.Size(); g++)
    {
        zString name, line, text;
        // The number is the group's position in the list, not its id: saving "rock.z3d" with two
        // groups makes rock_0.z3d and rock_1.z3d, and no rock.z3d.
        name.Format("%s_%d.z3d", base.Get(), g);
        int lo, hi;
        b.GetGroupVertexRange(groups[g].GetId(), lo, hi);
        struct Part
        {
            int component;
            const char* format;
        };
        // Only these four components reach a z3d file. The number of "%f" in a format must match
        // FloatCount() of its component, as that picks the call below.
        static const Part parts[] = {
            { Vertex::Coord, "v %f %f %f\n" },
            { Vertex::Normal, "vn %f %f %f\n" },
            { Vertex::Uv0, "vt %f %f\n" },
            { Vertex::Uv1, "vt1 %f %f\n" },
        };
        for (const Part& p : parts)
        {
            if (!(first.compMask & p.component))
            {
                continue;
            }
            // Writes the whole range without gaps, so that a vertex's place in the file is its
            // index minus lo.
            for (int i = lo; i <= hi; i++)
            {
                const float* f = Floats(b.GetVertexAt(i), p.component);
                if (FloatCount(p.component) == 3)
                {
                    line.Format(p.format, f[0], f[1], f[2]);
                }
                else
                {
                    line.Format(p.format, f[0], f[1]);
                }
                text.Append(line);
            }
        }
        for (int i = groups[g].GetFirstTriangle(); i < groups[g].GetFirstTriangle() + groups[g].GetNumTriangles(); i++)
        {
            const zMeshBuilder::Triangle& t = b.GetTriangleAt(i);
            // Face indices count from 1 within the group's own file: with lo 10, vertex 12 becomes
            // 3.
            line.Format("f %d %d %d\n", t.vertexIndex[0] - lo + 1, t.vertexIndex[1] - lo + 1,
                        t.vertexIndex[2] - lo + 1);
            text.Append(line);
        }
        if (!WriteText(name, text, "zWin32MeshSaver::SaveZ3dGroups()"))
        {
            // One failed file does not stop the others; the caller gets false although some groups
            // may have been written.
            result = false;
        }
    }
    return result;
}

//------------------------------------------------------------------------------
bool
zWiiMeshSaver::Save(const zString& filename)
{
    z_assert(this->meshBuilder != 0);
    zString fileName(filename);
    // The caller's extension is replaced, so "rock.z3d2" is saved as "rock.zwdl".
    fileName.StripExtension();
    fileName.Append(".zwdl");
    z_assert(fileName.IsValid());
    zMeshBuilder& b = *this->meshBuilder;
    Util::Array<zMeshBuilder::Group> groups;
    if (!this->PrepareGroups(groups, "zWiiMeshSaver::Save()", fileName))
    {
        return false;
    }
    for (int g = 0; g < groups.Size(); g++)
    {
        // The index count of a list is stored in 16 bits: 21845 triangles make 65535 indices and
        // pass, 21846 make 65538 and are refused. Tested for all groups before any output is
        // built.
        if (groups[g].GetNumTriangles() * 3 > 0xFFFF)
        {
            z_printf("zWiiMeshSaver::Save(): group %d has more indices than a display list of '%s' holds!\n", g,
                     Core::QuotedText(fileName.Get()).Get());
            return false;
        }
    }
    const Vertex& first = b.GetVertexAt(0);
    const int mask = PackedMask(b, first.compMask, true);
    // The byte order is fixed to big-endian. It does not affect the tag, which goes out as raw
    // characters.
    Writer w(1);
    w.Raw("ZWDL", 4);
    w.I32(groups.Size());
    w.I32(b.GetNumVertices());
    w.I32(zVertexComponents::GetVertexWidthFromMask(mask));
    w.I32(b.GetNumTriangles());
    w.I32(mask);
    for (int g = 0; g < groups.Size(); g++)
    {
        // Records here have four values and no edge range, unlike those of ZVX2; this format
        // leaves edges out altogether.
        int lo, hi;
        b.GetGroupVertexRange(groups[g].GetId(), lo, hi);
        w.I32(lo);
        w.I32(hi - lo + 1);
        w.I32(groups[g].GetFirstTriangle());
        w.I32(groups[g].GetNumTriangles());
    }
    for (int i = 0; i < b.GetNumVertices(); i++)
    {
        // Uses the signed normal packing, and packed bytes go out with byte 0 first.
        WriteVertex(w, b, b.GetVertexAt(i), true, false);
    }
    // Components that take an index in the display list. Tangents, binormals, weights and joint
    // indices are in the vertex data but get none. Only their count is used, so the order of this
    // table has no effect.
    static const int indexed[] = { Vertex::Coord, Vertex::Normal, Vertex::Color, Vertex::Uv0,
                                   Vertex::Uv1,   Vertex::Uv2,    Vertex::Uv3 };
    int numAttrs = 0;
    for (int c : indexed)
    {
        if (first.compMask & c)
        {
            numAttrs++;
        }
    }
    for (int g = 0; g < groups.Size(); g++)
    {
        const int firstTri = groups[g].GetFirstTriangle(), numTris = groups[g].GetNumTriangles();
        // One leading byte and a 16-bit count make the 3; then come 2 bytes per attribute for each
        // corner. Ten triangles with 3 attributes need 3 + 180 = 183 bytes, rounded up to a
        // multiple of 32 as 192, and the block with its 64 extra bytes is 256.
        const int neededBytes = 3 + 2 * numAttrs * 3 * numTris;
        const int listSize = (neededBytes + 31) & ~31;
        const int blockSize = listSize + 64;
        w.I32(listSize);
        w.I32(blockSize);
        size_t start = w.bytes.size();
        w.Byte(0x90);
        w.U16((uint16_t)(3 * numTris));
        for (int t = firstTri; t < firstTri + numTris; t++)
        {
            for (int k = 0; k < 3; k++)
            {
                // All attributes of a corner share one vertex index, so it is repeated once for
                // each.
                for (int a = 0; a < numAttrs; a++)
                {
                    w.U16((uint16_t)b.GetTriangleAt(t).vertexIndex[k]);
                }
            }
        }
        const int testBytes = (int)(w.bytes.size() - start);
        // Catches a change to the loop above that is not made in the size formula, since listSize
        // has already been written.
        z_assert(testBytes == neededBytes);
        // Fills the rest of the block with zeros. The block starts after the two size values, so a
        // reader can skip blockSize bytes from there to reach the next group's sizes.
        w.bytes.resize(start + blockSize, 0);
    }
    return WriteFile(fileName, w.bytes, "zWiiMeshSaver::Save()");
}
