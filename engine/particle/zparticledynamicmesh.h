#pragma once
//------------------------------------------------------------------------------
/**
    @class zParticleDynamicMesh

    The particle vertex buffer on the render device: the chunks go straight
    into the shared dynamic mesh "particles_abefg" (position, billboard axis
    or stretch vector, two uv sets, colour: 14 floats), which uploads what
    the block wrote when it ends. Each emitter's range is drawn with the
    render server's current shader, normally the stock particle effect,
    whose vertex stage turns every vertex into its quad corner.
*/
#include "engine/gfx2/zdynamicmesh.h"
#include "engine/particle/zparticlemesh.h"

class zParticleDynamicMesh : public zParticleVertexBuffer
{
public:
    zParticleDynamicMesh();
    ~zParticleDynamicMesh() override;
    /// finds or creates the shared mesh; vertexWidth must be 14
    bool Initialize(int vertexWidth, int numVertices) override;
    /// the mesh is loaded (again after a lost device)
    bool IsValid() const override;
    void Begin() override;
    void BeginChunk(int maxVertices, float*& vertexPointer, int& granted) override;
    void EndChunk(int numVerticesWritten, int& firstVertex) override;
    void End() override;
    /// the range as a non-indexed triangle list, then no mesh set
    void Draw(int firstVertex, int numVertices) override;
    const float* GetVertices() const override { return this->vertices; }

    /// the vertex components of the particle mesh
    static int VertexComponents();

private:
    mutable zDynamicMesh mesh;
    /// the mesh's processor-side copy, from the last Begin
    const float* vertices;
    int numWritten;
};
