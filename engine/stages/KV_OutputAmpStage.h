#pragma once

#include "engine/dsp/OutputAmpCore.h"
#include "engine/parameters/XModdedProcessor.h"

// The last stage: follows the modulatable "OutputAmp" and applies it, after the
// fixed -4 dB trim, to the whole output block, ramping each change across a block.
class KV_OutputAmpStage : public XModdedProcessor
{
public:
    KV_OutputAmpStage(juce::AudioProcessorValueTreeState& tree, float sampleRate, vaxo::TimeUnit& timeUnit,
                      MacroManager& registry);

    // Drains the stage's queues, then applies trim and level to the first n samples.
    void processBlock(juce::AudioBuffer<float>& buffer, int n) noexcept;

private:
    OutputAmpCore core;
    XModParameter outputLevel;
};
