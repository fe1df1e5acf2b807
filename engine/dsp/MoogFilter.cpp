/*
 * Runs a four-stage ladder whose last output is shaped and fed back into its input. A cutoff
 * setter turns the cutoff and the stored resonance into coefficients through set_coefs, so a new
 * sample rate or resonance reaches them only at the next cutoff call. process_block then applies
 * step to a local copy of the state and stores it back; process_sample is a block of one.
 */
#include "engine/dsp/MoogFilter.h"

#include <algorithm>
#include <cmath>

namespace dsp
{
namespace
{
    // The compiler branches on these limits; that beats min and max instructions, which
    // would lengthen the feedback path of every sample, while the signal mostly stays inside.
    inline float limit (float s) noexcept { return std::max (-1.0f, std::min (s, 1.0f)); }

    // Unchanged inside +-1, compressed quadratically outside.
    inline float saturate (float s) noexcept
    {
        // The excess keeps its sign through e * |e|: 1.5 gives 1.5 - 0.125 = 1.375.
        const float e = s - limit (s);
        return s - 0.5f * e * std::abs (e);
    }

    struct LadderState
    {
        float previous_input, stage1, stage2, stage3, stage4, gain;
    };

    inline float step (LadderState& z, float x, float a, float b, float feedback, float gain_target,
                       float gain_glide) noexcept
    {
        z.gain += (gain_target - z.gain) * gain_glide;

        const float c = limit (z.stage4 + 0.125f);
        // The constant is the curve's value at c = 0.125, so a silent stage4 feeds back exactly
        // zero despite the offset.
        const float fb = c + c * (std::abs (c) - c * c) - 0.138671875f;
        const float in = x - feedback * fb;

        const float s1 = saturate (z.stage1), s2 = saturate (z.stage2), s3 = saturate (z.stage3),
                    s4 = saturate (z.stage4);
        // s1 is this stage's previous output, saturated before the stages are overwritten.
        z.stage1 = a * (z.previous_input + in) - b * s1;
        z.stage2 = a * (z.stage1 + s1) - b * s2;
        z.stage3 = a * (z.stage2 + s2) - b * s3;
        z.stage4 = a * (z.stage3 + s3) - b * s4;

        z.previous_input = in;
        return z.gain * z.stage4;
    }
}

void MoogFilter::set_sample_rate (float rate) noexcept
{
    sample_rate = rate;
    gain_glide = 1378.125f / rate;
}

void MoogFilter::set_cutoff_modulated (float cutoff_hz) noexcept
{
    const float f = cutoff_hz / sample_rate;
    cutoff = cutoff_hz;
    const float w = static_cast<float> (M_PI) * f;
    const float w2 = w * w;
    set_coefs (f, w * (1.0f + w2 * (0.33333334f + 0.13333334f * w2)), 12.0f);
}

void MoogFilter::set_cutoff_steady (float cutoff_hz) noexcept
{
    const float f = cutoff_hz / sample_rate;
    cutoff = cutoff_hz;
    set_coefs (f, static_cast<float> (std::tan (M_PI * static_cast<double> (f))), 11.0f);
}

void MoogFilter::set_coefs (float f, float tangent, float feedback_scale) noexcept
{
    feedback = resonance * feedback_scale / (((8.0f * f + 5.0f) * f + 6.0f) * f + 2.0f);
    // Needs a nonzero tangent. Here 2a = 1 + b, which gives each unsaturated stage unity gain at
    // DC.
    const float c = 1.0f / tangent;
    a = 1.0f / (c + 1.0f);
    b = a * (1.0f - c);
    // At full resonance the target is 0.5 at a quarter of the sample rate and 2 as f nears 0.
    const float d = f - 0.25f;
    gain_target = (24.0f * d * d + 0.5f) * resonance + (1.0f - resonance);
}

float MoogFilter::process_sample (float x) noexcept
{
    process_block (&x, 1);
    return x;
}

void MoogFilter::process_block (float* x, int count) noexcept
{
    LadderState z { previous_input, stage1, stage2, stage3, stage4, gain };
    for (int i = 0; i < count; ++i)
        x[i] = step (z, x[i], a, b, feedback, gain_target, gain_glide);
    previous_input = z.previous_input;
    stage1 = z.stage1;
    stage2 = z.stage2;
    stage3 = z.stage3;
    stage4 = z.stage4;
    gain = z.gain;
}

void MoogFilter::clear_buffers() noexcept
{
    previous_input = stage1 = stage2 = stage3 = stage4 = 0.0f;
    gain = gain_target;
}

} // namespace dsp
