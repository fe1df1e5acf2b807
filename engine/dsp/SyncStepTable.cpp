/*
 * Integrates a sinc into a band-limited step, subtracts the ideal step, fades the residual with a
 * raised cosine and stores it as 16-bit taps.
 */
#include "engine/dsp/SyncStepTable.h"

#include <cmath>
#include <vector>

namespace dsp
{
const SyncStepTable& SyncStepTable::get()
{
    static const SyncStepTable instance;
    return instance;
}

SyncStepTable::SyncStepTable()
{
    constexpr int positions = taps * rows; // 4096, one per 1/256 sample
    constexpr int centre = positions / 2;
    constexpr int oversampling = 65536;    // integration steps per sample

    // Running integral of the normalised sinc from -8 samples.
    std::vector<double> integral (positions);
    double sum = 0.0;
    for (int64_t j = 0, l = 0; l < positions; ++j)
    {
        const double x = static_cast<double> (j) / oversampling - taps / 2;
        sum += x == 0.0 ? 1.0 : std::sin (M_PI * x) / (M_PI * x);
        // Every 256th partial sum is kept, so entry l holds the integral up to l / 256 - 8
        // samples.
        if (j == static_cast<int64_t> (l) * (oversampling / rows))
            integral[(size_t) l++] = sum / oversampling;
    }

    for (int m = 0; m < positions; ++m)
    {
        const double ideal = m < centre ? 0.0 : 1.0;
        const double residual = integral[(size_t) m] - integral[centre] + 0.5 - ideal;
        // One cosine period spans the 4096 positions: 1 at the centre, 0 at m = 0.
        const double window = (1.0 + std::cos ((m - centre) * 0.0015339807878856412)) / 2.0;
        // Position 2049 goes to row 1, tap 8.
        table[(size_t) (m % rows)][(size_t) (m / rows)] = static_cast<short> (std::trunc (window * residual * 16384.0));
    }
}

} // namespace dsp
