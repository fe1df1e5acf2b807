#pragma once

#include "engine/parameters/StaticParameter.h"
#include "engine/parameters/XModdedProcessor.h"
#include "engine/stages/MixerStage.h"

#include <atomic>
#include <functional>

// The mixer, filter and amplifier section of one voice with its parameters. The owning
// voice calls processSubBlock once per sub-block, after the generator and the
// sample-and-hold stage. Switch parameters may change on any thread: they are stored
// and take effect at the next sub-block.
class KV_MixerStage : public XModdedProcessor
{
public:
    // The per-sub-block modulation sources of the voice.
    struct Modulation
    {
        float lfoSine = 0.0f;          // -1 .. 1
        float sampleHoldOutput = 0.0f;
        float aftertouch = 0.0f;       // the voice's routed aftertouch value
        int32_t keyboardPitch = 0;     // 16.16 octaves
    };

    KV_MixerStage (juce::AudioProcessorValueTreeState& tree, float sampleRate, vaxo::TimeUnit& timeUnit,
                   MacroManager& registry);

    void setSampleRate (float fs) override;
    void setBuffers (WorkBufferBank& bank) override;
    void setAftertouchPressure (float pressure) override;
    void noteOn (int note, float velocity) override;
    void clearBuffers() noexcept { core.clearBuffers(); }

    // Written by the voice's aftertouch and velocity mappers.
    void setCutoffAftertouchAmount (float amount) noexcept;
    void setModulationAftertouchAmount (float amount) noexcept;
    void setEnvelopeVelocityTerm (float term) noexcept;
    void setVcaModulationVelocitySensitivity (float sensitivity) noexcept;

    // Mixer, filter, high-pass and VCA for n voice samples into slot 14.
    void processSubBlock (int n, const Modulation& modulation) noexcept;

    MixerStage& getCore() noexcept { return core; }
    // Whether mixer channel (0 noise or ring, 1 VCO1, 2 VCO2, 3 sub-oscillator) may read its
    // source in the sub-block to come: its level is open or a modulator could open it.
    bool mayMix (int channel) noexcept;

    // Called after "VCAModSource" changed, on the thread that changed it.
    std::function<void()> onModulationSourceChange;

private:
    void bindFollowers();
    void updateCutoffModulation() noexcept;
    void updateVcaAmount() noexcept;
    void applySwitches() noexcept;

    MixerStage core;
    XModParameter cutoff, resonance;
    StaticParameter filterType, noiseRingMod;
    XModParameter noiseAmp;
    StaticParameter vco1Shape;
    XModParameter vco1Amp;
    StaticParameter vco2Shape;
    XModParameter vco2Amp;
    StaticParameter subShape;
    XModParameter subAmp;
    StaticParameter vcaModSource;
    XModParameter vcaModAmount, vcaGain, keyboardTrack, lfoModDepth, envModDepth;
    StaticParameter keyboardTrackSwitch, lfoModSource, envModSource;
    XModParameter highPassCutoff, cutoffVelocity, vcaVelocity;

    std::atomic<bool> switchesChanged { true };
    float velocity = 0.0f;
    float cutoffAftertouchAmount = 0.0f;
    float modulationAftertouchAmount = 0.0f;
    float envelopeVelocityTerm = 0.0f;
    float vcaModulationVelocitySensitivity = 0.0f;

    // Cutoff modulation amounts and their countdown.
    bool keyboardSwitchOn = false, lfoSourceOn = false, envSourceOn = false;
    float amountK = 0.0f, amountL = 0.0f, amountE = 0.0f, amountPa = 0.0f;
    int32_t modulationCountdown = 1;
};
