/*
 * Feeds the sample-and-hold parameters to the core and hands it the voice's rate and buffers.
 * Levels, lag and sources reach the core through setters, while the trigger source has none and is
 * polled by clockedByLfo. The followers run at twice the voice rate, matching the two steps per
 * voice sample that sampleAndLag counts.
 */
#include "engine/stages/KV_SampleHoldStage.h"

#include "engine/parameters/ParameterIDs.h"
#include "engine/parameters/XModParameterTable.h"
#include "engine/stages/EffectStageBase.h"

namespace
{
constexpr int rateMultiplier = 2;
// Each id passed here needs a table entry, since the lookup is dereferenced unchecked.
const XModSetting& setting (const juce::String& id) { return *XModParameterTable::find (id); }
} // namespace

KV_SampleHoldStage::KV_SampleHoldStage (juce::AudioProcessorValueTreeState& tree, float, vaxo::TimeUnit& timeUnit,
                                        MacroManager& registry)
    : XModdedProcessor (tree, 48000.0f, timeUnit, registry, patchManagerOwning (tree)),
      level1 (timeUnit, setting (ParameterIDs::SHLevel1)),
      level2 (timeUnit, setting (ParameterIDs::SHLevel2)),
      outputLag (timeUnit, setting (ParameterIDs::SHOutputLag))
{
    initialiseXModParameter (level1, [this] (float v) { core.setLevel1 (v); }, ParameterIDs::SHLevel1, rateMultiplier);
    initialiseParameter (source1, [this] (float v) { core.setSource1 (v); }, ParameterIDs::SHSource1);
    initialiseXModParameter (level2, [this] (float v) { core.setLevel2 (v); }, ParameterIDs::SHLevel2, rateMultiplier);
    initialiseParameter (source2, [this] (float v) { core.setSource2 (v); }, ParameterIDs::SHSource2);
    initialiseXModParameter (outputLag, [this] (float v) { core.setOutputLag (v); }, ParameterIDs::SHOutputLag,
                             rateMultiplier);
    initialiseParameter (triggerSource, {}, ParameterIDs::SHTriggerSource);
    ignoreRepeatedValuesExcept ({});
}

void KV_SampleHoldStage::setSampleRate (float fs)
{
    core.setSampleRate (fs);
    XModdedProcessor::setSampleRate (2.0f * fs);
}

void KV_SampleHoldStage::setBuffers (WorkBufferBank& bank)
{
    XModdedProcessor::setBuffers (bank);
    // This has to come before the two source calls below, or its reset would undo them.
    core.setBuffers (bank);
    // The core resets its source choices; the parameters' values apply again at once.
    core.setSource1 (source1.getValue());
    core.setSource2 (source2.getValue());
}
