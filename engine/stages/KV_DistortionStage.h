#pragma once

#include "engine/dsp/DistortionCore.h"
#include "engine/parameters/StaticParameter.h"
#include "engine/parameters/XModdedProcessor.h"

#include <atomic>

// The global distortion: follows "DistGain", "DistTone", "DistState" and
// "DistortionType" and runs the oversampled distortion over each effect
// sub-block in place. Off or silent input passes unchanged; switching on fades in.
class KV_DistortionStage : public XModdedProcessor
{
public:
    KV_DistortionStage(juce::AudioProcessorValueTreeState& tree, float sampleRate, vaxo::TimeUnit& timeUnit,
                       MacroManager& registry);

    // Followers, then every rate-dependent state of the distortion. Audio stopped.
    void setSampleRate(float rate) override;

    // The "distortionOversamplingFactor" setting (0, 1, 2 for 4x, 8x, 16x), clamped to
    // that range. Only recorded: the distortion always runs four times oversampled.
    void setOversamplingSetting(int setting) noexcept;
    int getOversamplingFactor() const noexcept { return oversamplingFactor.load(); }

    // The distortion sequence on n samples at offset of every channel, in place.
    // Longer runs are split into sub-blocks of at most 64 samples.
    void processSubBlock(juce::AudioBuffer<float>& buffer, int offset, int n) noexcept;

private:
    void processPiece(juce::AudioBuffer<float>& buffer, int offset, int n) noexcept;

    DistortionCore core;
    XModParameter drive;
    XModParameter tone;
    StaticParameter state;
    StaticParameter type;
    std::atomic<int> oversamplingFactor { DistortionCore::factor };
    bool previouslyActive = false;
};
