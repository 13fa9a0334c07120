/*
 * Runs the lock, the atomic helpers, the events and the thread class on real threads and checks
 * the state they leave. Worker is the thread body under test: DoWork() polls for the stop request
 * and writes what it saw into members that a test reads back later. The tests wait for a condition
 * through WaitUntil() or use short sleeps, so a slow machine mostly costs time. The death tests at
 * the end cover calls made in the wrong state, such as stopping a thread that does not run.
 */
#include <gtest/gtest.h>
#include "foundation/threading/criticalsection.h"
#include "foundation/threading/event.h"
#include "foundation/threading/interlocked.h"
#include "foundation/threading/thread.h"
#include "foundation/core/sysfunc.h"
#include "foundation/core/systeminfo.h"
#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using namespace Threading;

namespace
{
void
WaitUntil(const std::function<bool()>& cond)
{
    // Gives up after 5000 polls of 1 ms, so a condition that never comes costs some seconds and
    // does not hang. The caller isn't told which way it ended and must check the condition itself.
    for (int i = 0; i < 5000 && !cond(); i++)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Polls for the stop request; records what the body saw.
class Worker : public Thread
{
public:
    std::atomic<int> loops{0};
    std::atomic<bool> sawStop{false};
    // Starts as true, so the false expected later can come from nothing but the second poll in
    // DoWork().
    std::atomic<bool> secondPoll{true};
    std::atomic<bool> returnAtOnce{false};
    std::string nameSeen;
    std::atomic<int> wakeups{0};

protected:
    void DoWork() override
    {
        // A plain string without a lock: the tests read it after Stop() has returned.
        nameSeen = GetMyThreadName() ? GetMyThreadName() : "<null>";
        if (returnAtOnce) return;
        // A deep frame: the requested stack may be tiny.
        volatile char big[64 * 1024];
        // Writing all 64 KB makes the frame really used, so a thread that got just the 1024 bytes
        // asked for in StartStopHandshake would crash here.
        memset((char*)big, 1, sizeof(big));
        while (!ThreadStopRequested())
        {
            loops++;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        sawStop = true;
        secondPoll = ThreadStopRequested();
    }
    void EmitWakeupSignal() override { wakeups++; }
};
} // namespace

TEST(CriticalSection, ExcludesOtherThreads)
{
    CriticalSection cs;
    // Not atomic on purpose: without the lock, increments from the four threads would get lost and
    // the sum would fall below 4 x 20000 = 80000.
    int counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; t++)
    {
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; i++)
            {
                cs.Enter();
                // The second Enter() by the same thread must not block; both need their own
                // Leave().
                cs.Enter();
                counter++;
                cs.Leave();
                cs.Leave();
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(80000, counter);
}

TEST(CriticalSection, RecursiveOwnerHoldsUntilLastLeave)
{
    CriticalSection cs;
    std::atomic<bool> entered{false};
    cs.Enter();
    cs.Enter();
    cs.Leave();
    std::thread other([&] {
        cs.Enter();
        entered = true;
        cs.Leave();
    });
    // Time for the other thread to reach Enter() and run out of spins while one of the two levels
    // is still held.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(entered);
    cs.Leave();
    other.join();
    EXPECT_TRUE(entered);
    // The waiter slept on the semaphore: spinning alone would have let it in
    // long before 50 ms.
    EXPECT_TRUE(cs.HasSemaphore());
}

TEST(CriticalSection, NoSemaphoreWithoutContention)
{
    CriticalSection cs;
    for (int i = 0; i < 1000; i++)
    {
        cs.Enter();
        cs.Leave();
    }
    EXPECT_FALSE(cs.HasSemaphore());
    // Spinning can pay off only when another core can release the lock meanwhile, hence 0 on a
    // single core.
    uint32_t expected = Core::SysFunc::GetSystemInfo()->GetNumCpuCores() > 1 ? 4096 : 0;
    EXPECT_EQ(expected, cs.GetSpinMax());
}

TEST(Interlocked, Operations)
{
    volatile int v = 5;
    EXPECT_EQ(6, Interlocked::Increment(v));
    EXPECT_EQ(5, Interlocked::Decrement(v));
    // The order is target, new value, comparand, and the old value comes back: 5 is not 4, so v
    // stays 5.
    EXPECT_EQ(5, Interlocked::CompareExchange(&v, 9, 4));
    EXPECT_EQ(5, v);
    EXPECT_EQ(5, Interlocked::CompareExchange(&v, 9, 5));
    EXPECT_EQ(9, v);
    EXPECT_EQ(9, Interlocked::Exchange(&v, 1));
    // Add() returns the new value, 1 + 10, whereas Exchange() above returned the old one.
    EXPECT_EQ(11, Interlocked::Add(v, 10));
}

TEST(Event, AutomaticAndManualReset)
{
    Event automatic;
    EXPECT_FALSE(automatic.Peek());
    automatic.Signal();
    EXPECT_TRUE(automatic.Peek());
    // The Peek() before took the signal, as a wait on an automatic event would.
    EXPECT_FALSE(automatic.Peek());

    Event manual(true);
    manual.Signal();
    EXPECT_TRUE(manual.WaitTimeout(0));
    EXPECT_TRUE(manual.WaitTimeout(10));
    manual.Reset();
    EXPECT_FALSE(manual.WaitTimeout(10));

    Event wake;
    std::thread t([&] { wake.Wait(); });
    // Lets the thread get into Wait() first; if it comes late, the signal is still there for it.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    wake.Signal();
    t.join();
    EXPECT_FALSE(wake.Peek());
}

TEST(Thread, StartStopHandshake)
{
    Ptr<Worker> w = new Worker;
    w->SetName("AsyncCuePlayerThread");
    w->SetStackSize(1024);
    w->SetPriority(Thread::Low);
    EXPECT_FALSE(w->IsRunning());
    w->Start();
    EXPECT_TRUE(w->IsRunning());
    // Three loops prove that the body is polling before Stop() is called.
    WaitUntil([&] { return w->loops > 2; });
    w->Stop();
    EXPECT_FALSE(w->IsRunning());
    EXPECT_TRUE(w->sawStop);
    EXPECT_FALSE(w->secondPoll);      // the first poll consumed the request
    EXPECT_EQ(1, w->wakeups.load());
    EXPECT_EQ("AsyncCuePlayerThread", w->nameSeen);
    EXPECT_STREQ("AsyncCuePlayerThread", w->GetName().AsCString());

    // A stopped thread starts again, and its old request is gone.
    w->loops = 0;
    w->Start();
    // A request left over from the first run would end the loop at its first poll, and the count
    // would not pass 2.
    WaitUntil([&] { return w->loops > 2; });
    EXPECT_TRUE(w->IsRunning());
    w->Stop();
}

TEST(Thread, StopAfterTheBodyReturned)
{
    Ptr<Worker> w = new Worker;
    w->returnAtOnce = true;
    w->Start();
    WaitUntil([&] { return !w->IsRunning(); });
    EXPECT_FALSE(w->IsRunning());
    w->Stop();
    EXPECT_EQ(0, w->wakeups.load());
    EXPECT_EQ("", w->nameSeen);   // started without a name: named with ""
    w->returnAtOnce = false;
    w->Start();
    EXPECT_TRUE(w->IsRunning());
    // Released while running: the destructor stops it.
}

TEST(Thread, DestructorJoinsAFinishedThread)
{
    std::atomic<bool> done{false};
    {
        Ptr<Worker> w = new Worker;
        w->returnAtOnce = true;
        w->Start();
        WaitUntil([&] { return !w->IsRunning(); });
        done = true;
    }
    EXPECT_TRUE(done);
}

TEST(ThreadDeathTest, Misuse)
{
    // This style runs the test binary anew for the dying child, which suits a process that has had
    // threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Ptr<Worker> w = new Worker;
    EXPECT_DEATH(w->Stop(), "this->IsRunning\\(\\)");
    EXPECT_DEATH(w->SetName(""), "n.IsValid\\(\\)");
    w->Start();
    EXPECT_DEATH(w->Start(), "!this->IsRunning\\(\\)");
    w->Stop();
}
