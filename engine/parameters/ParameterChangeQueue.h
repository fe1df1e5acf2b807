#pragma once

#include "engine/parameters/Parameter.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>

/** A lock-free ring of follower pointers with one producer and one consumer over
    8192 slots, one always left free, so at most 8191 entries wait; a push to a full
    queue is dropped. The drain runs the entries waiting when it starts, in place, and
    frees their slots after the last one, so entries pushed while it runs wait for the
    next drain. A follower waits at most once, so an owner with fewer than 4096
    followers always finds room to re-queue the ones it drains. */
class ParameterChangeQueue
{
public:
    static constexpr int bufferSize = 8192;

    ParameterChangeQueue() = default;

    /** Adds one entry; false when the queue was full. */
    bool push (Parameter* entry) noexcept;

    /** The entries waiting, those of a drain still running included. */
    int getNumWaiting() const noexcept { return waitingFrom (readStart.load (std::memory_order_relaxed)); }

    /** Takes out all entries waiting now, oldest first, and calls handle on each non-null one. */
    template <typename Handler>
    void drain (Handler&& handle)
    {
        // Most drains find nothing: leave the read position alone then.
        const int start = readStart.load (std::memory_order_relaxed);
        const int count = forEachWaiting (handle);
        if (count > 0)
            readStart.store ((start + count) & mask, std::memory_order_release);
    }

    /** Calls visit on each non-null entry waiting now, oldest first, and leaves them waiting;
        returns how many entries (null ones too) it looked at. */
    template <typename Visitor>
    int forEachWaiting (Visitor&& visit)
    {
        const int ready = getNumWaiting();
        if (ready == 0)
            return 0;

        // The entries are usually cold (a patch load queues dozens to each): fetch them all at once.
        forEachSlot (ready, prefetch);
        forEachSlot (ready, [&visit] (Parameter* entry)
        {
            if (entry != nullptr)
                visit (*entry);
        });
        return ready;
    }

    /** Asks the cache for the entries waiting now, ahead of the drain that takes them. */
    void prefetchWaiting() const noexcept
    {
        if (const int ready = getNumWaiting(); ready > 0)
            forEachSlot (ready, prefetch);
    }

private:
    static void prefetch (const Parameter* entry) noexcept
    {
        if (entry != nullptr)
            entry->prefetchChangeState();
    }

    static constexpr int mask = bufferSize - 1;
    static_assert ((bufferSize & mask) == 0);

    int waitingFrom (int start) const noexcept
    {
        return (writeEnd.load (std::memory_order_acquire) - start) & mask;
    }

    /** Calls f on the first `ready` waiting slots, oldest first. */
    template <typename F>
    void forEachSlot (int ready, F&& f) const
    {
        const int start = readStart.load (std::memory_order_relaxed);
        for (int i = 0; i < ready; ++i)
            f (ring[(size_t) ((start + i) & mask)]);
    }

    // Each index is written by one side only, published with a release store and read by
    // the other side with an acquire load; on their own lines, so neither side's writes
    // evict what the other reads.
    alignas (64) std::atomic<int> readStart { 0 };
    alignas (64) std::atomic<int> writeEnd { 0 };
    std::array<Parameter*, bufferSize> ring {};

    JUCE_DECLARE_NON_COPYABLE (ParameterChangeQueue)
};
