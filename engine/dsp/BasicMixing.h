#pragma once

#include <cstdint>

#include <emmintrin.h>

namespace dsp::BasicMixing
{
namespace detail
{
    inline __m128 load4 (const float* src) noexcept { return _mm_loadu_ps (src); }

    inline __m128 load4 (const int16_t* src) noexcept
    {
        const __m128i halves = _mm_loadl_epi64 (reinterpret_cast<const __m128i*> (src));
        // Each 16-bit sample into the top half of a 32-bit lane, then shifted down with its sign.
        return _mm_cvtepi32_ps (_mm_srai_epi32 (_mm_unpacklo_epi16 (halves, halves), 16));
    }

    // Four samples at a time, each in the same float operations as one at a time:
    // out = src x (g0 + i step), added to dst when Add.
    template <bool Add, typename Src>
    void ramp (float* dst, const Src* src, int64_t n, float g0, float g1) noexcept
    {
        const float step = (g1 - g0) / static_cast<float> (n);
        const __m128 start = _mm_set1_ps (g0), slope = _mm_set1_ps (step);
        int64_t i = 0;
        for (; i + 4 <= n; i += 4)
        {
            const __m128i index = _mm_add_epi32 (_mm_set1_epi32 ((int32_t) i), _mm_set_epi32 (3, 2, 1, 0));
            const __m128 gain = _mm_add_ps (start, _mm_mul_ps (_mm_cvtepi32_ps (index), slope));
            const __m128 value = _mm_mul_ps (load4 (src + i), gain);
            _mm_storeu_ps (dst + i, Add ? _mm_add_ps (_mm_loadu_ps (dst + i), value) : value);
        }
        for (; i < n; ++i)
        {
            const float value = static_cast<float> (src[i]) * (g0 + static_cast<float> (i) * step);
            dst[i] = Add ? dst[i] + value : value;
        }
    }
} // namespace detail

// Block copies and mixes with a gain that ramps linearly from g0 towards g1:
// sample i gets g0 + i (g1 - g0) / n. n >= 1. The source may be float or
// 16-bit samples.
template <typename Src>
void copy_1_1_vlrauto (float* dst, const Src* src, int64_t n, float g0, float g1) noexcept
{
    detail::ramp<false> (dst, src, n, g0, g1);
}

template <typename Src>
void mix_1_1_vlrauto (float* dst, const Src* src, int64_t n, float g0, float g1) noexcept
{
    detail::ramp<true> (dst, src, n, g0, g1);
}

inline void fill (float* dst, int64_t n, float value) noexcept
{
    for (int64_t i = 0; i < n; ++i)
        dst[i] = value;
}

} // namespace dsp::BasicMixing
