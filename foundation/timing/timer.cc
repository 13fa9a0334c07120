//------------------------------------------------------------------------------
//  timer.cc
//------------------------------------------------------------------------------
#include "foundation/timing/timer.h"
#include "foundation/core/debug.h"
#include "platform/timing/clock.h"

namespace Timing
{
Timer::Timer() :
    running(false),
    diffTime(0),
    stopTime(0)
{
}

void
Timer::Start()
{
    z_assert(!this->running);
    // Adds the stopped span to diffTime. Started at 1000, stopped at 1500 and started again at
    // 1800, diffTime goes from 1000 to 1300, so at 1900 the elapsed count is 600.
    this->diffTime += Platform::PerformanceCounter() - this->stopTime;
    this->stopTime = 0;
    this->running = true;
}

void
Timer::Stop()
{
    z_assert(this->running);
    this->stopTime = Platform::PerformanceCounter();
    this->running = false;
}

void
Timer::Reset()
{
    bool wasRunning = this->running;
    if (wasRunning)
        this->Stop();
    this->stopTime = 0;
    this->diffTime = 0;
    // With both fields at 0, Start sets diffTime to the current counter, so time runs again from
    // 0.
    if (wasRunning)
        this->Start();
}

int64_t
Timer::InternalTime() const
{
    int64_t now = this->running ? Platform::PerformanceCounter() : this->stopTime;
    return now - this->diffTime;
}

double
Timer::GetTime() const
{
    return (double)this->InternalTime() / (double)Platform::PerformanceFrequency();
}

int64_t
Timer::GetTicks() const
{
    int64_t perMs = Platform::PerformanceFrequency() / 1000;
    // A counter slower than 1000 per second would give 0 here and a division by zero below.
    if (perMs <= 0) perMs = 1;
    return this->InternalTime() / perMs;
}
} // namespace Timing
