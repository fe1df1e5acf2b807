#include "engine/dsp/NoiseGen.h"

#include <bit>
#include <cmath>

namespace dsp
{
namespace
{
    // Ratio of the pre-warped lower to upper corner, in single precision.
    float corner_ratio (float low_hz, float high_hz, float fs)
    {
        const auto step = static_cast<float> (M_PI / static_cast<double> (fs));
        const float t_low = std::tan (low_hz * step);
        const float t_high = std::tan (high_hz * step);
        return 1.0f / (t_high / t_low);
    }

    BiquadPrototype shelf (float num0, float num1, float r)
    {
        return { { num0, num1, 0.0 }, { 1.0, static_cast<double> (1.0f + r), static_cast<double> (r) } };
    }
}

void NoiseGen::set_sample_freq (float fs)
{
    // Pink: poles at 430 Hz and 4 kHz, zero at three times 430 Hz.
    _pink.set_design (shelf (1.0f, 0.33333334f, corner_ratio (430.0f, 4000.0f, fs)), 430.0, fs);
    // White: poles at 200 Hz and 6 kHz, zero at a third of 200 Hz.
    _white.set_design (shelf (0.16666667f, 0.5f, corner_ratio (200.0f, 6000.0f, fs)), 200.0, fs);
}

void NoiseGen::set_noise_type (int type) noexcept { _pink_selected.store (type == 0, std::memory_order_relaxed); }

Biquad& NoiseGen::filter() noexcept { return _pink_selected.load (std::memory_order_relaxed) ? _pink : _white; }

float NoiseGen::next_raw() noexcept
{
    const float sample = std::bit_cast<float> ((_state & 0x807F0000u) | _bits);
    _state = _state * 1234567u + 890123u;
    return sample;
}

void NoiseGen::process_block (float* out, int64_t count) noexcept
{
    for (int64_t i = 0; i < count; ++i)
        out[i] = next_raw();
    filter().process_block (out, count);
}

float NoiseGen::process_sample() noexcept
{
    float sample = next_raw();
    filter().process_block (&sample, 1);
    return sample;
}

void NoiseGen::clear_buffers() noexcept
{
    _white.clear_buffers();
    _pink.clear_buffers();
}

} // namespace dsp
