/*
 * Adds a reverberated copy of the signal to a buffer in place, one sub-block at a time. The
 * parameters are bound without setters: processSubBlock polls them into a Settings value after
 * draining the change queue. Clearing, the off state and an empty sub-block each end the call
 * early. The previous mix is kept between calls so that a mix change is ramped across the
 * sub-block.
 */
#include "engine/stages/KV_ReverbStage.h"

#include "engine/parameters/ParameterIDs.h"
#include "engine/parameters/PendingFlag.h"
#include "engine/stages/EffectStageBase.h"

#include <algorithm>

KV_ReverbStage::KV_ReverbStage(juce::AudioProcessorValueTreeState& tree, float rate, vaxo::TimeUnit& tempo,
                               MacroManager& registry)
    : XModdedProcessor(tree, rate, tempo, registry, patchManagerOwning(tree)),
      damping(tempo, 1, 1, XModParameterType::additive),
      decay(tempo, 1, 1, XModParameterType::additive),
      modulationRate(tempo, 1, 1, XModParameterType::additive),
      modulationDepth(tempo, 1, 1, XModParameterType::additive),
      mix(tempo, 1, 1, XModParameterType::additive),
      presets(ReverbPresets::load())
{
    reverb.setSampleRate(rate);
    initialiseParameter(state, {}, ParameterIDs::ReverbState);
    if (initialiseParameter(size, {}, ParameterIDs::ReverbSize))
        macroRegistry.addParameter(&size);
    initialiseXModParameter(damping, {}, ParameterIDs::ReverbDamping, 1);
    initialiseXModParameter(decay, {}, ParameterIDs::ReverbDecay, 1);
    if (initialiseParameter(predelay, {}, ParameterIDs::ReverbPredelay))
        macroRegistry.addParameter(&predelay);
    initialiseXModParameter(modulationDepth, {}, ParameterIDs::ReverbModDepth, 1);
    initialiseXModParameter(modulationRate, {}, ParameterIDs::ReverbModFreq, 1);
    initialiseXModParameter(mix, {}, ParameterIDs::ReverbMix, 1);
    // Starting from the current mix keeps the first audible sub-block from ramping up from 0.
    previousMix = mix.getValue();
}

void KV_ReverbStage::setSampleRate(float rate)
{
    XModdedProcessor::setSampleRate(rate);
    reverb.setSampleRate(rate);
}

void KV_ReverbStage::applyPreset(int index)
{
    if (index < 0 || index >= ReverbPresets::count)
        return;
    for (const auto& param : presets[(size_t) index])
    {
        if (auto* host = parameterTree.getParameter(param["id"].toString()))
        {
            // Presets hold plain values while the host parameter takes 0 to 1. setValue does not
            // tell the listeners, so the message is sent separately.
            const float normalised = host->convertTo0to1((float) param["value"]);
            host->setValue(normalised);
            host->sendValueChangedMessageToListeners(normalised);
        }
    }
}

void KV_ReverbStage::processSubBlock(juce::AudioBuffer<float>& buffer, int offset, int n) noexcept
{
    // Runs even while the reverb is off or clearing, so the followers keep up.
    processParameterChangeQueue(n);
    if (takePending(clearRequest))
        reverb.startClear();
    if (reverb.isClearing())
    {
        reverb.clearStep(n);
        return; // muted until the buffers are empty
    }

    // The mix step below divides by n, so an empty sub-block has to leave here.
    if (state.getValue() == 0.0f || n <= 0)
        return;

    const int channels = std::min(buffer.getNumChannels(), 2);
    MatrixReverb::Settings settings;
    settings.predelaySeconds = predelay.getValue();
    settings.size = size.getValue();
    settings.decay = decay.getValue();
    settings.modulationRate = modulationRate.getValue();
    settings.modulationDepth = modulationDepth.getValue();
    settings.damping = damping.getValue();

    const float startMix = previousMix;
    const float endMix = mix.getValue();
    const float mixStep = (endMix - startMix) / (float) n;
    for (int p = 0; p < n; p += MatrixReverb::maxChunk)
    {
        const int m = std::min(n - p, MatrixReverb::maxChunk);
        // With one channel, channels - 1 is 0 and both inputs read the same samples. The output
        // goes to a separate buffer, which leaves the dry signal intact.
        const float* in[2] = { buffer.getReadPointer(0, offset + p), buffer.getReadPointer(channels - 1, offset + p) };
        float* out[2] = { wet.getWritePointer(0), wet.getWritePointer(1) };
        reverb.process(in, out, channels, m, settings);
        for (int c = 0; c < channels; ++c)
        {
            // The ramps of successive chunks join: with n = 200 and a mix going from 0.2 to 0.6
            // the step is 0.002, and the last chunk ends at 0.2 + 200 * 0.002 = 0.6.
            if (startMix == endMix)
                buffer.addFrom(c, offset + p, wet, c, 0, m, endMix);
            else
                buffer.addFromWithRamp(c, offset + p, out[c], m, startMix + (float) p * mixStep,
                                       startMix + (float) (p + m) * mixStep);
        }
    }
    previousMix = endMix;
}
