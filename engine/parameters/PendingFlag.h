#pragma once

#include <atomic>

/** Takes a flag another thread raises, on a thread that asks for it every block: when
    nothing is raised, as is usual, one plain read instead of a locked exchange, which
    would stall the pipeline on each ask. A raised flag is taken with the exchange. */
inline bool takePending (std::atomic<bool>& flag) noexcept
{
    return flag.load (std::memory_order_relaxed) && flag.exchange (false);
}
