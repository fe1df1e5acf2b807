#pragma once

#include <cstddef>
#include <array>
#include <cstdint>
#include <cmath>

#include <xmmintrin.h>

namespace dsp
{
// First-order all-pass section y = (x - y1) c + x1, the element of the
// polyphase half-band resamplers.
struct AllPassSection
{
    float x = 0.0f, y = 0.0f;

    float process (float in, float c) noexcept
    {
        const float out = (in - y) * c + x;
        x = in;
        y = out;
        return out;
    }

    bool operator== (const AllPassSection&) const noexcept = default;
};

// A chain of all-pass sections over every second coefficient, starting at
// `First`: one of the two polyphase paths.
template <int NC, int First>
struct AllPassPath
{
    static constexpr int length = (NC - First + 1) / 2;
    std::array<AllPassSection, length> sections {};

    float process (float in, const std::array<float, NC>& coefs) noexcept
    {
        for (int i = 0; i < length; ++i)
            in = sections[(size_t) i].process (in, coefs[(size_t) (First + 2 * i)]);
        return in;
    }

    bool holds_subnormal() const noexcept
    {
        for (const auto& s : sections)
            if (std::fpclassify (s.y) == FP_SUBNORMAL)
                return true;
        return false;
    }

    bool operator== (const AllPassPath&) const noexcept = default;
};

// A path of four all-pass sections run with a section per SSE lane, skewed in time: at
// each step section k takes section k - 1's output of the step before, so the four
// recursions overlap instead of waiting for each other. Every section does the same
// arithmetic as one at a time; the path's state is in step again at the end of a run.
class SkewedAllPassPath4
{
public:
    SkewedAllPassPath4 (const std::array<AllPassSection, 4>& sections, const std::array<float, 4>& coefs) noexcept
    {
        alignas(16) float x[4], y[4];
        for (size_t k = 0; k < 4; ++k)
        {
            x[k] = sections[k].x;
            y[k] = sections[k].y;
        }
        inputs = _mm_load_ps (x);
        outputs = _mm_load_ps (y);
        c = _mm_loadu_ps (coefs.data());
    }

    void store (std::array<AllPassSection, 4>& sections) const noexcept
    {
        alignas(16) float x[4], y[4];
        _mm_store_ps (x, inputs);
        _mm_store_ps (y, outputs);
        for (size_t k = 0; k < 4; ++k)
            sections[k] = { x[k], y[k] };
    }

    // One step: a new input into section 0, the others each one sample behind the one
    // before; returns section 3's output. Lanes outside active keep their state.
    float step (float in, __m128 active) noexcept
    {
        const __m128 x = nextInputs (in);
        const __m128 y = sectionOutputs (x);
        inputs = _mm_or_ps (_mm_and_ps (active, x), _mm_andnot_ps (active, inputs));
        outputs = _mm_or_ps (_mm_and_ps (active, y), _mm_andnot_ps (active, outputs));
        return lastOutput();
    }

    // The same with every lane active.
    float step (float in) noexcept
    {
        const __m128 x = nextInputs (in);
        outputs = sectionOutputs (x);
        inputs = x;
        return lastOutput();
    }

private:
    __m128 nextInputs (float in) const noexcept
    {
        return _mm_move_ss (_mm_shuffle_ps (outputs, outputs, _MM_SHUFFLE (2, 1, 0, 0)), _mm_set_ss (in));
    }
    // y = (x - y1) c + x1 in every lane, as AllPassSection::process.
    __m128 sectionOutputs (__m128 x) const noexcept { return _mm_add_ps (_mm_mul_ps (_mm_sub_ps (x, outputs), c), inputs); }
    float lastOutput() const noexcept { return _mm_cvtss_f32 (_mm_shuffle_ps (outputs, outputs, _MM_SHUFFLE (3, 3, 3, 3))); }

    __m128 inputs, outputs, c;
};

} // namespace dsp
