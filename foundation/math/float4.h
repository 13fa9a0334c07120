#pragma once
//------------------------------------------------------------------------------
/**
    16-byte aligned four-float value of the foundation layer, with its
    direction (w = 0) and point (w = 1) forms.
*/
namespace Math
{

class alignas(16) float4
{
public:
    float4() : x(0.0f), y(0.0f), z(0.0f), w(0.0f) {}
    float4(float _x, float _y, float _z, float _w) : x(_x), y(_y), z(_z), w(_w) {}

    void set(float _x, float _y, float _z, float _w) { x = _x; y = _y; z = _z; w = _w; }
    static float4 zero() { return float4(); }

    float4 operator+(const float4& o) const { return float4(x + o.x, y + o.y, z + o.z, w + o.w); }
    float4 operator-(const float4& o) const { return float4(x - o.x, y - o.y, z - o.z, w - o.w); }
    float4 operator*(float s) const { return float4(x * s, y * s, z * s, w * s); }
    bool operator==(const float4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    bool operator!=(const float4& o) const { return !(*this == o); }

    static float dot4(const float4& a, const float4& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float dot3(const float4& a, const float4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    /// the dot products in all four lanes
    static float4 dot4v(const float4& a, const float4& b) { float d = dot4(a, b); return float4(d, d, d, d); }
    static float4 dot3v(const float4& a, const float4& b) { float d = dot3(a, b); return float4(d, d, d, d); }

    float x, y, z, w;
};

/// a direction: w = 0
class vector : public float4
{
public:
    vector() : float4(0.0f, 0.0f, 0.0f, 0.0f) {}
    vector(float _x, float _y, float _z) : float4(_x, _y, _z, 0.0f) {}
    explicit vector(const float4& v) : float4(v.x, v.y, v.z, 0.0f) {}
};

/// a point: w = 1
class point : public float4
{
public:
    point() : float4(0.0f, 0.0f, 0.0f, 1.0f) {}
    point(float _x, float _y, float _z) : float4(_x, _y, _z, 1.0f) {}
    explicit point(const float4& v) : float4(v.x, v.y, v.z, 1.0f) {}
};

/// plane (n, -(n . p)) through point p with normal n
inline float4 plane_from_point_normal(const point& p, const vector& n)
{
    return float4(n.x, n.y, n.z, -float4::dot3(n, p));
}

} // namespace Math
