/*
 * Pins down the ring buffer that carries changed followers to the code that ticks them: its
 * capacity, its order across the wrap, and what happens to entries added during a drain. The queue
 * stores bare pointers, so the tests push the addresses of probes and compare the addresses that
 * come back. Each test starts with an empty queue whose write index is 0.
 */
#include "engine/parameters/ParameterChangeQueue.h"
#include "engine/parameters/Parameter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
/** A follower that only marks where it was ticked. */
struct Probe : Parameter
{
    void parameterValueChanged (int, float) override {}
    void tick (float) override {}
};

std::vector<Parameter*> drainAll (ParameterChangeQueue& queue)
{
    std::vector<Parameter*> taken;
    queue.drain ([&] (Parameter& p) { taken.push_back (&p); });
    return taken;
}

class ChangeQueue : public ::testing::Test
{
protected:
    std::unique_ptr<ParameterChangeQueue> queue = std::make_unique<ParameterChangeQueue>();
    // The vector is never resized, so the addresses pushed stay valid for the whole test.
    std::vector<Probe> probes = std::vector<Probe> (600);
};

TEST_F (ChangeQueue, HoldsAtMost8191EntriesAndAcceptsAgainAfterADrain)
{
    // One probe can fill the queue because the queue does not merge duplicates; a follower that
    // should wait only once has to see to that itself.
    for (int i = 0; i < 8191; ++i)
        ASSERT_TRUE (queue->push (&probes[0]));

    // A different probe is used for the refused push, so the count of 0 below shows that it did
    // not overwrite an accepted entry.
    EXPECT_FALSE (queue->push (&probes[1]));
    EXPECT_EQ (queue->getNumWaiting(), 8191);

    const auto taken = drainAll (*queue);
    EXPECT_EQ (taken.size(), 8191u);
    EXPECT_EQ (std::count (taken.begin(), taken.end(), &probes[1]), 0);
    EXPECT_EQ (queue->getNumWaiting(), 0);
    EXPECT_TRUE (queue->push (&probes[1]));
}

TEST_F (ChangeQueue, EntriesWrappingPastTheEndOfTheRingDrainInPushOrder)
{
    // Draining does not reset the indices, so the next push lands at 8000 and the 600 probes split
    // into 192 before the end of the ring and 408 after it.
    for (int i = 0; i < 8000; ++i)
        queue->push (&probes[0]);
    drainAll (*queue);

    std::vector<Parameter*> pushed;
    for (auto& probe : probes) // write index runs 8000 .. 8191, then 0 .. 407
    {
        queue->push (&probe);
        pushed.push_back (&probe);
    }

    EXPECT_EQ (drainAll (*queue), pushed);
}

TEST_F (ChangeQueue, AnEntryPushedWhileDrainingWaitsForTheNextDrain)
{
    queue->push (&probes[0]);
    queue->push (&probes[1]);
    int handled = 0;

    // The end of the drain is fixed when it starts. If it also took entries added by the handler,
    // a follower that re-queues itself would keep it running forever.
    queue->drain ([&] (Parameter& p)
                  {
                      ++handled;
                      queue->push (&p);
                  });

    EXPECT_EQ (handled, 2);
    EXPECT_EQ (queue->getNumWaiting(), 2);
}

// The drain frees its slots only after the last entry, so every entry it re-queues must still
// find room: any owner with fewer than 4096 followers does.
TEST_F (ChangeQueue, EveryEntryOfAHalfFullQueueCanRequeueWhileItDrains)
{
    // 4095 entries still held plus 4095 re-queued make 8190, which fits into 8191. With 4096 the
    // sum would be 8192 and the last push would fail.
    for (int i = 0; i < 4095; ++i)
        queue->push (&probes[(size_t) i % probes.size()]);

    int requeued = 0;
    queue->drain ([&] (Parameter& p) { requeued += queue->push (&p) ? 1 : 0; });

    EXPECT_EQ (requeued, 4095);
    EXPECT_EQ (queue->getNumWaiting(), 4095);
}

TEST_F (ChangeQueue, NullEntriesAreSkipped)
{
    queue->push (nullptr);
    queue->push (&probes[3]);
    EXPECT_EQ (drainAll (*queue), std::vector<Parameter*> { &probes[3] });
}
TEST_F (ChangeQueue, VisitingTheWaitingEntriesLeavesThemWaitingInPushOrder)
{
    for (int i = 0; i < 8000; ++i)
        queue->push (&probes[0]);
    drainAll (*queue);

    std::vector<Parameter*> pushed;
    for (auto& probe : probes) // across the end of the ring
    {
        queue->push (&probe);
        pushed.push_back (&probe);
    }
    // The null entry takes up a slot and counts as waiting, hence the extra 1 below, yet neither
    // the visit nor the drain hands it out.
    queue->push (nullptr);

    std::vector<Parameter*> visited;
    queue->forEachWaiting ([&] (Parameter& p) { visited.push_back (&p); });

    EXPECT_EQ (visited, pushed);
    EXPECT_EQ (queue->getNumWaiting(), (int) probes.size() + 1);
    EXPECT_EQ (drainAll (*queue), pushed);
}
} // namespace
