#pragma once

#include "engine/dsp/MatrixReverb.h"
#include "engine/dsp/ReverbPresets.h"
#include "engine/parameters/RampedParameter.h"
#include "engine/parameters/StaticParameter.h"
#include "engine/parameters/XModdedProcessor.h"

#include <atomic>

// The global stereo reverb: follows the eight reverb parameters, reads them once
// per effect sub-block and adds the reverberated signal to it in place (the dry
// signal is never attenuated). Owns the five factory presets. A clear request
// mutes the reverb while its buffers are zeroed over the following sub-blocks.
class KV_ReverbStage : public XModdedProcessor
{
public:
    KV_ReverbStage(juce::AudioProcessorValueTreeState& tree, float sampleRate, vaxo::TimeUnit& timeUnit,
                   MacroManager& registry);

    // Followers, then the networks and predelays re-made for rate. Audio stopped.
    void setSampleRate(float rate) override;

    // Sets the host parameters to preset index (0..4; others are ignored). Message thread.
    void applyPreset(int index);

    // Asks the next sub-block to empty the reverb; any thread.
    void requestClear() noexcept { clearRequest.store(true); }

    // The reverb sequence on n samples at offset of every channel, in place; any length.
    void processSubBlock(juce::AudioBuffer<float>& buffer, int offset, int n) noexcept;

private:
    RampedParameter size;
    XModParameter damping;
    XModParameter decay;
    RampedParameter predelay;
    XModParameter modulationRate;
    XModParameter modulationDepth;
    XModParameter mix;
    float previousMix = 0.0f;
    StaticParameter state;
    MatrixReverb reverb;
    juce::AudioBuffer<float> wet { 2, MatrixReverb::maxChunk };
    std::array<juce::ValueTree, ReverbPresets::count> presets;
    std::atomic<bool> clearRequest { false };
};
