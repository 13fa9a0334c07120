#pragma once
//------------------------------------------------------------------------------
/**
    16-byte aligned 4x4 matrix of the foundation layer: four float4 rows,
    the same element order as the engine's matrix44.
*/
#include "foundation/math/float4.h"

namespace Math
{

class alignas(16) matrix44
{
public:
    matrix44() : r{ float4(1, 0, 0, 0), float4(0, 1, 0, 0), float4(0, 0, 1, 0), float4(0, 0, 0, 1) } {}
    matrix44(const float4& r0, const float4& r1, const float4& r2, const float4& r3) : r{ r0, r1, r2, r3 } {}

    float4 r[4];
};

} // namespace Math
