#pragma once

#include <cstdint>

namespace dsp::BasicMixing
{
// Block copies and mixes with a gain that ramps linearly from g0 towards g1:
// sample i gets g0 + i (g1 - g0) / n. n >= 1. The source may be float or
// 16-bit samples.
template <typename Src>
void copy_1_1_vlrauto (float* dst, const Src* src, int64_t n, float g0, float g1) noexcept
{
    const float step = (g1 - g0) / static_cast<float> (n);
    for (int64_t i = 0; i < n; ++i)
        dst[i] = static_cast<float> (src[i]) * (g0 + static_cast<float> (i) * step);
}

template <typename Src>
void mix_1_1_vlrauto (float* dst, const Src* src, int64_t n, float g0, float g1) noexcept
{
    const float step = (g1 - g0) / static_cast<float> (n);
    for (int64_t i = 0; i < n; ++i)
        dst[i] += static_cast<float> (src[i]) * (g0 + static_cast<float> (i) * step);
}

inline void fill (float* dst, int64_t n, float value) noexcept
{
    for (int64_t i = 0; i < n; ++i)
        dst[i] = value;
}

} // namespace dsp::BasicMixing
