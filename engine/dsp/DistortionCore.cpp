#include "engine/dsp/DistortionCore.h"

#include <algorithm>
#include <cmath>

void KV_OversamplingFilter::prepare(float oversampledRate) noexcept
{
    const float w = (juce::MathConstants<float>::pi / 2.0f) / oversampledRate;
    f = 2.0f * std::sin(corner * w);
    reset();
}

void KV_OversamplingFilter::reset() noexcept
{
    low.fill(0.0f);
    band.fill(0.0f);
}

void KV_OversamplingFilter::process(float* samples, int count) noexcept
{
    for (int i = 0; i < count; ++i)
    {
        float x = samples[i];
        for (size_t s = 0; s < 4; ++s)
        {
            float l = low[s], b = band[s];
            for (int twice = 0; twice < 2; ++twice)
            {
                l += f * b;
                const float h = x - l - b;
                b += f * h;
            }
            low[s] = l;
            band[s] = b;
            x = l;
        }
        samples[i] = x;
    }
}

DistortionCore::DistortionCore()
    : toneCoefficients(new Coefficients(1.0f, 0.0f, 1.0f, 0.0f)),
      toneFilters { Filter(toneCoefficients), Filter(toneCoefficients) }
{
    prepare(sampleRate);
}

void DistortionCore::prepare(float rate)
{
    driveIncrement *= (double) sampleRate / (double) rate;
    sampleRate = rate;

    lowShelves.prepareToPlay(rate, 0);
    lowShelves.setPreFrequency(100.0f);
    lowShelves.setPostFrequency(300.0f);
    lowShelves.setPreGain(6.0f);
    lowShelves.setPostGain(7.5f);
    highShelves.prepareToPlay(rate, 0);

    // The tone corner depends on the rate, so a new rate recomputes it.
    updateToneFilter();
    for (auto& filter : toneFilters)
        filter.reset();

    for (size_t c = 0; c < 2; ++c)
    {
        upFilters[c].prepare(rate * (float) factor);
        downFilters[c].prepare(rate * (float) factor);
        shapers[c].reset();
        oversampled[c].fill(0.0f);
    }
}

void DistortionCore::setDrive(float value) noexcept
{
    driveTarget = 0.2f * value;
    driveIncrement = 1.0 / (driveRampTime * (double) sampleRate);
}

void DistortionCore::setTone(float value) noexcept
{
    const float a = 0.056f * value;
    const float preFrequency = 1000.0f + 4000.0f * a;
    const float preGain = 18.0f + 12.0f * a;
    highShelves.setPreFrequency(preFrequency);
    highShelves.setPostFrequency(preFrequency + 200.0f);
    highShelves.setPreGain(preGain);
    highShelves.setPostGain(preGain + 1.5f);
    toneAmount = a;
    updateToneFilter();
}

void DistortionCore::updateToneFilter() noexcept
{
    const float corner = toneAmount <= 0.5f ? 150.0f + 39700.0f * toneAmount : 20000.0f;
    *toneCoefficients = juce::dsp::IIR::ArrayCoefficients<float>::makeFirstOrderLowPass(sampleRate, corner);
}

DistortionCore::DriveSpan DistortionCore::advanceDrive(int n) noexcept
{
    DriveSpan span { (float) driveValue, 0.0f };
    if (driveIncrement != 0.0)
    {
        const double step = driveIncrement * n;
        const double target = driveTarget;
        if (std::abs(target - driveValue) <= step)
        {
            driveValue = target;
            driveIncrement = 0.0;
        }
        else
        {
            driveValue += driveValue < target ? step : -step;
        }
    }
    span.end = (float) driveValue;
    return span;
}

void DistortionCore::process(float* const* channels, int numChannels, int n, DriveSpan drive,
                             bool switchedOn) noexcept
{
    n = std::min(n, maxBlock);
    const int count = n * factor;
    const float start = switchedOn ? 0.0f : drive.start;
    const float step = (drive.end - start) / (float) count;
    for (int i = 0; i < count; ++i)
        driveRamp[(size_t) i] = start + (float) i * step;

    for (int c = 0; c < std::min(numChannels, 2); ++c)
    {
        float* io = channels[c];
        float* x = oversampled[(size_t) c].data();
        std::fill(x, x + count, 0.0f);
        for (int i = 0; i < n; ++i)
            x[factor * i] = (float) factor * io[i];

        upFilters[(size_t) c].process(x, count);
        lowShelves.processPreReplacing(x, c, count);
        highShelves.processPreReplacing(x, c, count);

        auto& shaper = shapers[(size_t) c];
        for (int i = 0; i < count; ++i)
            x[i] = shaper.process((59.0f * driveRamp[(size_t) i] + 1.0f) * x[i] * 0.4f);

        lowShelves.processPostReplacing(x, c, count);
        highShelves.processPostReplacing(x, c, count);

        auto& tone = toneFilters[(size_t) c];
        for (int i = 0; i < count; ++i)
            x[i] = tone.processSample(x[i]);

        downFilters[(size_t) c].process(x, count);
        for (int i = 0; i < n; ++i)
            io[i] = x[factor * i];
    }

    if (switchedOn)
    {
        const int fade = std::min(n, fadeInLength);
        for (int c = 0; c < numChannels; ++c)
            for (int i = 0; i < fade; ++i)
                channels[c][i] *= (float) i / (float) fade;
    }
}
