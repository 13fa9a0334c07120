/*
 * Tests a sphere against an axis-aligned box and estimates the screen rectangle it covers. Both
 * queries only read the centre and radius.
 */
#pragma once
//------------------------------------------------------------------------------
/**
    Sphere with centre p and radius r.
*/
#include "engine/mathlib/bbox3.h"
#include "engine/mathlib/rectangle.h"

class sphere
{
public:
    sphere() : r(1.0f) {}
    sphere(const vector3& _p, float _r) : p(_p), r(_r) {}

    void set(const vector3& _p, float _r)
    {
        p = _p;
        r = _r;
    }
    bbox3::ClipResult ClipStatus(const bbox3& box) const
    {
        if ((p.x - r) < box.vmin.x && (p.x + r) > box.vmax.x &&
            (p.y - r) < box.vmin.y && (p.y + r) > box.vmax.y &&
            (p.z - r) < box.vmin.z && (p.z + r) > box.vmax.z)
            return bbox3::Inside;
        // Accumulates the squared distance from the centre to the nearest box point; axes where
        // the centre lies between the faces add nothing. Touching counts as Clipped.
        float d = 0.0f;
        for (int i = 0; i < 3; i++) {
            float pi = p[i], lo = box.vmin[i], hi = box.vmax[i];
            if (lo > pi) d += (pi - lo) * (pi - lo);
            else if (pi > hi) d += (pi - hi) * (pi - hi);
        }
        return (r * r >= d) ? bbox3::Clipped : bbox3::Outside;
    }
    /// screen area covered, in 0..1 units, top-left first
    rectangle screenrect(const matrix44& view, const matrix44& proj, float zn) const
    {
        vector3 c = view * p;
        // A right-handed view looks down -z, so this holds the centre at least zn ahead of the eye
        // before the perspective divide.
        c.z = z_min(c.z, -zn);
        vector3 s0 = proj.transform_coord(c);
        s0.y = -s0.y;
        float zr = z_min(c.z + r, -zn);
        // Projects the radius at the sphere's nearest depth to get half extents. With s0 = (0, 0)
        // and s1 = (0.5, -0.5) the rectangle spans 0.25..0.75 both ways.
        vector3 s1 = proj.transform_coord(vector3(r, r, zr));
        s1.y = -s1.y;
        float left = z_saturate((s0.x - s1.x + 1.0f) * 0.5f);
        float right = z_saturate((s0.x + s1.x + 1.0f) * 0.5f);
        float top = z_saturate((s0.y + s1.y + 1.0f) * 0.5f);
        float bottom = z_saturate((s0.y - s1.y + 1.0f) * 0.5f);
        return rectangle(vector2(left, top), vector2(right, bottom));
    }

    vector3 p;
    float r;
};
