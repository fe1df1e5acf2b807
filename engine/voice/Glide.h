#pragma once

#include <cstdint>

/** The exponential pitch glide of one VCO. Its progress rises from 0 towards 1 plus a small
    overshoot and ends on exactly 1 after a precomputed count of samples; the glided pitch
    (16.16 octaves) runs from `from` to `to` along it. Advanced once per sub-block. */
struct Glide
{
    static constexpr int64_t endless = INT64_MAX;

    float progress() const noexcept { return delta + overshoot; }
    float pitch() const noexcept { return from + (to - from) * progress(); }
    bool hasEnded() const noexcept;

    /** Prepares the segment from progress p towards 1. */
    void aimFrom (float p) noexcept;
    /** A new glide time in seconds; 0 makes the next advance arrive. */
    void setTime (float seconds) noexcept;
    void setSampleRate (float rate) noexcept;
    /** The threshold level a segment stops at (10^-exponent of the voice tuning). */
    void setThresholdLevel (float level) noexcept;
    /** Restarts from the pitch reached so far towards a new pitch. */
    void retarget (float newPitch) noexcept;
    /** n samples on: the progress follows the curve, or lands on 1 at the segment's end. */
    void advance (int64_t n) noexcept;

    float sampleRate = 44100.0f;
    float time = 0.0f;
    float from = 0.0f;
    float to = 0.0f;
    float thresholdLevel = 0.01f;
    float delta = 0.0f;
    float threshold = 0.01f;
    float target = 1.0f;
    float coefficient = 0.0f;
    float overshoot = 1.0f;
    int64_t remaining = 0;

private:
    void computeCoefficient() noexcept;
};
