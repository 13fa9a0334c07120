//------------------------------------------------------------------------------
//  visibilitycluster.cc
//------------------------------------------------------------------------------
#include "framework/graphics/visibilitycluster.h"
#include "foundation/core/debug.h"
#include "framework/graphics/entity.h"
#include "framework/graphics/visibilityserver.h"

namespace Graphics
{
// Turns a list of box matrices into plane volumes with common bounds and answers whether a point
// lies in one of them. Setup registers the cluster with the visibility server and then with the
// checkers of its entities, so it has to run between the server's BeginAttachClusters and
// EndAttachClusters. Discard ends the valid state, after which Contains asserts.
FoundationImplementClass(Graphics::VisibilityCluster, Foundation::RefCounted);

//------------------------------------------------------------------------------
VisibilityCluster::VisibilityCluster() :
    boxTransforms(0, 8),
    clusterIndex(0),
    isValid(false),
    active(false)
{
    this->boundingBox.vmin.zero();
    this->boundingBox.vmax.zero();
}

//------------------------------------------------------------------------------
VisibilityCluster::~VisibilityCluster()
{
    if (this->IsValid())
    {
        this->Discard();
    }
}

//------------------------------------------------------------------------------
void
VisibilityCluster::Setup(const Util::Array<matrix44>& transforms, const Util::Array<Ptr<Entity>>& entities)
{
    z_assert(!this->IsValid());
    z_assert(entities.Size() > 0);
    // Has to be set before AttachCluster, which asserts IsValid.
    this->isValid = true;
    this->boxTransforms = transforms;
    this->boundingBox.BeginExtend();
    for (IndexT i = 0; i < transforms.Size(); i++)
    {
        PlaneVolume volume;
        volume.Set(transforms[i]);
        this->planeVolumes.Append(volume);
        vector3 corners[PlaneVolume::NumCorners];
        PlaneVolume::TransformedCorners(transforms[i], corners);
        for (const vector3& c : corners)
        {
            this->boundingBox.Extend(c);
        }
    }
    // bounds that never grew become the empty box at the origin
    const float eps = 0.0000001f;
    const bbox3& b = this->boundingBox;
    if (b.vmin.isequal(vector3(1000000.0f, 1000000.0f, 1000000.0f), eps) &&
        b.vmax.isequal(vector3(-1000000.0f, -1000000.0f, -1000000.0f), eps))
    {
        this->boundingBox.vmin.zero();
        this->boundingBox.vmax.zero();
    }
    // Assigns clusterIndex, so it must precede the loop below; otherwise the entities would join
    // with the initial index 0 and set the wrong mask bit.
    VisibilityServer::Instance()->AttachCluster(this);
    for (IndexT i = 0; i < entities.Size(); i++)
    {
        entities[i]->GetVisibilityChecker().AddVisibilityCluster(Ptr<Foundation::RefCounted>(this), this->clusterIndex);
    }
}

//------------------------------------------------------------------------------
void
VisibilityCluster::Discard()
{
    z_assert(this->IsValid());
    // Setup appends to this array, so volumes left here would mix with those of a later Setup.
    this->planeVolumes.Clear();
    this->isValid = false;
}

//------------------------------------------------------------------------------
bool
VisibilityCluster::Contains(const vector3& p) const
{
    z_assert(this->IsValid());
    const bbox3& b = this->boundingBox;
    // Cheap rejection before the plane tests. Empty bounds at the origin reject every point, since
    // no x is both above 0 and at most 0.
    if (!(p.x > b.vmin.x && p.x <= b.vmax.x && p.y > b.vmin.y && p.y <= b.vmax.y && p.z > b.vmin.z &&
          p.z <= b.vmax.z))
    {
        return false;
    }
    for (IndexT i = 0; i < this->planeVolumes.Size(); i++)
    {
        if (this->planeVolumes[i].Contains(p))
        {
            return true;
        }
    }
    return false;
}
} // namespace Graphics
