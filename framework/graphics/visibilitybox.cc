//------------------------------------------------------------------------------
//  visibilitybox.cc
//------------------------------------------------------------------------------
#include "framework/graphics/visibilitybox.h"
#include "foundation/core/debug.h"

namespace Graphics
{
// Keeps a matrix and the planes derived from it in step, and answers point, box and frustum tests
// with them. Volumes are compared by testing the corners of one against the planes of the other.
// The tests assert that the box is attached, so SetAttachedToServer(true) has to come first;
// neighbours are added after that and dropped on detaching.
FoundationImplementClass(Graphics::VisibilityBox, Foundation::RefCounted);

//------------------------------------------------------------------------------
VisibilityBox::VisibilityBox() :
    isAttachedToServer(false),
    visible(false),
    containsCamera(false),
    reached(false)
{
    // Builds the planes from the initial matrix, so planeVolume matches transform even before
    // SetTransform is called.
    this->planeVolume.Set(this->transform);
}

//------------------------------------------------------------------------------
VisibilityBox::~VisibilityBox()
{
    z_assert(!this->isAttachedToServer);
}

//------------------------------------------------------------------------------
void
VisibilityBox::SetTransform(const matrix44& m)
{
    this->transform = m;
    // Only the planes follow the new matrix; neighbour lists that were already computed stay as
    // they are.
    this->planeVolume.Set(m);
}

//------------------------------------------------------------------------------
void
VisibilityBox::SetAttachedToServer(bool b)
{
    if (b)
    {
        z_assert(!this->isAttachedToServer);
        z_assert(this->neighbours.IsEmpty());
    }
    else
    {
        // Touching boxes hold each other through Ptr, so these lists must be cleared or the boxes
        // would keep one another alive.
        this->neighbours.Clear();
    }
    this->isAttachedToServer = b;
}

//------------------------------------------------------------------------------
bool
VisibilityBox::Contains(const vector3& point) const
{
    z_assert(this->isAttachedToServer);
    return this->planeVolume.Contains(point);
}

//------------------------------------------------------------------------------
bool
VisibilityBox::Touches(const VisibilityBox* other) const
{
    z_assert(this->isAttachedToServer);
    vector3 corners[PlaneVolume::NumCorners];
    // The other box supplies the corners and this one the planes, so A.Touches(B) and B.Touches(A)
    // are separate computations.
    PlaneVolume::TransformedCorners(other->transform, corners);
    return this->planeVolume.Touches(corners, PlaneVolume::NumCorners);
}

//------------------------------------------------------------------------------
bool
VisibilityBox::TouchesFrustum(const plane* frustumPlanes, int numPlanes) const
{
    z_assert(this->isAttachedToServer);
    vector3 corners[PlaneVolume::NumCorners];
    PlaneVolume::TransformedCorners(this->transform, corners);
    return PlaneVolume::Touches(frustumPlanes, numPlanes, corners, PlaneVolume::NumCorners);
}

//------------------------------------------------------------------------------
bool
VisibilityBox::TouchesBox(const bbox3& box) const
{
    z_assert(this->isAttachedToServer);
    vector3 corners[PlaneVolume::NumCorners];
    PlaneVolume::BoxCorners(box, corners);
    return this->planeVolume.Touches(corners, PlaneVolume::NumCorners);
}
} // namespace Graphics
