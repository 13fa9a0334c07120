//------------------------------------------------------------------------------
//  zdynamicmesh.cc
//------------------------------------------------------------------------------
#include "engine/gfx2/zdynamicmesh.h"
#include "engine/gfx2/zgfxserver2.h"

//------------------------------------------------------------------------------
zDynamicMesh::zDynamicMesh() :
    inBegin(false),
    inBeginChunk(false),
    curVertexIndex(0),
    vertexPointer(0)
{
}

//------------------------------------------------------------------------------
zDynamicMesh::~zDynamicMesh()
{
    // An object that was never initialized holds no mesh, so there is nothing to give back.
    // Otherwise one reference is released, and the invalidated ref can no longer reach the mesh.
    if (this->refMesh.isvalid())
    {
        this->refMesh->Release();
        this->refMesh.invalidate();
    }
}

//------------------------------------------------------------------------------
zString
zDynamicMesh::MeshName(const char* baseName, int c)
{
    typedef zVertexComponents V;
    // one letter per kind; packed and unpacked variants share theirs
    static const struct
    {
        // A kind counts as present when either of its bits is set, as the test below is a plain
        // AND with this mask.
        int mask;
        char letter;
    } kinds[] = {
        { V::Coord, 'a' },
        { V::Normal | V::NormalUB4N, 'b' },
        { V::Tangent | V::TangentUB4N, 'c' },
        { V::Binormal | V::BinormalUB4N, 'd' },
        { V::Color | V::ColorUB4N, 'e' },
        { V::Uv0 | V::Uv0S2, 'f' },
        { V::Uv1 | V::Uv1S2, 'g' },
        { V::Uv2 | V::Uv2S2, 'h' },
        { V::Uv3 | V::Uv3S2, 'i' },
        { V::Weights | V::WeightsUB4N, 'j' },
        { V::JIndices | V::JIndicesUB4, 'k' },
    };
    // A null base name counts as empty. No separator is added, so base "particles_" with Coord,
    // Normal and Uv0 becomes "particles_abf"; the underscore has to come from the caller.
    zString name(baseName ? baseName : "");
    for (const auto& k : kinds)
    {
        if (c & k.mask)
        {
            char letter[2] = { k.letter, 0 };
            name.Append(letter);
        }
    }
    return name;
}

//------------------------------------------------------------------------------
bool
zDynamicMesh::Initialize(int vertexComponents, int numVertices, const char* baseName)
{
    // A second call on the same object keeps the mesh it already has and does not look at baseName
    // again.
    if (!this->refMesh.isvalid())
    {
        zMesh2* mesh = zGfxServer2::Instance()->NewMesh(MeshName(baseName, vertexComponents));
        z_assert(mesh);
        this->refMesh = mesh;
    }
    zMesh2* mesh = this->refMesh.get();
    // Whoever loads the shared mesh first settles its components and size. For later users the
    // arguments are not applied, which is why the chunk methods ask the mesh for its vertex count.
    if (mesh->IsLoaded())
    {
        return true;
    }
    mesh->SetVertexUsage(zMesh2::WriteOnly);
    mesh->SetIndexUsage(zMesh2::WriteOnly);
    mesh->SetVertexComponents(vertexComponents);
    mesh->SetNumVertices(numVertices);
    mesh->SetNumIndices(0);
    return mesh->Load();
}

//------------------------------------------------------------------------------
bool
zDynamicMesh::IsValid()
{
    return this->refMesh.isvalid() && this->refMesh->IsLoaded();
}

//------------------------------------------------------------------------------
void
zDynamicMesh::Begin()
{
    z_assert(!this->inBegin);
    z_assert(!this->inBeginChunk);
    this->inBegin = true;
    // Each Begin starts again at vertex 0, so ranges reported before it no longer describe the
    // buffer's content.
    this->curVertexIndex = 0;
    this->vertexPointer = this->GetMesh()->LockVertices(zMesh2::Discard);
    z_assert(this->vertexPointer);
}

//------------------------------------------------------------------------------
void
zDynamicMesh::BeginChunk(int maxVertices, float*& vertexPointerOut, int& numGranted)
{
    z_assert(this->inBegin);
    z_assert(!this->inBeginChunk);
    this->inBeginChunk = true;
    zMesh2* mesh = this->GetMesh();
    int granted = maxVertices > 0 ? maxVertices : mesh->GetNumVertices();
    // The grant is cut to what is left: with 1000 vertices in the mesh and 900 used, a request for
    // 200 gets 100. A full buffer grants 0, so the caller must check numGranted before writing.
    if (this->curVertexIndex + granted > mesh->GetNumVertices())
    {
        granted = mesh->GetNumVertices() - this->curVertexIndex;
    }
    numGranted = granted;
    // The pointer counts floats, so the vertex index is multiplied by the vertex width.
    vertexPointerOut = this->vertexPointer + (size_t)this->curVertexIndex * mesh->GetVertexWidth();
}

//------------------------------------------------------------------------------
void
zDynamicMesh::EndChunk(int numVerticesWritten, int& firstVertex)
{
    z_assert(this->inBeginChunk);
    firstVertex = this->curVertexIndex;
    z_assert((this->curVertexIndex + numVerticesWritten) <= this->refMesh->GetNumVertices());
    this->inBeginChunk = false;
    // Only the vertices written are consumed. A chunk at 50 that was granted 100 but wrote 30
    // makes the next one start at 80.
    this->curVertexIndex += numVerticesWritten;
}

//------------------------------------------------------------------------------
void
zDynamicMesh::End()
{
    z_assert(this->inBegin);
    // The last chunk must be closed first, as its vertices enter curVertexIndex only in EndChunk.
    z_assert(!this->inBeginChunk);
    zMesh2* mesh = this->GetMesh();
    // narrow the lock to the vertices written, so only they reach the device
    mesh->LockVertexRange(zMesh2::NoOverwrite, 0, this->curVertexIndex);
    mesh->UnlockVertices();
    this->inBegin = false;
    this->vertexPointer = 0;
}

//------------------------------------------------------------------------------
zMesh2*
zDynamicMesh::GetMesh()
{
    z_assert(this->refMesh.isvalid());
    return this->refMesh.get();
}
