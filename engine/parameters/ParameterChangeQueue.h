#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <utility>

class Parameter;

/** A lock-free ring of follower pointers with one producer and one consumer:
    the framework's FIFO index rule over 8192 slots, so at most 8191 entries
    wait; a push to a full queue is dropped. The drain copies every waiting
    entry into a read-out array and frees the slots before any entry runs, so
    entries pushed while it runs wait for the next drain. */
class ParameterChangeQueue
{
public:
    static constexpr int bufferSize = 8192;

    ParameterChangeQueue() = default;

    /** Adds one entry; false when the queue was full. */
    bool push (Parameter* entry) noexcept;

    int getNumWaiting() const noexcept { return fifo.getNumReady(); }

    /** Takes out all entries waiting now, oldest first, and calls handle on each non-null one. */
    template <typename Handler>
    void drain (Handler&& handle)
    {
        const int count = takeWaiting();

        // The entries are usually cold (a patch load queues dozens to each): fetch them all at once.
        for (int i = 0; i < count; ++i)
            prefetch (readOut[(size_t) i]);
        for (int i = 0; i < count; ++i)
            if (auto* entry = readOut[(size_t) i])
                handle (*entry);
    }

    /** Calls visit on each non-null entry waiting now, oldest first, and leaves them waiting. */
    template <typename Visitor>
    void forEachWaiting (Visitor&& visit)
    {
        int start1, size1, start2, size2;
        fifo.prepareToRead (fifo.getNumReady(), start1, size1, start2, size2);
        for (const auto& [start, size] : { std::pair { start1, size1 }, std::pair { start2, size2 } })
            for (int i = start; i < start + size; ++i)
                prefetch (ring[(size_t) i]);
        for (const auto& [start, size] : { std::pair { start1, size1 }, std::pair { start2, size2 } })
            for (int i = start; i < start + size; ++i)
                if (auto* entry = ring[(size_t) i])
                    visit (*entry);
    }

private:
    int takeWaiting() noexcept;
    /** Asks the cache for the lines of a follower that a tick reads. */
    static void prefetch (const Parameter* entry) noexcept
    {
        if (entry == nullptr)
            return;
        const auto* bytes = reinterpret_cast<const char*> (entry);
        __builtin_prefetch (bytes);
        __builtin_prefetch (bytes + 64);
        __builtin_prefetch (bytes + 128);
    }

    juce::AbstractFifo fifo { bufferSize };
    std::array<Parameter*, bufferSize> ring {};
    std::array<Parameter*, bufferSize> readOut {};

    JUCE_DECLARE_NON_COPYABLE (ParameterChangeQueue)
};
