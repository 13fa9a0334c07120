#pragma once
//------------------------------------------------------------------------------
/**
    Closest points of two infinite lines, over the points b and b + 10 m of
    each line. False, with pa and pb untouched, when either line has no
    length (every component of its 10 m below 2.22e-16) or the lines are
    parallel (denominator below 2.22e-16). The sums run in double: the
    editor's mouse rays are 5000 units long, and float products of that
    size cancel badly for nearly parallel lines.
*/
#include "engine/mathlib/line3.h"

/// pa on the line a, pb on the line b
inline bool
line3_intersect(const line3& a, const line3& b, vector3& pa, vector3& pb)
{
    const double eps = 2.22e-16;
    double p1[3] = { a.b.x, a.b.y, a.b.z };
    double p3[3] = { b.b.x, b.b.y, b.b.z };
    double p21[3] = { 10.0 * a.m.x, 10.0 * a.m.y, 10.0 * a.m.z };
    double p43[3] = { 10.0 * b.m.x, 10.0 * b.m.y, 10.0 * b.m.z };
    auto tiny = [eps](const double* v) { return v[0] > -eps && v[0] < eps && v[1] > -eps && v[1] < eps && v[2] > -eps && v[2] < eps; };
    if (tiny(p43) || tiny(p21))
    {
        return false;
    }
    auto dot = [](const double* u, const double* v) { return u[0] * v[0] + u[1] * v[1] + u[2] * v[2]; };
    double p13[3] = { p1[0] - p3[0], p1[1] - p3[1], p1[2] - p3[2] };
    double d1343 = dot(p13, p43);
    double d4321 = dot(p43, p21);
    double d1321 = dot(p13, p21);
    double d4343 = dot(p43, p43);
    double d2121 = dot(p21, p21);
    double denom = d2121 * d4343 - d4321 * d4321;
    // relative to the lengths: parallel lines of any size
    if (denom > -eps * d2121 * d4343 && denom < eps * d2121 * d4343)
    {
        return false;
    }
    double mua = (d1343 * d4321 - d1321 * d4343) / denom;
    double mub = (d1343 + d4321 * mua) / d4343;
    pa.set((float)(p1[0] + mua * p21[0]), (float)(p1[1] + mua * p21[1]), (float)(p1[2] + mua * p21[2]));
    pb.set((float)(p3[0] + mub * p43[0]), (float)(p3[1] + mub * p43[1]), (float)(p3[2] + mub * p43[2]));
    return true;
}
