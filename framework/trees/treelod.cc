//------------------------------------------------------------------------------
//  treelod.cc
//------------------------------------------------------------------------------
#include "framework/trees/treelod.h"
#include <cstring>
#include "engine/gfx2/zvertexcomponents.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/scene/zshapenode.h"
#include "engine/scene/ztransformnode.h"
#include "framework/graphics/resource.h"
#include "framework/util/meshgroupgeometry.h"

namespace Vavezi2
{
// Holds one distance level of a tree type and, for a billboard level, builds the geometry and
// shape node through which far trees are drawn. Setup stores the distances and the node, then for
// a billboard first repacks the source mesh group into 12-word vertices and after that clones the
// source shape. Both steps find the shape through the same helper, so the second relies on the
// checks of the first. UpdateBillboardVertices then overwrites the last five words of each vertex
// for one placed tree at a time. Discard undoes a complete or a half-finished Setup, after which
// Setup may run again.
ImplementClass(Vavezi2::TreeLOD, 'F2TL', Core::RefCounted);

namespace
{
typedef zVertexComponents V;
/// what a billboard source must have, and what it may have besides
const int SourceRequired = V::Coord | V::NormalUB4N | V::Uv0S2 | V::TangentUB4N | V::BinormalUB4N;
// Any component outside these two masks gets the mesh refused, because the copy loop works out its
// source offsets from these bits alone.
const int SourceOptional = V::Uv1S2 | V::ColorUB4N;
/// names of the shape clones: never reused within a run
int CloneCounter = 0;

/// the first child of the level's node when it is exactly a shape node
zShapeNode*
SourceShapeNode(zTransformNode* node)
{
    zRoot* first = node->GetHead();
    zClass* shapeClass = zKernelServer::Instance()->FindClass("zshapenode");
    // The class is compared for identity, so a node of a class derived from zshapenode is turned
    // down too; this is what makes the cast below valid.
    if (!first || !shapeClass || first->GetClass() != shapeClass)
    {
        return 0;
    }
    return (zShapeNode*)first;
}
} // namespace

//------------------------------------------------------------------------------
TreeLOD::TreeLOD() :
    minDist(0.0f),
    maxDist(0.0f),
    numVertices(0),
    vertices(0),
    numIndices(0),
    indices(0),
    vertexComponents(0),
    vertexWidth(0),
    isBillboard(false),
    isValid(false)
{
}

TreeLOD::~TreeLOD()
{
    // Discard asserts a valid level, so one that was never set up or is already discarded must
    // skip it.
    if (this->IsValid())
    {
        this->Discard();
    }
}

int
TreeLOD::BillboardComponents()
{
    // The required source components fill seven words (3 + 1 + 1 + 1 + 1); the two weight
    // components stand for the five per-tree words, which gives the 12 of VertexWidth.
    return SourceRequired | V::Weights1 | V::Weights2UB4N;
}

//------------------------------------------------------------------------------
bool
TreeLOD::Setup(float minD, float maxD, zTransformNode* zep2Node, bool billboard)
{
    z_assert(!this->IsValid());
    z_assert(0 != zep2Node);
    z_assert(0 == this->vertices);
    z_assert(0 == this->indices);
    this->minDist = minD;
    this->maxDist = maxD;
    this->zephraNode = zep2Node;
    this->isBillboard = billboard;
    // Set before the billboard steps because Discard asserts it, and Discard is what cleans up
    // when one of them fails halfway.
    this->isValid = true;
    if (billboard)
    {
        // The order matters: the shape node step asserts a source shape that only the geometry
        // step has checked, and || stops at the first failure.
        if (!this->SetupBillboardGeometry() || !this->SetupBillboardShapeNode())
        {
            this->Discard();
            return false;
        }
    }
    return true;
}

void
TreeLOD::Discard()
{
    z_assert(this->IsValid());
    if (this->vertices)
    {
        Memory::Free(Memory::ResourceHeap, this->vertices);
        this->vertices = 0;
    }
    if (this->indices)
    {
        Memory::Free(Memory::ResourceHeap, this->indices);
        this->indices = 0;
    }
    this->numVertices = 0;
    this->numIndices = 0;
    this->zephraNode.invalidate();
    if (this->billboardShapeNode.isvalid())
    {
        zShapeNode* clone = this->billboardShapeNode.get();
        // The reference is dropped before the clone is released, so the member never points at a
        // released node.
        this->billboardShapeNode.invalidate();
        clone->SetMeshObject(0);
        clone->Release();
    }
    this->isValid = false;
}

//------------------------------------------------------------------------------
zTransformNode*
TreeLOD::GetZephraNode() const
{
    z_assert2(this->zephraNode.isvalid(), "0 != this->zephraNode");
    return this->zephraNode.get();
}

int
TreeLOD::GetNumVertices() const
{
    z_assert(this->isBillboard);
    return this->numVertices;
}

const uint32_t*
TreeLOD::GetVertices() const
{
    z_assert(this->isBillboard);
    return this->vertices;
}

int
TreeLOD::GetNumIndices() const
{
    z_assert(this->isBillboard);
    return this->numIndices;
}

const uint16_t*
TreeLOD::GetIndices() const
{
    z_assert(this->isBillboard);
    return this->indices;
}

int
TreeLOD::GetVertexWidth() const
{
    z_assert(this->isBillboard);
    return this->vertexWidth;
}

int
TreeLOD::GetVertexComponents() const
{
    z_assert(this->isBillboard);
    return this->vertexComponents;
}

zShapeNode*
TreeLOD::GetBillboardShapeNode() const
{
    z_assert(this->isBillboard);
    return this->billboardShapeNode.get_unsafe();
}

//------------------------------------------------------------------------------
/**
    Tree files are data of their own (mods bring theirs): a billboard whose
    shape or mesh does not fit the layout is refused with a message.
*/
bool
TreeLOD::SetupBillboardGeometry()
{
    z_assert(this->IsBillboard());
    z_assert(0 == this->vertices);
    z_assert(0 == this->indices);
    zTransformNode* node = this->zephraNode.get();
    zShapeNode* shape = SourceShapeNode(node);
    if (!shape)
    {
        z_printf("Vavezi2: the billboard level '%s' has no shape node as its first child!\n", Core::QuotedText(node->GetFullName().Get()).Get());
        return false;
    }
    zMesh2* mesh = shape->GetMeshObject();
    const int group = shape->GetGroupIndex();
    // With three groups, indices 0 to 2 pass; a negative or larger index would read outside the
    // mesh's groups.
    if (!mesh || group < 0 || group >= mesh->GetNumGroups())
    {
        z_printf("Vavezi2: the billboard '%s' has no mesh group %d!\n", Core::QuotedText(shape->GetFullName().Get()).Get(), group);
        return false;
    }
    const int mask = mesh->GetVertexComponents();
    if (((mask & SourceRequired) != SourceRequired) || (mask & ~(SourceRequired | SourceOptional)))
    {
        z_printf("Vavezi2: the billboard mesh of '%s' is not in the billboard layout (components 0x%x)!\n",
                 Core::QuotedText(shape->GetFullName().Get()).Get(), mask);
        return false;
    }

    Util::MeshGroupGeometry geometry;
    geometry.Setup(mesh, group);
    // The vertex count is kept in 16 bits, so 65535 is the most that fits; 65536 would wrap to 0.
    if (0 == geometry.GetNumIndices() || geometry.GetNumVertices() > 0xFFFF)
    {
        z_printf("Vavezi2: the billboard mesh group of '%s' is empty!\n", Core::QuotedText(shape->GetFullName().Get()).Get());
        return false;
    }
    this->numIndices = geometry.GetNumIndices();
    this->indices = (uint16_t*)Memory::Alloc(Memory::ResourceHeap, sizeof(uint16_t) * (size_t)this->numIndices);
    memcpy(this->indices, geometry.GetIndices(), sizeof(uint16_t) * (size_t)this->numIndices);
    this->numVertices = (uint16_t)geometry.GetNumVertices();
    this->vertexComponents = BillboardComponents();
    this->vertexWidth = VertexWidth;
    this->vertices = (uint32_t*)Memory::Alloc(Memory::ResourceHeap,
                                              sizeof(uint32_t) * VertexWidth * (size_t)this->numVertices);

    // source words: coord 3, normal, uv0, [uv1], [colour], tangent, binormal
    const int srcWidth = geometry.GetVertexWidth();
    // Coord takes words 0 to 2, the normal 3 and uv0 4. The tangent is then at word 5 with no
    // optional component, 6 with one and 7 with both, and the binormal follows it.
    const int tangentWord = 5 + ((mask & V::Uv1S2) ? 1 : 0) + ((mask & V::ColorUB4N) ? 1 : 0);
    const float one = 1.0f;
    for (int v = 0; v < this->numVertices; v++)
    {
        const uint32_t* src = (const uint32_t*)(geometry.GetVertices() + (size_t)v * srcWidth);
        uint32_t* dst = this->vertices + (size_t)v * VertexWidth;
        // The first five words have the same place in both layouts; from there on the optional
        // source words are skipped.
        memcpy(dst, src, 5 * sizeof(uint32_t));
        dst[5] = src[tangentWord];
        dst[6] = src[tangentWord + 1];
        dst[7] = dst[8] = dst[9] = 0;  // 0.0f
        // Position zero and scale one are neutral values until UpdateBillboardVertices fills in a
        // real tree. The float goes in by memcpy because the buffer is made of integers and needs
        // its bit pattern, not a converted 1.
        memcpy(&dst[10], &one, sizeof(uint32_t));
        dst[11] = 0;
    }
    geometry.Discard();
    return true;
}

//------------------------------------------------------------------------------
bool
TreeLOD::SetupBillboardShapeNode()
{
    z_assert(this->IsBillboard());
    zShapeNode* source = SourceShapeNode(this->zephraNode.get());
    z_assert(source);
    zKernelServer* ks = zKernelServer::Instance();
    zRoot* pool = Graphics::Resource::GetPoolRoot();
    // New and Clone create nodes under the current directory, so the pool and then "treelods" are
    // pushed. Both pops come before the null check, so a failed clone leaves the directory stack
    // as it was.
    ks->PushCwd(pool);
    zRoot* lods = pool->Find("treelods");
    if (!lods)
    {
        lods = ks->New("zroot", "treelods");
    }
    ks->PushCwd(lods);
    char name[16];
    // Sixteen characters hold any 32-bit int with its sign and terminator.
    snprintf(name, sizeof(name), "%d", CloneCounter++);
    zShapeNode* clone = (zShapeNode*)source->Clone(name);
    ks->PopCwd();
    ks->PopCwd();
    if (!clone)
    {
        return false;
    }
    clone->SetMesh("");
    // The shader has to be replaced before LoadResources, which would otherwise load the one
    // copied from the source.
    clone->SetShader("treebillboard");
    clone->LoadResources();
    this->billboardShapeNode = clone;
    return true;
}

//------------------------------------------------------------------------------
uint32_t
TreeLOD::PackAxisAndFade(vector3 zAxis, float fade)
{
    // A scaled transform has a z axis longer than 1, which would overflow its byte: a component of
    // 2 gives 382, and the mask leaves 126. The vector is passed by value, so the caller's stays
    // as it is.
    zAxis.norm();
    const uint32_t x = (uint32_t)(int)((zAxis.x + 1.0f) * 0.5f * 255.0f) & 0xFF;
    const uint32_t y = (uint32_t)(int)((zAxis.y + 1.0f) * 0.5f * 255.0f) & 0xFF;
    const uint32_t z = (uint32_t)(int)((zAxis.z + 1.0f) * 0.5f * 255.0f) & 0xFF;
    // Each axis component goes from -1..1 to 0..255, cut off rather than rounded; fade must lie in
    // 0..1 or it wraps. Axis (0, 0, 1) with fade 0.5 gives bytes 127, 127, 255, 127, packed as
    // 0x7FFF7F7F.
    const uint32_t f = (uint32_t)(int)(fade * 255.0f) & 0xFF;
    return x | (y << 8) | (z << 16) | (f << 24);
}

void
TreeLOD::UpdateBillboardVertices(const matrix44& transform, float fade, float scale)
{
    z_assert(this->isBillboard);
    const uint32_t packed = PackAxisAndFade(transform.z_component(), fade);
    const vector3 pos = transform.pos_component();
    const float words[4] = { pos.x, pos.y, pos.z, scale };
    const size_t end = (size_t)this->numVertices * (size_t)this->vertexWidth;
    // Word 7 is the first per-tree word. With two vertices the end is 24 and i takes 7 and 19,
    // writing words 7 to 11 and 19 to 23. The buffer holds one tree only, so its vertices must be
    // used before the next call.
    for (size_t i = 7; i < end; i += (size_t)this->vertexWidth)
    {
        memcpy(&this->vertices[i], words, sizeof(words));
        this->vertices[i + 4] = packed;
    }
}
} // namespace Vavezi2
