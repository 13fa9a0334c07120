#pragma once
//------------------------------------------------------------------------------
/**
    @class zEnvelopeCurve

    A scalar curve over the position 0..1: three linear segments through
    value0 (at 0), value1 (at keyPos0), value2 (at keyPos1) and value3 (at
    1), plus an optional sine (modFunction 0) or cosine (any other) wave of
    the given frequency and amplitude. Positions outside 0..1 are clamped.
*/
#include "engine/mathlib/zmath.h"

class zEnvelopeCurve
{
public:
    zEnvelopeCurve()
        : value0(0.0f), value1(0.0f), value2(0.0f), value3(0.0f), keyPos0(0.2f), keyPos1(0.8f), frequency(0.0f),
          amplitude(0.0f), modFunction(0)
    {
    }
    /// in the order of the particle nodes' curve commands
    void SetParameters(float v0, float v1, float v2, float v3, float k0, float k1, float freq, float amp, int mod)
    {
        value0 = v0; value1 = v1; value2 = v2; value3 = v3;
        keyPos0 = k0; keyPos1 = k1;
        frequency = freq; amplitude = amp; modFunction = mod;
    }
    float GetValue(float pos) const
    {
        pos = z_clamp(pos, 0.0f, 1.0f);
        float v;
        if (pos < keyPos0)
            v = value0 + (value1 - value0) * (pos / keyPos0);
        else if (pos < keyPos1)
            v = value1 + (value2 - value1) * ((pos - keyPos0) / (keyPos1 - keyPos0));
        else
            v = value2 + (value3 - value2) * ((pos - keyPos1) / (1.0f - keyPos1));
        if (amplitude > 0.0f)
        {
            float a = pos * 2.0f * Z_PI * frequency;
            v += amplitude * ((0 == modFunction) ? z_sin(a) : z_cos(a));
        }
        return v;
    }

    float value0;
    float value1;
    float value2;
    float value3;
    float keyPos0;
    float keyPos1;
    float frequency;
    float amplitude;
    /// 0 sine, anything else cosine
    int modFunction;
};
