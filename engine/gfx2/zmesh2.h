#pragma once
//------------------------------------------------------------------------------
/**
    @class zMesh2

    The device-independent mesh resource: vertex and index buffers with
    their usage flags and mesh groups. The render device derives its mesh
    from it.
*/
#include "engine/resource/zresource.h"

class zMesh2 : public zResource
{
public:
    /// usage of the vertex and index buffers
    enum Usage
    {
        WriteOnce = 0x1,
        ReadOnly = 0x2,
        WriteOnly = 0x4,
        ReadWrite = 0x8,
        RTPatch = 0x20,
    };

    zMesh2();
    void SetVertexUsage(int u) { this->vertexUsage = u; }
    int GetVertexUsage() const { return this->vertexUsage; }
    void SetIndexUsage(int u) { this->indexUsage = u; }
    int GetIndexUsage() const { return this->indexUsage; }

protected:
    ~zMesh2() override;

    int vertexUsage;
    int indexUsage;
};
