#pragma once

// Measurement helpers for the DSP tests: FFT spectra, tone levels and
// frequency estimates taken from rendered signals.

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <vector>

namespace dsp_test
{
inline double to_db (double gain) { return 20.0 * std::log10 (std::max (gain, 1e-30)); }

// In-place radix-2 FFT; the size must be a power of two.
inline void fft (std::vector<std::complex<double>>& x)
{
    const size_t n = x.size();
    for (size_t i = 1, j = 0; i < n; ++i)
    {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap (x[i], x[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1)
    {
        const std::complex<double> w = std::polar (1.0, -2.0 * M_PI / static_cast<double> (len));
        for (size_t i = 0; i < n; i += len)
        {
            std::complex<double> wk = 1.0;
            for (size_t k = 0; k < len / 2; ++k, wk *= w)
            {
                const auto a = x[i + k];
                const auto b = x[i + k + len / 2] * wk;
                x[i + k] = a + b;
                x[i + k + len / 2] = a - b;
            }
        }
    }
}

// 4-term Blackman-Harris window (side lobes below -92 dB).
inline double blackman_harris (size_t i, size_t n)
{
    const double p = 2.0 * M_PI * static_cast<double> (i) / static_cast<double> (n);
    return 0.35875 - 0.48829 * std::cos (p) + 0.14128 * std::cos (2 * p) - 0.01168 * std::cos (3 * p);
}

// Magnitudes of bins 0 .. n/2 of a Blackman-Harris windowed power-of-two block.
inline std::vector<double> magnitude_spectrum (const std::vector<double>& signal)
{
    std::vector<std::complex<double>> x (signal.size());
    for (size_t i = 0; i < signal.size(); ++i)
        x[i] = signal[i] * blackman_harris (i, signal.size());
    fft (x);
    std::vector<double> mag (signal.size() / 2 + 1);
    for (size_t i = 0; i < mag.size(); ++i)
        mag[i] = std::abs (x[i]);
    return mag;
}

// Worst spectral peak below max_hz, in dB relative to the fundamental, that
// lies more than `guard` bins away from DC and from every harmonic of f0 (Hz).
inline double worst_non_harmonic_db (const std::vector<double>& signal, double sample_rate, double f0,
                                     double max_hz = 1e300, double guard = 12.0)
{
    const auto mag = magnitude_spectrum (signal);
    const double bin_hz = sample_rate / static_cast<double> (signal.size());
    const auto f0_bin = static_cast<size_t> (std::lround (f0 / bin_hz));
    double fundamental = 0.0;
    for (size_t i = f0_bin - 3; i <= f0_bin + 3; ++i)
        fundamental = std::max (fundamental, mag[i]);

    double worst = 0.0;
    for (size_t i = 1; i + 1 < mag.size(); ++i)
    {
        if (mag[i] < mag[i - 1] || mag[i] < mag[i + 1])
            continue;
        const double f = static_cast<double> (i) * bin_hz;
        if (f > max_hz)
            break;
        const double harmonic = std::round (f / f0);
        if (std::abs (f - harmonic * f0) <= guard * bin_hz)
            continue;
        worst = std::max (worst, mag[i]);
    }
    return to_db (worst / fundamental);
}

// Complex amplitude of the tone at f (Hz) in a Hann-windowed span whose
// first sample lies at time `start` (samples).
inline std::complex<double> tone_phasor (const double* x, size_t n, double sample_rate, double f, size_t start = 0)
{
    std::complex<double> sum = 0.0;
    double weight = 0.0;
    const double w = 2.0 * M_PI * f / sample_rate;
    for (size_t i = 0; i < n; ++i)
    {
        const double hann = 0.5 - 0.5 * std::cos (2.0 * M_PI * static_cast<double> (i) / static_cast<double> (n));
        sum += hann * x[i] * std::polar (1.0, -w * static_cast<double> (i + start));
        weight += hann;
    }
    return 2.0 * sum / weight;
}

// Frequency of the tone near `expected` Hz, from its phase advance between
// two consecutive spans of n samples; resolves offsets below fs / (2 n).
inline double measure_frequency (const std::vector<double>& x, size_t n, double sample_rate, double expected)
{
    const auto first = tone_phasor (x.data(), n, sample_rate, expected);
    const auto second = tone_phasor (x.data() + n, n, sample_rate, expected, n);
    const double advance = std::arg (second / first); // beyond the expected advance
    return expected + advance * sample_rate / (2.0 * M_PI * static_cast<double> (n));
}

// Steady-state gain of a processor for a sine at f (Hz): `process` maps a
// block of input to a block of output of the same length and rate.
inline double sine_gain (const std::function<std::vector<double> (const std::vector<double>&)>& process,
                         double sample_rate, double f, size_t settle = 16384, size_t span = 32768)
{
    std::vector<double> in (settle + span);
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = 0.5 * std::sin (2.0 * M_PI * f * static_cast<double> (i) / sample_rate);
    const auto out = process (in);
    return std::abs (tone_phasor (out.data() + settle, span, sample_rate, f)) / 0.5;
}

inline bool is_subnormal (float v) { return std::fpclassify (v) == FP_SUBNORMAL; }

} // namespace dsp_test
