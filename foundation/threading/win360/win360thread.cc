/*
 * Runs a subclass's DoWork on a platform thread and controls its life. Start clears the state of
 * an earlier run, creates the thread and blocks until ThreadProc signals that it is up; Stop
 * signals a request, wakes the body and joins. The handle stays set after the body returns, so
 * Stop is needed before another Start.
 */
#include "foundation/threading/win360/win360thread.h"
#include "foundation/core/setuphooks.h"
#include "foundation/memory/memory.h"
#include "platform/threading/thread.h"

ImplementClass(Win360::Win360Thread, 'THRD', Core::RefCounted);

namespace Win360
{
static thread_local const char* MyThreadName = 0;

Win360Thread::Win360Thread() :
    threadHandle(0),
    threadStartedEvent(false),
    stopRequestEvent(false),
    priority(Normal),
    stackSize(16384),
    coreId(-1),
    bodyReturned(false)
{
}

Win360Thread::~Win360Thread()
{
    if (0 != this->threadHandle)
    {
        this->Stop();
    }
    this->name.Clear();
}

void
Win360Thread::SetName(const Util::String& n)
{
    z_assert(n.IsValid());
    this->name = n;
}

const Util::String&
Win360Thread::GetName() const
{
    return this->name;
}

void
Win360Thread::Start()
{
    z_assert(!this->IsRunning());
    z_assert(0 == this->threadHandle);
    // A request left over from a body that had already returned must not
    // stop the new run at once.
    this->stopRequestEvent.Reset();
    this->threadStartedEvent.Reset();
    this->bodyReturned = false;
    this->threadHandle = Platform::CreateThread(ThreadProc, this, (size_t)(this->stackSize > 0 ? this->stackSize : 0), (int)this->priority);
    z_assert(NULL != this->threadHandle);
    this->threadStartedEvent.Wait();
}

void
Win360Thread::Stop()
{
    if (0 == this->threadHandle)
    {
        // IsRunning is false without a handle, so stopping a thread that was not started is fatal.
        z_assert(this->IsRunning());
    }
    if (this->IsRunning())
    {
        // The request goes first, so that a body woken by the next call finds it when it polls.
        this->stopRequestEvent.Signal();
        this->EmitWakeupSignal();
    }
    Platform::JoinThread(this->threadHandle);
    this->threadHandle = 0;
}

bool
Win360Thread::IsRunning() const
{
    return (0 != this->threadHandle) && !this->bodyReturned.load();
}

bool
Win360Thread::ThreadStopRequested() const
{
    return this->stopRequestEvent.Peek();
}

void
Win360Thread::EmitWakeupSignal()
{
}

void
Win360Thread::DoWork()
{
}

void
Win360Thread::ThreadProc(void* self)
{
    z_assert(0 != self);
    Win360Thread* t = (Win360Thread*)self;
    Core::SetupHooks::CreateThreadStringAtomTable();
    // The thread keeps a pointer into name, so the name must not be changed while the thread runs.
    SetMyThreadName(t->name.AsCString());
    t->threadStartedEvent.Signal();
    t->DoWork();
    Core::SetupHooks::DestroyThreadStringAtomTable();
    // Set last, so IsRunning stays true until the cleanup above is done.
    t->bodyReturned = true;
}

void
Win360Thread::SetMyThreadName(const char* n)
{
    MyThreadName = n;
    Platform::SetCurrentThreadName(n);
}

const char*
Win360Thread::GetMyThreadName()
{
    return MyThreadName;
}

uint32_t
Win360Thread::GetMyThreadId()
{
    return Platform::CurrentThreadId();
}
} // namespace Win360
