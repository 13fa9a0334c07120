#pragma once
//------------------------------------------------------------------------------
/**
    @class Timing::Timer

    A stopwatch on the performance counter that can be stopped and resumed;
    the elapsed time leaves out the stopped spans.
*/
#include <cstdint>

namespace Timing
{
class Timer
{
public:
    Timer();

    void Start();
    void Stop();
    /// back to 0, running on when it ran
    void Reset();
    bool IsRunning() const { return this->running; }
    /// seconds
    double GetTime() const;
    /// milliseconds
    int64_t GetTicks() const;

private:
    int64_t InternalTime() const;

    bool running;
    int64_t diffTime;
    int64_t stopTime;
};
} // namespace Timing
