#pragma once

#include "engine/parameters/StaticParameter.h"
#include "engine/parameters/XModdedProcessor.h"
#include "engine/stages/SampleHoldStage.h"

// The sample-and-hold section of one voice with its parameters. The owning voice mixes
// while it renders the oscillators (through the generator), then calls sampleAndLag.
class KV_SampleHoldStage : public XModdedProcessor
{
public:
    KV_SampleHoldStage (juce::AudioProcessorValueTreeState& tree, float sampleRate, vaxo::TimeUnit& timeUnit,
                        MacroManager& registry);

    // The voice's base rate; the followers get twice that.
    void setSampleRate (float fs) override;
    void setBuffers (WorkBufferBank& bank) override;

    // After the mix of a sub-block of n voice samples: sample on request, then lag.
    void sampleAndLag (int n, bool requested) noexcept { core.sampleAndLag (2 * (int64_t) n, requested); }
    // True when the LFO clocks the stage ("SHTriggerSource" 1), false for the keyboard.
    bool clockedByLfo() noexcept { return triggerSource.getValue() != 0.0f; }

    SampleHoldStage& getCore() noexcept { return core; }

private:
    SampleHoldStage core;
    StaticParameter source1;
    XModParameter level1;
    StaticParameter source2;
    XModParameter level2;
    XModParameter outputLag;
    StaticParameter triggerSource;
};
