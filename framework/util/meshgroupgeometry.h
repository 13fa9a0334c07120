#pragma once
//------------------------------------------------------------------------------
/**
    @class Util::MeshGroupGeometry

    One group of a mesh copied out into compact arrays: the vertices the
    group uses, renumbered in the order its indices first name them, and
    the group's indices into that copy. Both arrays live on the Scratch
    heap; meant for short processing, not for drawing. A group may use at
    most 65535 distinct vertices.
*/
#include <cstdint>

class zMesh2;

namespace Util
{
class MeshGroupGeometry
{
public:
    MeshGroupGeometry();
    /// discards the arrays when valid
    ~MeshGroupGeometry();
    MeshGroupGeometry(const MeshGroupGeometry&) = delete;
    MeshGroupGeometry& operator=(const MeshGroupGeometry&) = delete;

    /// copies group groupIndex of mesh; asserts that nothing is held yet
    void Setup(zMesh2* mesh, int groupIndex);
    /// frees both arrays; asserts that they are held
    void Discard();
    bool IsValid() const { return this->valid; }

    int GetNumVertices() const { return this->numVertices; }
    int GetNumIndices() const { return this->numIndices; }
    /// vertex size in 32-bit words
    int GetVertexWidth() const { return this->vertexWidth; }
    /// numVertices x vertexWidth floats, in the new vertex order
    const float* GetVertices() const { return this->vertices; }
    /// numIndices indices into GetVertices()
    const uint16_t* GetIndices() const { return this->indices; }

private:
    int numVertices;
    int numIndices;
    int vertexWidth;
    float* vertices;
    uint16_t* indices;
    bool valid;
};
} // namespace Util
