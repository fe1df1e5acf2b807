#pragma once

#include "engine/dsp/LfoModule.h"
#include "engine/dsp/TimeUnit.h"
#include "engine/parameters/Modulator.h"
#include "engine/parameters/RampedQueueableParameter.h"
#include "engine/parameters/StaticParameter.h"

#include <array>

/** The tempo-synced LFO of one XMod parameter: period and fade-in in beats, ten shapes
    (two of them inverted), sample and hold, smoothing, restart phase on notes unless
    free-running, and an exponential fade-in from -60 dB. */
class XLfo : public Modulator
{
public:
    /** Shape index to the index the shape switch reads. */
    static const std::array<int, 10> WF_TYPE;

    XLfo (XModParameter& owner, vaxo::TimeUnit& timeUnit);

    void attachParameters (juce::AudioProcessorValueTreeState& tree, const juce::String& parentId) override;
    float getValue() override;
    void setSampleRate (float rate) override;
    void tick (float n) override;
    void clearBuffers() override;
    void updateTempo() override;

    /** The oscillator as of the last note applied: a silent LFO applies notes when next needed. */
    const dsp::LfoModule& getModule() const noexcept { return module; }
    double getFadeGain() const noexcept { return fadeGain; }
    float getPolarity() const noexcept { return polarity; }
    bool isFreeRunning() const noexcept { return freeRunning; }

private:
    /** Restarts the phase (unless free-running) and the fade-in. */
    void startNote (float velocity) override;
    void setRate (float beats);
    void setDepth (float value);
    void setShape (float value);
    void setResync (float value);
    void setFadeIn (float beats);
    void updateFadeCoefficient() noexcept;
    double fadeStartValue() const noexcept;

    dsp::LfoModule module;
    float fadeSampleRate = 44100.0f;
    float fadeTime = 0.0f;
    float fadeStartGain = 0.001f;
    double fadeGain = 1.0;
    double fadeCoefficient = 1.0;
    float polarity = 1.0f;
    float resyncPhase = 0.0f;
    int freeRunningThreshold = 99; // hundredths
    bool freeRunning = false;
    RampedQueueableParameter rate, depthFollower;
    StaticParameter shape;
    RampedQueueableParameter sampleHold, smoothing, resync, fadeIn;
    vaxo::TimeUnit& timeUnit;
};
