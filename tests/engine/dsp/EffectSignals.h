/*
 * Builds a sine test tone and measures sample buffers: level, amplitude at one frequency, peak
 * position and numeric health. The functions share no state. sine returns a vector of its own,
 * while the measurements only read length samples through the caller's pointer.
 */
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

// Measurement helpers for the effect tests.
namespace EffectSignals
{
inline std::vector<float> sine(double frequency, double sampleRate, std::size_t length, float amplitude)
{
    std::vector<float> s(length);
    for (std::size_t i = 0; i < length; ++i)
        s[i] = amplitude * (float) std::sin(2.0 * M_PI * frequency * (double) i / sampleRate);
    return s;
}

inline double rms(const float* x, std::size_t length)
{
    double sum = 0.0;
    for (std::size_t i = 0; i < length; ++i)
        sum += (double) x[i] * x[i];
    // An empty buffer yields 0 instead of dividing zero by zero.
    return length > 0 ? std::sqrt(sum / (double) length) : 0.0;
}

// Amplitude of the component at frequency, Hann-windowed so leakage stays low.
inline double amplitudeAt(const float* x, std::size_t length, double frequency, double sampleRate)
{
    double re = 0.0, im = 0.0, windowSum = 0.0;
    for (std::size_t i = 0; i < length; ++i)
    {
        const double w = 0.5 - 0.5 * std::cos(2.0 * M_PI * (double) i / (double) (length - 1));
        const double phase = 2.0 * M_PI * frequency * (double) i / sampleRate;
        re += w * x[i] * std::cos(phase);
        im -= w * x[i] * std::sin(phase);
        windowSum += w;
    }
    // A matching sine of amplitude A correlates to about A / 2 times the window sum, so doubling
    // and dividing by that sum returns A itself.
    return 2.0 * std::sqrt(re * re + im * im) / windowSum;
}

inline double decibels(double ratio) { return 20.0 * std::log10(ratio); }

// True when every sample is finite and none is a denormal.
inline bool allNormalOrZero(const float* x, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i)
        if (! std::isfinite(x[i]) || std::fpclassify(x[i]) == FP_SUBNORMAL)
            return false;
    return true;
}

// Compares magnitudes, so a negative peak counts. The strict comparison keeps the first of equal
// peaks.
inline std::size_t indexOfPeak(const float* x, std::size_t length)
{
    std::size_t best = 0;
    for (std::size_t i = 1; i < length; ++i)
        if (std::abs(x[i]) > std::abs(x[best]))
            best = i;
    return best;
}
} // namespace EffectSignals
