#pragma once

/** The stereo position of one voice: a linear pan law with unity gain at the centre
    (-1 left, +1 right) and a glide of one full unit of pan per 10 ms between notes. */
class VoicePan
{
public:
    void setSampleRate (float rate) noexcept;

    /** A note's position (key tracking or random) times the spread, clamped; a fresh note
        starts there at once, a continuing one glides. */
    void startNote (float position, float spread, bool fresh) noexcept;
    /** Ends a glide at its target. */
    void snap() noexcept;
    /** The pan of n samples: the start position and the step per sample (none when steady). */
    struct Span
    {
        float start = 0.0f, step = 0.0f;
        bool steady = true;
    };
    /** Glides n samples towards the position x spread; apply then pans the mono samples. */
    Span advance (int n, float spread) noexcept;
    /** Pans n mono samples into left and right along the span. */
    static void apply (const Span& span, const float* mono, float* left, float* right, int n) noexcept;

    float getPosition() const noexcept { return position; }
    float getTarget() const noexcept { return target; }
    double getCurrent() const noexcept { return current; }
    double getRate() const noexcept { return rate; }

private:
    float clampedTarget (float spread) const noexcept;

    float position = 0.0f;
    float glideTime = 0.01f;
    float sampleRate = 44100.0f;
    float target = 0.0f;
    double current = 0.0;
    double rate = 0.0;
};
