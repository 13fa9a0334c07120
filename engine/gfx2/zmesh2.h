#pragma once
//------------------------------------------------------------------------------
/**
    @class zMesh2

    The device-independent mesh resource: vertex and index buffers with
    their usage flags and mesh groups. The render device derives its mesh
    from it.
*/
#include <vector>
#include "engine/gfx2/zmeshgroup.h"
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
        PointSprite = 0x40,
        NeedsVertexShader = 0x80,
    };

    zMesh2();
    void SetVertexUsage(int u) { this->vertexUsage = u; }
    int GetVertexUsage() const { return this->vertexUsage; }
    void SetIndexUsage(int u) { this->indexUsage = u; }
    int GetIndexUsage() const { return this->indexUsage; }
    /// allocates num zeroed groups; only once, num > 0
    void SetNumGroups(int num);
    int GetNumGroups() const { return (int)this->groups.size(); }
    zMeshGroup& Group(int i);

protected:
    ~zMesh2() override;

    int vertexUsage;
    int indexUsage;
    std::vector<zMeshGroup> groups;
};
