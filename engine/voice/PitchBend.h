#pragma once

#include <atomic>
#include <cstdint>

/** The pressure-pad bend of one voice in semitones, gliding to each new target in 20 ms.
    A target may be set on any thread; the audio thread picks it up at its next advance,
    so the glide state it reads is never torn. */
class PitchBend
{
public:
    void setTarget (float semitones) noexcept;
    /** A running bend keeps its speed in semitones per second. */
    void setSampleRate (float newRate) noexcept;

    /** Takes a new target and moves n samples on; true while the bend pitch may change. */
    bool needsUpdate() const noexcept { return rate != 0.0 || pending.load (std::memory_order_acquire); }
    void advance (int n) noexcept;

    /** The current bend in 16.16 octaves. */
    int32_t pitch() const noexcept;
    double getCurrent() const noexcept { return current; }
    float getTarget() const noexcept { return target; }

private:
    static constexpr float time = 0.02f;

    std::atomic<float> requested { 0.0f };
    std::atomic<bool> pending { false };
    float sampleRate = 44100.0f;
    float target = 0.0f;
    double current = 0.0;
    double rate = 0.0;
};
