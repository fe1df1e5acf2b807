#pragma once

#include "engine/dsp/Biquad.h"
#include "engine/dsp/Downsampler2x.h"
#include "engine/dsp/MoogFilter.h"
#include "engine/dsp/Upsampler2x.h"

namespace dsp
{
// The "4035" path of one voice: pre-filter and upsampler at 2 fs, the ladder at 4 fs,
// decimators and post-filter back to fs.
class LadderPath
{
public:
    struct Clear
    {
        int position;
        float gain;
    };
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

    LadderPath();
    void set_sample_rate (float fs);
    void set_resonance (float r) noexcept { _ladder.set_resonance (r); }
    MoogFilter& ladder() noexcept { return _ladder; }
    void clear_buffers() noexcept;

    static void process (Job* jobs, int count) noexcept;

private:
    void run (const Job& job) noexcept;

    MoogFilter _ladder;
    Biquad _pre, _post;
    Upsampler2x<3> _up;
    Downsampler2x<8> _down4;
    Downsampler2x<3> _down2;
};
} // namespace dsp
