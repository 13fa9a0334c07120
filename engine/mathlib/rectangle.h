#pragma once
//------------------------------------------------------------------------------
/**
    Screen rectangle between a lower and an upper corner.
*/
#include "engine/mathlib/vector2.h"

class rectangle
{
public:
    rectangle() {}
    rectangle(const vector2& lo, const vector2& hi) : vmin(lo), vmax(hi) {}

    void set(const vector2& lo, const vector2& hi)
    {
        vmin = lo;
        vmax = hi;
    }
    bool inside(const vector2& p) const
    {
        return vmin.x <= p.x && p.x <= vmax.x && vmin.y <= p.y && p.y <= vmax.y;
    }
    vector2 midpoint() const { return vector2((vmin.x + vmax.x) * 0.5f, (vmin.y + vmax.y) * 0.5f); }
    vector2 size() const { return vector2(vmax.x - vmin.x, vmax.y - vmin.y); }
    /// overlap of both; false when it is empty (touching edges included)
    bool clip(const rectangle& o, rectangle& r) const
    {
        r.vmin.set(z_max(vmin.x, o.vmin.x), z_max(vmin.y, o.vmin.y));
        r.vmax.set(z_min(vmax.x, o.vmax.x), z_min(vmax.y, o.vmax.y));
        return r.vmin.x < r.vmax.x && r.vmin.y < r.vmax.y;
    }

    vector2 vmin;
    vector2 vmax;
};
