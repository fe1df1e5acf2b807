#pragma once

#include "engine/voice/KV_Value.h"

#include <array>
#include <atomic>

/** The analogue drift of one voice: fixed per-voice tables of tracking error, detune and
    pivot frequency, turned by the "Vintage" amount into the VCO1 and VCO2 drift values that
    the voice's generator stage applies. The drift outputs may be written on the thread that
    sets the amount while the audio thread reads them, so they are atomics. */
class VintageMod
{
public:
    static constexpr int numVoices = 16;
    using Table = std::array<float, numVoices>;

    explicit VintageMod (int voiceIndex);
    VintageMod (const VintageMod&) = delete;
    VintageMod& operator= (const VintageMod&) = delete;

    int getVoiceIndex() const noexcept { return voiceIndex; }

    /** Sets the reference of A (Hz) and recomputes this voice's pivot notes; audio thread. */
    void setReferencePitch (float hertz) noexcept;

    float getVco1ScaleError() const noexcept { return vco1ScaleError.load (std::memory_order_relaxed); }
    float getVco2ScaleError() const noexcept { return vco2ScaleError.load (std::memory_order_relaxed); }
    float getVco1Detune() const noexcept { return vco1Detune.load (std::memory_order_relaxed); }
    float getVco2Detune() const noexcept { return vco2Detune.load (std::memory_order_relaxed); }
    float getPivotNote1() const noexcept { return pivotNote1[(size_t) voiceIndex]; }
    float getPivotNote2() const noexcept { return pivotNote2[(size_t) voiceIndex]; }
    float getReferencePitch() const noexcept { return referencePitch; }

    static const Table pitchScaleTable1;
    static const Table pitchScaleTable2;
    static const Table pivotFrequency1;
    static const Table pivotFrequency2;

    /** The "Vintage" amount (0 .. 1); setting it recomputes the drift outputs at once. */
    KV_Value<float> amount;
    /** Sub-oscillator offset in semitones per unit of amount, the same for every voice. */
    const float subOscDrift = -0.4453f;

private:
    void updateDrift (float v) noexcept;

    const int voiceIndex;
    Table pivotNote1 {};
    Table pivotNote2 {};
    std::atomic<float> vco1ScaleError { 0.0f };
    std::atomic<float> vco2ScaleError { 0.0f };
    std::atomic<float> vco1Detune { 0.0f };
    std::atomic<float> vco2Detune { 0.0f };
    float referencePitch = 440.0f;
};
