#pragma once
//------------------------------------------------------------------------------
/**
    The program's own 15-bit pseudo-random generator (0..32767), the classic
    linear congruential one, so that every build draws the same numbers.
    State is per thread and starts at seed 1, like a C runtime's rand().
*/
#include <cstdint>

namespace Util
{
/// maximum value Rand() returns
const int RandMax = 0x7fff;
/// set the calling thread's seed
void SRand(uint32_t seed);
/// next number in 0..RandMax
int Rand();
} // namespace Util
