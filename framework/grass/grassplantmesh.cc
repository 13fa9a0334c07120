//------------------------------------------------------------------------------
//  grassplantmesh.cc
//------------------------------------------------------------------------------
#include "framework/grass/grassplantmesh.h"
#include <cstring>
#include "engine/gfx2/zmesh2.h"
#include "engine/gfx2/zvertexcomponents.h"
#include "foundation/core/debug.h"
#include "foundation/memory/memory.h"
#include "framework/util/meshgroupgeometry.h"

namespace Vegetation
{
// Holds one plant as a compact copy of its triangles, ready to be stamped many times into a patch
// mesh. Setup checks the source mesh and extracts one group; SetupFromWords converts it to the
// patch's vertex layout with the given transform baked in. CopyVertices and CopyIndices then
// append the plant to a caller's buffers and return the position behind what they wrote, so that
// calls can be chained. The arrays are filled once and belong to this object.
FoundationImplementClass(Vegetation::GrassPlantMesh, Foundation::RefCounted);

namespace
{
typedef zVertexComponents V;
const int PlainLayout = V::Coord | V::NormalUB4N | V::Uv0S2 | V::TangentUB4N | V::BinormalUB4N;
const int ColourLayout = PlainLayout | V::ColorUB4N;

/// a point times m (row vector, translation in the fourth row)
void
Transform(const matrix44& m, const float* p, float* out)
{
    // The inputs are read before the first write, so p and out may be the same vertex.
    const float x = p[0], y = p[1], z = p[2];
    out[0] = x * m.m[0][0] + y * m.m[1][0] + z * m.m[2][0] + m.m[3][0];
    out[1] = x * m.m[0][1] + y * m.m[1][1] + z * m.m[2][1] + m.m[3][1];
    out[2] = x * m.m[0][2] + y * m.m[1][2] + z * m.m[2][2] + m.m[3][2];
}
} // namespace

//------------------------------------------------------------------------------
GrassPlantMesh::GrassPlantMesh() :
    numVertices(0),
    numIndices(0),
    vertices(0),
    indices(0)
{
}

GrassPlantMesh::~GrassPlantMesh()
{
    if (this->vertices)
    {
        Memory::Free(Memory::ResourceHeap, this->vertices);
    }
    if (this->indices)
    {
        Memory::Free(Memory::ResourceHeap, this->indices);
    }
    // The node is merely referenced, so it is dropped without a Release.
    this->shapeNode.invalidate();
}

bool
GrassPlantMesh::IsPlantLayout(int componentMask)
{
    // The match is exact because SetupFromWords reads fixed word positions; an extra component
    // could shift them.
    return PlainLayout == componentMask || ColourLayout == componentMask;
}

//------------------------------------------------------------------------------
bool
GrassPlantMesh::Setup(zShapeNode* node, zMesh2* mesh, int groupIndex, const matrix44& m)
{
    z_assert(0 == this->vertices);
    z_assert(0 == this->indices);
    // the name outlives the messages that print it
    const zString name = node ? node->GetFullName() : zString("?");
    if (0 == mesh || groupIndex < 0 || groupIndex >= mesh->GetNumGroups())
    {
        z_printf("Vegetation::GrassPlantMesh: the plant '%s' has no mesh group %d\n", Core::QuotedText(name.Get()).Get(), groupIndex);
        return false;
    }
    if (!IsPlantLayout(mesh->GetVertexComponents()))
    {
        z_printf("Vegetation::GrassPlantMesh: the mesh of plant '%s' is not in a plant layout (components %d)\n", Core::QuotedText(name.Get()).Get(),
                 mesh->GetVertexComponents());
        return false;
    }
    Util::MeshGroupGeometry geometry;
    geometry.Setup(mesh, groupIndex);
    this->shapeNode = node;
    // The geometry object is local, so its vertices and indices have to be copied before this
    // method returns.
    return this->SetupFromWords(geometry.GetVertices(), geometry.GetNumVertices(), mesh->GetVertexComponents(),
                                geometry.GetIndices(), geometry.GetNumIndices(), m);
}

bool
GrassPlantMesh::SetupFromWords(const float* src, int count, int srcMask, const uint16_t* srcIndices, int indexCount,
                               const matrix44& m)
{
    z_assert(0 == this->vertices);
    z_assert(IsPlantLayout(srcMask));
    if (count <= 0 || indexCount <= 0)
    {
        z_printf("Vegetation::GrassPlantMesh: a plant without triangles\n");
        return false;
    }
    const int srcWidth = zVertexComponents::GetVertexWidthFromMask((uint32_t)srcMask);
    const bool hasColour = 0 != (srcMask & V::ColorUB4N);
    this->numIndices = indexCount;
    this->indices = (uint16_t*)Memory::Alloc(Memory::ResourceHeap, sizeof(uint16_t) * (size_t)indexCount);
    // The indices are stored unchanged and must count from the plant's own first vertex, as
    // CopyIndices adds the base later.
    memcpy(this->indices, srcIndices, sizeof(uint16_t) * (size_t)indexCount);
    this->numVertices = count;
    this->vertices = (float*)Memory::Alloc(Memory::ResourceHeap, sizeof(float) * VertexWidth * (size_t)count);
    for (int v = 0; v < count; v++)
    {
        const float* s = src + (size_t)v * srcWidth;
        float* d = this->vertices + (size_t)v * VertexWidth;
        Transform(m, s, d);
        // The three words after the position are uv0, the map-data word, which stays 0 until a
        // patch is fitted, and the colour, which is white if the source has none.
        uint32_t words[3] = { 0, 0, 0xFFFFFFFFu };
        // In the source, words 0 to 2 are the position and word 3 the normal, which is dropped, so
        // uv0 is word 4 and a colour word 5.
        memcpy(&words[0], &s[4], 4);
        if (hasColour)
        {
            memcpy(&words[2], &s[5], 4);
        }
        memcpy(&d[3], words, sizeof(words));
    }
    return true;
}

//------------------------------------------------------------------------------
float*
GrassPlantMesh::CopyVertices(float* dst, const matrix44& m) const
{
    z_assert(0 != this->vertices);
    for (int v = 0; v < this->numVertices; v++)
    {
        const float* s = this->vertices + (size_t)v * VertexWidth;
        Transform(m, s, dst);
        // These words hold packed bits, not floats, and do not depend on the transform, so they
        // are copied as they are.
        memcpy(&dst[3], &s[3], 3 * sizeof(float));
        dst += VertexWidth;
    }
    return dst;
}

// With base 24, index 3 becomes 27. The sum is cut to 16 bits, so base plus the highest index must
// not pass 65535; GrassPatch::Setup ensures this by limiting the patch's vertex total.
uint16_t*
GrassPlantMesh::CopyIndices(uint16_t* dst, uint16_t base) const
{
    z_assert(0 != this->indices);
    for (int i = 0; i < this->numIndices; i++)
    {
        *dst++ = (uint16_t)(base + this->indices[i]);
    }
    return dst;
}
} // namespace Vegetation
