#pragma once
//------------------------------------------------------------------------------
/**
    @class Graphics::VisibilityChecker

    The per-entity test against the visibility system: the clusters the
    entity belongs to (one bit per cluster index) and the visibility boxes
    its global box touches, collected lazily after the box changed. A
    disabled checker (cameras) accepts every test.

    @class Graphics::VisibilityQuery

    What the checker asks of the visibility server: the clusters around the
    camera, the boxes that a box touches and whether one is visible this
    frame, and the accepted and rejected counters. The visibility server
    installs itself while it is open; without one every test passes
    uncounted.
*/
#include <cstdint>
#include "engine/mathlib/bbox3.h"
#include "engine/mathlib/plane.h"
#include "foundation/core/ptr.h"
#include "foundation/util/array.h"
#include "framework/foundation/refcounted.h"

namespace Graphics
{
/// six planes of a view volume in world space, normals pointing inwards
struct ViewFrustum
{
    enum { Near = 0, Far, Left, Right, Top, Bottom, NumPlanes };
    plane planes[NumPlanes];
    /// 1 inside, 2 outside, 3 clipped (the entity clip codes)
    int Clip(const bbox3& box) const;
};

class VisibilityQuery
{
public:
    virtual ~VisibilityQuery() {}
    /// a new frame seen from the camera: which boxes and clusters are visible
    virtual void UpdateVisibility(const vector3& cameraPos, const ViewFrustum& frustum) = 0;
    /// one bit per cluster that contains the camera
    virtual uint64_t GetActiveClusterMask() const = 0;
    /// counts one accepted or rejected check
    virtual void CountCheck(bool accepted) = 0;
    /// appends the visibility boxes that the box touches
    virtual void CollectBoxes(const bbox3& box, Util::Array<Ptr<Foundation::RefCounted>>& boxes) = 0;
    /// true when the box (one that CollectBoxes handed out) is visible this frame
    virtual bool IsBoxVisible(Foundation::RefCounted* box) const = 0;

    /// the installed query, or null
    static VisibilityQuery* Get() { return Current; }
    static void Set(VisibilityQuery* q) { Current = q; }

private:
    static VisibilityQuery* Current;
};

class VisibilityChecker
{
public:
    VisibilityChecker();
    ~VisibilityChecker();

    /// a cluster the entity belongs to, at its cluster index (0..63)
    void AddVisibilityCluster(const Ptr<Foundation::RefCounted>& cluster, int clusterIndex);
    void SetEnabled(bool b) { this->enabled = b; }
    bool IsEnabled() const { return this->enabled; }
    /// the entity's global box; the box list is re-collected before the next box test
    void SetBox(const bbox3& b);
    const bbox3& GetBox() const { return this->box; }
    /// drops the box and cluster lists
    void Clear();
    /// false only while the camera is inside the entity's own clusters alone
    bool TestClusters();
    /// true without boxes, or when one of the touched boxes is visible
    bool TestBoxes();
    bool IsBoxListDirty() const { return this->boxDirty; }
    int GetNumVisBoxes() const { return this->visBoxes.Size(); }
    int GetNumVisClusters() const { return this->visClusters.Size(); }
    uint64_t GetClusterMask() const { return this->clusterMask; }

private:
    bbox3 box;
    Util::Array<Ptr<Foundation::RefCounted>> visBoxes;
    Util::Array<Ptr<Foundation::RefCounted>> visClusters;
    uint64_t clusterMask;
    bool enabled;
    bool boxDirty;
};
} // namespace Graphics
