#pragma once

#include "engine/dsp/Downsampler2x.h"
#include "engine/dsp/Filter2PoleType1.h"
#include "engine/dsp/Upsampler2x.h"

namespace dsp
{
class Filter2PoleType1;

// One voice's "4023" path: a 2x upsampler from 2 fs to 4 fs, the two-pole filter at 4 fs, a
// sharp and a soft decimator down to fs. Up to four paths run a block together, a path per
// SSE lane, and each gives bit for bit what its four filters give run one after another.
class TwoPolePath
{
public:
    // The two-pole filter's targets at one voice sample; its four samples glide to them.
    struct Coefs
    {
        float cutoff;  // 2 sin (pi fc / (4 fs))
        float damping;
    };

    // Before voice sample `position` of a job the two-pole filter is reset and the
    // resamplers' states are zeroed. The filter's settings stay.
    struct Clear
    {
        int position;
    };

    // One path's block: 2 * length mix samples at 2 fs in `mix`, the two-pole targets of each
    // voice sample in `coefs`, length samples at fs into `out`. Clears ascend by position
    // within 0 .. length; several may share one.
    struct Job
    {
        TwoPolePath* path;
        const float* mix;
        const Coefs* coefs;
        float* out;
        int length;
        const Clear* clears;
        int numClears;
    };

    // The three resamplers in signal order.
    struct Resamplers
    {
        Upsampler2x<3> upsampler;
        Downsampler2x<8> sharp_decimator;
        Downsampler2x<3> soft_decimator;

        bool operator== (const Resamplers&) const noexcept = default;
    };

    static constexpr int maxJobs = 4;

    // Designs the resamplers around `two_pole`, whose owner outlives the path.
    explicit TwoPolePath (IFilter2PoleType1& two_pole);

    // For the filter's settings (drive and output levels); process keeps them.
    IFilter2PoleType1& two_pole() noexcept { return *two_pole_; }
    const IFilter2PoleType1& two_pole() const noexcept { return *two_pole_; }
    const Resamplers& resamplers() const noexcept { return resamplers_; }

    // What a Clear does.
    void clear_buffers() noexcept;

    // Runs 1 .. maxJobs jobs of distinct paths and any lengths (0 too), each to its own end.
    // A path whose filter is not the factory's TwoPole type runs alone through its interface.
    // Neither allocates, locks nor calls the system.
    static void process (Job* jobs, int count) noexcept;

private:
    struct Lanes;
    void load (Lanes& lanes, int lane) const noexcept;
    void store (const Lanes& lanes, int lane) noexcept;
    void run_alone (const Job& job) noexcept;

    IFilter2PoleType1* two_pole_;
    Filter2PoleType1* lane_filter_; // two_pole_ when it is the real filter, else null
    Resamplers resamplers_;
};

} // namespace dsp
