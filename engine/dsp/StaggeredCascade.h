#pragma once

#include <emmintrin.h>

#include <array>
#include <cstddef>

namespace dsp::staggered
{
// Runs a cascade of depth (at most four) filter sections with one section per SSE lane:
// while section 0 takes sample j, section k works on sample j - k, so within a sample no
// section waits on the one before it. At the start and end of a block, a lane with no
// sample yet, or none left, keeps its state: each section does exactly the serial
// cascade's arithmetic and ends the block where the serial cascade ends it.
// Lanes from depth on step too, on whatever reaches them: their state is not the caller's.
//
// Sections holds every lane's state in registers. It provides
//   __m128 step(__m128 in)                                  one step of every lane, their outputs
//   void keepLanes(const Sections& before, __m128 active)   undoes the step where active is clear
// The cascades of up to two channels share one loop, so their recursions overlap too.

// Lane k's input: the output lane k - 1 gave one step earlier; lane 0's is the new sample.
inline __m128 shiftIn(__m128 outputs, float sample) noexcept
{
    const __m128 shifted = _mm_castsi128_ps(_mm_slli_si128(_mm_castps_si128(outputs), 4));
    return _mm_move_ss(shifted, _mm_set_ss(sample));
}

template <int lane>
float laneOf(__m128 v) noexcept
{
    return _mm_cvtss_f32(_mm_shuffle_ps(v, v, _MM_SHUFFLE(lane, lane, lane, lane)));
}

// Bitwise select: a where mask is set, else b.
inline __m128 select(__m128 mask, __m128 a, __m128 b) noexcept
{
    return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
}

template <int depth, class Sections, std::size_t channels>
void run(std::array<Sections, channels>& state, const std::array<float*, channels>& samples, int count) noexcept
{
    static_assert(depth >= 1 && depth <= 4);
    auto cascades = state; // a local, so the sample stores cannot alias it
    __m128 outputs[channels] {};

    auto emit = [&](std::size_t c, int j)
    {
        if (j >= depth - 1)
            samples[c][j - (depth - 1)] = laneOf<depth - 1>(outputs[c]);
    };
    // A step where some lanes have no sample: lane k works on sample j - k, if it exists.
    auto edgeStep = [&](int j)
    {
        const __m128i sample = _mm_sub_epi32(_mm_set1_epi32(j), _mm_setr_epi32(0, 1, 2, 3));
        const __m128i started = _mm_cmpgt_epi32(sample, _mm_set1_epi32(-1));
        const __m128i unfinished = _mm_cmplt_epi32(sample, _mm_set1_epi32(count));
        const __m128 active = _mm_castsi128_ps(_mm_and_si128(started, unfinished));
        for (std::size_t c = 0; c < channels; ++c)
        {
            const Sections before = cascades[c];
            outputs[c] = cascades[c].step(shiftIn(outputs[c], j < count ? samples[c][j] : 0.0f));
            cascades[c].keepLanes(before, active);
            emit(c, j);
        }
    };

    int j = 0;
    for (; j < depth - 1; ++j)
        edgeStep(j);
    for (; j < count; ++j)
        for (std::size_t c = 0; c < channels; ++c)
        {
            outputs[c] = cascades[c].step(shiftIn(outputs[c], samples[c][j]));
            emit(c, j);
        }
    for (; j < count + depth - 1; ++j)
        edgeStep(j);
    state = cascades;
}
} // namespace dsp::staggered
