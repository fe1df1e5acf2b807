/*
 * Checks a flag that one thread raises and another polls, running a callback when it finds the
 * flag up. Several raises before a poll merge into one run.
 */
#include "processor/KV_ThreadSafeFlag.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
TEST(ThreadSafeFlag, RunsItsCallbackOncePerRaise)
{
    int runs = 0;
    KV_ThreadSafeFlag flag([&runs] { ++runs; });

    flag.runIfRaised();
    EXPECT_EQ(runs, 0) << "lowered at construction";

    flag.raise();
    flag.raise();
    EXPECT_TRUE(flag.isRaised());
    flag.runIfRaised();
    flag.runIfRaised();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(flag.isRaised());
}

TEST(ThreadSafeFlag, ARaiseDuringTheCallbackIsServedNextTime)
{
    int runs = 0;
    KV_ThreadSafeFlag* self = nullptr;
    KV_ThreadSafeFlag flag([&] {
        if (++runs == 1)
            self->raise();
    });
    self = &flag;

    flag.raise();
    flag.runIfRaised();
    // This holds only if the flag is lowered before the callback runs; lowering it afterwards
    // would wipe out the raise made inside.
    EXPECT_TRUE(flag.isRaised());
    flag.runIfRaised();
    EXPECT_EQ(runs, 2);
}

TEST(ThreadSafeFlagThreads, TheLastRequestIsNeverLost)
{
    // The message thread stores a value and raises; the audio thread reads it when run.
    std::atomic<int> pending { 0 };
    int applied = 0;
    KV_ThreadSafeFlag flag([&] { applied = pending.load(); });
    std::atomic<bool> done { false };

    std::thread audio([&] {
        while (! done.load())
            flag.runIfRaised();
        // Serves a raise that came after the last poll but before done was seen.
        flag.runIfRaised();
    });
    for (int i = 1; i <= 20000; ++i)
    {
        // The value must be stored before the raise, or the callback could use up the raise while
        // reading the old value.
        pending.store(i);
        flag.raise();
    }
    done.store(true);
    audio.join();
    EXPECT_EQ(applied, 20000);
}
} // namespace
