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
