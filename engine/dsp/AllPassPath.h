#pragma once

#include <cstddef>
#include <array>
#include <cstdint>
#include <cmath>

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
};

} // namespace dsp
