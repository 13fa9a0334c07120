//------------------------------------------------------------------------------
//  zparticlemesh.cc
//------------------------------------------------------------------------------
#include "engine/particle/zparticlemesh.h"
#include "foundation/core/debug.h"

//------------------------------------------------------------------------------
zParticleVertexBuffer::zParticleVertexBuffer() :
    vertexWidth(0),
    numVerticesTotal(0),
    curVertexIndex(0),
    inBegin(false),
    inBeginChunk(false)
{
}

//------------------------------------------------------------------------------
zParticleVertexBuffer::~zParticleVertexBuffer()
{
}

//------------------------------------------------------------------------------
bool
zParticleVertexBuffer::Initialize(int width, int numVertices)
{
    z_assert(width > 0 && numVertices > 0);
    // The product is taken in size_t; a width of 14 and 45000 vertices give 630000 floats. A
    // second call drops whatever the buffer held.
    this->data.assign((size_t)width * (size_t)numVertices, 0.0f);
    // IsValid tests this width, so the buffer counts as usable only from here on.
    this->vertexWidth = width;
    this->numVerticesTotal = numVertices;
    return true;
}

//------------------------------------------------------------------------------
void
zParticleVertexBuffer::Begin()
{
    z_assert(!this->inBegin);
    z_assert(!this->inBeginChunk);
    this->inBegin = true;
    // Rewinding the index is enough: the floats of the last block stay until new chunks overwrite
    // them.
    this->curVertexIndex = 0;
}

//------------------------------------------------------------------------------
void
zParticleVertexBuffer::BeginChunk(int maxVertices, float*& vertexPointer, int& granted)
{
    z_assert(this->inBegin);
    z_assert(!this->inBeginChunk);
    this->inBeginChunk = true;
    // With 45000 vertices in all and 44000 used, a request of 0 becomes 45000 here and is cut to
    // 1000 below.
    granted = (0 == maxVertices) ? this->numVerticesTotal : maxVertices;
    if (this->curVertexIndex + granted > this->numVerticesTotal)
    {
        granted = this->numVerticesTotal - this->curVertexIndex;
    }
    // In a full buffer granted is 0 and this points one past the last float, so a caller must look
    // at granted before it writes.
    vertexPointer = this->data.data() + (size_t)this->curVertexIndex * (size_t)this->vertexWidth;
}

//------------------------------------------------------------------------------
void
zParticleVertexBuffer::EndChunk(int numVerticesWritten, int& firstVertex)
{
    z_assert(this->inBeginChunk);
    // Read before the index moves on, so it names the chunk's own start. Advancing by the number
    // written, not the number granted, leaves the unused rest to the next chunk.
    firstVertex = this->curVertexIndex;
    z_assert((this->curVertexIndex + numVerticesWritten) <= this->numVerticesTotal);
    this->inBeginChunk = false;
    this->curVertexIndex += numVerticesWritten;
}

//------------------------------------------------------------------------------
void
zParticleVertexBuffer::End()
{
    z_assert(this->inBegin);
    z_assert(!this->inBeginChunk);
    this->inBegin = false;
}

//------------------------------------------------------------------------------
void
zParticleVertexBuffer::Draw(int, int)
{
}
