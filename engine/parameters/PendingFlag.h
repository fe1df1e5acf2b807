#pragma once

#include <atomic>

/** Takes a flag another thread raises, on a thread that asks for it again and again (every
    block, sub-block or timer tick): when nothing is raised, as is usual, one plain read
    instead of a locked exchange, which would stall the pipeline on each ask. A raised flag
    is taken with the exchange, which orders what the raiser wrote before it. */
inline bool takePending (std::atomic<bool>& flag) noexcept
{
    return flag.load (std::memory_order_relaxed) && flag.exchange (false);
}
