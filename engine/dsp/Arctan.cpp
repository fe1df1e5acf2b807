#include "engine/dsp/Arctan.h"

#include <cmath>

namespace
{
constexpr double twoOverPi = 0.6366197723675814;
}

double KV_Arctan::func(double x) const noexcept
{
    return twoOverPi * std::atan(1.8 * x);
}

double KV_Arctan::func_AD1(double x) const noexcept
{
    return twoOverPi * (x * std::atan(1.8 * x) - 0.277776 * std::log(1.0 + 3.24 * x * x));
}

float KV_Arctan::process(float v) noexcept
{
    const double x0 = v;
    const double A0 = func_AD1(x0);
    const double y = std::abs(x0 - x1) >= threshold ? (A0 - A1) / (x0 - x1) : func((x1 + x0) * 0.5);
    A1 = A0;
    x1 = x0;
    return (float) y * 1.8f;
}
