/*
 * Turns a transition width into all-pass coefficients by the classical elliptic formulas. The
 * width fixes the selectivity k, and k fixes the nome q. The attenuation and q then give the
 * filter order, and two fast-converging series in q yield each coefficient.
 */
#include "engine/dsp/PolyphaseIir2Designer.h"

#include <cmath>

namespace dsp
{
namespace
{
    double ipow (double x, long n)
    {
        // Square-and-multiply: for n = 5 the set bits pick x and x^4; n = 0 gives 1.
        double result = 1.0;
        for (; n > 0; n >>= 1, x *= x)
            if (n & 1)
                result *= x;
        return result;
    }

    // Adds terms until the one just added is not above 1e-100.
    template <typename Term>
    double sum_until_negligible (long first, Term term)
    {
        double sum = 0.0;
        for (long j = first;; ++j)
        {
            const double t = term (j);
            sum += t;
            if (std::abs (t) <= 1e-100)
                return sum;
        }
    }
}

void PolyphaseIir2Designer::compute_coefs (std::vector<double>& coefs, double transition)
{
    // A transition of 0.25 gives tan(pi/8)^2, about 0.17; a narrower one brings k nearer to 1 and
    // raises the order.
    const double k = std::pow (std::tan ((1.0 - 2.0 * transition) * M_PI / 4.0), 2.0);
    const double kk = std::pow (1.0 - k * k, 0.25);
    const double e = 0.5 * (1.0 - kk) / (1.0 + kk);
    const double e4 = ipow (e, 4);
    const double q = e * (1.0 + e4 * (2.0 + e4 * (15.0 + 150.0 * e4)));

    // 69 dB as a power ratio.
    const double p = std::pow (10.0, -6.9);
    const double a = p / (1.0 - p);
    auto order = static_cast<long> (std::ceil (std::log (a * a / 16.0) / std::log (q)));
    // The order must be odd to give (order - 1) / 2 coefficients; order 1 would leave none, so 3
    // is the least.
    if (order % 2 == 0)
        ++order;
    if (order == 1)
        order = 3;

    const auto n = static_cast<size_t> ((order - 1) / 2);
    coefs.resize (n);
    for (size_t c = 0; c < n; ++c)
    {
        const double i = static_cast<double> (c + 1);
        const double num = sum_until_negligible (0, [&] (long j) {
            const double sign = (j & 1) ? -1.0 : 1.0;
            return sign * ipow (q, j * (j + 1)) * std::sin ((2.0 * j + 1.0) * i * M_PI / order);
        });
        const double den = 0.5 + sum_until_negligible (1, [&] (long j) {
            const double sign = (j & 1) ? -1.0 : 1.0;
            return sign * ipow (q, j * j) * std::cos (2.0 * j * i * M_PI / order);
        });
        const double w = std::pow (num * std::pow (q, 0.25) / den, 2.0);
        const double x = std::sqrt ((1.0 - w / k) * (1.0 - w * k)) / (1.0 + w);
        coefs[c] = (1.0 - x) / (1.0 + x);
    }
}

} // namespace dsp
