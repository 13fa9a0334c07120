#pragma once
//------------------------------------------------------------------------------
/**
    @class Vavezi2::TreeLOD

    One level of detail of a tree type: the distances [minDist, maxDist)
    from the viewer at which it shows, and the transform node that draws
    it. The last level of a tree type is its billboard: it keeps a copy of
    its shape's geometry in the 12-word billboard layout (position, packed
    normal, uv, tangent, binormal, then the placed tree's position and
    scale, its z axis and fade) and a private clone of its shape node with
    the shader "treebillboard"; the billboard renderer draws all far trees
    through that copy and that clone.
*/
#include <cstdint>
#include "engine/kernel/zref.h"
#include "engine/mathlib/matrix44.h"
#include "foundation/core/refcounted.h"

class zTransformNode;
class zShapeNode;

namespace Vavezi2
{
class TreeLOD : public Core::RefCounted
{
    DeclareClass(TreeLOD);
public:
    enum
    {
        /// 32-bit words per billboard vertex
        VertexWidth = 12,
    };

    TreeLOD();

    /// a billboard level also copies its geometry and clones its shape;
    /// false (with a message) when the billboard's shape or mesh is unusable
    bool Setup(float minDist, float maxDist, zTransformNode* node, bool isBillboard);
    void Discard();
    bool IsValid() const { return this->isValid; }
    bool IsBillboard() const { return this->isBillboard; }
    /// minDist <= dist < maxDist
    bool IsInRange(float dist) const { return (this->minDist <= dist) && (dist < this->maxDist); }
    float GetMinDist() const { return this->minDist; }
    float GetMaxDist() const { return this->maxDist; }
    zTransformNode* GetZephraNode() const;

    // billboard level only
    int GetNumVertices() const;
    const uint32_t* GetVertices() const;
    int GetNumIndices() const;
    const uint16_t* GetIndices() const;
    int GetVertexWidth() const;
    int GetVertexComponents() const;
    zShapeNode* GetBillboardShapeNode() const;
    /// writes one placed tree's position, scale, z axis and fade into every vertex
    void UpdateBillboardVertices(const matrix44& transform, float fade, float scale);

    /// the four bytes of the z axis (normalised here) and the fade, x in the low byte
    static uint32_t PackAxisAndFade(vector3 zAxis, float fade);
    /// the vertex components of the billboard layout
    static int BillboardComponents();

protected:
    ~TreeLOD() override;

private:
    bool SetupBillboardGeometry();
    bool SetupBillboardShapeNode();

    float minDist;
    float maxDist;
    zRef<zTransformNode> zephraNode;
    zRef<zShapeNode> billboardShapeNode;
    uint16_t numVertices;
    uint32_t* vertices;
    int numIndices;
    uint16_t* indices;
    int vertexComponents;
    int vertexWidth;
    bool isBillboard;
    bool isValid;
};
} // namespace Vavezi2
