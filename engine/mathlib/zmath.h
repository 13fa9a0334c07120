#pragma once
//------------------------------------------------------------------------------
/**
    Scalar helpers of the float math types. Angles are in radians. The
    single-precision wrappers call the runtime in double precision and
    round the result to float.
*/
#include <cmath>

#ifndef Z_PI
#define Z_PI (3.1415926535897932384626433832795028841971693993751f)
#endif

static constexpr float z_tiny = 1e-7f;

//------------------------------------------------------------------------------
inline float z_clamp(float val, float lower, float upper)
{
    if (val < lower) return lower;
    if (val > upper) return upper;
    return val;
}

inline int z_clamp(int val, int lower, int upper)
{
    if (val < lower) return lower;
    if (val > upper) return upper;
    return val;
}

inline float z_saturate(float val) { return z_clamp(val, 0.0f, 1.0f); }

inline float z_min(float a, float b) { return (a < b) ? a : b; }
inline float z_max(float a, float b) { return (a > b) ? a : b; }
inline double z_min(double a, double b) { return (a < b) ? a : b; }
inline double z_max(double a, double b) { return (a > b) ? a : b; }

inline float z_abs(float x) { return (x < 0.0f) ? -x : x; }

/// both bounds are strict
inline bool z_within(float a, float b, float tolerance)
{
    float d = a - b;
    return (-tolerance < d) && (d < tolerance);
}

/// square root with a negative argument taken as 0
inline float z_sqrt(float x)
{
    if (x < 0.0f) x = 0.0f;
    return (float)std::sqrt((double)x);
}

inline float z_lerp(float a, float b, float t) { return a + (b - a) * t; }

inline float z_deg2rad(float d) { return (d * Z_PI) / 180.0f; }
inline float z_rad2deg(float r) { return (r * 180.0f) / Z_PI; }

inline int z_nearestint(float x) { return (int)std::floor(x + 0.5f); }

inline float z_sin(float x) { return (float)std::sin((double)x); }
inline float z_cos(float x) { return (float)std::cos((double)x); }
inline float z_tan(float x) { return (float)std::tan((double)x); }
/// no clamping: outside -1..1 the result is NaN
inline float z_asin(float x) { return (float)std::asin((double)x); }
inline float z_acos(float x) { return (float)std::acos((double)x); }
inline float z_atan2(float y, float x) { return (float)std::atan2((double)y, (double)x); }
inline float z_floor(float x) { return (float)std::floor((double)x); }
inline float z_pow(float x, float y) { return (float)std::pow((double)x, (double)y); }
inline float z_fabs(float x) { return (float)std::fabs((double)x); }
/// plain square root, no test of the argument
inline float z_fsqrt(float x) { return (float)std::sqrt((double)x); }

/// improved gradient noise in three dimensions, roughly -1..1
float z_noise(float x, float y, float z);
