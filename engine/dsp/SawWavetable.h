#pragma once

#include "engine/dsp/WavetableData.h"

#include <vector>

namespace dsp
{
// The band-limited saw levels every oscillator reads. Level 12 is the naive
// saw; level L below it keeps 2^(L-1) harmonics, the last with its cosine
// part only. Built once per process on first use and read-only afterwards.
class SawWavetable
{
public:
    using Layout = SawTableLayout;

    static const SawWavetable& get();

    const short* data() const noexcept { return samples.data(); }

private:
    SawWavetable();

    std::vector<short> samples;
};

} // namespace dsp
