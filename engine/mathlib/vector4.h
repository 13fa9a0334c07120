/*
 * Plain value type of four floats with in-place setters, length and normalisation, exact and
 * tolerant comparison, and free operators that return new vectors.
 */
#pragma once
//------------------------------------------------------------------------------
/**
    Four-component float vector.
*/
#include "engine/mathlib/vector3.h"

class vector4
{
public:
    vector4() : x(0.0f), y(0.0f), z(0.0f), w(0.0f) {}
    vector4(float _x, float _y, float _z, float _w) : x(_x), y(_y), z(_z), w(_w) {}
    vector4(const vector3& v, float _w) : x(v.x), y(v.y), z(v.z), w(_w) {}

    void set(float _x, float _y, float _z, float _w) { x = _x; y = _y; z = _z; w = _w; }
    void set(const vector3& v, float _w) { x = v.x; y = v.y; z = v.z; w = _w; }

    float len() const { return z_fsqrt(x * x + y * y + z * z + w * w); }
    void norm()
    {
        float l = len();
        // A vector no longer than z_tiny stays as it is, which avoids dividing by zero, so callers
        // can't count on unit length afterwards. (0, 3, 0, 4) has length 5 and becomes (0, 0.6, 0,
        // 0.8).
        if (l > z_tiny) {
            float r = 1.0f / l;
            x *= r; y *= r; z *= r; w *= r;
        }
    }
    bool isequal(const vector4& v, float tol) const
    {
        // Each component is compared on its own and a difference equal to tol still passes, unlike
        // z_within.
        return z_fabs(v.x - x) <= tol && z_fabs(v.y - y) <= tol &&
               z_fabs(v.z - z) <= tol && z_fabs(v.w - w) <= tol;
    }
    /// component i (0..3) set to val, the others 0
    void setunitaxis(int i, float val)
    {
        // An index outside 0..3 leaves all four components 0.
        x = (i == 0) ? val : 0.0f;
        y = (i == 1) ? val : 0.0f;
        z = (i == 2) ? val : 0.0f;
        w = (i == 3) ? val : 0.0f;
    }
    vector3 xyz() const { return vector3(x, y, z); }

    bool operator==(const vector4& v) const { return x == v.x && y == v.y && z == v.z && w == v.w; }
    bool operator!=(const vector4& v) const { return !(*this == v); }

    float x, y, z, w;
};

inline vector4 operator+(const vector4& a, const vector4& b) { return vector4(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w); }
inline vector4 operator-(const vector4& a, const vector4& b) { return vector4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w); }
inline vector4 operator*(const vector4& v, float s) { return vector4(v.x * s, v.y * s, v.z * s, v.w * s); }
