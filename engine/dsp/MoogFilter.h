#pragma once

namespace dsp
{
class LadderPath;

// Four-pole ladder low-pass with nonlinear feedback and saturating stages
// (the "4035" filter). The owner sets the cutoff through one of the two
// coefficient rules and runs one sample at a time.
class MoogFilter
{
public:
    // The coefficients a set_cutoff_* call leaves, so a caller can record them per sample.
    struct Coefs
    {
        float a, b, feedback, gain_target;
    };

    // Also sets the output gain glide to 1378.125 / rate per sample.
    void set_sample_rate (float rate) noexcept;
    void set_resonance (float r) noexcept { resonance = r; }

    // For a cutoff recomputed every control sample: polynomial tangent.
    void set_cutoff_modulated (float cutoff_hz) noexcept;
    // For a steady cutoff: exact tangent in double precision.
    void set_cutoff_steady (float cutoff_hz) noexcept;

    float process_sample (float x) noexcept;
    // The same recursion over a block in place, its state held in registers meanwhile.
    void process_block (float* x, int count) noexcept;

    // Zeroes the signal state and brings the gain to its target.
    void clear_buffers() noexcept;

    float get_cutoff() const noexcept { return cutoff; }
    float get_gain_target() const noexcept { return gain_target; }
    float get_feedback() const noexcept { return feedback; }
    Coefs get_coefs() const noexcept { return { a, b, feedback, gain_target }; }

    bool operator== (const MoogFilter&) const noexcept = default;

private:
    // Runs several ladders a lane each; it loads and stores their state.
    friend class LadderPath;

    void set_coefs (float f, float tangent, float feedback_scale) noexcept;

    float sample_rate = 44100.0f;
    float cutoff = 1000.0f;
    float resonance = 0.0f;
    float previous_input = 0.0f;
    float stage1 = 0.0f, stage2 = 0.0f, stage3 = 0.0f, stage4 = 0.0f;
    float b = -0.8667884f;
    float a = 0.06660578f;
    float feedback = 0.0f;
    float gain_target = 1.0f;
    float gain = 1.0f;
    float gain_glide = 0.00390625f;
};

} // namespace dsp
