//------------------------------------------------------------------------------
//  bbox3.cc
//------------------------------------------------------------------------------
#include "engine/mathlib/bbox3.h"

namespace {

// Sets the box to the axis-aligned bounds of its transformed corners. All eight are needed, since
// a rotation can make any of them the extreme one. A box turned by 45 degrees grows and does not
// shrink when turned back.
template<class F> void transform_corners(bbox3& box, F xf)
{
    const vector3& a = box.vmin;
    const vector3& b = box.vmax;
    const vector3 corners[8] = {
        vector3(a.x, a.y, a.z), vector3(a.x, b.y, a.z), vector3(b.x, b.y, a.z), vector3(b.x, a.y, a.z),
        vector3(b.x, b.y, b.z), vector3(a.x, b.y, b.z), vector3(a.x, a.y, b.z), vector3(b.x, a.y, b.z),
    };
    vector3 lo = xf(corners[0]);
    vector3 hi = lo;
    for (int i = 1; i < 8; i++) {
        vector3 v = xf(corners[i]);
        if (v.x > hi.x) hi.x = v.x;
        if (v.y > hi.y) hi.y = v.y;
        if (v.z > hi.z) hi.z = v.z;
        if (v.x < lo.x) lo.x = v.x;
        if (v.y < lo.y) lo.y = v.y;
        if (v.z < lo.z) lo.z = v.z;
    }
    box.vmin = lo;
    box.vmax = hi;
}

}

void bbox3::transform(const matrix44& m)
{
    transform_corners(*this, [&](const vector3& v) { return m * v; });
}

void bbox3::transform_divw(const matrix44& m)
{
    transform_corners(*this, [&](const vector3& v) { return m.transform_coord(v); });
}

bbox3::ClipResult bbox3::ClipStatus(const matrix44& viewProj) const
{
    int andFlags = 0xffff;
    int orFlags = 0;
    for (int i = 0; i < 8; i++) {
        // Bits 0 to 2 of i choose vmin or vmax per axis, so the loop meets each corner once.
        vector4 c((i & 1) ? vmin.x : vmax.x, (i & 2) ? vmin.y : vmax.y, (i & 4) ? vmin.z : vmax.z, 1.0f);
        vector4 t;
        viewProj.Mult(c, t);
        int f = 0;
        // The tests are strict: a corner exactly on a plane counts as inside.
        if (-t.w > t.x) f |= 0x01;
        else if (t.w < t.x) f |= 0x02;
        if (-t.w > t.y) f |= 0x04;
        else if (t.w < t.y) f |= 0x08;
        if (-t.w > t.z) f |= 0x10;
        else if (t.w < t.z) f |= 0x20;
        andFlags &= f;
        orFlags |= f;
    }
    if (orFlags == 0) return Inside;
    // A bit left in andFlags means that all eight corners lie beyond the same plane. Corners
    // beyond different planes give Clipped, even if the box misses the volume.
    if (andFlags != 0) return Outside;
    return Clipped;
}
