#pragma once
//------------------------------------------------------------------------------
/**
    16-byte aligned box of the foundation layer; the default is the unit box
    around the origin.
*/
#include "foundation/math/float4.h"

namespace Math
{

class alignas(16) bbox
{
public:
    bbox() : pmin(-0.5f, -0.5f, -0.5f), pmax(0.5f, 0.5f, 0.5f) {}
    bbox(const point& center, const vector& extents) { set(center, extents); }

    void set(const point& center, const vector& extents)
    {
        pmin = point(center - extents);
        pmax = point(center + extents);
    }
    float4 center() const { return pmin + (pmax - pmin) * 0.5f; }
    float4 extents() const { return (pmax - pmin) * 0.5f; }
    float4 size() const { return pmax - pmin; }
    /// strict on the minimum side, inclusive on the maximum side
    bool contains(const bbox& b) const
    {
        return b.pmin.x > pmin.x && b.pmin.y > pmin.y && b.pmin.z > pmin.z &&
               b.pmax.x <= pmax.x && b.pmax.y <= pmax.y && b.pmax.z <= pmax.z;
    }

    point pmin;
    point pmax;
};

} // namespace Math
