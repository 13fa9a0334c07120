#pragma once
//------------------------------------------------------------------------------
/**
    @class Graphics::VisibilityCluster

    A group of oriented boxes of a level with the environment entities that
    belong to it. While the camera is inside the cluster it is active, and
    an entity that belongs to every active cluster is not drawn.
*/
#include "engine/mathlib/bbox3.h"
#include "engine/mathlib/matrix44.h"
#include "foundation/core/ptr.h"
#include "foundation/util/array.h"
#include "framework/foundation/refcounted.h"
#include "framework/graphics/planevolume.h"

namespace Graphics
{
class Entity;

class VisibilityCluster : public Foundation::RefCounted
{
    FoundationDeclareClass(VisibilityCluster);
public:
    VisibilityCluster();

    /// takes the boxes, computes the bounds, attaches to the visibility server
    /// and joins the visibility checkers of the entities (at least one)
    void Setup(const Util::Array<matrix44>& boxTransforms, const Util::Array<Ptr<Entity>>& entities);
    /// drops the boxes' planes
    void Discard();
    /// set up and attached
    bool IsValid() const { return this->isValid; }
    /// true when the point lies in the bounds and in one of the boxes
    bool Contains(const vector3& point) const;
    const bbox3& GetBoundingBox() const { return this->boundingBox; }
    const Util::Array<matrix44>& GetBoxTransforms() const { return this->boxTransforms; }

    /// 0..63, given by the visibility server
    void SetClusterIndex(int i) { this->clusterIndex = i; }
    int GetClusterIndex() const { return this->clusterIndex; }
    /// contains the camera in this frame
    void SetActive(bool b) { this->active = b; }
    bool IsActive() const { return this->active; }

protected:
    ~VisibilityCluster() override;

private:
    bbox3 boundingBox;
    Util::Array<matrix44> boxTransforms;
    Util::Array<PlaneVolume> planeVolumes;
    int clusterIndex;
    bool isValid;
    bool active;
};
} // namespace Graphics
FoundationRegisterClass(Graphics::VisibilityCluster);
