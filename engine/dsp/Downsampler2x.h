#pragma once

#include "engine/dsp/AllPassPath.h"

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <vector>

namespace dsp
{
namespace lanes
{
struct StateAccess;
}

// Decimator by 2 behind an interface, so an owner can swap designs.
class Downsampler2xInterface
{
public:
    virtual ~Downsampler2xInterface() = default;
    virtual void set_coefs (const float* coefs) noexcept = 0;
    // Takes the first NC values; the designer yields exactly NC.
    virtual void set_coefs (const std::vector<double>& coefs) noexcept = 0;
    // Two consecutive input samples at the higher rate -> one output sample.
    virtual float process_sample (const float* in) noexcept = 0;
    // count >= 1 output samples from 2 * count input samples.
    virtual void process_block (float* out, const float* in, int64_t count) noexcept = 0;
    virtual void clear_buffers() noexcept = 0;
    // False when any output state holds a subnormal value.
    virtual bool check_denormal() const noexcept = 0;
};

template <int NC>
class Downsampler2x final : public Downsampler2xInterface
{
public:
    void set_coefs (const float* coefs) noexcept override
    {
        for (size_t i = 0; i < NC; ++i)
            _coefs[i] = coefs[i];
    }

    void set_coefs (const std::vector<double>& coefs) noexcept override
    {
        // A short vector leaves the remaining coefficients as they were.
        for (size_t i = 0; i < std::min<size_t> (NC, coefs.size()); ++i)
            _coefs[i] = static_cast<float> (coefs[i]);
    }

    float process_sample (const float* in) noexcept override
    {
        return 0.5f * (_path_a.process (in[1], _coefs) + _path_b.process (in[0], _coefs));
    }

    void process_block (float* out, const float* in, int64_t count) noexcept override
    {
        if constexpr (NC == 8)
        {
            process_block_skewed (out, in, count);
            return;
        }
        // The paths in locals: a store through out could otherwise alias their state.
        const auto coefs = _coefs;
        auto path_a = _path_a;
        auto path_b = _path_b;
        for (int64_t i = 0; i < count; ++i)
            out[i] = 0.5f * (path_a.process (in[2 * i + 1], coefs) + path_b.process (in[2 * i], coefs));
        _path_a = path_a;
        _path_b = path_b;
    }

    void clear_buffers() noexcept override
    {
        _path_a = {};
        _path_b = {};
    }

    bool check_denormal() const noexcept override { return ! (_path_a.holds_subnormal() || _path_b.holds_subnormal()); }

    bool operator== (const Downsampler2x& other) const noexcept
    {
        return _coefs == other._coefs && _path_a == other._path_a && _path_b == other._path_b;
    }

private:
    // Lanes of several decimators load and store their state through it.
    friend struct lanes::StateAccess;

    // Both paths' four sections a lane each, skewed: step t feeds input sample t to
    // section 0, so section 3 finishes sample t - 3. The first and last three steps run
    // only the lanes that hold a sample of this block.
    void process_block_skewed (float* out, const float* in, int64_t count) noexcept
    {
        SkewedAllPassPath4 a (_path_a.sections, { _coefs[0], _coefs[2], _coefs[4], _coefs[6] });
        SkewedAllPassPath4 b (_path_b.sections, { _coefs[1], _coefs[3], _coefs[5], _coefs[7] });
        const __m128 lane = _mm_set_ps (3.0f, 2.0f, 1.0f, 0.0f);
        auto partialStep = [&] (int64_t t)
        {
            const __m128 active = _mm_and_ps (_mm_cmple_ps (lane, _mm_set1_ps ((float) t)),
                                              _mm_cmpgt_ps (lane, _mm_set1_ps ((float) (t - count))));
            const bool fed = t < count;
            const float ya = a.step (fed ? in[2 * t + 1] : 0.0f, active);
            const float yb = b.step (fed ? in[2 * t] : 0.0f, active);
            if (t >= 3)
                out[t - 3] = 0.5f * (ya + yb);
        };
        int64_t t = 0;
        for (; t < std::min<int64_t> (3, count + 3); ++t)
            partialStep (t);
        for (; t < count; ++t)
        {
            const float ya = a.step (in[2 * t + 1]);
            out[t - 3] = 0.5f * (ya + b.step (in[2 * t]));
        }
        for (; t < count + 3; ++t)
            partialStep (t);
        a.store (_path_a.sections);
        b.store (_path_b.sections);
    }

    std::array<float, NC> _coefs {};
    AllPassPath<NC, 0> _path_a;
    AllPassPath<NC, 1> _path_b;
};

} // namespace dsp
