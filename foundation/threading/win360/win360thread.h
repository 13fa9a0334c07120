#pragma once
//------------------------------------------------------------------------------
/**
    @class Win360::Win360Thread

    A worker thread with a name, a priority, a stack size, a start handshake
    and a stop request. Subclasses override DoWork with the body, which polls
    ThreadStopRequested; a body that can block overrides EmitWakeupSignal to
    unblock it. The base of Threading::Thread.
*/
#include "foundation/core/refcounted.h"
#include "foundation/threading/event.h"
#include "foundation/util/string.h"
#include <atomic>
#include <cstdint>

namespace Platform
{
struct ThreadHandle;
}

namespace Win360
{
class Win360Thread : public Core::RefCounted
{
    DeclareClass(Win360Thread);
public:
    enum Priority
    {
        Low = 0,
        Normal,
        High,
    };

    Win360Thread();

    /// the name for tools and fatal-error texts; kept whole
    void SetName(const Util::String& n);
    const Util::String& GetName() const;
    void SetPriority(Priority p) { this->priority = p; }
    Priority GetPriority() const { return this->priority; }
    /// stack size in bytes; sizes below the system's minimum are raised
    void SetStackSize(int s) { this->stackSize = s; }
    int GetStackSize() const { return this->stackSize; }
    /// processor core wish; kept, not applied
    void SetCoreId(int id) { this->coreId = id; }
    int GetCoreId() const { return this->coreId; }

    /// start the thread; returns once it runs
    void Start();
    /// request the stop, wake the body and wait until the thread has ended;
    /// a thread whose body already returned is simply joined
    void Stop();
    /// true while the thread exists and its body has not returned
    bool IsRunning() const;

    /// name the calling thread; the text is kept by pointer and must live as
    /// long as the thread is named with it
    static void SetMyThreadName(const char* n);
    /// the calling thread's name, null when never named
    static const char* GetMyThreadName();
    /// the system's id of the calling thread
    static uint32_t GetMyThreadId();

protected:
    virtual ~Win360Thread();
    /// unblock a body that waits; nothing in the base
    virtual void EmitWakeupSignal();
    /// the thread's body; nothing in the base
    virtual void DoWork();
    /// true once after Stop signalled: the poll consumes the request
    bool ThreadStopRequested() const;

private:
    static void ThreadProc(void* self);

    Platform::ThreadHandle* threadHandle;
    Threading::Event threadStartedEvent;
    Threading::Event stopRequestEvent;
    Priority priority;
    int stackSize;
    Util::String name;
    int coreId;
    std::atomic<bool> bodyReturned;
};
} // namespace Win360
