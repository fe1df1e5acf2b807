#include "engine/dsp/SawWavetable.h"

#include <algorithm>
#include <cmath>

namespace dsp
{
namespace
{
    constexpr int length = static_cast<int> (SawTableLayout::level_length);
    constexpr int max_level = SawTableLayout::max_level;

    short to_sample (double value)
    {
        // Drops the fraction towards zero and saturates, so an overshooting sum cannot wrap
        // around.
        return static_cast<short> (std::clamp (std::trunc (value), -32768.0, 32767.0));
    }
}

const SawWavetable& SawWavetable::get()
{
    // A function-local static is initialised once even when threads race; the first caller waits
    // for the whole build.
    static const SawWavetable table;
    return table;
}

SawWavetable::SawWavetable()
    : samples (static_cast<size_t> (SawTableLayout::total_size), 0)
{
    auto level_start = [this] (int level) { return samples.data() + SawTableLayout::_table_index[(size_t) level]; };

    // Naive rising saw whose drop sits at 63/64 of the cycle.
    short* naive = level_start (max_level);
    for (int l = 0; l < length; ++l)
        naive[(l - 64 + length) % length] = static_cast<short> ((static_cast<float> (l) * 2.0f / static_cast<float> (length) - 1.0f) * 16384.0f);

    // Fourier series of the naive level, by direct sums over a cosine table.
    std::vector<double> cos_table (length);
    for (int n = 0; n < length; ++n)
        cos_table[(size_t) n] = std::cos (2.0 * M_PI * n / length);
    auto cos_at = [&] (int64_t k, int64_t n) { return cos_table[(size_t) ((k * n) % length)]; };
    auto sin_at = [&] (int64_t k, int64_t n) { return cos_table[(size_t) ((k * n + 3 * length / 4) % length)]; };

    const int max_harmonic = length / 4; // the highest J, of level 11
    std::vector<double> a (max_harmonic + 1), b (max_harmonic + 1);
    for (int k = 0; k <= max_harmonic; ++k)
    {
        double ca = 0.0, sb = 0.0;
        for (int n = 0; n < length; ++n)
        {
            ca += naive[n] * cos_at (k, n);
            sb += naive[n] * sin_at (k, n);
        }
        a[(size_t) k] = ca * 2.0 / length;
        b[(size_t) k] = sb * 2.0 / length;
    }
    a[0] *= 0.5;

    // Each level adds to the previous one's complete harmonics: the sine part
    // of the previous top harmonic, the harmonics in between, and the cosine
    // part of the new top harmonic.
    std::vector<double> complete (length, a[0]);
    auto store = [&] (int level, int top) {
        short* out = level_start (level);
        for (int n = 0; n < length; ++n)
            out[n] = to_sample (complete[(size_t) n] + (top > 0 ? a[(size_t) top] * cos_at (top, n) : 0.0));
    };
    store (0, 0);
    int previous_top = 0;
    for (int level = 1; level < max_level; ++level)
    {
        const int top = 1 << (level - 1);
        for (int n = 0; n < length; ++n)
        {
            double sum = previous_top > 0 ? b[(size_t) previous_top] * sin_at (previous_top, n) : 0.0;
            if (previous_top > 0)
                sum += a[(size_t) previous_top] * cos_at (previous_top, n);
            for (int k = previous_top + 1; k < top; ++k)
                sum += a[(size_t) k] * cos_at (k, n) + b[(size_t) k] * sin_at (k, n);
            complete[(size_t) n] += sum;
        }
        store (level, top);
        previous_top = top;
    }

    for (int level = 0; level <= max_level; ++level)
    {
        short* s = level_start (level);
        s[-1] = s[length - 1];
        s[length] = s[0];
        s[length + 1] = s[1];
    }
}

} // namespace dsp
