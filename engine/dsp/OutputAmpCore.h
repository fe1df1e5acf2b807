#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The last gain of the signal path: a fixed -4 dB trim, then the output level,
// ramped linearly across a block whenever it changed since the previous one.
// Both gains start at 0, so the first block rises from silence. Audio thread only.
class OutputAmpCore
{
public:
    static constexpr float trim = 0.63095734f; // 10^(-0.2), -4 dB

    void setGain(float linear) noexcept { gain = linear; }

    // Applies trim and level to the first n samples of every channel.
    void process(juce::AudioBuffer<float>& buffer, int n) noexcept;

private:
    float gain = 0.0f;
    float previousGain = 0.0f;
};
