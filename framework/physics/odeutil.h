#pragma once
//------------------------------------------------------------------------------
/**
    Conversions between the engine's float matrices and vectors and ODE's
    double precision values. The engine keeps the axes in rows (row
    vectors); ODE's 3x4 rotation holds them in columns: ODE row i is the
    matrix's column i, the fourth element of each row 0. The position is
    the matrix's fourth row.
*/
#include <ode/ode.h>
#include "engine/mathlib/matrix44.h"
#include "engine/mathlib/vector3.h"

namespace Physics
{
namespace Ode
{
inline void
ToOde(const matrix44& m, dMatrix3& r)
{
    for (int i = 0; i < 3; i++)
    {
        for (int j = 0; j < 3; j++)
        {
            r[i * 4 + j] = (dReal)m.m[j][i];
        }
        r[i * 4 + 3] = 0.0;
    }
}

inline void
FromOde(const dReal* r, matrix44& m)
{
    for (int i = 0; i < 3; i++)
    {
        for (int j = 0; j < 3; j++)
        {
            m.m[j][i] = (float)r[i * 4 + j];
        }
    }
}

inline void
ToOde(const vector3& v, dVector3& r)
{
    r[0] = v.x;
    r[1] = v.y;
    r[2] = v.z;
    r[3] = 0.0;
}

inline vector3
FromOde(const dReal* v)
{
    return vector3((float)v[0], (float)v[1], (float)v[2]);
}

/// places a bare geometry at the matrix's translation and 3x3 rotation
inline void
PlaceGeom(dGeomID geom, const matrix44& m)
{
    dMatrix3 r;
    ToOde(m, r);
    dGeomSetPosition(geom, m.m[3][0], m.m[3][1], m.m[3][2]);
    dGeomSetRotation(geom, r);
}
} // namespace Ode
} // namespace Physics
