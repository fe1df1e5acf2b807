/*
 * Producer side of the ring: the pointer is stored before writeEnd publishes it, and a full ring
 * changes nothing.
 */
#include "engine/parameters/ParameterChangeQueue.h"

bool ParameterChangeQueue::push (Parameter* entry) noexcept
{
    const int end = writeEnd.load (std::memory_order_relaxed);
    const int next = (end + 1) & mask;
    if (next == readStart.load (std::memory_order_acquire))
        return false;

    ring[(size_t) end] = entry;
    writeEnd.store (next, std::memory_order_release);
    return true;
}
