#pragma once

#include "engine/dsp/Arctan.h"
#include "engine/dsp/PreEmphasis.h"

#include <array>

// Cascade of four double-sampled state-variable low-passes (damping 1) used to
// smooth the zero-stuffed signal and to band-limit it before decimation.
class KV_OversamplingFilter
{
public:
    void prepare(float oversampledRate) noexcept;
    void reset() noexcept;
    void process(float* samples, int count) noexcept;
    // Two channels' filters over their blocks in one loop, their recursions interleaved.
    static void processPair(KV_OversamplingFilter& first, float* a, KV_OversamplingFilter& second, float* b,
                            int count) noexcept;

    // The four sections in the lanes of a register, as a staggered run holds them: loaded
    // from a filter, and stored back into it after the run.
    struct Lanes;

private:
    static constexpr double corner = 17500.0; // Hz
    // Two section steps at once: (L, B) -> M (L, B) + N in.
    float m00 = 1.0f, m01 = 0.0f, m10 = 0.0f, m11 = 1.0f, n0 = 0.0f, n1 = 0.0f;
    // Section k's state in element k.
    std::array<float, 4> low {};
    std::array<float, 4> band {};
};

// The distortion's signal path at four times the host rate: zero-stuffing,
// anti-imaging, pre-emphasis, slew-limited drive, anti-aliased arctan shaper,
// de-emphasis, tone low-pass, anti-aliasing and decimation. Two channels;
// blocks of at most maxBlock samples. Audio thread only, except prepare().
class DistortionCore
{
public:
    static constexpr int factor = 4;
    static constexpr int maxBlock = 64;

    struct DriveSpan
    {
        float start = 0.0f;
        float end = 0.0f;
    };

    DistortionCore();

    // Rate-dependent set-up; resets every filter state. Allocation-free.
    void prepare(float sampleRate);

    // "DistGain" setter: the drive glides to 0.2 x value at 1 per 5 ms.
    void setDrive(float value) noexcept;
    // "DistTone" setter: moves the high-shelf emphasis and the tone low-pass corner.
    void setTone(float value) noexcept;

    // Moves the drive by n samples; returns its value before and after.
    DriveSpan advanceDrive(int n) noexcept;

    // Distorts numChannels (1 or 2) channels of n <= maxBlock samples in place. When
    // switchedOn the drive ramps from 0 and the first samples fade in.
    void process(float* const* channels, int numChannels, int n, DriveSpan drive, bool switchedOn) noexcept;

private:
    using Coefficients = juce::dsp::IIR::Coefficients<float>;

    static constexpr double driveRampTime = 0.005; // seconds per unit of drive
    static constexpr int fadeInLength = 32;

    void updateToneFilter() noexcept;
    // The filters before (direction 0) or after (1) the shaper over count oversampled samples
    // of every channel: the oversampling filter and the emphasis shelves, and after the shaper
    // also the tone low-pass, in the order the signal meets them.
    void filter(int direction, int numChannels, int count) noexcept;
    // While no emphasis glides: each channel's sections staggered over the lanes of registers,
    // the channels in one loop.
    template <int numChannels>
    void filterSteadily(int direction, int count) noexcept;
    // While an emphasis glides: each filter over each channel in turn.
    void filterGliding(int direction, int numChannels, int count) noexcept;
    // A channel's low shelf, high shelf and tone low-pass of one direction, in that order.
    std::array<TdfSection*, 3> emphasisSectionsOf(int direction, int channel) noexcept;
    // One channel's emphasis sections in the lanes of a register, as a staggered run holds them.
    struct EmphasisLanes;

    float sampleRate = 44100.0f;
    std::array<KV_OversamplingFilter, 2> upFilters;
    std::array<KV_OversamplingFilter, 2> downFilters;
    std::array<std::array<float, maxBlock * factor>, 2> oversampled {};
    std::array<KV_Arctan, 2> shapers;
    float driveTarget = 0.0f;
    double driveValue = 0.0;
    double driveIncrement = 0.0;
    KV_PreEmphasis lowShelves { KV_PreEmphasis::lowShelf };
    KV_PreEmphasis highShelves { KV_PreEmphasis::highShelf };
    std::array<float, maxBlock * factor> driveRamp {};
    float toneAmount = 0.0f;
    Coefficients::Ptr toneCoefficients;
    std::array<TdfSection, 2> toneSections;
};
