/*
 * Hands one value to the destinations whose amount is live, walking a list kept sorted by ID.
 */
#include "engine/voice/MidiMessageMapper.h"

#include <algorithm>

void MidiMessageMapper::process (float value)
{
    for (const auto& [id, index] : callOrder)
    {
        // A NaN amount counts as not 0.
        if (amountParameters[(size_t) index]->getValue() != 0.0f)
            destinations[(size_t) index] (value);
    }
}

void MidiMessageMapper::addToCallOrder (const juce::String& id, int index)
{
    const auto position = std::lower_bound (callOrder.begin(), callOrder.end(), id,
                                            [] (const Entry& entry, const juce::String& key) { return entry.id < key; });
    // The duplicate still occupies its place in amountParameters and destinations, so later
    // indices stay right.
    if (position != callOrder.end() && position->id == id)
        return;
    callOrder.insert (position, { id, index });
}
