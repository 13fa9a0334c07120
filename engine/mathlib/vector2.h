/*
 * Provides 2D arithmetic, length and rotation for the screen and angle code. Operators work per
 * component, and == is exact, so computed values are better compared through isequal with a
 * tolerance.
 */
#pragma once
//------------------------------------------------------------------------------
/**
    Two-component float vector.
*/
#include "engine/mathlib/zmath.h"

class vector2
{
public:
    vector2() : x(0.0f), y(0.0f) {}
    vector2(float _x, float _y) : x(_x), y(_y) {}

    void set(float _x, float _y) { x = _x; y = _y; }
    float Length() const { return z_fsqrt(x * x + y * y); }
    void norm()
    {
        float l = Length();
        // Vectors no longer than z_tiny are left unchanged, so the result is not guaranteed to
        // have unit length.
        if (l > z_tiny) { x /= l; y /= l; }
    }
    bool isequal(const vector2& v, float tol) const
    {
        if (z_fabs(v.x - x) > tol) return false;
        if (z_fabs(v.y - y) > tol) return false;
        return true;
    }
    void rotate(float angle)
    {
        float c = z_cos(angle), s = z_sin(angle);
        // Both results need the old x and y, hence the temporaries. A quarter turn takes (1, 0) to
        // (0, 1).
        float nx = c * x - s * y;
        float ny = c * y + s * x;
        x = nx; y = ny;
    }

    vector2& operator+=(const vector2& v) { x += v.x; y += v.y; return *this; }
    vector2& operator-=(const vector2& v) { x -= v.x; y -= v.y; return *this; }
    vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    // There is no zero check; s must not be 0.
    vector2& operator/=(float s) { x /= s; y /= s; return *this; }
    bool operator==(const vector2& v) const { return x == v.x && y == v.y; }
    bool operator!=(const vector2& v) const { return x != v.x || y != v.y; }

    float x, y;
};

inline vector2 operator+(const vector2& a, const vector2& b) { return vector2(a.x + b.x, a.y + b.y); }
inline vector2 operator-(const vector2& a, const vector2& b) { return vector2(a.x - b.x, a.y - b.y); }
inline vector2 operator*(const vector2& v, float s) { return vector2(v.x * s, v.y * s); }
