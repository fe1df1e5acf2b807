#pragma once

#include "engine/parameters/WorkBufferBank.h"

#include <atomic>
#include <cstdint>

// The DSP state of a voice's sample-and-hold section: it mixes two selectable sources
// (VCO1 saw or pulse; noise or VCO2 pulse) into a signal at the oscillator rate, holds a
// sample of it on request and glides its output towards the held value.
class SampleHoldStage
{
public:
    static constexpr int noiseSlot = 8, saw1Slot = 2, pulse1Slot = 3, pulse2Slot = 5, mixSlot = 9;

    virtual ~SampleHoldStage() = default;

    void setSampleRate (float fs) noexcept;
    void setBuffers (WorkBufferBank& bank) noexcept;
    // Held value, output and the whole mix slot to 0.
    void clear() noexcept;
    // Held value and output to 0, the mix slot untouched.
    void clearHeld() noexcept { heldValue = output = 0.0f; }

    // The source choices may be written on another thread than the one rendering.
    void setSource1 (float v) noexcept { source1Choice.store ((int32_t) v); }
    void setSource2 (float v) noexcept { source2Choice.store ((int32_t) v); }
    void setLevel1 (float v) noexcept { level1 = v; }
    void setLevel2 (float v) noexcept { level2 = v; }
    void setOutputLag (float seconds) noexcept;

    // Takes the source choices and levels for the sub-block to come.
    void prepareMix() noexcept;
    // Mixes m oscillator-rate samples after the oscillators rendered them.
    void mixBlock (int64_t m) noexcept;
    // Interleaved with the oscillators: restarts at the sub-block's first sample ...
    void restartMix() noexcept { writePosition = 0; }
    // ... then mixes the sample at the write position and advances.
    float mixNextSample() noexcept;
    // Takes mix[0] when requested, then lags the output over m oscillator samples.
    void sampleAndLag (int64_t m, bool requested) noexcept;

    // Whether the mix prepared last reads the noise.
    bool readsNoise() const noexcept { return source2IsNoise; }
    float getOutput() const noexcept { return output; }
    float getHeldValue() const noexcept { return heldValue; }
    const float* getMix() const noexcept { return mixOutput; }

private:
    float mixAt (int64_t i) const noexcept;

    float sampleRate = 88200.0f;
    int64_t writePosition = 0;
    const int16_t* source1Input = nullptr;
    std::atomic<int32_t> source1Choice { 0 };
    std::atomic<int32_t> source2Choice { 0 };
    bool source2IsNoise = false;
    float level1 = 0.0f;
    float level1Gain = 0.0f;
    float level2 = 0.0f;
    float level2Gain = 0.0f;
    float offset = 0.0f;
    float outputLag = 0.0f;
    float heldValue = 0.0f;
    float output = 0.0f;
    float lagExponent = 0.0f;
    WorkBufferBank* bank = nullptr;
    const float* noiseInput = nullptr;
    const int16_t* oscInputA = nullptr;
    const int16_t* oscInputB = nullptr;
    const int16_t* oscInputC = nullptr;
    float* mixOutput = nullptr;
};
