#pragma once
//------------------------------------------------------------------------------
/**
    Line segment: start point b and start-to-end vector m.
*/
#include "engine/mathlib/vector3.h"

class line3
{
public:
    line3() {}
    line3(const vector3& p0, const vector3& p1) : b(p0), m(p1 - p0) {}

    void set(const vector3& p0, const vector3& p1)
    {
        b = p0;
        m = p1 - p0;
    }
    const vector3& start() const { return b; }
    vector3 end() const { return b + m; }
    float length() const { return m.len(); }
    vector3 ipol(float t) const { return b + m * t; }

    /// parameter of the point on the line closest to p; 0 for a zero-length line
    float closestparam(const vector3& p) const
    {
        float l2 = m % m;
        if (l2 > 0.0f) return (m % (p - b)) / l2;
        return 0.0f;
    }
    /// distance of p from the infinite line
    float Distance(const vector3& p) const
    {
        vector3 d = p - b;
        float l2 = m % m;
        if (l2 > 0.0f) {
            float t = (d % m) / l2;
            return (d - m * t).len();
        }
        return (p - b).len();
    }

    vector3 b;
    vector3 m;
};
