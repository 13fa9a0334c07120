#pragma once
//------------------------------------------------------------------------------
/**
    The monotonic performance counter.
*/
#include <cstdint>

namespace Platform
{
/// ticks of the monotonic clock
int64_t PerformanceCounter();
/// ticks per second
int64_t PerformanceFrequency();
} // namespace Platform
