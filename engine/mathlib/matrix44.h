#pragma once
//------------------------------------------------------------------------------
/**
    4x4 float matrix, stored row by row: m[r][c] is float 4*r+c. Vectors
    multiply as rows on the left (v' = v * M), so A * B applies A first.
    The translation is row 3.
*/
#include <cstring>
#include "engine/mathlib/vector4.h"
#include "engine/mathlib/quaternion.h"

class matrix44
{
public:
    matrix44() { ident(); }
    matrix44(float m11, float m12, float m13, float m14,
             float m21, float m22, float m23, float m24,
             float m31, float m32, float m33, float m34,
             float m41, float m42, float m43, float m44)
    {
        m[0][0] = m11; m[0][1] = m12; m[0][2] = m13; m[0][3] = m14;
        m[1][0] = m21; m[1][1] = m22; m[1][2] = m23; m[1][3] = m24;
        m[2][0] = m31; m[2][1] = m32; m[2][2] = m33; m[2][3] = m34;
        m[3][0] = m41; m[3][1] = m42; m[3][2] = m43; m[3][3] = m44;
    }
    /// rotation matrix of a unit quaternion
    explicit matrix44(const quaternion& q)
    {
        float xx = (2.0f * q.x) * q.x, yy = (2.0f * q.y) * q.y, zz = (2.0f * q.z) * q.z;
        float xy = (2.0f * q.y) * q.x, xz = (2.0f * q.z) * q.x, yz = (2.0f * q.z) * q.y;
        float wx = (2.0f * q.x) * q.w, wy = (2.0f * q.y) * q.w, wz = (2.0f * q.z) * q.w;
        m[0][0] = 1.0f - (yy + zz); m[0][1] = xy + wz; m[0][2] = xz - wy; m[0][3] = 0.0f;
        m[1][0] = xy - wz; m[1][1] = 1.0f - (xx + zz); m[1][2] = yz + wx; m[1][3] = 0.0f;
        m[2][0] = xz + wy; m[2][1] = yz - wx; m[2][2] = 1.0f - (xx + yy); m[2][3] = 0.0f;
        m[3][0] = 0.0f; m[3][1] = 0.0f; m[3][2] = 0.0f; m[3][3] = 1.0f;
    }

    void ident() { std::memcpy(m, identity_floats, sizeof(m)); }
    void set(const matrix44& o) { std::memcpy(m, o.m, sizeof(m)); }

    vector3 x_component() const { return vector3(m[0][0], m[0][1], m[0][2]); }
    vector3 y_component() const { return vector3(m[1][0], m[1][1], m[1][2]); }
    vector3 z_component() const { return vector3(m[2][0], m[2][1], m[2][2]); }
    vector3 pos_component() const { return vector3(m[3][0], m[3][1], m[3][2]); }

    void set_translation(const vector3& t) { m[3][0] = t.x; m[3][1] = t.y; m[3][2] = t.z; }
    void translate(const vector3& t) { m[3][0] += t.x; m[3][1] += t.y; m[3][2] += t.z; }
    void scale(const vector3& s)
    {
        for (int r = 0; r < 4; r++) { m[r][0] *= s.x; m[r][1] *= s.y; m[r][2] *= s.z; }
    }
    void rotate_x(float a)
    {
        float c = z_cos(a), s = z_sin(a);
        for (int r = 0; r < 4; r++) {
            float m1 = m[r][1], m2 = m[r][2];
            m[r][1] = m1 * c - s * m2;
            m[r][2] = m1 * s + c * m2;
        }
    }
    void rotate_y(float a)
    {
        float c = z_cos(a), s = z_sin(a);
        for (int r = 0; r < 4; r++) {
            float m0 = m[r][0], m2 = m[r][2];
            m[r][0] = m0 * c + m2 * s;
            m[r][2] = -m0 * s + c * m2;
        }
    }
    void rotate_z(float a)
    {
        float c = z_cos(a), s = z_sin(a);
        for (int r = 0; r < 4; r++) {
            float m0 = m[r][0], m1 = m[r][1];
            m[r][0] = m0 * c - s * m1;
            m[r][1] = m0 * s + c * m1;
        }
    }
    /// this = this * R(axis, angle); a positive angle turns points clockwise
    void rotate(const vector3& axis, float a);

    matrix44& operator*=(const matrix44& o);
    /// affine product: as *= for matrices whose last column is (0,0,0,1)
    void mult_simple(const matrix44& o);

    void Mult(const vector4& src, vector4& dst) const;
    /// the first three components of (x, y, z, 1) * M; no division
    void Mult(const vector3& src, vector3& dst) const;
    /// (x, y, z, 1) * M divided by the resulting w
    vector3 transform_coord(const vector3& v) const;
    /// as transform_coord, multiplying by 1 / w
    vector3 TransformCoord(const vector3& v) const;

    float det() const;
    /// general inverse; unchanged when the determinant is exactly 0
    void invert();
    /// inverse of an affine matrix; unchanged when the determinant is exactly 0
    void invert_simple();
    void transpose();

    /// turn rows 0..2 towards target; the translation row is the eye
    void lookatRh(const vector3& target, const vector3& up);
    /// as lookatRh but keeps the up axis
    void billboard(const vector3& target, const vector3& up);
    quaternion get_quaternion() const { return z_rotation_quaternion(m); }

    /// right-handed projections with depth range 0..1
    void perspFovRh(float fovy, float aspect, float zn, float zf);
    void orthoRh(float w, float h, float zn, float zf);

    bool isequal(const matrix44& o, float tol) const
    {
        for (int r = 0; r < 4; r++)
            for (int c = 0; c < 4; c++)
                if (z_fabs(o.m[r][c] - m[r][c]) > tol) return false;
        return true;
    }

    float m[4][4];

private:
    static constexpr float identity_floats[16] = {
        1.0f, 0.0f, 0.0f, 0.0f,
        0.0f, 1.0f, 0.0f, 0.0f,
        0.0f, 0.0f, 1.0f, 0.0f,
        0.0f, 0.0f, 0.0f, 1.0f,
    };
};

/// a * b: a applied first
matrix44 operator*(const matrix44& a, const matrix44& b);

inline vector4 operator*(const matrix44& m, const vector4& v)
{
    vector4 r;
    m.Mult(v, r);
    return r;
}

inline vector3 operator*(const matrix44& m, const vector3& v)
{
    vector3 r;
    m.Mult(v, r);
    return r;
}
