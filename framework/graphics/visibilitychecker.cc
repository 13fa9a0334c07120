//------------------------------------------------------------------------------
//  visibilitychecker.cc
//------------------------------------------------------------------------------
#include "framework/graphics/visibilitychecker.h"
#include "foundation/core/debug.h"

namespace Graphics
{
// Decides per entity whether it may be drawn, and classifies boxes against a view volume. SetBox
// just marks the box list stale; the next TestBoxes with an enabled checker and an installed query
// refills it, and later calls reuse it. Both tests go through the static Current query and pass
// when it is null.
VisibilityQuery* VisibilityQuery::Current = 0;

int
ViewFrustum::Clip(const bbox3& box) const
{
    bool clipped = false;
    for (int i = 0; i < NumPlanes; i++)
    {
        const plane& p = this->planes[i];
        // the corners farthest along and against the normal
        vector3 pos(p.a >= 0.0f ? box.vmax.x : box.vmin.x, p.b >= 0.0f ? box.vmax.y : box.vmin.y,
                    p.c >= 0.0f ? box.vmax.z : box.vmin.z);
        vector3 neg(p.a >= 0.0f ? box.vmin.x : box.vmax.x, p.b >= 0.0f ? box.vmin.y : box.vmax.y,
                    p.c >= 0.0f ? box.vmin.z : box.vmax.z);
        // When even the corner farthest along the normal is behind the plane, the whole box is. If
        // distance equals x, a box from x = -3 to -1 yields -1 and returns 2, while one from -1 to
        // 2 yields 2 and -1 and is clipped.
        if (p.distance(pos) < 0.0f)
        {
            return 2;
        }
        if (p.distance(neg) < 0.0f)
        {
            clipped = true;
        }
    }
    return clipped ? 3 : 1;
}

VisibilityChecker::VisibilityChecker() :
    visBoxes(0, 8),
    visClusters(0, 8),
    clusterMask(0),
    enabled(true),
    boxDirty(false)
{
    this->box.vmin.set(0.0f, 0.0f, 0.0f);
    this->box.vmax.set(0.0f, 0.0f, 0.0f);
}

VisibilityChecker::~VisibilityChecker()
{
    z_assert(this->visBoxes.IsEmpty());
    z_assert(this->visClusters.IsEmpty());
}

void
VisibilityChecker::AddVisibilityCluster(const Ptr<Foundation::RefCounted>& cluster, int clusterIndex)
{
    z_assert(cluster.isvalid());
    z_assert((clusterIndex >= 0) && (clusterIndex < 64));
    this->visClusters.Append(cluster);
    // The cast makes the shift 64 bits wide, which indices above 31 need.
    this->clusterMask |= ((uint64_t)1) << clusterIndex;
}

void
VisibilityChecker::SetBox(const bbox3& b)
{
    this->box = b;
    this->boxDirty = true;
}

void
VisibilityChecker::Clear()
{
    this->visBoxes.Clear();
    this->visClusters.Clear();
    this->clusterMask = 0;
}

bool
VisibilityChecker::TestClusters()
{
    VisibilityQuery* query = VisibilityQuery::Get();
    bool visible = true;
    if (this->enabled && query)
    {
        uint64_t active = query->GetActiveClusterMask();
        // Hidden when the entity has the bit of each active cluster: with active 101 in binary,
        // mask 111 hides it, but mask 001 leaves 001 and it stays visible.
        if (!this->visClusters.IsEmpty() && (0 != active) && ((active & this->clusterMask) == active))
        {
            visible = false;
        }
    }
    if (query)
    {
        query->CountCheck(visible);
    }
    return visible;
}

bool
VisibilityChecker::TestBoxes()
{
    VisibilityQuery* query = VisibilityQuery::Get();
    if (!this->enabled || !query)
    {
        if (query)
        {
            query->CountCheck(true);
        }
        return true;
    }
    if (this->boxDirty)
    {
        // CollectBoxes appends, so the old entries have to go first.
        this->visBoxes.Clear();
        query->CollectBoxes(this->box, this->visBoxes);
        this->boxDirty = false;
    }
    bool visible = this->visBoxes.IsEmpty();
    for (IndexT i = 0; !visible && i < this->visBoxes.Size(); i++)
    {
        visible = query->IsBoxVisible(this->visBoxes[i].get());
    }
    query->CountCheck(visible);
    return visible;
}
} // namespace Graphics
