//------------------------------------------------------------------------------
//  threadtime.h
//
//  Processor time of the calling thread, so that other work on the machine
//  does not count in a test's timing.
//------------------------------------------------------------------------------
#pragma once
#include <time.h>

namespace TestSupport
{
inline double
ThreadSeconds()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}
} // namespace TestSupport
