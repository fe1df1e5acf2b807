#include "engine/parameters/ParameterChangeQueue.h"

bool ParameterChangeQueue::push (Parameter* entry) noexcept
{
    int start1, size1, start2, size2;
    fifo.prepareToWrite (1, start1, size1, start2, size2);

    if (size1 + size2 == 0)
        return false;

    ring[(size_t) (size1 > 0 ? start1 : start2)] = entry;
    fifo.finishedWrite (1);
    return true;
}

int ParameterChangeQueue::takeWaiting() noexcept
{
    // Most drains find nothing: leave the read position alone then.
    const int ready = fifo.getNumReady();
    if (ready == 0)
        return 0;

    int start1, size1, start2, size2;
    fifo.prepareToRead (ready, start1, size1, start2, size2);

    std::copy_n (ring.begin() + start1, size1, readOut.begin());
    std::copy_n (ring.begin() + start2, size2, readOut.begin() + size1);

    const int count = size1 + size2;
    fifo.finishedRead (count);
    return count;
}
