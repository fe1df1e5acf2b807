#pragma once

#include <cstddef>
#include <array>
#include <cstdint>

namespace dsp
{
namespace lanes
{
struct StateAccess;
}

// Analog prototype H(s) of a second-order section in s normalised to the
// cutoff; coefficients listed constant term first.
struct BiquadPrototype
{
    std::array<double, 3> num;
    std::array<double, 3> den;

    // Second-order high-pass with quality factor q.
    static BiquadPrototype highpass (double q);

    // The two sections of the "4075" four-pole low-pass at resonance r
    // (0 .. 1): together (s + 1)^4 + 4.05 r, so the DC gain falls with r.
    // The first section's damping never falls below minimum4075Damping.
    static std::array<BiquadPrototype, 2> lowpass_4075 (double r);
    static constexpr double minimum4075Damping = 0.002;
};

// Second-order IIR section run in place over a block. The history is a
// two-slot ring, so no values move per sample.
class Biquad
{
public:
    // Bilinear transform of the prototype, pre-warped to the cutoff.
    void set_design (const BiquadPrototype& prototype, double cutoff, double sample_rate);

    // First-order form: prototype (n0 + n1 s) / (d0 + d1 s).
    void set_first_order_design (double n0, double n1, double d0, double d1, double cutoff, double sample_rate);

    void set_coefs (float b0, float b1, float b2, float a1, float a2);

    void process_block (float* samples, int64_t count) noexcept;

    // Zeroes the histories and the history index; coefficients stay.
    void clear_buffers() noexcept;

    // Scales the output history, so a steep cutoff drop does not jump.
    void scale_output_history (float factor) noexcept;

    bool operator== (const Biquad&) const noexcept = default;

private:
    // Lanes of several sections load and store their state through it.
    friend struct lanes::StateAccess;

    float _b0 = 1.0f, _b1 = 0.0f, _b2 = 0.0f;
    float _a1 = 0.0f, _a2 = 0.0f; // a0 is 1
    std::array<float, 2> _x {};
    std::array<float, 2> _y {};
    int32_t _newest = 0;
};

} // namespace dsp
