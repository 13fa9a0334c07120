/*
 * Steps a per-thread state modulo 2^32 and returns its bits 16 to 30; seed 1 first gives 41.
 */
#include "foundation/util/random.h"

namespace Util
{
static thread_local uint32_t RandState = 1;

void
SRand(uint32_t seed)
{
    RandState = seed;
}

int
Rand()
{
    RandState = RandState * 214013u + 2531011u;
    return (int)((RandState >> 16) & 0x7fff);
}
} // namespace Util
