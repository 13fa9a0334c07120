//------------------------------------------------------------------------------
//  zparticledynamicmesh.cc
//------------------------------------------------------------------------------
#include "engine/particle/zparticledynamicmesh.h"
#include "engine/gfx2/zgfxserver2.h"
#include "engine/gfx2/zvertexcomponents.h"

//------------------------------------------------------------------------------
zParticleDynamicMesh::zParticleDynamicMesh() :
    vertices(0),
    numWritten(0)
{
}

//------------------------------------------------------------------------------
zParticleDynamicMesh::~zParticleDynamicMesh()
{
}

//------------------------------------------------------------------------------
int
zParticleDynamicMesh::VertexComponents()
{
    // These components correspond to the slots PutVertex fills, so a change here needs a matching
    // change there and in VertexWidth.
    typedef zVertexComponents V;
    return V::Coord | V::Normal | V::Uv0 | V::Uv1 | V::Color;
}

//------------------------------------------------------------------------------
bool
zParticleDynamicMesh::Initialize(int width, int numVertices)
{
    z_assert(width == zVertexComponents::GetVertexWidthFromMask((uint32_t)VertexComponents()));
    z_assert(numVertices > 0);
    this->vertexWidth = width;
    // The sizes are stored before the mesh is created, so a positive vertexWidth alone does not
    // mean success; IsValid asks the mesh as well.
    this->numVerticesTotal = numVertices;
    this->numWritten = 0;
    return this->mesh.Initialize(VertexComponents(), numVertices, "particles_");
}

//------------------------------------------------------------------------------
/**
    A lost device leaves the mesh without buffers until it is restored
    (Empty, to be filled again).
*/
bool
zParticleDynamicMesh::IsValid() const
{
    // The order matters: GetMesh is dereferenced only after the mesh has reported itself valid.
    return this->vertexWidth > 0 && this->mesh.IsValid() && zResource::Lost != this->mesh.GetMesh()->GetState();
}

//------------------------------------------------------------------------------
void
zParticleDynamicMesh::Begin()
{
    zParticleVertexBuffer::Begin();
    this->mesh.Begin();
    // With a count of 0, Draw refuses every range until End has recorded what was written.
    this->numWritten = 0;
}

//------------------------------------------------------------------------------
void
zParticleDynamicMesh::BeginChunk(int maxVertices, float*& vertexPointer, int& granted)
{
    z_assert(this->inBegin);
    this->mesh.BeginChunk(maxVertices, vertexPointer, granted);
    // While nothing has been written, the chunk's pointer is the start of the whole block. An
    // empty first chunk leaves the index at 0, so the next one sets it again.
    if (0 == this->curVertexIndex)
    {
        this->vertices = vertexPointer;
    }
    this->inBeginChunk = true;
}

//------------------------------------------------------------------------------
void
zParticleDynamicMesh::EndChunk(int numVerticesWritten, int& firstVertex)
{
    z_assert(this->inBeginChunk);
    this->mesh.EndChunk(numVerticesWritten, firstVertex);
    // The index moves just past what was really written, not past what was granted: 18 vertices
    // from 600 on give 618.
    this->curVertexIndex = firstVertex + numVerticesWritten;
    this->inBeginChunk = false;
}

//------------------------------------------------------------------------------
void
zParticleDynamicMesh::End()
{
    // From here on Draw accepts ranges within this count.
    this->numWritten = this->curVertexIndex;
    zParticleVertexBuffer::End();
    this->mesh.End();
}

//------------------------------------------------------------------------------
/**
    Only what this frame's block wrote is drawn; a range from before a lost
    device or beyond the block is skipped.
*/
void
zParticleDynamicMesh::Draw(int firstVertex, int numVertices)
{
    // With 618 vertices written, a range of 18 from 600 is drawn, while 24 from 600 would run past
    // the end and is skipped whole.
    if (numVertices < 1 || firstVertex < 0 || firstVertex + numVertices > this->numWritten || !this->IsValid())
    {
        return;
    }
    zGfxServer2* gfx = zGfxServer2::Instance();
    zMesh2* m = this->mesh.GetMesh();
    gfx->SetMesh(m, m);
    gfx->SetVertexRange(firstVertex, numVertices);
    // A plain triangle list fits the emitter's six vertices per particle, two separate triangles
    // with the shared corners written twice.
    gfx->DrawNS(zGfxServer2::TriangleList);
    // Unset again so that the shared mesh does not remain the current one after the draw.
    gfx->SetMesh(0, 0);
}
