#pragma once
//------------------------------------------------------------------------------
/**
    @class zEvent

    An auto-reset event of the kernel's worker threads, not signalled
    after construction.
*/
#include "foundation/threading/event.h"

class zEvent
{
public:
    zEvent() : event(false) {}
    void Signal() { this->event.Signal(); }
    void Wait() { this->event.Wait(); }
    /// false when the time ran out
    bool TimedWait(int ms) { return this->event.WaitTimeout(ms); }

private:
    Threading::Event event;
};
