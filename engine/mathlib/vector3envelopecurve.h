/*
 * Holds four colours and two inner key positions and evaluates them as a piecewise linear curve,
 * picking the segment by position and blending its end colours component by component.
 */
#pragma once
//------------------------------------------------------------------------------
/**
    @class zVector3EnvelopeCurve

    A colour curve over the position 0..1 (which it requires): per
    component the three linear segments of zEnvelopeCurve, without
    modulation. Defaults to white.
*/
#include "engine/mathlib/vector3.h"
#include "foundation/core/debug.h"

class zVector3EnvelopeCurve
{
public:
    zVector3EnvelopeCurve()
        : value0(1.0f, 1.0f, 1.0f), value1(1.0f, 1.0f, 1.0f), value2(1.0f, 1.0f, 1.0f), value3(1.0f, 1.0f, 1.0f),
          keyPos0(0.2f), keyPos1(0.8f)
    {
    }
    void SetParameters(const vector3& v0, const vector3& v1, const vector3& v2, const vector3& v3, float k0, float k1)
    {
        value0 = v0; value1 = v1; value2 = v2; value3 = v3;
        keyPos0 = k0; keyPos1 = k1;
    }
    vector3 GetValue(float pos) const
    {
        z_assert(pos >= 0.0);
        z_assert(pos <= 1.0);
        // Strict comparison sends a position equal to a key into the next segment, so a keyPos0 of
        // 0 is never divided by. With the default keys, position 0.5 gives (0.5 - 0.2) / 0.6 =
        // 0.5, halfway between value1 and value2.
        if (pos < keyPos0)
            return Lerp(value0, value1, pos / keyPos0);
        if (pos < keyPos1)
            return Lerp(value1, value2, (pos - keyPos0) / (keyPos1 - keyPos0));
        return Lerp(value2, value3, (pos - keyPos1) / (1.0f - keyPos1));
    }

    vector3 value0;
    vector3 value1;
    vector3 value2;
    vector3 value3;
    float keyPos0;
    float keyPos1;

private:
    static vector3 Lerp(const vector3& a, const vector3& b, float t)
    {
        return vector3(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
    }
};
