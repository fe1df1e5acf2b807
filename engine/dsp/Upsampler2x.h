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

// Interpolator by 2 with the same all-pass paths: each input sample gives
// one output through the even-indexed sections, then one through the odd.
// No gain correction is needed: each path has unity gain.
template <int NC>
class Upsampler2x
{
public:
    void set_coefs (const std::vector<double>& coefs) noexcept
    {
        // A short vector leaves the remaining coefficients as they were.
        for (size_t i = 0; i < std::min<size_t> (NC, coefs.size()); ++i)
            _coefs[i] = static_cast<float> (coefs[i]);
    }

    // count >= 1 input samples give 2 * count output samples; out must not overlap in.
    void process_block (float* out, const float* in, int64_t count) noexcept
    {
        // The paths in locals: a store through out could otherwise alias their state, which
        // would then go through memory at every sample.
        const auto coefs = _coefs;
        auto path_a = _path_a;
        auto path_b = _path_b;
        for (int64_t i = 0; i < count; ++i)
        {
            const float x = in[i];
            out[2 * i] = path_a.process (x, coefs);
            out[2 * i + 1] = path_b.process (x, coefs);
        }
        _path_a = path_a;
        _path_b = path_b;
    }

    void clear_buffers() noexcept
    {
        _path_a = {};
        _path_b = {};
    }

    bool operator== (const Upsampler2x&) const noexcept = default;

private:
    // Lanes of several upsamplers load and store their state through it.
    friend struct lanes::StateAccess;

    std::array<float, NC> _coefs {};
    AllPassPath<NC, 0> _path_a;
    AllPassPath<NC, 1> _path_b;
};

} // namespace dsp
