#pragma once

#include "engine/dsp/Biquad.h"
#include "engine/dsp/Downsampler2x.h"
#include "engine/dsp/MoogFilter.h"
#include "engine/dsp/Upsampler2x.h"

namespace dsp
{
// One voice's "4035" ladder path: a first-order pre-filter and a 2x upsampler from 2 fs to
// 4 fs, the ladder at 4 fs, a sharp decimator, a first-order post-filter and a soft
// decimator down to fs. Up to four paths run a block together, a path per SSE lane, and
// each gives bit for bit what its six filters give run one after another over the block.
class LadderPath
{
public:
    // Before voice sample `position` of a job every state is zeroed as clear_buffers does,
    // and the ladder's gain becomes `gain`.
    struct Clear
    {
        int position;
        float gain;
    };

    // One path's block: 2 * length mix samples at 2 fs in `mix`, the ladder coefficients of
    // each voice sample (its four ladder samples use them) in `coefs`, length samples at fs
    // into `out`. Clears ascend by position within 0 .. length; several may share one.
    using Coefs = MoogFilter::Coefs;
    struct Job
    {
        LadderPath* path;
        const float* mix;
        const MoogFilter::Coefs* coefs;
        float* out;
        int length;
        const Clear* clears;
        int numClears;
    };

    // The six filters in signal order.
    struct Filters
    {
        Biquad pre_filter;
        Upsampler2x<3> upsampler;
        MoogFilter ladder;
        Downsampler2x<8> sharp_decimator;
        Biquad post_filter;
        Downsampler2x<3> soft_decimator;

        bool operator== (const Filters&) const noexcept = default;
    };

    static constexpr int maxJobs = 4;

    // Designs the resamplers; the rate starts at 44.1 kHz.
    LadderPath();

    // The voice rate fs: the ladder runs at 4 fs, the pre- and post-filter at 2 fs.
    void set_sample_rate (float fs);
    void set_resonance (float r) noexcept { filters_.ladder.set_resonance (r); }

    // For setting the cutoff and recording the coefficients of each voice sample. Its
    // coefficients are the caller's: process leaves them as they are.
    MoogFilter& ladder() noexcept { return filters_.ladder; }
    const Filters& filters() const noexcept { return filters_; }

    // Zeroes every state; the ladder's gain goes to its gain target.
    void clear_buffers() noexcept;

    // Runs 1 .. maxJobs jobs of distinct paths and any lengths (0 too), each to its own end.
    // Neither allocates, locks nor calls the system.
    static void process (Job* jobs, int count) noexcept;

private:
    struct Lanes;
    void load (Lanes& lanes, int lane) const noexcept;
    void store (const Lanes& lanes, int lane) noexcept;

    Filters filters_;
};

} // namespace dsp
