#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Which bus layouts the processor accepts: its one output bus in mono or stereo.
// It has no input bus, so the input side is not examined.
namespace BusLayouts
{
bool isSupported(const juce::AudioProcessor::BusesLayout& layout);
} // namespace BusLayouts
