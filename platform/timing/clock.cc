/*
 * Serves the monotonic clock in nanoseconds, with the matching frequency for turning differences
 * into seconds.
 */
#include "platform/timing/clock.h"
#include <ctime>

namespace Platform
{
int64_t
PerformanceCounter()
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (int64_t)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

int64_t
PerformanceFrequency()
{
    return 1000000000LL;
}
} // namespace Platform
