#pragma once

#include "engine/dsp/LfoOscillators.h"

#include <algorithm>
#include <cstddef>

namespace dsp
{
/** Low-frequency oscillator of ten shapes, then an optional sample and hold and an
    optional one-pole smoothing, advanced a block at a time and read once per block.
    The oscillator lives in the module's own storage and is replaced in place, carrying
    its phase over, so changing the shape never allocates. */
class LfoModule
{
public:
    enum Type
    {
        sine = 0, triangle, square, saw, halfCos, noiseWhite, noiseBrown, noiseRed, nPhase, chaosin,
        numTypes
    };

    LfoModule();
    ~LfoModule();

    void set_sample_freq (float sampleRate);
    void set_period (float seconds);
    /** t in 0..9; the new oscillator continues at the old one's phase. */
    void set_type (int t);
    /** Interval between held samples, as a fraction of the period; 0 switches it off. */
    void set_sample_hold_time (float fractionOfPeriod);
    /** Smoothing time constant, as a fraction of the period; 0 switches it off. */
    void set_smoothing_time (float fractionOfPeriod);
    /** Restarts the oscillator and the sample and hold at a phase. */
    void set_phase (double phase);
    void tick (long n);
    void clear_buffers() { oscillator->do_clear_buffers(); }

    /** Smoothed value when smoothing is on, else the held value when sample and hold is
        on, else the oscillator's value. */
    float get_value() const noexcept
    {
        return smoothingOn ? smoothedValue : (sampleHoldOn ? heldValue : oscillator->do_get_val());
    }

    int get_type() const noexcept { return type; }
    double get_phase() const { return oscillator->do_get_phase(); }
    float get_period() const noexcept { return period; }
    float get_sample_freq() const noexcept { return sampleRate; }

private:
    void construct (int t);
    void update_sample_hold();
    void update_smoothing();
    void run (long k);

    static constexpr size_t storageSize = std::max ({ sizeof (LfoOscSin), sizeof (LfoOscTriangle),
        sizeof (LfoOscSquare), sizeof (LfoOscSaw), sizeof (LfoOscHalfCos), sizeof (LfoOscNoiseWhite),
        sizeof (LfoOscNoiseBrown), sizeof (LfoOscNoiseRed), sizeof (LfoOscNPhase), sizeof (LfoOscChaosin) });

    alignas (std::max_align_t) std::byte storage[storageSize];
    LfoOscInterface* oscillator = nullptr;
    float sampleRate = -1.0f;
    float period = 1.0f;
    float variation0 = 0.0f, variation1 = 0.0f;
    float sampleHoldTime = 0.0f;
    float smoothingTime = 0.0f;
    int type = sine;
    double sampleHoldPhase = 0.0;
    double sampleHoldStep = 0.0;
    float heldValue = 0.0f;
    float smoothedValue = 0.0f;
    float smoothingCoefficient = 0.0f;
    bool sampleHoldOn = false;
    bool smoothingOn = false;

    LfoModule (const LfoModule&) = delete;
    LfoModule& operator= (const LfoModule&) = delete;
};
} // namespace dsp
