//------------------------------------------------------------------------------
//  zmeshbuilder_io.cc: loading and saving mesh files
//------------------------------------------------------------------------------
#include <climits>
#include <cstdlib>
#include <cstring>
#include "engine/gfx2/zz3d2loader.h"
#include "engine/gfx2/zzvx2loader.h"
#include "engine/kernel/zfileserver2.h"
#include "engine/tools/zmeshbuilder.h"
#include "engine/tools/zmeshsaver.h"
#include "foundation/core/debug.h"
#include "foundation/io/wholefile.h"
#include "foundation/memory/memory.h"
#include "platform/cnumber.h"

namespace
{
/// the leading decimal number of a token; 0 for none
float
LeadingFloat(const char* s)
{
    return (float)Platform::StrToDoubleC(s, 0);
}

/// the leading integer of a token, clamped into an int
int
LeadingInt(const char* s)
{
    // Clamping keeps a huge number huge. A bare cast could turn 4294967297 into 1 and so into a
    // plausible vertex number, while INT_MAX fails the range check at the end of LoadZ3d.
    long long v = strtoll(s, 0, 10);
    return (int)(v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : v));
}

/// one packed byte of a slot, byte 0 first in the file
float
SlotByte(const float* slot, int i)
{
    // The slot is typed as float but holds four packed bytes. Copying the memory reads them
    // without converting a float value. The result is the raw 0 to 255; any scaling is up to the
    // caller, and i must be 0 to 3.
    uint8_t b[4];
    memcpy(b, slot, 4);
    return (float)b[i];
}

// One of the two signed 16-bit values packed into a slot, in the byte order of the machine; i must
// be 0 or 1.
int16_t
SlotShort(const float* slot, int i)
{
    int16_t s[2];
    memcpy(s, slot, 4);
    return s[i];
}
} // namespace

//------------------------------------------------------------------------------
bool
zMeshBuilder::Load(zFileServer2* fileServer, const char* filename)
{
    z_assert(filename);
    z_assert(fileServer);
    zString name(filename);
    // The extension alone picks the reader. The text format has its own parser, while the other
    // two differ only in the loader object handed to ImportFile.
    if (name.CheckExtension("z3d"))
    {
        return LoadZ3d(fileServer, filename);
    }
    if (name.CheckExtension("z3d2"))
    {
        zZ3d2Loader loader;
        return ImportFile(fileServer, filename, &loader);
    }
    if (name.CheckExtension("zvx2"))
    {
        zZvx2Loader loader;
        return ImportFile(fileServer, filename, &loader);
    }
    z_printf("zMeshBuilder::Load(): unsupported file extension in '%s'\n", Core::QuotedText(filename).Get());
    return false;
}

//------------------------------------------------------------------------------
/**
    The old z3d text: "v", "vn", "rgba", "vt" to "vt3" and "f" lines with
    1-based vertex numbers. Every line that names a vertex must find it:
    a "vn" before its "v", or an "f" naming a vertex the file does not
    hold, refuses the file.
*/
bool
zMeshBuilder::LoadZ3d(zFileServer2* fileServer, const char* filename)
{
    // The file object is released on every way out, including a failed open; Close is called only
    // once the open has succeeded.
    zFile* file = fileServer->NewFileObject();
    z_assert(file);
    if (!file->Open(filename, "r"))
    {
        file->Release();
        return false;
    }
    // read by lines, but the whole file becomes the mesh: a mesh's bound holds
    if (!IO::WholeFileFits(filename, file->GetSize(), IO::FileKinds::Mesh))
    {
        file->Close();
        file->Release();
        return false;
    }
    struct Keyword
    {
        const char* name;
        int numValues;
    };
    // The position in this table is used as a number further down: 0 is a vertex, 7 a face, 1 and
    // 2 the normal and colour, 3 to 6 the four uv layers. Reordering or inserting entries means
    // changing those tests and the size of counters too.
    static const Keyword keywords[] = {
        { "v", 3 }, { "vn", 3 }, { "rgba", 4 }, { "vt", 2 }, { "vt1", 2 }, { "vt2", 2 }, { "vt3", 2 }, { "f", 3 },
    };
    // One counter per keyword: the nth "vn" belongs to the nth vertex, and so does the nth "vt",
    // however the lines are interleaved.
    int counters[8] = { 0 };
    const int firstTriangle = GetNumTriangles();
    bool ok = true;
    char line[1024];
    while (ok && file->GetS(line, sizeof(line)))
    {
        const char* sep = " \t\r\n";
        char* save = 0;
        char* kw = strtok_r(line, sep, &save);
        // A line with nothing but separators has no keyword and is skipped.
        if (!kw)
        {
            continue;
        }
        int which = -1;
        for (int k = 0; k < 8; k++)
        {
            if (0 == strcmp(kw, keywords[k].name))
            {
                which = k;
            }
        }
        // Unknown keywords are passed over rather than refused, so comments and other line types
        // do no harm.
        if (which < 0)
        {
            continue;
        }
        const char* tok[4] = { 0, 0, 0, 0 };
        bool broken = false;
        // Takes exactly as many values as the keyword needs. Too few refuse the file, while extra
        // ones on the line are ignored.
        for (int i = 0; i < keywords[which].numValues; i++)
        {
            tok[i] = strtok_r(0, sep, &save);
            broken = broken || !tok[i];
        }
        if (broken)
        {
            z_printf("Broken '%s' line in '%s'!\n", Core::QuotedText(kw).Get(), Core::QuotedText(filename).Get());
            ok = false;
            break;
        }
        if (0 == which)
        {
            Vertex v;
            v.SetCoord(vector3(LeadingFloat(tok[0]), LeadingFloat(tok[1]), LeadingFloat(tok[2])));
            AddVertex(v);
            continue;
        }
        if (7 == which)
        {
            Triangle t;
            // File numbers start at 1, the array at 0. A 0 or a token without a number becomes -1
            // here and is caught by the check after the loop.
            t.SetVertexIndices(LeadingInt(tok[0]) - 1, LeadingInt(tok[1]) - 1, LeadingInt(tok[2]) - 1);
            t.SetGroupId(0);
            AddTriangle(t);
            continue;
        }
        int& counter = counters[which];
        // Attributes may follow their vertices at any distance but must not run ahead of them:
        // with three vertices read, a fourth "vn" is refused.
        if (counter >= GetNumVertices())
        {
            z_printf("zMeshBuilder::Load(): '%s' line without its vertex in '%s'!\n", Core::QuotedText(kw).Get(), Core::QuotedText(filename).Get());
            ok = false;
            break;
        }
        Vertex& v = GetVertexAt(counter++);
        switch (which)
        {
        case 1: v.SetNormal(vector3(LeadingFloat(tok[0]), LeadingFloat(tok[1]), LeadingFloat(tok[2]))); break;
        case 2:
            v.SetColor(vector4(LeadingFloat(tok[0]), LeadingFloat(tok[1]), LeadingFloat(tok[2]), LeadingFloat(tok[3])));
            break;
        // Table positions 3 to 6 become uv layers 0 to 3; "vt2" is at position 5 and sets layer 2.
        default: v.SetUv(which - 3, vector2(LeadingFloat(tok[0]), LeadingFloat(tok[1]))); break;
        }
    }
    // Closed before the result is looked at, so that a refused file is released as well.
    file->Close();
    file->Release();
    if (!ok)
    {
        return false;
    }
    // Faces are checked only now because an "f" line may come before the vertices it names. The
    // message adds 1 to both numbers to match the counting in the file.
    for (int i = firstTriangle; i < GetNumTriangles(); i++)
    {
        for (int k = 0; k < 3; k++)
        {
            int v = GetTriangleAt(i).vertexIndex[k];
            if (v < 0 || v >= GetNumVertices())
            {
                z_printf("zMeshBuilder::Load(): face %d names vertex %d, which '%s' does not hold!\n",
                         i - firstTriangle + 1, v + 1, Core::QuotedText(filename).Get());
                return false;
            }
        }
    }
    return true;
}

//------------------------------------------------------------------------------
/**
    Packed components are decoded into their float forms, so that a packed
    file reads back with every value it holds.
*/
bool
zMeshBuilder::ImportFile(zFileServer2* fileServer, const char* filename, zMeshLoader* meshLoader)
{
    z_assert(fileServer);
    z_assert(meshLoader);
    z_assert(filename);
    meshLoader->SetFilename(filename);
    // The index buffer below is sized and read as two bytes per index, so the loader has to
    // deliver 16-bit indices.
    meshLoader->SetIndexType(zMeshLoader::Index16);
    if (!meshLoader->Open())
    {
        return false;
    }
    const int numVertices = meshLoader->GetNumVertices();
    const int width = meshLoader->GetVertexWidth();
    const int numIndices = meshLoader->GetNumIndices();
    const int mask = meshLoader->GetVertexComponents();
    // The vertex width counts 4-byte slots, not bytes.
    const int vertexBytes = numVertices * width * 4;
    const int indexBytes = numIndices * 2;
    // Never asks the heap for zero bytes, even when the file holds no vertices or indices.
    float* vertices = (float*)Memory::Alloc(Memory::ScratchHeap, vertexBytes > 0 ? vertexBytes : 1);
    uint16_t* indices = (uint16_t*)Memory::Alloc(Memory::ScratchHeap, indexBytes > 0 ? indexBytes : 1);
    bool ok = meshLoader->ReadVertices(vertices, vertexBytes) && meshLoader->ReadIndices(indices, indexBytes);
    // Nothing is added to the builder until both reads have succeeded, so a failed read leaves it
    // as it was.
    if (ok)
    {
        const float* src = vertices;
        for (int i = 0; i < numVertices; i++)
        {
            Vertex v;
            // The components of a vertex lie one after another in the order of their bits, and
            // absent ones take up no room. Walking the bits upwards therefore follows the data.
            for (int bit = 0; bit < zVertexComponents::NumComponents; bit++)
            {
                const int c = 1 << bit;
                if (!(mask & c))
                {
                    continue;
                }
                const float* f = src;
                // Advances before the switch, so a component that the builder cannot store is
                // still stepped over. Without that, every later value would be read from the wrong
                // place.
                src += zVertexComponents::GetComponentWidth((uint32_t)c);
                switch (c)
                {
                case zVertexComponents::Coord: v.SetCoord(vector3(f[0], f[1], f[2])); break;
                case zVertexComponents::Normal: v.SetNormal(vector3(f[0], f[1], f[2])); break;
                case zVertexComponents::Tangent: v.SetTangent(vector3(f[0], f[1], f[2])); break;
                case zVertexComponents::Binormal: v.SetBinormal(vector3(f[0], f[1], f[2])); break;
                case zVertexComponents::Color: v.SetColor(vector4(f[0], f[1], f[2], f[3])); break;
                case zVertexComponents::Weights: v.SetWeights(vector4(f[0], f[1], f[2], f[3])); break;
                case zVertexComponents::JIndices: v.SetJointIndices(vector4(f[0], f[1], f[2], f[3])); break;
                case zVertexComponents::Uv0: v.SetUv(0, vector2(f[0], f[1])); break;
                case zVertexComponents::Uv1: v.SetUv(1, vector2(f[0], f[1])); break;
                case zVertexComponents::Uv2: v.SetUv(2, vector2(f[0], f[1])); break;
                case zVertexComponents::Uv3: v.SetUv(3, vector2(f[0], f[1])); break;
                case zVertexComponents::NormalUB4N:
                case zVertexComponents::TangentUB4N:
                case zVertexComponents::BinormalUB4N:
                {
                    // Maps 0 to 255 onto -1 to 1: byte 0 gives -1, 255 gives 1, and 128 gives
                    // about 0.004, as no byte hits zero exactly. The fourth byte is not used.
                    vector3 n(SlotByte(f, 0) / 255.0f * 2.0f - 1.0f, SlotByte(f, 1) / 255.0f * 2.0f - 1.0f,
                              SlotByte(f, 2) / 255.0f * 2.0f - 1.0f);
                    if (c == zVertexComponents::NormalUB4N) v.SetNormal(n);
                    else if (c == zVertexComponents::TangentUB4N) v.SetTangent(n);
                    else v.SetBinormal(n);
                    break;
                }
                case zVertexComponents::Uv0S2:
                case zVertexComponents::Uv1S2:
                case zVertexComponents::Uv2S2:
                case zVertexComponents::Uv3S2:
                    // The layer comes from the bit number: bits 4, 6, 8 and 10 give layers 0 to 3,
                    // so this depends on the spacing of the flags. A stored 4096 becomes 0.5, and
                    // the range is -4 to just under 4.
                    v.SetUv((bit - 4) / 2, vector2(SlotShort(f, 0) / 8192.0f, SlotShort(f, 1) / 8192.0f));
                    break;
                case zVertexComponents::ColorUB4N:
                case zVertexComponents::WeightsUB4N:
                {
                    // Colours and weights are fractions, so 255 becomes 1.0. Joint indices below
                    // stay unscaled because they are numbers to look up, not fractions.
                    vector4 q(SlotByte(f, 0) / 255.0f, SlotByte(f, 1) / 255.0f, SlotByte(f, 2) / 255.0f,
                              SlotByte(f, 3) / 255.0f);
                    if (c == zVertexComponents::ColorUB4N) v.SetColor(q);
                    else v.SetWeights(q);
                    break;
                }
                case zVertexComponents::JIndicesUB4:
                    v.SetJointIndices(vector4(SlotByte(f, 0), SlotByte(f, 1), SlotByte(f, 2), SlotByte(f, 3)));
                    break;
                default: break; // Coord4, Weights1, Weights2UB4N: no builder component
                }
            }
            AddVertex(v);
        }
        for (int j = 0; j < meshLoader->GetNumGroups(); j++)
        {
            const zMeshGroup& g = meshLoader->GetGroup(j);
            const int f = g.GetFirstIndex();
            // The division drops one or two left-over indices that form no whole triangle. For a
            // group starting at index 6, triangle k = 1 uses indices 9, 10 and 11.
            for (int k = 0; k < g.GetNumIndices() / 3; k++)
            {
                Triangle t;
                t.SetVertexIndices(indices[f + 3 * k], indices[f + 3 * k + 1], indices[f + 3 * k + 2]);
                // The group's position in the file becomes its id.
                t.SetGroupId(j);
                AddTriangle(t);
            }
        }
    }
    // Reached after failed reads too, so both buffers go back to the heap they came from and the
    // loader is closed either way.
    Memory::Free(Memory::ScratchHeap, vertices);
    Memory::Free(Memory::ScratchHeap, indices);
    meshLoader->Close();
    return ok;
}

//------------------------------------------------------------------------------
bool
zMeshBuilder::Save(zFileServer2* fileServer, const char* filename)
{
    z_assert(filename);
    z_assert(fileServer);
    // Has to run before the saver reads the builder, and can change the mesh, which is why Save is
    // not const.
    ExtendVertexComponents();
    zMeshSaver* saver = 0;
    switch (platform)
    {
    case 0:
    case 1:
    case 3:
    {
        zWin32MeshSaver* s = new zWin32MeshSaver;
        // Three platform numbers share one saver and differ in two settings: 0 uses byte order 0
        // without swapping, 1 uses byte order 1 with packed values swapped, and 3 uses byte order
        // 1 without swapping.
        s->SetByteOrder(0 == platform ? 0 : 1);
        s->SetSwapPackedValues(1 == platform);
        saver = s;
        break;
    }
    case 2: saver = new zWiiMeshSaver; break;
    // No saver exists on this path, so the code below counts on z_error not returning.
    default: z_error("zMeshBuilder::Save: Platform not supported!");
    }
    // The saver works on this builder, so the builder must stay unchanged until Save returns. The
    // saver is deleted whether or not the file was written.
    saver->SetMeshBuilder(this);
    bool result = saver->Save(filename);
    delete saver;
    return result;
}
