//------------------------------------------------------------------------------
//  meshgroupgeometry.cc
//------------------------------------------------------------------------------
#include "framework/util/meshgroupgeometry.h"
#include <cstring>
#include "engine/gfx2/zmesh2.h"
#include "foundation/core/debug.h"
#include "foundation/memory/memory.h"
#include "foundation/util/array.h"

namespace Util
{
//------------------------------------------------------------------------------
MeshGroupGeometry::MeshGroupGeometry() :
    numVertices(0),
    numIndices(0),
    vertexWidth(0),
    vertices(0),
    indices(0),
    valid(false)
{
}

//------------------------------------------------------------------------------
MeshGroupGeometry::~MeshGroupGeometry()
{
    if (this->IsValid())
    {
        this->Discard();
    }
}

//------------------------------------------------------------------------------
void
MeshGroupGeometry::Setup(zMesh2* mesh, int groupIndex)
{
    // Setup can run again only after Discard, which clears the flag and both pointers tested here.
    z_assert(!this->IsValid());
    z_assert(0 != mesh);
    z_assert((groupIndex >= 0) && (groupIndex < mesh->GetNumGroups()));
    z_assert(0 == this->vertices);
    z_assert(0 == this->indices);
    this->valid = true;

    const zMeshGroup& group = mesh->Group(groupIndex);
    const int firstIndex = group.GetFirstIndex();
    this->numIndices = group.GetNumIndices();
    this->vertexWidth = mesh->GetVertexWidth();
    const int meshVertices = mesh->GetNumVertices();
    z_assert((firstIndex >= 0) && (firstIndex + this->numIndices <= mesh->GetNumIndices()));

    // The extra element keeps the request above zero bytes for a group without indices.
    this->indices = (uint16_t*)Memory::Alloc(Memory::ScratchHeap, sizeof(uint16_t) * (size_t)(this->numIndices + 1));
    uint16_t* remap = (uint16_t*)Memory::Alloc(Memory::ScratchHeap, sizeof(uint16_t) * (size_t)(meshVertices + 1));
    for (int i = 0; i < meshVertices; i++)
    {
        // 0xFFFF marks a mesh vertex the group has not used yet, so it can't also serve as a new
        // index. The assert below therefore limits new indices to 0 to 65534.
        remap[i] = 0xFFFF;
    }
    Util::Array<int> vertexIndices(256, 256);
    int maxVertexIndex = 0;

    const uint16_t* src = mesh->LockIndices(0);
    z_assert(0 != src);
    for (int i = 0; i < this->numIndices; i++)
    {
        const uint16_t v = src[firstIndex + i];
        z_assert(v < meshVertices);
        // The first use of a vertex gives it the next free number, and later uses repeat it.
        // Source indices 7, 9, 7, 4 become 0, 1, 0, 2, while vertexIndices holds 7, 9, 4.
        if (0xFFFF == remap[v])
        {
            z_assert(maxVertexIndex < 0xFFFF);
            remap[v] = (uint16_t)maxVertexIndex++;
            vertexIndices.Append(v);
        }
        this->indices[i] = remap[v];
    }
    mesh->UnlockIndices();
    z_assert(vertexIndices.Size() == maxVertexIndex);
    Memory::Free(Memory::ScratchHeap, remap);

    // The vertex count is known only after the index pass, so the vertex array is allocated here
    // and not together with the indices.
    this->numVertices = vertexIndices.Size();
    const size_t vertexBytes = sizeof(float) * (size_t)this->vertexWidth;
    this->vertices = (float*)Memory::Alloc(Memory::ScratchHeap, vertexBytes * (size_t)this->numVertices + 1);
    const float* srcVertices = mesh->LockVertices(0);
    z_assert(0 != srcVertices);
    for (int i = 0; i < this->numVertices; i++)
    {
        // With a vertex width of 8, old vertex 9 starts at float 72 and is copied to float 8 when
        // its new index is 1.
        memcpy(this->vertices + i * this->vertexWidth, srcVertices + vertexIndices[i] * this->vertexWidth, vertexBytes);
    }
    mesh->UnlockVertices();
}

//------------------------------------------------------------------------------
void
MeshGroupGeometry::Discard()
{
    z_assert(this->IsValid());
    z_assert(0 != this->vertices);
    z_assert(0 != this->indices);
    Memory::Free(Memory::ScratchHeap, this->vertices);
    Memory::Free(Memory::ScratchHeap, this->indices);
    // The pointers and counts are reset along with the flag, so the getters give null and 0 until
    // the next Setup.
    this->vertices = 0;
    this->indices = 0;
    this->numVertices = 0;
    this->numIndices = 0;
    this->valid = false;
}
} // namespace Util
