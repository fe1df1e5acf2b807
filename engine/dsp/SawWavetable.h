#pragma once

#include "engine/dsp/Interpolator.h"
#include "engine/dsp/LargePageMemory.h"
#include "engine/dsp/WavetableData.h"

#include <vector>

namespace dsp
{
// The band-limited saw levels every oscillator reads. Level 12 is the naive
// saw; level L below it keeps 2^(L-1) harmonics, the last with its cosine
// part only. Also kept as the oscillators read it: one interpolation segment
// per sample (16 bytes each, 832 KiB in all), which saves each reading the
// differences of four samples. Built once per process on first use and
// read-only afterwards.
class SawWavetable
{
public:
    using Layout = SawTableLayout;
    using Segment = Interpolator::CubicHermite::Segment;

    static const SawWavetable& get();

    const short* data() const noexcept { return samples.data(); }
    // Level L's segments start at L * Layout::level_length.
    const Segment* segments() const noexcept { return segmentTable.data(); }

private:
    SawWavetable();

    std::vector<short> samples;
    std::vector<Segment, LargePageAllocator<Segment>> segmentTable;
};

} // namespace dsp
