#pragma once
//------------------------------------------------------------------------------
/**
    Polar angles of a direction: theta from the +y axis (0..pi), rho about
    the y axis from +z towards +x (0..2pi).
*/
#include "engine/mathlib/vector2.h"
#include "engine/mathlib/vector3.h"

class polar2
{
public:
    polar2() : theta(0.0f), rho(0.0f) {}
    polar2(float t, float r) : theta(t), rho(r) {}
    explicit polar2(const vector3& v) { Set(v); }

    void Set(const vector3& v)
    {
        vector3 u = v;
        u.norm();
        theta = z_acos(z_clamp(u.y, -1.0f, 1.0f));
        vector2 q(u.x, u.z);
        if (q.Length() > z_tiny) q.norm();
        else q.set(1.0f, 0.0f);
        // rounding may leave a component just beyond 1
        float qx = z_clamp(q.x, -1.0f, 1.0f), qy = z_clamp(q.y, -1.0f, 1.0f);
        if (qx >= 0.0f && qy >= 0.0f) rho = z_asin(qx);
        else if (qx < 0.0f && qy >= 0.0f) rho = z_asin(qy) + z_deg2rad(270.0f);
        else if (qx < 0.0f && qy < 0.0f) rho = z_asin(-qx) + z_deg2rad(180.0f);
        else rho = z_asin(-qy) + z_deg2rad(90.0f);
    }
    /// unit vector of the angles
    vector3 get_cartesian() const
    {
        float st = z_sin(theta);
        return vector3(st * z_sin(rho), z_cos(theta), st * z_cos(rho));
    }

    float theta;
    float rho;
};
