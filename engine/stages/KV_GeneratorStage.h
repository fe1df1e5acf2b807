#pragma once

#include "engine/parameters/StaticParameter.h"
#include "engine/parameters/XModdedProcessor.h"
#include "engine/stages/GeneratorStage.h"
#include "engine/voice/VintageMod.h"

#include <array>
#include <atomic>

// The oscillator section of one voice with its parameters: tuning, vintage drift, FM,
// PWM and aftertouch become the pitches and widths of the generator core. The owning
// voice runs the sub-block steps: updateModulation, then (while the voice sounds) render.
// Vintage, "VCOLfoMode" and "GlobalA440" may change on any thread; they only raise flags
// that the next sub-block acts on, so no other thread touches what the audio thread renders.
class KV_GeneratorStage : public XModdedProcessor, public KV_Value<float>::Listener
{
public:
    // The modulation sources other stages leave for this sub-block.
    struct Modulation
    {
        float lfoSine = 0.0f;          // -1 .. 1
        float lfoSquare = 0.0f;        // 0 or 1
        float sampleHoldOutput = 0.0f; // as left by the previous sub-block
        float sampleHoldLastMix = 0.0f; // last mix sample of the previous sub-block
    };
    static constexpr int adsrSlot = 11;

    KV_GeneratorStage (juce::AudioProcessorValueTreeState& tree, MacroManager& registry, float sampleRate,
                       vaxo::TimeUnit& timeUnit, VintageMod& vintage);
    ~KV_GeneratorStage() override;

    // The voice passes twice its own rate.
    void setSampleRate (float oscillatorRate) override;
    void setBuffers (WorkBufferBank& bank) override;
    void valueChanged (KV_Value<float>* value) override;

    // Voice side, audio thread.
    void setKeyboardPitches (int32_t vco1, int32_t vco2) noexcept;
    // The synthesiser's vibrato offset (16.16 octaves), retuning the three oscillators at once.
    void setVibratoPitch (int32_t offset) noexcept;
    void requestResync() noexcept { core._resync_pending = true; }
    void setVco2AftertouchPitchAmount (float amount) noexcept;
    void setVco2AftertouchPressure (float pressure) noexcept;
    void setVcoFmAftertouchAmount (int vco, float amount) noexcept;
    void setVcoFmAftertouchPressure (int vco, float pressure) noexcept;

    // Sub-block steps for n voice samples: pending settings, PWM and FM terms ...
    void updateModulation (int n, const Modulation& modulation) noexcept;
    // ... then, in sub-blocks in which the voice sounds, 2n oscillator samples and the mix;
    // the sub-oscillator only where the mixer may mix it, the noise only where the mixer may
    // mix it or the sample and hold reads it.
    struct MixerReads
    {
        bool subOscillator = true;
        bool noise = true;
    };
    void render (int n, SampleHoldStage& sampleHold, MixerReads mixerReads) noexcept;

    GeneratorStage& getCore() noexcept { return core; }
    // The block form runs unless VCO2 follows the sample-and-hold mix sample by sample.
    bool rendersPerSample() const noexcept;

private:
    struct VCO
    {
        explicit VCO (vaxo::TimeUnit& timeUnit, int index);

        XModParameter coarse, fine;
        StaticParameter fmLfoShape;
        XModParameter fmLfoDepth;
        StaticParameter fmEnvSource;
        XModParameter fmEnvDepth, pulseWidth;
        StaticParameter pwmSource;
        XModParameter pwmDepth;

        float _pwm_scale = 0.0f;
        float _lfo_fm_scale = 0.0f;
        float _env_fm_scale = 0.0f;
        float _at_pitch_amount = 0.0f;
        float _at_fm_amount = 0.0f;
        float _at_fm_term = 0.0f;
        int32_t _fm_countdown = 1;
        int32_t _env_fm_countdown = 1;
        // Switch values the scales were computed for.
        bool lfoShapeOn = false, envSourceOn = false, pwmSourceOn = false;
    };

    void bindFollowers();
    void updateVco1Tune() noexcept;
    void updateVco2Tune() noexcept;
    void updateSubTune() noexcept;
    void updateFmScales (int vco) noexcept;
    void updatePwmScale (int vco) noexcept;
    void applyPendingSettings() noexcept;
    void followSwitches() noexcept;

    GeneratorStage core;
    std::array<VCO, 2> vcos;
    XModParameter subCoarse, subFine;
    StaticParameter sync, lfoMode, noiseType;
    VintageMod& vintage;
    StaticParameter referenceTuning;

    std::atomic<bool> vintagePending { false };
    std::atomic<bool> lfoModePending { false };
    std::atomic<bool> lfoModeRequest { false };
    std::atomic<bool> referencePending { false };
    std::atomic<float> referenceRequest { 440.0f };
};
