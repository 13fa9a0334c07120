#pragma once
//------------------------------------------------------------------------------
/**
    @class zD3D9Mesh

    The render device's mesh (kernel class "zd3d9mesh"): GL vertex and
    index buffers and the vertex declaration that binds the components to
    the shaders' attribute locations. Every buffer keeps a copy in memory
    that the locks hand out; unlocking uploads what was locked. `ReadOnly`
    meshes have only that copy and no device buffer.

    `WriteOnly` meshes are released when the device is lost and come back
    Empty after the reset, for their owner to fill again.

    Attribute locations (the effects' vertex inputs use the same):
    position 0, normal 1, uv0..uv3 2..5, colour 6, tangent 7, binormal 8,
    weights 9, joint indices 10, weights1 11, weights2 12; instance
    position 13 and instance colour 14 come from an instance buffer.
*/
#include <vector>
#include "engine/gfx2/zmesh2.h"
#include "platform/gfx/gldevice.h"

class zD3D9Mesh : public zMesh2
{
public:
    enum AttributeLocation
    {
        PositionLocation = 0,
        NormalLocation = 1,
        Uv0Location = 2,
        ColorLocation = 6,
        TangentLocation = 7,
        BinormalLocation = 8,
        WeightsLocation = 9,
        JIndicesLocation = 10,
        Weights1Location = 11,
        Weights2Location = 12,
        InstancePositionLocation = 13,
        InstanceColorLocation = 14,
    };

    zD3D9Mesh();
    int GetByteSize() override;
    bool LoadResource() override;
    void UnloadResource() override;
    void OnLost() override;
    void OnRestored() override;
    float* LockVertices(int lockFlags) override;
    float* LockVertexRange(int lockFlags, int firstVertex, int numVertices) override;
    void UnlockVertices() override;
    uint16_t* LockIndices(int lockFlags) override;
    void UnlockIndices() override;
    void CreateVertexBuffer() override;
    void CreateIndexBuffer() override;

    /// the GL buffers; 0 for ReadOnly meshes
    unsigned GetVertexBuffer() const;
    unsigned GetIndexBuffer() const;
    /// stream 0 elements of the vertex components, ascending bit order
    const std::vector<Platform::GLDevice::VertexElement>& GetVertexDeclaration() const;
    /// the declaration of a component mask
    static std::vector<Platform::GLDevice::VertexElement> MakeDeclaration(int mask);

protected:
    ~zD3D9Mesh() override;

private:
    /// a GL buffer for a usage, none for ReadOnly
    static unsigned MakeBuffer(int usage, int bytes, const void* zeros, const char* what);

    std::vector<float> vertices;
    std::vector<uint16_t> indices;
    unsigned vertexBuffer;
    unsigned indexBuffer;
    std::vector<Platform::GLDevice::VertexElement> vertexDeclaration;
    /// the locked vertex range, in vertices (count 0: none locked)
    int lockedFirstVertex;
    int lockedNumVertices;
    bool indicesLocked;
    /// the lock asked to discard the old contents: the unlock orphans a dynamic buffer first
    /// when the buffer was written earlier in the same frame (a draw may still read it)
    bool verticesDiscarded;
    bool indicesDiscarded;
    /// the graphics frame of the last upload to each buffer (-1: none)
    int vertexUploadFrame;
    int indexUploadFrame;
};
