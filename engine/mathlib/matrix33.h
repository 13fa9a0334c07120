/*
 * Holds a linear 3x3 transform whose rows are the images of the x, y and z axes. A vector enters
 * as a row on the left, so a turn added by the rotate methods acts after what the matrix already
 * holds. Those methods work in place, while the conversions to angles and to a quaternion leave
 * the matrix as it is. The default constructor yields the identity, so turns can be chained
 * straight away.
 */
#pragma once
//------------------------------------------------------------------------------
/**
    3x3 float matrix, stored row by row; vectors multiply as rows on the left.
*/
#include "engine/mathlib/vector3.h"
#include "engine/mathlib/quaternion.h"

class matrix33
{
public:
    matrix33() { ident(); }
    matrix33(const vector3& r0, const vector3& r1, const vector3& r2) { set(r0, r1, r2); }
    matrix33(float m11, float m12, float m13,
             float m21, float m22, float m23,
             float m31, float m32, float m33)
    {
        m[0][0] = m11; m[0][1] = m12; m[0][2] = m13;
        m[1][0] = m21; m[1][1] = m22; m[1][2] = m23;
        m[2][0] = m31; m[2][1] = m32; m[2][2] = m33;
    }

    void ident()
    {
        for (int r = 0; r < 3; r++)
            for (int c = 0; c < 3; c++) m[r][c] = (r == c) ? 1.0f : 0.0f;
    }
    void set(const vector3& r0, const vector3& r1, const vector3& r2)
    {
        m[0][0] = r0.x; m[0][1] = r0.y; m[0][2] = r0.z;
        m[1][0] = r1.x; m[1][1] = r1.y; m[1][2] = r1.z;
        m[2][0] = r2.x; m[2][1] = r2.y; m[2][2] = r2.z;
    }
    vector3 x_component() const { return vector3(m[0][0], m[0][1], m[0][2]); }
    vector3 y_component() const { return vector3(m[1][0], m[1][1], m[1][2]); }
    vector3 z_component() const { return vector3(m[2][0], m[2][1], m[2][2]); }

    void rotate_x(float a)
    {
        float c = z_cos(a), s = z_sin(a);
        for (int r = 0; r < 3; r++) {
            // The old values are saved because the first assignment overwrites one that the second
            // still needs. A quarter turn takes the row (0, 1, 0) to (0, 0, 1).
            float m1 = m[r][1], m2 = m[r][2];
            m[r][1] = m1 * c - s * m2;
            m[r][2] = m1 * s + c * m2;
        }
    }
    void rotate_y(float a)
    {
        float c = z_cos(a), s = z_sin(a);
        for (int r = 0; r < 3; r++) {
            float m0 = m[r][0], m2 = m[r][2];
            m[r][0] = m0 * c + m2 * s;
            m[r][2] = -m0 * s + c * m2;
        }
    }
    void rotate_z(float a)
    {
        float c = z_cos(a), s = z_sin(a);
        for (int r = 0; r < 3; r++) {
            float m0 = m[r][0], m1 = m[r][1];
            m[r][0] = m0 * c - s * m1;
            m[r][1] = m0 * s + c * m1;
        }
    }
    /// rows x, y, z looking from 'from' towards 'to'
    void lookatRh(const vector3& from, const vector3& to, const vector3& up)
    {
        // z points back from the target. up must not be parallel to it, or the cross product for x
        // has no direction.
        vector3 z = from - to;
        z.norm();
        vector3 x = vector3::cross(up, z);
        x.norm();
        // Needs no norm, as z and x are unit length and perpendicular.
        vector3 y = vector3::cross(z, x);
        set(x, y, z);
    }
    /// rotation angles (ax, ay, az)
    vector3 to_euler() const
    {
        vector3 e;
        // At +1 or -1 the x and z angles turn about the same axis, so z is set to 0 and x carries
        // both. The branches also keep z_asin within its range.
        if (m[0][2] >= 1.0f) {
            e.x = z_atan2(m[1][0], m[1][1]);
            e.y = Z_PI / 2.0f;
            e.z = 0.0f;
        } else if (m[0][2] > -1.0f) {
            e.y = z_asin(m[0][2]);
            e.x = z_atan2(-m[1][2], m[2][2]);
            e.z = z_atan2(-m[0][1], m[0][0]);
        } else {
            e.x = -z_atan2(m[1][0], m[1][1]);
            e.y = -Z_PI / 2.0f;
            e.z = 0.0f;
        }
        return e;
    }
    quaternion get_quaternion() const { return z_rotation_quaternion(m); }

    float m[3][3];
};

/// v * M
inline vector3 operator*(const matrix33& m, const vector3& v)
{
    return vector3(v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0],
                   v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
                   v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]);
}
