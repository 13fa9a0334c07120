#pragma once
//------------------------------------------------------------------------------
/**
    @class zD3D9ParticleBuffer

    The particle vertex buffer on the render device: the vertices written
    during a frame are uploaded into one dynamic device buffer when the
    block ends, and each emitter's range is drawn with the device's
    built-in particle program, which turns every vertex into its quad
    corner (centre, corner angle, size) facing the viewer and unpacks its
    colour and alpha. Blended, depth-tested without depth writes.
*/
#include "engine/particle/zparticlemesh.h"

class zD3D9ParticleBuffer : public zParticleVertexBuffer
{
public:
    zD3D9ParticleBuffer();
    ~zD3D9ParticleBuffer() override;
    /// the CPU block, then the device buffer and program
    bool Initialize(int vertexWidth, int numVertices) override;
    /// uploads what the block wrote
    void End() override;
    void Draw(int firstVertex, int numVertices) override;

private:
    void Release();

    unsigned vertexBuffer;
    unsigned program;
    int numWritten;
};
