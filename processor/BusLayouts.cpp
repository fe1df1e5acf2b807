/*
 * Judges a layout by its main output alone; a disabled output is refused.
 */
#include "processor/BusLayouts.h"

bool BusLayouts::isSupported(const juce::AudioProcessor::BusesLayout& layout)
{
    const auto output = layout.getMainOutputChannelSet();
    return output == juce::AudioChannelSet::mono() || output == juce::AudioChannelSet::stereo();
}
