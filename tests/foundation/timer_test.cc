/*
 * Checks that a timer adds up the spans between Start() and Stop(), can be reset while it runs,
 * and asserts on a second Start() or a Stop() without one.
 */
#include <gtest/gtest.h>
#include <chrono>
#include <thread>
#include "foundation/timing/timer.h"

using Timing::Timer;

namespace {
void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
}

TEST(Timer, CountsOnlyRunningSpans)
{
    Timer t;
    EXPECT_FALSE(t.IsRunning());
    EXPECT_EQ(0.0, t.GetTime());
    t.Start();
    SleepMs(30);
    t.Stop();
    double first = t.GetTime();
    EXPECT_GE(first, 0.029);
    SleepMs(60);  // stopped: not counted
    // Exact equality holds because a stopped timer returns its stored sum.
    EXPECT_EQ(first, t.GetTime());
    t.Start();
    SleepMs(30);
    t.Stop();
    // Two spans of 30 ms make 60 ms; 1 ms is left for rounding.
    EXPECT_GE(t.GetTime(), 0.059);
    // GetTime() is in seconds and GetTicks() in milliseconds, so they differ by rounding alone.
    EXPECT_NEAR(t.GetTime() * 1000.0, (double)t.GetTicks(), 1.0);
}

TEST(Timer, ResetWhileRunningStartsFromZero)
{
    Timer t;
    t.Start();
    SleepMs(40);
    // a timer started just before the reset bounds what the reset one may
    // have counted since, however slowly the machine runs
    Timer since;
    since.Start();
    t.Reset();
    EXPECT_TRUE(t.IsRunning());
    const int64_t afterReset = t.GetTicks();
    EXPECT_LE(afterReset, since.GetTicks() + 1);
    since.Stop();
    double prev = t.GetTime();
    for (int i = 0; i < 100; i++) {
        double now = t.GetTime();
        ASSERT_GE(now, prev);
        prev = now;
    }
    t.Stop();
    t.Reset();
    EXPECT_FALSE(t.IsRunning());
    EXPECT_EQ(0, t.GetTicks());

    Timer outer, quick;
    outer.Start();
    quick.Start();
    quick.Stop();
    outer.Stop();
    // quick ran wholly inside outer; the 1 allows for rounding to whole ticks.
    EXPECT_LE(quick.GetTicks(), outer.GetTicks() + 1);
}

TEST(TimerDeathTest, StartTwiceOrStopTwiceAsserts)
{
    EXPECT_DEATH({ Timer t; t.Start(); t.Start(); }, "!this->running");
    EXPECT_DEATH({ Timer t; t.Stop(); }, "this->running");
}
