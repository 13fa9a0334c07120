/*
 * Supplies the 3D arithmetic on which the planes, spheres and transforms are built. Methods such
 * as norm, lerp and Rotate change the object in place, while the free operators return new values.
 * The < and > operators succeed on any single component, so (1, 0, 0) and (0, 1, 0) are each less
 * than the other; they cannot serve as a sort order.
 */
#pragma once
//------------------------------------------------------------------------------
/**
    Three-component float vector; a point or direction as a row vector.
*/
#include "engine/mathlib/zmath.h"

class vector3
{
public:
    vector3() : x(0.0f), y(0.0f), z(0.0f) {}
    vector3(float _x, float _y, float _z) : x(_x), y(_y), z(_z) {}

    void set(float _x, float _y, float _z) { x = _x; y = _y; z = _z; }
    void zero() { x = y = z = 0.0f; }

    float len() const { return z_sqrt(x * x + y * y + z * z); }
    // Avoids the root when only relative lengths matter.
    float lensquared() const { return x * x + y * y + z * z; }
    void norm()
    {
        float l = len();
        // A vector no longer than z_tiny keeps its value, so zero stays zero instead of becoming
        // NaN.
        if (l > z_tiny) { x /= l; y /= l; z /= l; }
    }
    float dot(const vector3& v) const { return x * v.x + y * v.y + z * v.z; }
    static vector3 cross(const vector3& a, const vector3& b)
    {
        // Swapping the arguments negates the result; x cross y gives +z.
        return vector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    }
    static float Distance(const vector3& a, const vector3& b)
    {
        float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
        return z_sqrt(dx * dx + dy * dy + dz * dz);
    }
    bool isequal(const vector3& v, float tol) const
    {
        return z_fabs(v.x - x) <= tol && z_fabs(v.y - y) <= tol && z_fabs(v.z - z) <= tol;
    }
    /// this = v + (this - v) * t
    void lerp(const vector3& v, float t)
    {
        // The weight belongs to the current value: t = 1 leaves it unchanged and t = 0 yields v.
        x = v.x + (x - v.x) * t;
        y = v.y + (y - v.y) * t;
        z = v.z + (z - v.z) * t;
    }
    float maxcomponent() const
    {
        // Compares signed values, not magnitudes: (-5, 1, 2) gives 2.
        float m = (x > y) ? x : y;
        return (m > z) ? m : z;
    }
    /// 0 is x, 1 is y, anything else z
    float& operator[](int i) { return (i == 0) ? x : ((i == 1) ? y : z); }
    float operator[](int i) const { return (i == 0) ? x : ((i == 1) ? y : z); }

    /// rotate about a unit axis; positive angles turn counter-clockwise
    void Rotate(const vector3& u, float angle)
    {
        // Expands the axis-angle rotation matrix. A non-unit axis would also distort the vector.
        // About (0, 0, 1), a quarter turn takes (1, 0, 0) to (0, 1, 0).
        float c = z_cos(angle), s = z_sin(angle), k = 1.0f - c;
        float nx = (c + k * u.x * u.x) * x + (k * u.x * u.y - s * u.z) * y + (k * u.z * u.x + s * u.y) * z;
        float ny = (k * u.x * u.y + s * u.z) * x + (c + k * u.y * u.y) * y + (k * u.y * u.z - s * u.x) * z;
        float nz = (k * u.z * u.x - s * u.y) * x + (k * u.y * u.z + s * u.x) * y + (c + k * u.z * u.z) * z;
        x = nx; y = ny; z = nz;
    }
    /// some vector perpendicular to this one, not normalised; zero for zero
    vector3 findortho() const
    {
        // Solves for the component that makes the dot product 0, dividing by one known to be
        // nonzero: (2, 1, 3) gives (-2, 1, 1), and -4 + 1 + 3 = 0.
        if (x != 0.0f) return vector3((-y - z) / x, 1.0f, 1.0f);
        if (y != 0.0f) return vector3(1.0f, (-x - z) / y, 1.0f);
        if (z != 0.0f) return vector3(1.0f, 1.0f, (-x - y) / z);
        return vector3(0.0f, 0.0f, 0.0f);
    }

    vector3& operator+=(const vector3& v) { x += v.x; y += v.y; z += v.z; return *this; }
    vector3& operator-=(const vector3& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
    vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    bool operator==(const vector3& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const vector3& v) const { return x != v.x || y != v.y || z != v.z; }
    /// true when any component is greater
    bool operator>(const vector3& v) const { return x > v.x || y > v.y || z > v.z; }
    /// true when any component is less
    bool operator<(const vector3& v) const { return x < v.x || y < v.y || z < v.z; }

    float x, y, z;
};

inline vector3 operator+(const vector3& a, const vector3& b) { return vector3(a.x + b.x, a.y + b.y, a.z + b.z); }
inline vector3 operator-(const vector3& a, const vector3& b) { return vector3(a.x - b.x, a.y - b.y, a.z - b.z); }
inline vector3 operator-(const vector3& v) { return vector3(-v.x, -v.y, -v.z); }
inline vector3 operator*(const vector3& v, float s) { return vector3(v.x * s, v.y * s, v.z * s); }
inline vector3 operator/(const vector3& v, float s)
{
    // One division serves three products; s must be nonzero.
    float r = 1.0f / s;
    return vector3(v.x * r, v.y * r, v.z * r);
}
/// dot product
inline float operator%(const vector3& a, const vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

/// angle between two vectors from their normalised copies
inline float z_angle(const vector3& v0, const vector3& v1)
{
    vector3 a = v0, b = v1;
    a.norm();
    b.norm();
    // Rounding can push the dot product of unit vectors slightly past 1, where the arc cosine is
    // undefined. A zero vector gives a dot product of 0 and so a right angle.
    return z_acos(z_clamp(a % b, -1.0f, 1.0f));
}

/// angle between two vectors, the dot product divided by both lengths
inline float z_angle2(const vector3& v0, const vector3& v1)
{
    // Both lengths must be nonzero here, since nothing guards the division.
    float d = (v0 % v1) / (v0.len() * v1.len());
    return z_acos(z_clamp(d, -1.0f, 1.0f));
}
