#include "engine/voice/MidiMessageMapper.h"

void MidiMessageMapper::process (float value)
{
    for (const auto& [id, index] : indexById)
    {
        // A NaN amount counts as not 0.
        if (amountParameters[(size_t) index]->getValue() != 0.0f)
            destinations[(size_t) index] (value);
    }
}

Parameter* MidiMessageMapper::getAmount (const juce::String& id) const
{
    const auto found = indexById.find (juce::Identifier (id));
    return found != indexById.end() ? amountParameters[(size_t) found->second].get() : nullptr;
}
