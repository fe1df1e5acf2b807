#pragma once

namespace dsp
{
/** base raised to a whole, non-negative exponent by repeated squaring: exact steps, no pow call. */
template <typename T>
constexpr T integerPower (T base, long exponent) noexcept
{
    T result = 1;
    while (exponent > 0)
    {
        if (exponent & 1)
            result *= base;
        base *= base;
        exponent >>= 1;
    }
    return result;
}
} // namespace dsp
