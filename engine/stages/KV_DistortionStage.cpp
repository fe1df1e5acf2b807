/*
 * Applies the distortion in pieces short enough for its core. Each piece first lets the followers
 * push new drive and tone values into the core and advances the drive, then measures the input
 * level, and runs the core only when the switch is on and the input is not silent.
 * previouslyActive carries the switch position from one piece to the next, so that the core learns
 * when it has just been turned on.
 */
#include "engine/stages/KV_DistortionStage.h"

#include "engine/parameters/ParameterIDs.h"
#include "engine/stages/EffectStageBase.h"

#include <algorithm>
#include <cmath>

KV_DistortionStage::KV_DistortionStage(juce::AudioProcessorValueTreeState& tree, float rate,
                                       vaxo::TimeUnit& tempo, MacroManager& registry)
    : XModdedProcessor(tree, rate, tempo, registry, patchManagerOwning(tree)),
      drive(tempo, 1, 1, XModParameterType::additive),
      tone(tempo, 1, 1, XModParameterType::additive)
{
    // Comes before the followers are bound, as their setters write into the core.
    core.prepare(rate);
    initialiseParameter(state, {}, ParameterIDs::DistortionState);
    initialiseParameter(type, {}, ParameterIDs::DistortionType);
    initialiseXModParameter(tone, [this](float v) { core.setTone(v); }, ParameterIDs::DistortionTone, 1);
    initialiseXModParameter(drive, [this](float v) { core.setDrive(v); }, ParameterIDs::DistortionGain, 1);
}

void KV_DistortionStage::setSampleRate(float rate)
{
    XModdedProcessor::setSampleRate(rate);
    core.prepare(rate);
}

void KV_DistortionStage::setOversamplingSetting(int setting) noexcept
{
    // The clamped setting becomes a power of two: 0 gives 1 << 2 = 4, 2 gives 16, and 7 is first
    // clamped to 2.
    oversamplingFactor.store(1 << (std::clamp(setting, 0, 2) + 2));
}

void KV_DistortionStage::processSubBlock(juce::AudioBuffer<float>& buffer, int offset, int n) noexcept
{
    // A run of 150 samples becomes pieces of 64, 64 and 22; n of 0 or less does nothing.
    for (int p = 0; p < n; p += DistortionCore::maxBlock)
        processPiece(buffer, offset + p, std::min(n - p, DistortionCore::maxBlock));
}

void KV_DistortionStage::processPiece(juce::AudioBuffer<float>& buffer, int offset, int n) noexcept
{
    processParameterChangeQueue(n);
    // Advanced even when the stage is off or the input silent, so the drive keeps moving in time
    // with the audio.
    const auto span = core.advanceDrive(n);
    const bool on = state.getValue() != 0.0f;

    if (on)
    {
        const int channels = std::min(buffer.getNumChannels(), 2);
        double level = 0.0;
        if (! buffer.hasBeenCleared())
            for (int c = 0; c < channels; ++c)
            {
                const float* x = buffer.getReadPointer(c, offset);
                double sum = 0.0;
                for (int i = 0; i < n; ++i)
                    sum += (double) x[i] * (double) x[i];
                // Adds up the RMS of the channels, so two channels at 0.000006 each reach 0.000012
                // and pass the threshold together, though neither would alone.
                level += std::sqrt(sum / n);
            }

        const bool sounding = level > 1e-5;
        markModulatorsStarted(sounding);
        if (sounding)
        {
            // Write pointers are taken only for sounding input, because in JUCE asking for one
            // ends the buffer's cleared state.
            float* io[2] = { buffer.getWritePointer(0, offset), channels > 1 ? buffer.getWritePointer(1, offset) : nullptr };
            core.process(io, channels, n, span, ! previouslyActive);
        }
    }
    else
    {
        markModulatorsStarted(false);
    }
    // Follows the switch and not the signal: after a silent gap with the switch on, the core is
    // not told to start afresh.
    previouslyActive = on;
}
