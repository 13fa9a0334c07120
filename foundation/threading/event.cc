/*
 * Builds the event from a flag guarded by a mutex and a condition variable. Signal sets the flag
 * and wakes waiters; a wait sleeps until the flag is set and, for an automatic event, clears it
 * before giving up the mutex, so one signal lets one wait through. The flag does not count: two
 * signals before a wait act as one.
 */
#include "foundation/threading/event.h"
#include "foundation/core/debug.h"
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace Threading
{
struct Event::State
{
    std::mutex mutex;
    std::condition_variable cond;
    bool signalled = false;
    bool manualReset = false;
};

Event::Event(bool manualReset) :
    event(new State)
{
    z_assert(0 != this->event);
    this->event->manualReset = manualReset;
}

Event::~Event()
{
    delete this->event;
    this->event = 0;
}

void
Event::Signal()
{
    std::lock_guard<std::mutex> lock(this->event->mutex);
    this->event->signalled = true;
    if (this->event->manualReset)
    {
        this->event->cond.notify_all();
    }
    else
    {
        this->event->cond.notify_one();
    }
}

void
Event::Reset()
{
    std::lock_guard<std::mutex> lock(this->event->mutex);
    this->event->signalled = false;
}

void
Event::Wait() const
{
    std::unique_lock<std::mutex> lock(this->event->mutex);
    // The predicate covers a signal sent before the wait as well as spurious wakeups.
    this->event->cond.wait(lock, [this] { return this->event->signalled; });
    if (!this->event->manualReset)
    {
        this->event->signalled = false;
    }
}

bool
Event::WaitTimeout(int ms) const
{
    std::unique_lock<std::mutex> lock(this->event->mutex);
    // With ms at 0 or below the flag is read without sleeping, which Peek relies on.
    if (!this->event->signalled && ms > 0)
    {
        this->event->cond.wait_for(lock, std::chrono::milliseconds(ms), [this] { return this->event->signalled; });
    }
    if (!this->event->signalled)
    {
        return false;
    }
    if (!this->event->manualReset)
    {
        this->event->signalled = false;
    }
    return true;
}

bool
Event::Peek() const
{
    return this->WaitTimeout(0);
}
} // namespace Threading
