#pragma once
//------------------------------------------------------------------------------
/**
    @class zMesh2

    The device-independent mesh resource: a vertex buffer, a 16-bit index
    buffer, an optional edge buffer and the mesh groups. Filled from a mesh
    file ("zvx2" or "z3d2", by the readers of zMeshLoader), from a resource
    loader object (InitResource sets the counts, Load fills the buffers), or
    not at all (a mesh without a file stays Empty for its owner to fill).
    The render device derives its mesh and makes the buffers.

    Mesh files are outside input: a file that cannot be read, or holds no
    vertex, index or group, is refused with a message and the mesh stays
    unloaded; so does a mesh whose resource loader fails.
*/
#include <cstdint>
#include <vector>
#include "engine/gfx2/zmeshgroup.h"
#include "engine/gfx2/zmeshloader.h"
#include "engine/resource/zresource.h"

class zResourceLoader;

class zMesh2 : public zResource
{
public:
    /// usage of the vertex and index buffers
    enum Usage
    {
        /// filled once
        WriteOnce = 0x1,
        /// no device buffer: a private copy the processor reads and writes
        ReadOnly = 0x2,
        /// rewritten often; recreated (and Empty) after a device reset
        WriteOnly = 0x4,
        /// dynamic and readable; wins over WriteOnly
        ReadWrite = 0x8,
        RTPatch = 0x20,
        PointSprite = 0x40,
        NeedsVertexShader = 0x80,
    };
    enum LockFlags
    {
        Discard = 1,
        NoOverwrite = 2,
    };
    /// face 0, face 1, vertex 0, vertex 1
    typedef zMeshLoader::Edge Edge;

    zMesh2();

    int GetByteSize() override;
    bool LoadResource() override;
    void UnloadResource() override;

    virtual float* LockVertices(int lockFlags);
    virtual float* LockVertexRange(int lockFlags, int firstVertex, int numVertices);
    virtual void UnlockVertices();
    virtual uint16_t* LockIndices(int lockFlags);
    virtual void UnlockIndices();
    virtual Edge* LockEdges();
    virtual void UnlockEdges();
    /// makes the buffers of the byte sizes set; the device's meshes do
    virtual void CreateVertexBuffer();
    virtual void CreateIndexBuffer();
    virtual void CreateEdgeBuffer();

    void SetVertexUsage(int u) { this->vertexUsage = u; }
    int GetVertexUsage() const { return this->vertexUsage; }
    void SetIndexUsage(int u) { this->indexUsage = u; }
    int GetIndexUsage() const { return this->indexUsage; }
    /// keeps the low 24 bits and sets the vertex width from them
    void SetVertexComponents(int mask);
    int GetVertexComponents() const { return this->vertexComponentMask; }
    /// floats per vertex
    int GetVertexWidth() const { return this->vertexWidth; }
    void SetNumVertices(int n) { this->numVertices = n; }
    int GetNumVertices() const { return this->numVertices; }
    void SetNumIndices(int n) { this->numIndices = n; }
    int GetNumIndices() const { return this->numIndices; }
    void SetNumEdges(int n) { this->numEdges = n; }
    int GetNumEdges() const { return this->numEdges; }
    /// allocates num zeroed groups; only once, num > 0
    void SetNumGroups(int num);
    int GetNumGroups() const { return (int)this->groups.size(); }
    zMeshGroup& Group(int i);
    void SetVertexBufferByteSize(int s);
    int GetVertexBufferByteSize() const { return this->vertexBufferByteSize; }
    void SetIndexBufferByteSize(int s);
    int GetIndexBufferByteSize() const { return this->indexBufferByteSize; }
    void SetEdgeBufferByteSize(int s);
    int GetEdgeBufferByteSize() const { return this->edgeBufferByteSize; }
    /// float offset of a component in a vertex of this mesh; fatal for a
    /// packed component or a value that is no component
    int GetVertexComponentOffset(int component) const;
    /// the resource loader named by path, or null
    zResourceLoader* GetLoader();

protected:
    ~zMesh2() override;
    /// fills the mesh through an opened reader; false (with a message) when
    /// the file is refused
    bool LoadFile(zMeshLoader* loader);
    /// each group's box over the positions its indices name
    void UpdateGroupBoundingBoxes(const float* vertices, const uint16_t* indices);

    int vertexUsage;
    int indexUsage;
    int vertexComponentMask;
    int vertexWidth;
    int numVertices;
    int numEdges;
    int numIndices;
    std::vector<zMeshGroup> groups;
    int vertexBufferByteSize;
    int indexBufferByteSize;
    int edgeBufferByteSize;
    std::vector<Edge> privEdgeBuffer;
};
