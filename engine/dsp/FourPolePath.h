#pragma once

#include "engine/dsp/Biquad.h"
#include "engine/dsp/Downsampler2x.h"

#include <array>

namespace dsp
{
// One voice's "4075" path at 2 fs: a biquad section, a soft shaper with a level limiter, a
// second biquad section and a sharp decimator down to fs. Up to four paths run a block
// together, a path per SSE lane, and each gives bit for bit what its filters give run one
// after another with the same coefficients at each voice sample.
class FourPolePath
{
public:
    // One section's coefficients as Biquad::set_design leaves them (a0 is 1).
    struct Section
    {
        float b0, b1, b2, a1, a2;
    };

    // Both sections' coefficients at one voice sample; its two 2 fs samples use them.
    struct Coefs
    {
        Section first, second;
    };

    // Before voice sample `position` of a job both sections, the limiter's level and the
    // decimator are zeroed; the coefficients stay.
    struct Clear
    {
        int position;
    };

    // One path's block: 2 * length mix samples at 2 fs in `mix`, the coefficients of each
    // voice sample in `coefs`, length samples at fs into `out`. Clears ascend by position
    // within 0 .. length; several may share one.
    struct Job
    {
        FourPolePath* path;
        const float* mix;
        const Coefs* coefs;
        float* out;
        int length;
        const Clear* clears;
        int numClears;
    };

    // The filters in signal order, with the limiter's level.
    struct Filters
    {
        Biquad first;
        float limiter_level = 0.0f;
        Biquad second;
        Downsampler2x<8> decimator;

        bool operator== (const Filters&) const noexcept = default;
    };

    static constexpr int maxJobs = 4;

    // Designs the decimator; the rate starts at 44.1 kHz.
    FourPolePath();

    // The voice rate fs: the limiter's attack and release run at 2 fs.
    void set_sample_rate (float fs) noexcept;

    // Both sections designed for a cutoff at the 2 fs rate; touches no state.
    static Coefs design (const std::array<BiquadPrototype, 2>& prototypes, float cutoff_hz, double rate_2fs);

    // After a job the sections hold its last voice sample's coefficients.
    const Filters& filters() const noexcept { return filters_; }
    float limiter_attack() const noexcept { return attack_; }
    float limiter_release() const noexcept { return release_; }

    // What a Clear does.
    void clear_buffers() noexcept;

    // Runs 1 .. maxJobs jobs of distinct paths and any lengths (0 too), each to its own end.
    // Neither allocates, locks nor calls the system.
    static void process (Job* jobs, int count) noexcept;

private:
    struct Lanes;
    void load (Lanes& lanes, int lane) const noexcept;
    void store (const Lanes& lanes, int lane, const Coefs* last) noexcept;

    Filters filters_;
    float attack_ = 0.0f, release_ = 0.0f;
};

} // namespace dsp
