/*
 * Stores rotations as four floats, blends between them and extracts them from matrices. A default
 * quaternion is the identity, and normalize falls back to it as well. The setters, scale and slerp
 * don't enforce unit length, so callers must normalise before building a matrix44 from the result.
 */
#pragma once
//------------------------------------------------------------------------------
/**
    Rotation quaternion; w is the scalar part.
*/
#include "engine/mathlib/zmath.h"

class quaternion
{
public:
    quaternion() : x(0.0f), y(0.0f), z(0.0f), w(1.0f) {}
    quaternion(float _x, float _y, float _z, float _w) : x(_x), y(_y), z(_z), w(_w) {}

    void set(float _x, float _y, float _z, float _w) { x = _x; y = _y; z = _z; w = _w; }
    void ident() { x = y = z = 0.0f; w = 1.0f; }

    float magnitude_squared() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const
    {
        // The test also catches NaN, so normalize turns a quaternion holding NaN into the
        // identity.
        float m = magnitude_squared();
        return (m > 0.0f) ? z_sqrt(m) : 0.0f;
    }
    void scale(float s) { x *= s; y *= s; z *= s; w *= s; }
    /// a zero quaternion becomes the identity
    void normalize()
    {
        float m = magnitude();
        if (m > 0.0f) scale(1.0f / m);
        else ident();
    }
    bool isequal(const quaternion& q, float tol) const
    {
        // Compares components, not rotations: q and -q turn points identically but differ here.
        return z_fabs(q.x - x) <= tol && z_fabs(q.y - y) <= tol &&
               z_fabs(q.z - z) <= tol && z_fabs(q.w - w) <= tol;
    }
    /// interpolation along the great arc; the result is not normalised
    void slerp(const quaternion& q0, const quaternion& q1, float t)
    {
        // The copy lets q0 be this object and leaves the caller's q0 alone when the sign is
        // flipped.
        quaternion a = q0;
        float cosom = a.x * q1.x + a.y * q1.y + a.z * q1.z + a.w * q1.w;
        // Negating one end keeps the rotation and takes the shorter arc.
        if (cosom < 0.0f) {
            cosom = -cosom;
            a.scale(-1.0f);
        }
        float k0, k1;
        // Nearly equal ends blend linearly, which avoids dividing by a sine close to 0. For unit
        // inputs the other branch has sinom above 0.3.
        if ((1.0f - cosom) < 0.05f) {
            k0 = 1.0f - t;
            k1 = t;
        } else {
            float omega = z_acos(cosom);
            float sinom = z_sin(omega);
            k0 = z_sin((1.0f - t) * omega) / sinom;
            k1 = z_sin(t * omega) / sinom;
        }
        x = k0 * a.x + k1 * q1.x;
        y = k0 * a.y + k1 * q1.y;
        z = k0 * a.z + k1 * q1.z;
        w = k0 * a.w + k1 * q1.w;
    }

    float x, y, z, w;
};

//------------------------------------------------------------------------------
/**
    Quaternion of the rotation in the upper 3x3 block of m (m[r][c]); shared
    by matrix33 and matrix44.
*/
template<class M> quaternion z_rotation_quaternion(const M& m)
{
    quaternion q;
    float tr = m[0][0] + m[1][1] + m[2][2];
    // For a rotation matrix tr + 1 is 4 * w * w; the identity gives s = 2 and w = 1.
    if (tr > 0.0f) {
        float s = z_sqrt(tr + 1.0f);
        q.w = 0.5f * s;
        s = 0.5f / s;
        q.x = (m[1][2] - m[2][1]) * s;
        q.y = (m[2][0] - m[0][2]) * s;
        q.z = (m[0][1] - m[1][0]) * s;
    } else {
        // Starting from the largest diagonal element keeps the divisor s away from 0. A half turn
        // about x has diagonal (1, -1, -1): i = 0, s = 2, giving (1, 0, 0, 0).
        int i = 0;
        if (m[0][0] < m[1][1]) i = 1;
        if (m[i][i] < m[2][2]) i = 2;
        int j = (i + 1) % 3;
        int k = (j + 1) % 3;
        float s = z_sqrt(m[i][i] - (m[j][j] + m[k][k]) + 1.0f);
        float c[3];
        c[i] = 0.5f * s;
        s = 0.5f / s;
        q.w = (m[j][k] - m[k][j]) * s;
        c[j] = (m[i][j] + m[j][i]) * s;
        c[k] = (m[i][k] + m[k][i]) * s;
        q.x = c[0]; q.y = c[1]; q.z = c[2];
    }
    return q;
}
