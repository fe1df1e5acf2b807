/*
 * Keeps a single processor alive for the whole run and renders one stereo block through it,
 * aborting if any sample is infinite or not a number.
 */
#include "tests/fuzz/ProcessorHarness.h"

#include "tests/fuzz/FuzzSupport.h"

#include <cmath>

namespace
{
constexpr int blockSize = 128;
}

Morvex3AudioProcessor& fuzz::processor()
{
    static auto& instance = []() -> Morvex3AudioProcessor& {
        // Must precede the constructor, which needs the framework running and the folders
        // redirected.
        scratch();
        auto* created = new Morvex3AudioProcessor(); // lives as long as the run
        created->setRateAndBufferSizeDetails(48000.0, blockSize);
        created->prepareToPlay(48000.0, blockSize);
        return *created;
    }();
    return instance;
}

void fuzz::renderOneBlock()
{
    juce::AudioBuffer<float> buffer(2, blockSize);
    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::noteOn(1, 60, (juce::uint8) 100), 0);
    // The key is released on the last sample, so no held note carries over to the next input.
    midi.addEvent(juce::MidiMessage::noteOff(1, 60), blockSize - 1);
    processor().processBlock(buffer, midi);

    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            check(std::isfinite(buffer.getSample(c, i)), "a rendered block is finite");
}
