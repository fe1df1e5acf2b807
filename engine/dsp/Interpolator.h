#pragma once

#include <cstdint>

namespace dsp::Interpolator
{
// Integer 4-point cubic Hermite between x[0] and x[1]; reads x[-1] .. x[2].
// t is the position between the two as a 32-bit fraction.
struct CubicHermite
{
    template <typename T>
    static int32_t interpolate (const T* x, uint32_t t)
    {
        const int32_t xm1 = x[-1], x0 = x[0], x1 = x[1], x2 = x[2];
        const int32_t c1 = (x1 - xm1) / 2;
        const int32_t c3 = c1 + (x2 - x0) / 2 + 2 * (x0 - x1);
        const int32_t c2 = x1 - x0 - c1 - c3;
        const auto frac = static_cast<int64_t> (t);
        int64_t u = (static_cast<int64_t> (c3) * frac) >> 32;
        u = ((u + c2) * frac) >> 32;
        u = ((u + c1) * frac) >> 32;
        return x0 + static_cast<int32_t> (u);
    }
};

} // namespace dsp::Interpolator
