#pragma once
//------------------------------------------------------------------------------
/**
    @class Vavezi2::TreeBillboardRenderer

    Draws every far tree of a frame as a billboard with one draw: between
    Begin and End the placed trees whose current or destination level is
    the billboard register themselves; End sorts them back to front, copies
    each one's billboard vertices (with its position, scale, z axis and
    fade) and indices into one dynamic mesh of 65536 vertices and 131072
    indices, refilled through discarding locks, and attaches one render
    context lit by the first directional light linked to the billboard
    graphics entity. The fill stops at the mesh's vertex and index limits;
    the farthest trees beyond them are left out of that frame.
*/
#include <cstdint>
#include "engine/kernel/zref.h"
#include "engine/mathlib/vector3.h"
#include "engine/scene/zrendercontext.h"
#include "foundation/core/refcounted.h"
#include "foundation/util/array.h"
#include "foundation/util/keyvaluepair.h"

class zMesh2;
class zShapeNode;

namespace Graphics
{
class Level;
}

namespace Vavezi2
{
class TreeInstance;
class TreeBillboardGraphicsEntity;

class TreeBillboardRenderer : public Core::RefCounted
{
    DeclareClass(TreeBillboardRenderer);
public:
    enum
    {
        MaxVertices = 65536,
        MaxIndices = 131072,
    };

    TreeBillboardRenderer();
    static TreeBillboardRenderer* Instance();
    static bool HasInstance();

    /// the dynamic mesh "TreeBillboardRendererMesh" is made here, or by the
    /// first Begin once the display is open
    void Open();
    void Close();
    bool IsValid() const { return this->isValid; }

    /// the billboard graphics entity into (out of) the current graphics level
    void AttachGraphicsEntity();
    void RemoveGraphicsEntity();
    TreeBillboardGraphicsEntity* GetGraphicsEntity() const;
    void ClearTreeInstances();

    /// a frame: viewer position from the level's camera, the list emptied
    void Begin();
    /// a placed tree showing its billboard this frame
    void AddTreeInstance(TreeInstance* instance);
    void SetLightRenderContext(zRenderContext* ctx) { this->lightRenderContext = ctx; }
    /// sort, fill, attach
    void End();
    bool InBegin() const { return this->inBegin; }

    /// the frame's viewer position (tests and benchmarks set it directly)
    void SetViewerPos(const vector3& p) { this->viewerPos = p; }
    /// sorts back to front and fills the mesh; the vertices and indices written
    void UpdateMesh();
    int GetNumTreeInstances() const { return this->treeInstances.Size(); }
    /// the sorted list: key (1 / distance, at most 1) and tree
    const Util::KeyValuePair<float, TreeInstance*>& GetEntryAt(int i) const { return this->treeInstances[i]; }
    int GetNumFilledVertices() const { return this->numFilledVertices; }
    int GetNumFilledIndices() const { return this->numFilledIndices; }
    zMesh2* GetMesh() const;
    zRenderContext& GetRenderContext() { return this->renderContext; }
    /// the shape that drew the last frame's billboards, or null
    zShapeNode* GetShapeNode() const { return this->shapeNode; }

protected:
    ~TreeBillboardRenderer() override;

private:
    void CreateMesh();
    void Sort();
    void Render();

    vector3 viewerPos;
    Util::Array<Util::KeyValuePair<float, TreeInstance*>> treeInstances;
    zRef<zMesh2> refMesh;
    Ptr<TreeBillboardGraphicsEntity> graphicsEntity;
    /// the graphics level the entity went into
    Ptr<Graphics::Level> level;
    zRenderContext* lightRenderContext;
    zRenderContext renderContext;
    zShapeNode* shapeNode;
    int numFilledVertices;
    int numFilledIndices;
    bool isValid;
    bool inBegin;
};
} // namespace Vavezi2
