#pragma once

#include "engine/dsp/Biquad.h"
#include "engine/dsp/SwitchCrossfade.h"
#include "engine/parameters/WorkBufferBank.h"
#include "engine/stages/Filter.h"
#include "engine/stages/GainRamp.h"
#include "engine/stages/MixerOutput.h"

#include <array>
#include <cstdint>

// The DSP state of a voice's mixer, filter and amplifier section: a four-channel mixer at
// 2 fs, the "4075" four-pole low-pass at 2 fs, the "4035" ladder and the "4023" two-pole
// filter at 4 fs between half-band resamplers, the crossfade between filter types, the
// high-pass and the VCA at fs. Works in place on the voice's shared work buffers. Each
// sub-block is recorded up to its filter paths, which MixerOutput runs, at once or, in a
// deferred block, for several voices together, before it finishes the sub-blocks in order.
class MixerStage
{
public:
    enum FilterModel { model4075 = 0, model4035 = 1, model4023 = 2 };
    static constexpr int noiseSlot = 8, mixSlot = 10, sampleHoldMixSlot = 9, adsrSlot = 11, arSlot = 12, outputSlot = 14;
    static constexpr int maxSubBlock = MixerOutput::capacity; // a sub-block's records fit the output

    MixerStage();
    virtual ~MixerStage() = default;

    void setSampleRate (float fs);
    void setBuffers (WorkBufferBank& bank) noexcept;
    // Zeroes the clearedSlots and every filter state, snaps ramps and smoother to their
    // targets, ends the crossfade.
    void clearBuffers() noexcept;
    // All of clearBuffers but the work buffers, which the voices share.
    void clearState() noexcept;
    static constexpr std::array<int, 6> clearedSlots { 2, 4, 6, 8, mixSlot, outputSlot };
    // Zeroes the filter, resampler and high-pass histories: filters that did not run hold
    // a snapshot of a signal that is gone, which new coefficients would turn into a burst.
    void clearFilterStates() noexcept;
    // Snaps the cutoff smoother and the mixer and VCA levels to their targets and ends the
    // crossfade on the selected type, so a voice starts from values set while it rested.
    void snapSmoothers() noexcept;

    // Mixer: channel 0 noise or ring modulation, 1 VCO1, 2 VCO2, 3 sub-oscillator.
    void setLevel (int channel, float gain) noexcept { levels[(size_t) channel].setTarget (gain); }
    // Whether channel's level, now or where it ramps to, is anything but exactly 0.
    bool isLevelOpen (int channel) const noexcept
    {
        const auto& level = levels[(size_t) channel];
        return level.getCurrent() != 0.0f || level.getTarget() != 0.0f;
    }
    void setChannel1Noise (bool noise) noexcept { ringInsteadOfNoise = ! noise; }
    void setSourceSlot (int channel, int slot) noexcept { sourceSlots[(size_t) channel] = slot; }

    // Filters.
    void selectFilterType (int type) noexcept { types.select (type); }
    void setResonance (float r) noexcept;
    void setCutoffTarget (float hertz) noexcept;
    void setVelocityOffset (float octaves) noexcept;
    // The modulation exponent x (octaves) for the sub-block to come.
    void setModulationExponent (float octaves) noexcept;
    // Audio-rate cutoff tracking of the sample-and-hold mix by d octaves per unit; 0 is off.
    void setAudioRateTracking (float d) noexcept;
    void setHighPassCutoff (float hertz) noexcept;

    // VCA.
    void setVcaGain (float g) noexcept { vcaGain.setTarget (g); }
    void setVcaAmount (float a) noexcept { vcaAmount.setTarget (a); }
    void setVcaEnvelopeSlot (int slot) noexcept { vcaEnvelopeSlot = slot; }
    void setVelocityGain (float g, bool active) noexcept;

    // One sub-block of n voice samples: mixer, filter, high-pass and VCA into slot 14;
    // a non-finite result leaves silence and resets the filters for the next sub-block.
    // Inside a deferred block it only records the sub-block.
    void process (int n) noexcept;

    // A block whose sub-blocks (at most MixerOutput::capacity samples in all) wait for
    // finishDeferredBlock; renderDeferredStep then gives their outputs in order.
    void beginDeferredBlock() noexcept;
    // The recorded filter paths, for their jobs.
    MixerOutput& getOutput() noexcept { return output; }
    // After the paths' jobs ran.
    void finishDeferredBlock() noexcept;
    void renderDeferredStep (float* out) noexcept;

    float getMaximumCutoff() const noexcept { return maximumCutoff; }
    float getTwoPoleDamping() const noexcept { return twoPoleDamping; }
    // The cutoff (Hz) the filters took last, at the block's last control sample.
    float getLastCutoff() const noexcept { return lastCutoff; }
    bool isCrossfading() const noexcept { return types.fade().is_fading(); }
    // The VCA's gain and envelope depth levels, current value plus target.
    float getVcaGainLevel() const noexcept { return vcaGain.getCurrent() + vcaGain.getTarget(); }
    float getVcaDepthLevel() const noexcept { return vcaAmount.getCurrent() + vcaAmount.getTarget(); }
    // The gain the VCA applied to the last sample it processed, before velocity.
    float getLastGain() const noexcept { return lastGain; }
    // The two-pole filter's settings, applied at the next clearBuffers.
    Tuning& getTuning() noexcept { return tuning; }

private:
    void mix (int m) noexcept;
    void computeCutoffs (int n) noexcept;
    // Records one sub-block for the output.
    void record (int n) noexcept;
    MixerOutput::Source recordModel (int model, int n) noexcept;
    // Each path's input and coefficients of the sub-block; they return their offset.
    int recordFourPoleInput (int n) noexcept;
    int recordLadderInput (int n) noexcept;
    int recordTwoPoleInput (int n) noexcept;
    void recordAmplifier (MixerOutput::Step& step) noexcept;
    float* slot (int index) noexcept { return (*bank)[(size_t) index].data(); }
    const int16_t* sixteenBit (int index) noexcept { return reinterpret_cast<const int16_t*> (slot (index)); }

    WorkBufferBank* bank = nullptr;
    float sampleRate = 44100.0f;

    // Mixer.
    std::array<GainRamp, 4> levels;
    std::array<int, 4> sourceSlots { noiseSlot, 3, 4, 6 };
    bool ringInsteadOfNoise = false;

    // Filter type switch: slot pair and crossfade.
    dsp::SwitchCrossfadeMulti types { model4075 };

    // Cutoff.
    float cutoffTarget = 16000.0f;
    float cutoffBase = 16000.0f;
    float smootherFactor = 0.0f;
    float velocityOffset = 0.0f;
    float modulationExponent = 0.0f;
    float audioRateTracking = 0.0f;
    float maximumCutoff = 21000.0f;
    float lastCutoff = 0.0f;
    std::array<float, 3> designedCutoffs { -1.0f, -1.0f, -1.0f }; // per model, block form
    std::array<float, maxSubBlock> cutoffs {};

    // "4075": the designs its recorded path runs.
    std::array<dsp::BiquadPrototype, 2> prototypes4075 = dsp::BiquadPrototype::lowpass_4075 (0.5);
    dsp::FourPolePath::Coefs steady4075 {};


    // "4023": the filter object its recorded path runs.
    Filter twoPole;
    Tuning tuning;
    float twoPoleDamping = 0.0f;

    // The three filter paths as recorded, high-pass, crossfade and VCA output.
    MixerOutput output { twoPole.get() };
    bool deferring = false;

    // High-pass.
    float highPassCutoff = 16.0f;
    float highPassLimit = 0.42f * 44100.0f;

    // VCA.
    GainRamp vcaGain, vcaAmount;
    int vcaEnvelopeSlot = arSlot;
    float velocityGain = 1.0f, previousVelocityGain = 1.0f;
    bool velocityGainActive = false;
    float lastGain = 0.0f;
};
