//------------------------------------------------------------------------------
//  planevolume.cc
//------------------------------------------------------------------------------
#include "framework/graphics/planevolume.h"

namespace Graphics
{
namespace
{
/// three corners of each face, by corner index (bit 0 x, bit 1 y, bit 2 z set: +0.5)
const int FaceCorners[PlaneVolume::NumPlanes][3] = {
    { 0, 2, 4 }, { 1, 3, 5 }, { 0, 1, 4 }, { 2, 3, 6 }, { 0, 1, 2 }, { 4, 5, 6 },
};
} // namespace

//------------------------------------------------------------------------------
void
PlaneVolume::TransformedCorners(const matrix44& transform, vector3 corners[NumCorners])
{
    for (int i = 0; i < NumCorners; i++)
    {
        // A cube of edge 1 around the origin, with the index bits choosing the signs: 5 is binary
        // 101 and gives (0.5, -0.5, 0.5). FaceCorners depends on this numbering.
        vector3 c((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
        corners[i] = transform.transform_coord(c);
    }
}

//------------------------------------------------------------------------------
void
PlaneVolume::BoxCorners(const bbox3& box, vector3 corners[NumCorners])
{
    for (int i = 0; i < NumCorners; i++)
    {
        // Same bit order as TransformedCorners: index 5 gives (max x, min y, max z).
        corners[i].set((i & 1) ? box.vmax.x : box.vmin.x, (i & 2) ? box.vmax.y : box.vmin.y,
                       (i & 4) ? box.vmax.z : box.vmin.z);
    }
}

//------------------------------------------------------------------------------
void
PlaneVolume::Set(const matrix44& transform)
{
    vector3 corners[NumCorners];
    TransformedCorners(transform, corners);
    vector3 centre = transform.transform_coord(vector3(0.0f, 0.0f, 0.0f));
    for (int i = 0; i < NumPlanes; i++)
    {
        plane& p = this->planes[i];
        p.Set(corners[FaceCorners[i][0]], corners[FaceCorners[i][1]], corners[FaceCorners[i][2]]);
        // whatever the handedness of the transform, the normal points at the centre
        if (p.distance(centre) < 0.0f)
        {
            // Negating all four numbers keeps the plane and turns its normal. With an identity
            // transform the face at x = -0.5 ends up with the centre at distance +0.5. Contains
            // and Touches read a negative distance as outside, so they depend on this.
            p.set(-p.a, -p.b, -p.c, -p.d);
        }
    }
}

//------------------------------------------------------------------------------
bool
PlaneVolume::Contains(const vector3& point) const
{
    for (int i = 0; i < NumPlanes; i++)
    {
        // A point exactly on a face has distance 0 and counts as contained.
        if (this->planes[i].distance(point) < 0.0f)
        {
            return false;
        }
    }
    return true;
}

//------------------------------------------------------------------------------
bool
PlaneVolume::Touches(const plane* planes, int numPlanes, const vector3* corners, int numCorners)
{
    for (int i = 0; i < numPlanes; i++)
    {
        int outside = 0;
        for (int c = 0; c < numCorners; c++)
        {
            if (planes[i].distance(corners[c]) < 0.0f)
            {
                outside++;
            }
        }
        // One plane with all corners behind it proves the bodies apart. True just means that no
        // tested plane separates them, so a body near an edge may pass without touching. Corners
        // split among several planes do not add up, as the count restarts per plane. With no
        // corners at all, 0 equals 0 and the first plane returns false.
        if (outside == numCorners)
        {
            return false;
        }
    }
    return true;
}

//------------------------------------------------------------------------------
bool
PlaneVolume::Touches(const vector3* corners, int numCorners) const
{
    return Touches(this->planes, NumPlanes, corners, numCorners);
}
} // namespace Graphics
