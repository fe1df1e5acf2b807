#pragma once

#include "engine/dsp/LargePageMemory.h"
#include "engine/dsp/WavetableData.h"

#include <vector>

namespace dsp
{
// The band-limited saw levels every oscillator reads. Level 12 is the naive
// saw; level L below it keeps 2^(L-1) harmonics, the last with its cosine
// part only. The oscillators work out each reading's interpolation segment
// from four samples: the 16-bit table (104 KiB) stays in the core's cache,
// where a table of segments (832 KiB) would not. Built once per process on
// first use and read-only afterwards.
class SawWavetable
{
public:
    using Layout = SawTableLayout;

    static const SawWavetable& get();

    // Level L's samples start at Layout::_table_index[L].
    const short* data() const noexcept { return samples.data(); }

private:
    SawWavetable();

    std::vector<short, LargePageAllocator<short>> samples;
};

} // namespace dsp
