#pragma once

#include "engine/parameters/AudioProcessorBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The patch manager of the processor that owns a parameter tree, which the
// global effect stages listen to; null when the owner is not an engine object.
inline Morvex_PatchManager* patchManagerOwning(juce::AudioProcessorValueTreeState& tree)
{
    if (auto* owner = dynamic_cast<AudioProcessorBase*>(&tree.processor))
        return owner->getPatchManager();
    return nullptr;
}
