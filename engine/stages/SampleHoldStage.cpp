/*
 * Blends two sources from the shared buffers into a mix at the oscillator rate, then derives a
 * held, smoothed control value from it. setBuffers has to run first, as it supplies the pointers
 * the mixing reads. Per sub-block, prepareMix fixes sources and gains, mixBlock or restartMix with
 * repeated mixNextSample calls fills the mix, and sampleAndLag reads its first sample.
 */
#include "engine/stages/SampleHoldStage.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float q14 = 1.0f / 16384.0f;

const int16_t* sixteenBit (WorkBufferBank& bank, int slot) { return reinterpret_cast<const int16_t*> (bank[(size_t) slot].data()); }
} // namespace

void SampleHoldStage::setSampleRate (float fs) noexcept
{
    sampleRate = fs;
    setOutputLag (outputLag);
}

void SampleHoldStage::setOutputLag (float seconds) noexcept
{
    outputLag = seconds;
    // The floor of 0.01 samples prevents a division by zero: a lag of 0 gives -100, so a single
    // sample practically reaches the held value.
    lagExponent = -1.0f / std::max (seconds * sampleRate, 0.01f);
}

void SampleHoldStage::setBuffers (WorkBufferBank& b) noexcept
{
    bank = &b;
    noiseInput = b[noiseSlot].data();
    oscInputA = sixteenBit (b, saw1Slot);
    oscInputB = sixteenBit (b, pulse1Slot);
    oscInputC = sixteenBit (b, pulse2Slot);
    mixOutput = b[mixSlot].data();
    source1Choice.store (0);
    source2Choice.store (1);
    prepareMix();
}

void SampleHoldStage::clear() noexcept
{
    clearHeld();
    if (mixOutput != nullptr)
        std::fill_n (mixOutput, (*bank)[mixSlot].size(), 0.0f);
}

void SampleHoldStage::prepareMix() noexcept
{
    source1Input = source1Choice.load() != 0 ? oscInputA : oscInputB;
    source2IsNoise = source2Choice.load() != 0;
    level1Gain = level1 * q14;
    const float level2OffsetPart = source2IsNoise ? 0.0f : level2;
    level2Gain = source2IsNoise ? level2 : level2 * q14;
    // Shifts the bipolar oscillators upwards: at level 1, -8192 becomes -0.5 + 0.5 = 0 and 8192
    // becomes 1. Noise gets no shift.
    offset = (level1 + level2OffsetPart) * 0.5f;
}

float SampleHoldStage::mixAt (int64_t i) const noexcept
{
    const float s2 = source2IsNoise ? noiseInput[i] : (float) oscInputC[i];
    return (float) source1Input[i] * level1Gain + s2 * level2Gain + offset;
}

void SampleHoldStage::mixBlock (int64_t m) noexcept
{
    if (source2IsNoise)
        for (int64_t i = 0; i < m; ++i)
            mixOutput[i] = (float) source1Input[i] * level1Gain + noiseInput[i] * level2Gain + offset;
    else
        for (int64_t i = 0; i < m; ++i)
            mixOutput[i] = (float) source1Input[i] * level1Gain + (float) oscInputC[i] * level2Gain + offset;
}

float SampleHoldStage::mixNextSample() noexcept
{
    const float v = mixAt (writePosition);
    mixOutput[writePosition++] = v;
    return v;
}

void SampleHoldStage::sampleAndLag (int64_t m, bool requested) noexcept
{
    if (requested)
        heldValue = mixOutput[0];
    // The exponential makes the glide independent of how the samples are split into sub-blocks.
    output += (heldValue - output) * (1.0f - std::exp ((float) m * lagExponent));
}
