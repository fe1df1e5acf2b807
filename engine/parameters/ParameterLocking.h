#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Locking of host parameters by ID, as the effects' lock switches use it. */
namespace ParameterLocking
{
/** Sets the lock flag of every listed parameter that has one, and of the 14 XMod
    sub-parameters of those that are modulatable. IDs the tree does not hold are skipped;
    values are not changed. Message thread. */
void lockParameters (juce::AudioProcessorValueTreeState& tree, const juce::StringArray& ids, bool locked);
} // namespace ParameterLocking
