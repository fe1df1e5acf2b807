#pragma once

#include <array>
#include <cstddef>

namespace dsp
{
// Windowed residual between a band-limited and an ideal unit step, used to
// smooth hard-sync jumps: row r places the step r/256 of a sample before the
// current sample, tap i lies i - 8 samples from it. 16384 is 1.0.
// Built once per process on first use and read-only afterwards.
class SyncStepTable
{
public:
    static constexpr int taps = 16;
    static constexpr int rows_log2 = 8;
    static constexpr int rows = 1 << rows_log2;

    static const SyncStepTable& get();

    const short* row (int r) const noexcept { return table[(size_t) r].data(); }
    const short* data() const noexcept { return table[0].data(); }

private:
    SyncStepTable();

    std::array<std::array<short, taps>, rows> table {};
};

} // namespace dsp
