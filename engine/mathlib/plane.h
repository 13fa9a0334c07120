#pragma once
//------------------------------------------------------------------------------
/**
    Plane a*x + b*y + c*z + d = 0 with the normal (a, b, c).
*/
#include "engine/mathlib/line3.h"

class plane
{
public:
    plane() : a(0.0f), b(0.0f), c(0.0f), d(0.0f) {}
    plane(float _a, float _b, float _c, float _d) : a(_a), b(_b), c(_c), d(_d) {}
    plane(const vector3& p0, const vector3& p1, const vector3& p2) { Set(p0, p1, p2); }

    void set(float _a, float _b, float _c, float _d) { a = _a; b = _b; c = _c; d = _d; }
    void Set(const vector3& p0, const vector3& p1, const vector3& p2)
    {
        vector3 u = vector3::cross(p2 - p0, p1 - p0);
        u.norm();
        a = u.x;
        b = u.y;
        c = u.z;
        d = -(u % p0);
    }
    vector3 normal() const { return vector3(a, b, c); }
    /// signed distance
    float distance(const vector3& p) const { return a * p.x + b * p.y + c * p.z + d; }

    /// parameter of the line's crossing; false when nearly parallel
    bool intersect(const line3& l, float& t) const
    {
        vector3 u(a, b, c);
        float den = -(u % l.m);
        if (den >= -0.0001f && den <= 0.0001f) return false;
        float num = (u % l.b) + d;
        t = num / den;
        return true;
    }
    /// the line shared with another plane; false when nearly parallel
    bool intersectplane(const plane& o, line3& l) const
    {
        vector3 u(a, b, c);
        vector3 w(o.a, o.b, o.c);
        float uu = u % u, uw = u % w, ww = w % w;
        float det = uu * ww - uw * uw;
        if (z_fabs(det) < 1e-6f) return false;
        // a point on the line satisfies u.p = -d and w.p = -o.d
        float g = 1.0f / det;
        float e = -d, f = -o.d;
        float cu = (ww * e - uw * f) * g;
        float cw = (uu * f - uw * e) * g;
        l.m = vector3::cross(u, w);
        l.b = u * cu + w * cw;
        return true;
    }

    float a, b, c, d;
};
