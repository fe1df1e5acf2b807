#include "engine/dsp/MoogFilter.h"

#include <algorithm>
#include <cmath>

namespace dsp
{
namespace
{
    // Unchanged inside +-1, compressed quadratically outside.
    inline float saturate (float s) noexcept
    {
        const float e = s - std::clamp (s, -1.0f, 1.0f);
        return s - 0.5f * e * std::abs (e);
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
    const float c = 1.0f / tangent;
    a = 1.0f / (c + 1.0f);
    b = a * (1.0f - c);
    const float d = f - 0.25f;
    gain_target = (24.0f * d * d + 0.5f) * resonance + (1.0f - resonance);
}

float MoogFilter::process_sample (float x) noexcept
{
    gain += (gain_target - gain) * gain_glide;

    const float c = std::clamp (stage4 + 0.125f, -1.0f, 1.0f);
    const float fb = c + c * (std::abs (c) - c * c) - 0.138671875f;
    const float in = x - feedback * fb;

    const float s1 = saturate (stage1), s2 = saturate (stage2), s3 = saturate (stage3), s4 = saturate (stage4);
    stage1 = a * (previous_input + in) - b * s1;
    stage2 = a * (stage1 + s1) - b * s2;
    stage3 = a * (stage2 + s2) - b * s3;
    stage4 = a * (stage3 + s3) - b * s4;

    previous_input = in;
    return gain * stage4;
}

void MoogFilter::clear_buffers() noexcept
{
    previous_input = stage1 = stage2 = stage3 = stage4 = 0.0f;
    gain = gain_target;
}

} // namespace dsp
