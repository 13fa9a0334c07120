//------------------------------------------------------------------------------
//  zthread.cc
//------------------------------------------------------------------------------
#include "engine/kernel/zthread.h"
#include "engine/kernel/zthreadsafelist.h"
#include "foundation/core/debug.h"
#include "platform/threading/thread.h"

//------------------------------------------------------------------------------
zThread::zThread(ThreadFunc func, int priority, int stackSize_, WakeupFunc wakeup,
                 zThreadSafeList* list, void* data) :
    stopRequested(false),
    stopped(false),
    ended(false),
    threadFunc(func),
    wakeupFunc(wakeup),
    msgList(list),
    msgListIsExternal(0 != list),
    userData(data),
    stackSize(stackSize_ > 0 ? stackSize_ : (int)DefaultStackSize),
    thread(0)
{
    z_assert2(func, "_thread_func");
    if (!this->msgList)
    {
        this->msgList = new zThreadSafeList;
    }
    // A priority outside Low to High falls back to Normal instead of failing.
    int prio = ((priority >= Low) && (priority <= High)) ? priority : Normal;
    this->thread = Platform::CreateThread(Trampoline, this, (size_t)this->stackSize, prio);
    z_assert(this->thread);
    // Blocks until the thread function calls SignalStarted; a function that never does so hangs
    // the creator here.
    this->startedEvent.Wait();
}

//------------------------------------------------------------------------------
zThread::~zThread()
{
    // Set before the wake-up and the signal, so a thread woken by either can already see the stop
    // request.
    this->stopRequested.store(true, std::memory_order_release);
    if (this->wakeupFunc)
    {
        this->wakeupFunc(this);
    }
    this->shutdownEvent.Signal();
    if (!this->HasEnded() && !this->endedEvent.TimedWait(StopTimeoutMs))
    {
        // the thread still runs and may touch this object and its owner
        z_printf("zThread: thread did not stop within %d ms, waiting for it.\n", (int)StopTimeoutMs);
        if (this->wakeupFunc)
        {
            this->wakeupFunc(this);
        }
    }
    // Joining has no time limit: the timeout above only reports and wakes the thread again,
    // because the members must outlive it.
    Platform::JoinThread(this->thread);
    this->thread = 0;
    // Only a list made by the constructor is deleted, along with messages still queued; one passed
    // in stays with its owner.
    if (!this->msgListIsExternal)
    {
        this->msgList->DeleteAll();
        delete this->msgList;
    }
    this->msgList = 0;
}

//------------------------------------------------------------------------------
void
zThread::Trampoline(void* arg)
{
    zThread* self = (zThread*)arg;
    self->threadFunc(self);
    // Stored before the signal, so whoever the event wakes finds the thread marked as ended.
    self->ended.store(true, std::memory_order_release);
    self->endedEvent.Signal();
}

void
zThread::SignalStarted()
{
    this->startedEvent.Signal();
}

void
zThread::WaitForShutdown()
{
    this->shutdownEvent.Wait();
    this->stopped = true;
}

// With user data set, the mutex stays locked until ReleaseUserData, which must run on the same
// thread. Null data takes no lock, and the release skips it too.
void*
zThread::AcquireUserData()
{
    if (this->userData)
    {
        this->userDataMutex.lock();
    }
    return this->userData;
}

void
zThread::ReleaseUserData()
{
    if (this->userData)
    {
        this->userDataMutex.unlock();
    }
}

void
zThread::SleepSeconds(double s)
{
    z_sleep(s);
}

//------------------------------------------------------------------------------
void
zThread::AddMessage(const void* buf, int size)
{
    z_assert(buf);
    z_assert(size > 0);
    this->msgList->PutMsg(new zMsgNode(buf, size));
}

// The caller takes over the node and gives it back through DeleteMessage.
zMsgNode*
zThread::TakeMessage()
{
    return this->msgList->GetMsg();
}

void
zThread::DeleteMessage(zMsgNode* node)
{
    delete node;
}

void
zThread::WaitForMessage()
{
    this->msgList->WaitEvent();
}
