#pragma once

#include "engine/dsp/AllPassPath.h"

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <vector>

namespace dsp
{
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

private:
    std::array<float, NC> _coefs {};
    AllPassPath<NC, 0> _path_a;
    AllPassPath<NC, 1> _path_b;
};

} // namespace dsp
