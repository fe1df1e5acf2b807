#include "engine/voice/MidiMessageMapper.h"

#include <algorithm>

void MidiMessageMapper::process (float value)
{
    for (const int index : callOrder)
    {
        // A NaN amount counts as not 0.
        if (amountParameters[(size_t) index]->getValue() != 0.0f)
            destinations[(size_t) index] (value);
    }
}

void MidiMessageMapper::addToCallOrder (const juce::String& id, int index)
{
    const auto position = std::lower_bound (orderedIds.begin(), orderedIds.end(), id);
    if (position != orderedIds.end() && *position == id)
        return;
    callOrder.insert (callOrder.begin() + (position - orderedIds.begin()), index);
    orderedIds.insert (position, id);
}
