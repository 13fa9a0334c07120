#pragma once
//------------------------------------------------------------------------------
/**
    @class Graphics::PlaneVolume

    The six planes through the faces of the unit cube (-0.5..0.5 on each
    axis) under a transform, normals pointing inwards. A point is inside
    when it lies on the inner side of every plane; a set of corners touches
    the volume unless they all lie outside one common plane.
*/
#include "engine/mathlib/bbox3.h"
#include "engine/mathlib/matrix44.h"
#include "engine/mathlib/plane.h"

namespace Graphics
{
class PlaneVolume
{
public:
    enum { NumPlanes = 6, NumCorners = 8 };

    /// the planes of the transformed unit cube
    void Set(const matrix44& transform);
    const plane& GetPlane(int i) const { return this->planes[i]; }
    bool Contains(const vector3& point) const;
    /// false when all corners lie outside one plane
    bool Touches(const vector3* corners, int numCorners) const;

    /// the corners of the unit cube under a transform
    static void TransformedCorners(const matrix44& transform, vector3 corners[NumCorners]);
    /// the corners of an axis-aligned box
    static void BoxCorners(const bbox3& box, vector3 corners[NumCorners]);
    /// false when all corners lie outside one of the planes (inward normals)
    static bool Touches(const plane* planes, int numPlanes, const vector3* corners, int numCorners);

private:
    plane planes[NumPlanes];
};
} // namespace Graphics
