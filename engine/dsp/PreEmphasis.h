#pragma once

#include "engine/dsp/TdfSection.h"

#include <juce_dsp/juce_dsp.h>

#include <atomic>

// A pair of shelving filters around a non-linearity: the pre filter tilts the
// signal before it, the post filter takes the tilt back after it. Gains and
// corners glide over 0.1 ms; coefficients are recomputed per sample only while
// they glide. Two channels. Setters may run on any thread; processing on the
// audio thread only, with no allocation.
class KV_PreEmphasis
{
public:
    enum FilterType
    {
        lowShelf = 0,
        highShelf = 1
    };

    explicit KV_PreEmphasis(FilterType type);

    // Allocation-free; the int argument is not used.
    void prepareToPlay(float sampleRate, int);

    void setPreGain(float dB) noexcept { preGain.setTarget(dB); }
    void setPostGain(float dB) noexcept { postGain.setTarget(dB); }
    void setPreFrequency(float hz) noexcept { preFrequency.setTarget(hz); }
    void setPostFrequency(float hz) noexcept { postFrequency.setTarget(hz); }

    void processPreReplacing(float* samples, int channel, int count) noexcept;
    void processPostReplacing(float* samples, int channel, int count) noexcept;

    // True while no gain or corner glides: both directions keep their coefficients for the
    // block to come, so their sections may run inside a loop of their owner's.
    bool isSteady() const noexcept { return ! isGliding(0) && ! isGliding(1); }
    // Normalised coefficients b0, b1, b2, a1, a2 of direction 0 (pre) or 1 (post).
    const float* coefficientsOf(int direction) const noexcept;
    TdfSection& sectionOf(int direction, int channel) noexcept;

private:
    // A value that glides linearly to a new target over a fixed number of steps.
    class SmoothedValue
    {
    public:
        explicit SmoothedValue(float initial) noexcept;
        void setTarget(float value) noexcept;
        void prepare(float sampleRate) noexcept;
        bool needsStep() const noexcept { return remaining > 0 || changed.load(); }
        float step() noexcept;

    private:
        static constexpr float rampTime = 1e-4f;
        std::atomic<float> target;
        std::atomic<bool> changed { true };
        float current;
        float lastTarget;
        int remaining = 0;
        int rampSteps = 0;
        float increment = 0.0f;
    };

    using Coefficients = juce::dsp::IIR::Coefficients<float>;

    void updateCoeffs(int direction) noexcept;
    bool isGliding(int direction) const noexcept;
    void process(TdfSection& section, int direction, float* samples, int count) noexcept;

    float sampleRate = 48000.0f;
    static constexpr float Q = 0.70710677f;
    SmoothedValue preGain { 6.0f };
    SmoothedValue postGain { 6.0f };
    SmoothedValue preFrequency { 150.0f };
    SmoothedValue postFrequency { 150.0f };
    // Each direction's two channel filters share one coefficient set, updated in place.
    Coefficients::Ptr preCoefficients;
    Coefficients::Ptr postCoefficients;
    TdfSection preSections[2];
    TdfSection postSections[2];
    FilterType filterType;
};
