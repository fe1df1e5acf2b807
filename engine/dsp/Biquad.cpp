/*
 * Turns analog filter prototypes into digital coefficients and runs the resulting section in place
 * over sample blocks. A design call replaces the coefficients and leaves the history alone, so a
 * filter can be redesigned between blocks while its signal runs on.
 */
#include "engine/dsp/Biquad.h"

#include <algorithm>
#include <cmath>

namespace dsp
{
BiquadPrototype BiquadPrototype::highpass (double q)
{
    return { { 0.0, 0.0, 1.0 }, { 1.0, 1.0 / q, 1.0 } };
}

std::array<BiquadPrototype, 2> BiquadPrototype::lowpass_4075 (double r)
{
    // With w = s + 1 and t squared = 4.05 r, the quartic splits into (w^2 - u w + t)(w^2 + u w +
    // t) when u^2 = 2 t. A negative r would make the root NaN. At r = 1, u is about 2.006, so 2 -
    // u is negative and the floor applies.
    const double t = std::sqrt (4.05 * r);
    const double u = std::sqrt (2.0 * t);
    // Above r = 4 / 4.05 the first section's damping would turn negative and the section
    // unstable; held at a small floor, full resonance rings at a level the limiter bounds.
    const double damping = std::max (2.0 - u, minimum4075Damping);
    return { BiquadPrototype { { 1.0, 0.0, 0.0 }, { 1.0 + t - u, damping, 1.0 } },
             BiquadPrototype { { 1.0, 0.0, 0.0 }, { 1.0 + t + u, 2.0 + u, 1.0 } } };
}

void Biquad::set_design (const BiquadPrototype& p, double cutoff, double sample_rate)
{
    // Substitutes s = k (1 - z^-1) / (1 + z^-1); dividing by d makes a0 equal 1. A cutoff at a
    // quarter of the sample rate gives k = 1, and highpass with q = 1 then has d = 3 and b = 1/3,
    // -2/3, 1/3.
    const double k = 1.0 / std::tan (M_PI * cutoff / sample_rate);
    const double kk = k * k;
    const double d = p.den[0] + p.den[1] * k + p.den[2] * kk;
    set_coefs (static_cast<float> ((p.num[0] + p.num[1] * k + p.num[2] * kk) / d),
               static_cast<float> (2.0 * (p.num[0] - p.num[2] * kk) / d),
               static_cast<float> ((p.num[0] - p.num[1] * k + p.num[2] * kk) / d),
               static_cast<float> (2.0 * (p.den[0] - p.den[2] * kk) / d),
               static_cast<float> ((p.den[0] - p.den[1] * k + p.den[2] * kk) / d));
}

void Biquad::set_first_order_design (double n0, double n1, double d0, double d1, double cutoff, double sample_rate)
{
    const double k = 1.0 / std::tan (M_PI * cutoff / sample_rate);
    const double d = d0 + d1 * k;
    set_coefs (static_cast<float> ((n0 + n1 * k) / d), static_cast<float> ((n0 - n1 * k) / d), 0.0f,
               static_cast<float> ((d0 - d1 * k) / d), 0.0f);
}

void Biquad::set_coefs (float b0, float b1, float b2, float a1, float a2)
{
    _b0 = b0;
    _b1 = b1;
    _b2 = b2;
    _a1 = a1;
    _a2 = a2;
}

void Biquad::process_block (float* samples, int64_t count) noexcept
{
    const int32_t older = _newest ^ 1;
    float x1 = _x[(size_t) _newest], x2 = _x[(size_t) older];
    float y1 = _y[(size_t) _newest], y2 = _y[(size_t) older];
    // The coefficients in locals too: a store through samples could otherwise alias them.
    const float b0 = _b0, b1 = _b1, b2 = _b2, a1 = _a1, a2 = _a2;
    for (int64_t i = 0; i < count; ++i)
    {
        const float x = samples[i];
        const float y = b0 * x + b1 * x1 + b2 * x2 - (a1 * y1 + a2 * y2);
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        samples[i] = y;
    }
    // Each sample flips the slot that holds the newest pair.
    _newest ^= static_cast<int32_t> (count & 1);
    // After 3 samples from slot 0 the newest pair lands in slot 1, as if each sample had been
    // stored in turn.
    _x[(size_t) _newest] = x1;
    _x[(size_t) (_newest ^ 1)] = x2;
    _y[(size_t) _newest] = y1;
    _y[(size_t) (_newest ^ 1)] = y2;
}

void Biquad::clear_buffers() noexcept
{
    _x = {};
    _y = {};
    _newest = 0;
}

void Biquad::scale_output_history (float factor) noexcept
{
    _y[0] *= factor;
    _y[1] *= factor;
}

} // namespace dsp
