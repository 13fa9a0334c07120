#pragma once
//------------------------------------------------------------------------------
/**
    @class zThread

    The kernel's worker thread. The thread function gets the zThread,
    calls SignalStarted once it runs, checks IsStopRequested between its
    blocking calls and ends with WaitForShutdown. Destruction asks the
    thread to stop, calls the wake-up function (which must end a blocking
    call of the thread), and waits. A thread that has not ended after
    500 ms is waited for further: nothing it may still use is freed
    while it runs.
*/
#include <atomic>
#include <mutex>
#include "engine/kernel/zevent.h"

class zThreadSafeList;
class zMsgNode;
namespace Platform
{
struct ThreadHandle;
}

class zThread
{
public:
    typedef int (*ThreadFunc)(zThread*);
    typedef void (*WakeupFunc)(zThread*);
    enum Priority
    {
        Low = 0,
        Normal = 1,
        High = 2,
    };
    enum { DefaultStackSize = 4096, StopTimeoutMs = 500 };

    /// starts the thread and returns once it has signalled that it runs
    zThread(ThreadFunc func, int priority, int stackSize, WakeupFunc wakeupFunc,
            zThreadSafeList* msgList, void* userData);
    ~zThread();

    // thread side
    void SignalStarted();
    bool IsStopRequested() const { return this->stopRequested.load(std::memory_order_acquire); }
    void WaitForShutdown();
    void* AcquireUserData();
    void ReleaseUserData();
    void SleepSeconds(double s);

    // messages
    void AddMessage(const void* buf, int size);
    zMsgNode* TakeMessage();
    void DeleteMessage(zMsgNode* node);
    void WaitForMessage();
    zThreadSafeList* GetMessageList() const { return this->msgList; }

    /// the stack size the thread was started with
    int GetStackSize() const { return this->stackSize; }
    /// true once the thread function has returned
    bool HasEnded() const { return this->ended.load(std::memory_order_acquire); }

private:
    zThread(const zThread&) = delete;
    void operator=(const zThread&) = delete;
    static void Trampoline(void* arg);

    std::mutex userDataMutex;
    zEvent shutdownEvent;
    zEvent startedEvent;
    zEvent endedEvent;
    std::atomic<bool> stopRequested;
    bool stopped;
    std::atomic<bool> ended;
    ThreadFunc threadFunc;
    WakeupFunc wakeupFunc;
    zThreadSafeList* msgList;
    bool msgListIsExternal;
    void* userData;
    int stackSize;
    Platform::ThreadHandle* thread;
};
