#pragma once
//------------------------------------------------------------------------------
/**
    The numbers ODE takes from the physics classes, and the ranges in
    which it neither stops nor loses precision: every shape, body and
    joint checks its values against these before they reach ODE. Each
    check returns false with the reason in why.

    The ranges keep a mass's inertia well inside double precision: a
    shape lies at most MaxOffset from its body's origin and is at least
    MinSize across, so the parallel-axis sums ODE checks a mass by do not
    cancel out; a ray meeting a shape of MinSize finds a contact normal
    of non-zero length.
*/
#include <cmath>
#include "engine/mathlib/matrix44.h"
#include "engine/mathlib/vector3.h"
#include "engine/mathlib/vector4.h"
#include "engine/util/zstring.h"

namespace Physics
{
namespace Values
{
/// world positions and joint anchors
const float MaxCoord = 1.0e5f;
/// a shape's place in its rigid body
const float MaxOffset = 1.0e3f;
/// box edges, radii, capsule lengths
const float MinSize = 0.01f;
const float MaxSize = 1.0e3f;
/// material densities
const float MaxDensity = 1.0e5f;
/// joint velocities, forces, stops
const float MaxParam = 1.0e6f;

inline bool
IsFinite(const vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

/// a finite value within [lo, hi]
inline bool
InRange(float v, float lo, float hi, const char* what, zString& why)
{
    if (std::isfinite(v) && v >= lo && v <= hi)
    {
        return true;
    }
    why.Format("%s %g is not within [%g, %g]", what, v, lo, hi);
    return false;
}

/// a finite point no farther than bound on any axis
inline bool
Point(const vector3& p, float bound, const char* what, zString& why)
{
    if (IsFinite(p) && std::fabs(p.x) <= bound && std::fabs(p.y) <= bound && std::fabs(p.z) <= bound)
    {
        return true;
    }
    why.Format("%s (%g %g %g) is not within %g", what, p.x, p.y, p.z, bound);
    return false;
}

/// a finite direction ODE can normalise
inline bool
Direction(const vector3& d, const char* what, zString& why)
{
    if (IsFinite(d) && std::fabs(d.x) <= MaxParam && std::fabs(d.y) <= MaxParam && std::fabs(d.z) <= MaxParam &&
        d.len() >= 1.0e-3f)
    {
        return true;
    }
    why.Format("%s (%g %g %g) is no direction", what, d.x, d.y, d.z);
    return false;
}

/// two directions that are not parallel
inline bool
Crossed(const vector3& a, const vector3& b, const char* what, zString& why)
{
    vector3 na = a, nb = b;
    na.norm();
    nb.norm();
    const vector3 c(na.y * nb.z - na.z * nb.y, na.z * nb.x - na.x * nb.z, na.x * nb.y - na.y * nb.x);
    if (c.len() >= 1.0e-2f)
    {
        return true;
    }
    why.Format("%s are parallel", what);
    return false;
}

/// a quaternion of finite, non-zero length (normalised by the reader)
inline bool
Quaternion(const vector4& q, const char* what, zString& why)
{
    const float l2 = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    if (std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w) && std::isfinite(l2) &&
        l2 >= 1.0e-6f)
    {
        return true;
    }
    why.Format("%s (%g %g %g %g) is no rotation", what, q.x, q.y, q.z, q.w);
    return false;
}

/// an upper 3x3 that is a rotation (unit rows, at right angles, not mirrored)
inline bool
Rotation(const matrix44& m, const char* what, zString& why)
{
    bool ok = true;
    for (int r = 0; r < 3 && ok; r++)
    {
        for (int c = 0; c < 3 && ok; c++)
        {
            ok = std::isfinite(m.m[r][c]);
        }
    }
    if (ok)
    {
        const vector3 x(m.m[0][0], m.m[0][1], m.m[0][2]);
        const vector3 y(m.m[1][0], m.m[1][1], m.m[1][2]);
        const vector3 z(m.m[2][0], m.m[2][1], m.m[2][2]);
        const float tol = 1.0e-3f;
        const vector3 xy(x.y * y.z - x.z * y.y, x.z * y.x - x.x * y.z, x.x * y.y - x.y * y.x);
        ok = std::fabs(x.len() - 1.0f) < tol && std::fabs(y.len() - 1.0f) < tol && std::fabs(z.len() - 1.0f) < tol &&
             std::fabs(x % y) < tol && std::fabs(y % z) < tol && std::fabs(x % z) < tol && (xy % z) > 0.0f;
    }
    if (!ok)
    {
        why.Format("%s is no rotation", what);
    }
    return ok;
}
/// a finite placement within MaxCoord whose axes span space (scale allowed)
inline bool
Placement(const matrix44& m, const char* what, zString& why)
{
    bool ok = true;
    for (int r = 0; r < 4 && ok; r++)
    {
        for (int c = 0; c < 4 && ok; c++)
        {
            ok = std::isfinite(m.m[r][c]) && std::fabs(m.m[r][c]) <= MaxCoord;
        }
    }
    if (ok)
    {
        const double det = (double)m.m[0][0] * ((double)m.m[1][1] * m.m[2][2] - (double)m.m[1][2] * m.m[2][1]) -
                           (double)m.m[0][1] * ((double)m.m[1][0] * m.m[2][2] - (double)m.m[1][2] * m.m[2][0]) +
                           (double)m.m[0][2] * ((double)m.m[1][0] * m.m[2][1] - (double)m.m[1][1] * m.m[2][0]);
        ok = std::fabs(det) >= 1.0e-6;
    }
    if (!ok)
    {
        why.Format("%s is no placement", what);
    }
    return ok;
}
} // namespace Values
} // namespace Physics
