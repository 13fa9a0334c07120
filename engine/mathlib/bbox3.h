#pragma once
//------------------------------------------------------------------------------
/**
    Axis-aligned box. Containment is strict on the minimum side and
    inclusive on the maximum side.
*/
#include "engine/mathlib/matrix44.h"

class bbox3
{
public:
    enum ClipResult { Outside = 0, Inside = 1, Clipped = 2 };

    bbox3() {}
    bbox3(const vector3& center, const vector3& extents) { set(center, extents); }

    void set(const vector3& center, const vector3& extents)
    {
        vmin = center - extents;
        vmax = center + extents;
    }

    vector3 Center() const
    {
        return vector3((vmin.x + vmax.x) * 0.5f, (vmin.y + vmax.y) * 0.5f, (vmin.z + vmax.z) * 0.5f);
    }
    vector3 Extents() const
    {
        return vector3((vmax.x - vmin.x) * 0.5f, (vmax.y - vmin.y) * 0.5f, (vmax.z - vmin.z) * 0.5f);
    }
    vector3 Size() const { return vmax - vmin; }

    void BeginExtend()
    {
        vmin.set(1000000.0f, 1000000.0f, 1000000.0f);
        vmax.set(-1000000.0f, -1000000.0f, -1000000.0f);
    }
    void Extend(const vector3& p) { Extend(p.x, p.y, p.z); }
    void Extend(float x, float y, float z)
    {
        if (vmin.x > x) vmin.x = x;
        if (vmin.y > y) vmin.y = y;
        if (vmin.z > z) vmin.z = z;
        if (vmax.x < x) vmax.x = x;
        if (vmax.y < y) vmax.y = y;
        if (vmax.z < z) vmax.z = z;
    }
    void Extend(const bbox3& b)
    {
        if (b.vmin.x < vmin.x) vmin.x = b.vmin.x;
        if (b.vmin.y < vmin.y) vmin.y = b.vmin.y;
        if (b.vmin.z < vmin.z) vmin.z = b.vmin.z;
        if (b.vmax.x > vmax.x) vmax.x = b.vmax.x;
        if (b.vmax.y > vmax.y) vmax.y = b.vmax.y;
        if (b.vmax.z > vmax.z) vmax.z = b.vmax.z;
    }
    /// a box that was never extended becomes all zero
    void EndExtend()
    {
        if (vmin.isequal(vector3(1000000.0f, 1000000.0f, 1000000.0f), z_tiny) &&
            vmax.isequal(vector3(-1000000.0f, -1000000.0f, -1000000.0f), z_tiny)) {
            vmin.zero();
            vmax.zero();
        }
    }

    bool Contains(const bbox3& b) const
    {
        return b.vmin.x > vmin.x && b.vmin.y > vmin.y && b.vmin.z > vmin.z &&
               b.vmax.x <= vmax.x && b.vmax.y <= vmax.y && b.vmax.z <= vmax.z;
    }
    bool Contains(const vector3& p) const
    {
        return p.x > vmin.x && p.y > vmin.y && p.z > vmin.z &&
               p.x <= vmax.x && p.y <= vmax.y && p.z <= vmax.z;
    }
    /// touching boxes intersect
    bool Intersects(const bbox3& b) const
    {
        if (b.vmin.x > vmax.x || b.vmax.x < vmin.x) return false;
        if (b.vmin.y > vmax.y || b.vmax.y < vmin.y) return false;
        if (b.vmin.z > vmax.z || b.vmax.z < vmin.z) return false;
        return true;
    }
    ClipResult ClipStatus(const bbox3& b) const
    {
        if (Contains(b)) return Inside;
        if (Intersects(b)) return Clipped;
        return Outside;
    }
    /// clip against the -w..w cube of a view-projection
    ClipResult ClipStatus(const matrix44& viewProj) const;

    /// box around the eight transformed corners, no division by w
    void transform(const matrix44& m);
    /// box around the eight transformed corners, divided by w
    void transform_divw(const matrix44& m);

    /// maps the unit cube around the origin onto this box
    matrix44 ToMatrix44() const
    {
        matrix44 m;
        m.scale(Size());
        m.translate(Center());
        return m;
    }

    vector3 vmin;
    vector3 vmax;
};
