#include "processor/PluginProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The framework's standalone host builds the processor through this factory.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new Morvex3AudioProcessor();
}
