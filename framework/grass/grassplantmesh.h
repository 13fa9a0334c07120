#pragma once
//------------------------------------------------------------------------------
/**
    @class Vegetation::GrassPlantMesh

    One plant of a grass library in the compact form patches copy 36 times:
    the vertices its mesh group uses, renumbered in first-use order, moved
    into the library's space by the plant's matrix, six words each:
    position (3 floats), Uv0S2, the map-data word (0 here) and ColorUB4N
    (0xFFFFFFFF when the source has no colour). Normals, tangents and
    binormals are dropped.
*/
#include <cstdint>
#include "engine/kernel/zref.h"
#include "engine/mathlib/matrix44.h"
#include "engine/scene/zshapenode.h"
#include "framework/foundation/refcounted.h"

class zMesh2;

namespace Vegetation
{
class GrassPlantMesh : public Foundation::RefCounted
{
    FoundationDeclareClass(GrassPlantMesh);
public:
    /// words per compacted vertex
    enum { VertexWidth = 6 };
    GrassPlantMesh();

    /// the source layouts: coord, normal, uv0, [colour,] tangent, binormal
    static bool IsPlantLayout(int componentMask);
    /// compacts group groupIndex of mesh; false with a message for another
    /// layout, a missing group or an empty one
    bool Setup(zShapeNode* shapeNode, zMesh2* mesh, int groupIndex, const matrix44& m);
    /// the same from compacted source words (numVertices x srcWidth) and indices
    bool SetupFromWords(const float* src, int numVertices, int srcMask, const uint16_t* srcIndices, int numIndices,
                        const matrix44& m);
    /// writes every vertex with its position moved by m; the word after the last
    float* CopyVertices(float* dst, const matrix44& m) const;
    /// writes every index plus base; the index after the last
    uint16_t* CopyIndices(uint16_t* dst, uint16_t base) const;
    /// the word of a vertex that holds the patch's map data
    static int GetMapDataOffset() { return 4; }

    zShapeNode* GetShapeNode() const { return this->shapeNode.get_unsafe(); }
    int GetNumVertices() const { return this->numVertices; }
    int GetNumIndices() const { return this->numIndices; }
    const float* GetVertices() const { return this->vertices; }
    const uint16_t* GetIndices() const { return this->indices; }

protected:
    ~GrassPlantMesh() override;

private:
    zRef<zShapeNode> shapeNode;
    int numVertices;
    int numIndices;
    float* vertices;
    uint16_t* indices;
};
} // namespace Vegetation
FoundationRegisterClass(Vegetation::GrassPlantMesh);
