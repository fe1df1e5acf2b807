#pragma once

#include <emmintrin.h>

#include <array>
#include <cstddef>

namespace dsp::staggered
{
// Runs a cascade of filter sections with one section per SSE lane: while section 0 takes
// sample j, section k works on sample j - k, so within a sample no section waits on the one
// before it. At the start and end of a block, a lane with no sample yet, or none left, keeps
// its state: each section does exactly the serial cascade's arithmetic and ends the block
// where the serial cascade ends it.
//
// A group of up to four sections in one register is a Sections type, with
//   __m128 step(__m128 in)                                  one step of every lane, their outputs
//   void keepLanes(const Sections& before, __m128 active)   undoes the step where active is clear
// Lanes from a group's depth on step too, on whatever reaches them: their state is not the
// caller's.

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

// The lanes k whose sample j - k lies in a block of count samples.
inline __m128 activeLanes(int j, int count) noexcept
{
    const __m128i sample = _mm_sub_epi32(_mm_set1_epi32(j), _mm_setr_epi32(0, 1, 2, 3));
    const __m128i started = _mm_cmpgt_epi32(sample, _mm_set1_epi32(-1));
    const __m128i unfinished = _mm_cmplt_epi32(sample, _mm_set1_epi32(count));
    return _mm_castsi128_ps(_mm_and_si128(started, unfinished));
}

// A group's sections in the first groupDepth lanes of a register, with their last outputs.
template <class Sections, int groupDepth>
struct Stagger
{
    static_assert(groupDepth >= 1 && groupDepth <= 4);
    static constexpr int depth = groupDepth;

    Sections sections;
    __m128 outputs = _mm_setzero_ps();

    float last() const noexcept { return laneOf<depth - 1>(outputs); }
    void step(float sample) noexcept { outputs = sections.step(shiftIn(outputs, sample)); }
    void keepLanes(const Stagger& before, int j, int count) noexcept
    {
        sections.keepLanes(before.sections, activeLanes(j, count));
    }
};

// Two staggers in series: the second's lane 0 takes the first's last lane, one step later.
template <class First, class Second>
struct Series
{
    static constexpr int depth = First::depth + Second::depth;

    First first;
    Second second;

    float last() const noexcept { return second.last(); }
    void step(float sample) noexcept
    {
        second.step(first.last());
        first.step(sample);
    }
    void keepLanes(const Series& before, int j, int count) noexcept
    {
        first.keepLanes(before.first, j, count);
        second.keepLanes(before.second, j - First::depth, count);
    }
};

// Runs a block of count samples, in place, through each channel's cascade (a Stagger or a
// Series); the channels share one loop, so their recursions overlap too.
template <class Cascade, std::size_t channels>
void run(std::array<Cascade, channels>& state, const std::array<float*, channels>& samples, int count) noexcept
{
    constexpr int depth = Cascade::depth;
    auto cascades = state; // a local, so the sample stores cannot alias it

    auto emit = [&](std::size_t c, int j)
    {
        if (j >= depth - 1)
            samples[c][j - (depth - 1)] = cascades[c].last();
    };
    auto edgeStep = [&](int j)
    {
        for (std::size_t c = 0; c < channels; ++c)
        {
            const Cascade before = cascades[c];
            cascades[c].step(j < count ? samples[c][j] : 0.0f);
            cascades[c].keepLanes(before, j, count);
            emit(c, j);
        }
    };

    int j = 0;
    for (; j < depth - 1; ++j)
        edgeStep(j);
    for (; j < count; ++j)
        for (std::size_t c = 0; c < channels; ++c)
        {
            cascades[c].step(samples[c][j]);
            emit(c, j);
        }
    for (; j < count + depth - 1; ++j)
        edgeStep(j);
    state = cascades;
}
} // namespace dsp::staggered
