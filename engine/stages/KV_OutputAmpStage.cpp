/*
 * Passes the modulated output level to the gain core and lets the core process the block in place.
 */
#include "engine/stages/KV_OutputAmpStage.h"

#include "engine/parameters/ParameterIDs.h"
#include "engine/stages/EffectStageBase.h"

KV_OutputAmpStage::KV_OutputAmpStage(juce::AudioProcessorValueTreeState& tree, float rate,
                                     vaxo::TimeUnit& tempo, MacroManager& registry)
    : XModdedProcessor(tree, rate, tempo, registry, patchManagerOwning(tree)),
      outputLevel(tempo, 4, 1, XModParameterType::exponential)
{
    initialiseXModParameter(outputLevel, [this](float v) { core.setGain(v); }, ParameterIDs::OutputAmp, 1);
}

void KV_OutputAmpStage::processBlock(juce::AudioBuffer<float>& buffer, int n) noexcept
{
    // Drained first, so that a waiting level change reaches the core's gain before this block is
    // processed.
    processParameterChangeQueue(n);
    core.process(buffer, n);
}
