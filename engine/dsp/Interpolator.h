#pragma once

#include <cstdint>

namespace dsp::Interpolator
{
// Integer 4-point cubic Hermite between x[0] and x[1], from x[-1] .. x[2];
// t is the position between the two as a 32-bit fraction.
struct CubicHermite
{
    // The cubic of one table interval in Horner form.
    struct Segment
    {
        int32_t x0, c1, c2, c3;
    };

    template <typename T>
    static constexpr Segment segment (const T* x)
    {
        const int32_t xm1 = x[-1], x0 = x[0], x1 = x[1], x2 = x[2];
        const int32_t c1 = (x1 - xm1) / 2;
        const int32_t c3 = c1 + (x2 - x0) / 2 + 2 * (x0 - x1);
        const int32_t c2 = x1 - x0 - c1 - c3;
        return { x0, c1, c2, c3 };
    }

    static constexpr int32_t evaluate (const Segment& s, uint32_t t)
    {
        const auto frac = static_cast<int64_t> (t);
        int64_t u = (static_cast<int64_t> (s.c3) * frac) >> 32;
        u = ((u + s.c2) * frac) >> 32;
        u = ((u + s.c1) * frac) >> 32;
        return s.x0 + static_cast<int32_t> (u);
    }
};

} // namespace dsp::Interpolator
