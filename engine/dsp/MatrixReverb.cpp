#include "engine/dsp/MatrixReverb.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float twoPi = 6.283185307179586f;
constexpr std::array<float, 8> baseDelays { 0.007f, 0.011f, 0.013f, 0.017f, 0.019f, 0.023f, 0.029f, 0.031f };
constexpr float outputGain = 0.35f;

// In-place unnormalised Sylvester Hadamard transform: additions only.
inline void hadamard8(std::array<float, 8>& v) noexcept
{
    for (int span = 1; span < 8; span <<= 1)
        for (int start = 0; start < 8; start += span << 1)
            for (int k = start; k < start + span; ++k)
            {
                const float a = v[(size_t) k];
                const float b = v[(size_t) (k + span)];
                v[(size_t) k] = a + b;
                v[(size_t) (k + span)] = a - b;
            }
}
} // namespace

void MatrixReverb8x8::setSampleRate(float rate)
{
    for (auto& line : lines)
    {
        line.sampleRate = rate;
        line.maximumDelay = (int) (line.maximumTime * rate);
        line.size = line.maximumDelay + 2;
        line.buffer.assign((size_t) line.size, 0.0f);
    }
    lowPassFactor = highPassFactor = twoPi / rate;
    lowPassFrequency = highPassFrequency = -1.0f;
    sizeLimit = std::min(1.0f, ((float) lines[0].maximumDelay / rate) * 0.1f / 0.031f);
    reset();
}

void MatrixReverb8x8::resetState() noexcept
{
    for (auto& line : lines)
        line.writePosition = 0;
    lineOutputs.fill(0.0f);
    feedbackState.fill(0.0f);
    lowPassState = highPassState = 0.0f;
}

void MatrixReverb8x8::reset() noexcept
{
    for (auto& line : lines)
    {
        std::fill(line.buffer.begin(), line.buffer.end(), 0.0f);
        line.written = 0;
    }
    resetState();
}

void MatrixReverb8x8::processBlock(const float* in, float size, float feedbackGain, const float* modulation,
                                   float damping, float offset, float* out, int count) noexcept
{
    const float t = std::clamp(damping, -1.0f, 1.0f);
    const float high = std::max(0.0f, t);
    const float low = std::min(1.0f, t + 1.0f);
    const float highCorner = 1980.0f * high * high + 20.0f;
    const float lowCorner = 19980.0f * low * low + 20.0f;
    const float scale = 1.0f + 9.0f * sizeLimit * size;

    if (highCorner != highPassFrequency)
    {
        highPassFrequency = highCorner;
        highPassCoefficient = 1.0f - std::exp(-highPassFactor * highCorner);
    }
    if (lowCorner != lowPassFrequency)
    {
        lowPassFrequency = lowCorner;
        lowPassCoefficient = 1.0f - std::exp(-lowPassFactor * lowCorner);
    }

    for (int i = 0; i < count; ++i)
    {
        lineInputs = feedbackState;
        hadamard8(lineInputs);
        const float x = in[i];
        for (auto& v : lineInputs)
            v = v * feedbackGain + x;

        const float shift = offset + modulation[i];
        for (size_t k = 0; k < 8; ++k)
        {
            const float d = scale * baseDelays[k] + ((k & 1) == 0 ? shift : -shift);
            lineOutputs[k] = lines[k].processFrame(lineInputs[k], d);
        }

        highPassState += (lineOutputs[0] - highPassState) * highPassCoefficient;
        lowPassState += ((lineOutputs[0] - highPassState) - lowPassState) * lowPassCoefficient;
        lineOutputs[0] = lowPassState;

        feedbackState = lineOutputs;
        out[i] = outputGain * lineOutputs[0];
    }
    for (auto& line : lines)
        line.written = std::min(line.size, line.written + count);
}

MatrixReverb::MatrixReverb()
{
    for (int k = 0; k < tableSize; ++k)
        sineTable[(size_t) k] = std::sin(twoPi * (float) k / (float) tableSize);
    setSampleRate(44100.0f);
}

void MatrixReverb::setSampleRate(float rate)
{
    for (auto& network : networks)
        network.setSampleRate(rate);

    for (auto& ring : predelays)
    {
        ring.sampleRate = rate;
        ring.size = (int) rate + 1;
        ring.maximumDelay = (int) rate;
        ring.buffer.assign((size_t) ring.size, 0.0f);
        ring.writePosition = 0;
        ring.written = 0;
    }
    lfoPhaseIncrement = 1.0f / rate;
    clearing = false;
    collectRegions();
}

void MatrixReverb::collectRegions()
{
    size_t r = 0;
    for (auto& network : networks)
        for (auto& line : network.getLines())
            regions[r++] = { line.buffer.data(), line.buffer.size() };
    for (auto& ring : predelays)
        regions[r++] = { ring.buffer.data(), ring.buffer.size() };
}

void MatrixReverb::process(const float* const* in, float* const* wet, int numChannels, int n,
                           const Settings& settings) noexcept
{
    n = std::min(n, maxChunk);

    for (int c = 0; c < numChannels; ++c)
    {
        auto& ring = predelays[(size_t) c];
        const int d = std::clamp((int) (ring.sampleRate * settings.predelaySeconds), 0, ring.maximumDelay);
        float* b = ring.buffer.data();
        for (int i = 0; i < n; ++i)
        {
            b[ring.writePosition] = in[c][i];
            const int read = ring.writePosition - d;
            wet[c][i] = b[read < 0 ? read + ring.size : read];
            if (++ring.writePosition >= ring.size)
                ring.writePosition = 0;
        }
        ring.written = std::min(ring.size, ring.written + n);
    }

    const float inverse = 1.0f - settings.decay;
    const float feedbackGain = 0.35f * (1.0f - inverse * inverse * inverse);

    const float indexScale = (float) (tableSize - 1);
    const float phaseStep = lfoPhaseIncrement * settings.modulationRate;
    const float depth = settings.modulationDepth * 0.001f;
    for (int i = 0; i < n; ++i)
    {
        const float x = lfoPhase * indexScale;
        const int k = std::clamp((int) x, 0, tableSize - 2);
        const float a = sineTable[(size_t) k];
        modulation[(size_t) i] = (a + (sineTable[(size_t) k + 1] - a) * (x - (float) k)) * depth;
        lfoPhase += phaseStep;
        if (lfoPhase >= 1.0f)
            lfoPhase -= 1.0f;
        else if (lfoPhase < 0.0f)
            lfoPhase += 1.0f;
    }

    constexpr std::array<float, 2> offsets { -0.0005f, 0.0005f };
    for (int c = 0; c < numChannels; ++c)
        networks[(size_t) c].processBlock(wet[c], settings.size, feedbackGain, modulation.data(),
                                          settings.damping, offsets[(size_t) c], wet[c], n);
}

void MatrixReverb::takeWrittenRegions() noexcept
{
    size_t r = 0;
    for (auto& network : networks)
        for (auto& line : network.getLines())
        {
            regions[r++].length = (size_t) line.written;
            line.written = 0;
        }
    for (auto& ring : predelays)
    {
        regions[r++].length = (size_t) ring.written;
        ring.written = 0;
    }
}

void MatrixReverb::startClear() noexcept
{
    // Nothing is written while a clear runs: a clear begun again keeps the regions it has.
    if (!clearing)
        takeWrittenRegions();
    for (auto& network : networks)
        network.resetState();
    for (auto& ring : predelays)
        ring.writePosition = 0;
    clearRegion = 0;
    clearOffset = 0;
    clearing = true;
}

bool MatrixReverb::clearStep(int n) noexcept
{
    size_t budget = (size_t) std::max(n, 1) * (size_t) clearSamplesPerSample;
    while (clearing && budget > 0)
    {
        const Region& region = regions[clearRegion];
        const size_t count = std::min(budget, region.length - clearOffset);
        std::fill(region.data + clearOffset, region.data + clearOffset + count, 0.0f);
        budget -= count;
        clearOffset += count;
        if (clearOffset >= region.length)
        {
            clearOffset = 0;
            if (++clearRegion >= regions.size())
                clearing = false;
        }
    }
    return !clearing;
}
