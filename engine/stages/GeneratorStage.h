#pragma once

#include "engine/dsp/Interpolator.h"
#include "engine/dsp/NoiseGen.h"
#include "engine/dsp/OscSyncWavetableSub.h"
#include "engine/dsp/OscWavetableSub.h"
#include "engine/parameters/WorkBufferBank.h"
#include "engine/stages/SampleHoldStage.h"

#include <array>
#include <atomic>
#include <cstdint>

// The DSP state of a voice's oscillator section: VCO1, VCO2 (hard-sync slave of VCO1),
// the sub-oscillator and the noise generator, with the pitch terms (16.16 octaves) that
// the owning stage computes. Renders into the work-buffer slots 2 to 8 at the oscillator
// rate (twice the voice rate): 16-bit saw and pulse samples, float noise.
class GeneratorStage
{
public:
    using Osc = dsp::OscWavetableSub<dsp::Interpolator::CubicHermite, 12, 12, short, 1l, 2l>;
    using SyncOsc = dsp::OscSyncWavetableSub<dsp::Interpolator::CubicHermite, 12, 12, 16, 8, short, 1l, 2l>;
    static constexpr int saw1Slot = 2, pulse1Slot = 3, saw2Slot = 4, pulse2Slot = 5, subSawSlot = 6,
                         subSquareSlot = 7, noiseSlot = 8;

    GeneratorStage();
    virtual ~GeneratorStage() = default;

    void setSampleRate (float oscillatorRate);
    // A new reference of A: only the oscillators' maximum pitch changes.
    void setReferenceFrequency (float hertz) noexcept;
    void setBuffers (WorkBufferBank& bank) noexcept;

    void compute_and_update_vco_1_final_pitch() noexcept;
    void compute_and_update_vco_2_final_pitch() noexcept;
    void compute_and_update_vco_3_final_pitch() noexcept;
    void update_vco_2_pitch_sum() noexcept { _vco2_pitch_sum = _vco2_note + _vco2_tune + _vco2_env_fm + _vibrato_pitch; }
    // After a term every oscillator shares (the key pitches, the vibrato) changed.
    void update_all_pitches() noexcept;

    // Requests the width 0.5 - base - PWM term, limited to 0.01 .. 0.499, for VCO vco (0 or 1).
    void request_pulse_width (int vco) noexcept;

    // Applies the waiting width requests and a pending sync alignment: the start of a rendered sub-block.
    void start_rendering() noexcept;
    // Renders m oscillator samples of every generator, then the sample-and-hold mix of the block.
    void render_block (int64_t m, SampleHoldStage& sampleHold) noexcept;
    // Renders m samples one at a time, VCO2 following the sample-and-hold mix with scale
    // lfoFmScale from the sample after each mix sample.
    void render_per_sample (int64_t m, SampleHoldStage& sampleHold, float lfoFmScale) noexcept;

    // Whether anything reads the sub-oscillator and the noise in the sub-block to come. An
    // unread one renders nothing: the sub-oscillator's phase runs on, the noise's colour
    // filter rests, to start again from silence when the noise is read again.
    void set_readers (bool subOscillatorRead, bool noiseRead) noexcept;

    dsp::NoiseGen& noise() noexcept { return _noise; }
    const Osc& osc1() const noexcept { return _osc1; }
    const SyncOsc& osc2() const noexcept { return _osc2; }
    const Osc& osc3() const noexcept { return _osc3; }
    int32_t get_max_pitch() const noexcept { return _max_pitch; }

    float _sample_freq = 88200.0f;
    int64_t _sample_count = 0;
    float _ref_freq = 440.0f;
    int32_t _vco1_note = 0;
    int32_t _vco1_tune = 0;
    int32_t _vco1_fm = 0;
    int32_t _vco2_note = 0;
    int32_t _vco2_tune = 0;
    int32_t _vco2_env_fm = 0;
    int32_t _vco2_pitch_sum = 0;
    int32_t _vco2_lfo_fm = 0;
    int32_t _sub_tune = 0;
    int32_t _vibrato_pitch = 0; // the synthesiser's pressure-pad vibrato, on all three oscillators
    std::array<float, 2> _pw_base { 0.5f, 0.5f };
    std::array<float, 2> _pwm_term { 0.0f, 0.0f };
    std::array<Osc::PulseWidth, 2> _pw_request { Osc::PulseWidth { 0x7FBE7700u, 33 }, Osc::PulseWidth { 0x7FBE7700u, 33 } };
    std::array<bool, 2> _pw_pending { true, true };
    std::atomic<bool> _sync_on { false };
    bool _resync_pending = false;
    bool _lfo_mode = false;

private:
    void sample_at (int64_t i) noexcept;
    static int32_t limited (int64_t pitch, int32_t max_pitch) noexcept;

    int32_t _max_pitch = 0;
    int16_t* _saw1_out = nullptr;
    int16_t* _pulse1_out = nullptr;
    int16_t* _saw2_out = nullptr;
    int16_t* _pulse2_out = nullptr;
    int16_t* _sub_saw_out = nullptr;
    int16_t* _sub_square_out = nullptr;
    float* _noise_out = nullptr;
    Osc _osc1;
    SyncOsc _osc2;
    Osc _osc3;
    dsp::NoiseGen _noise;
    bool _sub_read = true;
    bool _noise_read = true;
};
