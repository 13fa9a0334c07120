#pragma once
//------------------------------------------------------------------------------
/**
    @class zParticleEmitterMesh
    @class zParticleVertexBuffer

    What particles need of meshes, kept narrow. zParticleEmitterMesh is the
    read side of an emitter mesh: its vertices (a position of three floats,
    then a packed normal in the fourth slot), its 16-bit indices and the
    index range of a group. zParticleVertexBuffer is the shared buffer all
    emitters write their vertices into each frame, handed out in chunks:
    Begin, then per emitter BeginChunk (it may grant fewer vertices than
    asked, none when full), writing, EndChunk with the number written;
    End; then each emitter draws its range.
*/
#include <cstddef>
#include <cstdint>
#include <vector>

class zParticleEmitterMesh
{
public:
    virtual ~zParticleEmitterMesh() {}
    /// false when the mesh has nothing to read (not loaded, no such group)
    virtual bool Lock(int groupIndex, const float*& vertices, int& vertexWidth, const uint16_t*& indices,
                      int& firstIndex, int& numIndices) = 0;
    virtual void Unlock() = 0;
};

//------------------------------------------------------------------------------
class zParticleVertexBuffer
{
public:
    zParticleVertexBuffer();
    virtual ~zParticleVertexBuffer();

    /// prepares room for numVertices vertices of vertexWidth floats
    virtual bool Initialize(int vertexWidth, int numVertices);
    virtual bool IsValid() const { return this->vertexWidth > 0; }
    /// starts a block at vertex 0
    virtual void Begin();
    /// room for at most maxVertices (0: all that remain); granted may be 0
    virtual void BeginChunk(int maxVertices, float*& vertexPointer, int& granted);
    /// firstVertex: where the chunk's vertices start
    virtual void EndChunk(int numVerticesWritten, int& firstVertex);
    virtual void End();
    /// draws the range with the render server's current shader
    virtual void Draw(int firstVertex, int numVertices);
    int GetNumVertices() const { return this->numVerticesTotal; }
    int GetVertexWidth() const { return this->vertexWidth; }
    /// the vertex data (for tests and the device upload)
    virtual const float* GetVertices() const { return this->data.data(); }
    bool InBegin() const { return this->inBegin; }

protected:
    std::vector<float> data;
    int vertexWidth;
    int numVerticesTotal;
    int curVertexIndex;
    bool inBegin;
    bool inBeginChunk;
};
