#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace dsp
{
// Layout of a multi-level wavetable in one flat array: level L (0 = narrowest
// bandwidth) starts at _table_index[L], with guard samples before and after
// each level so a 4-point interpolator never wraps inside its reads.
// All levels share one length here, so a level change never rescales a phase.
template <int MaxLog2, int MinLog2, typename T, long GuardBefore, long GuardAfter>
struct WavetableData
{
    static_assert (MaxLog2 == MinLog2, "every level has the same length");

    using Sample = T;
    static constexpr int num_levels = MaxLog2 + 1;
    static constexpr int max_level = MaxLog2;
    static constexpr int64_t level_length = int64_t { 1 } << MinLog2;
    static constexpr int64_t guard_before = GuardBefore;
    static constexpr int64_t guard_after = GuardAfter;
    static constexpr int64_t level_stride = level_length + GuardBefore + GuardAfter;
    static constexpr int64_t total_size = num_levels * level_stride;

    static constexpr std::array<int32_t, num_levels> _table_size_log2 = [] {
        std::array<int32_t, num_levels> a {};
        a.fill (MinLog2);
        return a;
    }();

    static constexpr std::array<int64_t, num_levels> _table_size = [] {
        std::array<int64_t, num_levels> a {};
        a.fill (level_length);
        return a;
    }();

    // The widest level comes first in memory.
    static constexpr std::array<int64_t, num_levels> _table_index = [] {
        std::array<int64_t, num_levels> a {};
        for (int level = 0; level < num_levels; ++level)
            a[(size_t) level] = GuardBefore + (max_level - level) * level_stride;
        return a;
    }();
};

// The saw tables of the oscillators: 13 levels of 4096 samples, 16-bit.
using SawTableLayout = WavetableData<12, 12, short, 1l, 2l>;

} // namespace dsp
