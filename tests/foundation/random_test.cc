/*
 * Checks the generator against known values for two seeds, and that its state belongs to the
 * thread: a new thread begins at 41, the first value of seed 1, whatever its parent seeded.
 */
#include <gtest/gtest.h>
#include <thread>
#include "foundation/util/random.h"

// The first values of the classic generator at seed 1 and seed 42.
TEST(Random, KnownSequences)
{
    Util::SRand(1);
    const int seed1[] = { 41, 18467, 6334, 26500, 19169 };
    for (int v : seed1) EXPECT_EQ(v, Util::Rand());
    Util::SRand(42);
    const int seed42[] = { 175, 400, 17869, 30056, 16083 };
    for (int v : seed42) EXPECT_EQ(v, Util::Rand());
}

TEST(Random, StatePerThreadStartsAtOne)
{
    Util::SRand(99);
    Util::Rand();
    int first = -1;
    std::thread t([&] { first = Util::Rand(); });
    t.join();
    EXPECT_EQ(41, first);
}
