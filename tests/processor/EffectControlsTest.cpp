/*
 * Drives EffectControls through the properties of a ValueTree and reads the outcome from the
 * processor's parameters. Setting a lock property must lock that effect's parameters, and setting
 * the reverb preset property must write the preset's values, unless the reverb is locked. Locks
 * are tested against direct writes and against a patch load. The last test swaps the whole tree,
 * as restoring a saved state would, and expects locks to follow it but presets not to be applied
 * again.
 */
#include "engine/parameters/KV_ProcessorParameterBase.h"
#include "engine/parameters/StateNodes.h"
#include "processor/EffectControls.h"
#include "patches/Morvex_PatchManager.h"
#include "processor/Paths.h"
#include "processor/PluginProcessor.h"
#include "tests/processor/ProcessorScratch.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
namespace Nodes = Constants::StateNodes;

class EffectSwitches : public ::testing::Test
{
protected:
    EffectSwitches()
    {
        processorData.setProperty(Nodes::GlobalTempo, 120, nullptr);
        processorData.setProperty(Nodes::DelayLock, false, nullptr);
        processorData.setProperty(Nodes::ReverbLock, false, nullptr);
        processorData.setProperty(Nodes::DistortionLock, false, nullptr);
        processorData.setProperty(Nodes::CurrentReverbPreset, false, nullptr);
        // Made last, so that the controls start from a tree that already holds its properties,
        // with the locks off.
        controls = std::make_unique<EffectControls>(tree(), processorData);
    }

    juce::AudioProcessorValueTreeState& tree() { return processor.getValueTreeState(); }

    // Looks at the whole processor rather than at one effect, so a lock that reaches too far shows
    // up as well. The cast is not checked: a locked parameter is taken to be a ranged one.
    juce::StringArray lockedIDs()
    {
        juce::StringArray ids;
        for (auto* p : processor.getParameters())
            if (KV_ProcessorParameterBase::isLocked(p))
                ids.add(dynamic_cast<juce::RangedAudioParameter*>(p)->getParameterID());
        return ids;
    }

    // Turns a value in the parameter's own units into the 0 to 1 form that value() returns, so the
    // two can be compared.
    float normalised(const juce::String& id, float plain)
    {
        return tree().getParameter(id)->convertTo0to1(plain);
    }
    float value(const juce::String& id) { return tree().getParameter(id)->getValue(); }

    // Members are destroyed in reverse order, so the controls go first, while the parameter tree
    // and the data they were given still exist.
    Morvex3AudioProcessor processor;
    juce::ValueTree processorData { Nodes::ProcessorStateNode };
    std::unique_ptr<EffectControls> controls;
};

TEST_F(EffectSwitches, EachLockCoversItsParametersAndTheirSubParameters)
{
    struct Case
    {
        const juce::Identifier& key;
        int parameters;
        int xmodParents;
    };
    for (const auto& c : { Case { Nodes::DelayLock, 7, 4 }, Case { Nodes::ReverbLock, 8, 5 },
                           Case { Nodes::DistortionLock, 4, 2 } })
    {
        processorData.setProperty(c.key, true, nullptr);
        const auto locked = lockedIDs();
        // Each parent counted in xmodParents brings 14 sub-parameters: delay 7 + 14 * 4 = 63,
        // reverb 8 + 14 * 5 = 78, distortion 4 + 14 * 2 = 32. An exact count also catches a
        // parameter locked by mistake.
        EXPECT_EQ(locked.size(), c.parameters + 14 * c.xmodParents) << c.key.toString();
        for (const auto& id : EffectControls::getLockedParameterIDs(c.key))
            EXPECT_TRUE(locked.contains(id)) << id;

        processorData.setProperty(c.key, false, nullptr);
        EXPECT_TRUE(lockedIDs().isEmpty()) << c.key.toString();
    }
}

TEST_F(EffectSwitches, LockedDelayKeepsItsValues)
{
    auto* amount = tree().getParameter("DelayAmount");
    amount->setValueNotifyingHost(0.25f);
    processorData.setProperty(Nodes::DelayLock, true, nullptr);
    amount->setValueNotifyingHost(0.9f);
    EXPECT_FLOAT_EQ(amount->getValue(), 0.25f);
}

TEST_F(EffectSwitches, LockedDelayKeepsItsValuesThroughAPatchLoad)
{
    ProcessorScratch scratch;
    Morvex_PatchManager patches(tree(), Paths::getDefaultPatchFolders(), Paths::getMetadataLibraryFile(),
                                { Paths::getDefaultPatchFolders(), Paths::getPluginPropertiesFile() });

    const juce::StringArray delayIDs { "DelayAmount", "DelayAmountLfoRate", "DelayFeedbackEnvAttack", "DelayTimeSync" };
    std::map<juce::String, float> before;
    for (const auto& id : delayIDs)
    {
        // Written before the lock is set, which would refuse it. The patch below holds 1 for the
        // same parameters, so a lock that fails shows as a change from 0.
        tree().getParameter(id)->setValueNotifyingHost(0.0f);
        before[id] = value(id);
    }
    processorData.setProperty(Nodes::DelayLock, true, nullptr);

    juce::ValueTree parameterData(Nodes::ParameterStateNode);
    auto patchIDs = delayIDs;
    // The one parameter here outside the delay: it proves that the patch was really read.
    patchIDs.add("VCFFreq");
    for (const auto& id : patchIDs)
    {
        juce::ValueTree entry("PARAM");
        entry.setProperty(Nodes::ParameterID, id, nullptr);
        entry.setProperty(Nodes::ParameterValue, 1.0f, nullptr);
        parameterData.appendChild(entry, nullptr);
    }
    patches.restoreParameters(parameterData);

    for (const auto& id : delayIDs)
        EXPECT_EQ(value(id), before[id]) << id;
    EXPECT_FLOAT_EQ(value("VCFFreq"), 1.0f) << "unlocked parameters load";
}

TEST_F(EffectSwitches, ReverbPresetWritesItsValues)
{
    processorData.setProperty(Nodes::CurrentReverbPreset, 3, nullptr);
    EXPECT_FLOAT_EQ(value("ReverbSize"), normalised("ReverbSize", 0.7f));
    EXPECT_FLOAT_EQ(value("ReverbDecay"), normalised("ReverbDecay", 0.59f));
    EXPECT_FLOAT_EQ(value("ReverbMix"), normalised("ReverbMix", 0.48f));

    const auto size = value("ReverbSize");
    processorData.setProperty(Nodes::CurrentReverbPreset, 7, nullptr);
    EXPECT_FLOAT_EQ(value("ReverbSize"), size) << "no preset 7";

    // The lock must be set before the preset changes, or preset 1 would be written first.
    processorData.setProperty(Nodes::ReverbLock, true, nullptr);
    processorData.setProperty(Nodes::CurrentReverbPreset, 1, nullptr);
    EXPECT_FLOAT_EQ(value("ReverbSize"), size) << "a locked reverb ignores presets";
}

TEST_F(EffectSwitches, RestoredTreeRelocksButDoesNotReapplyThePreset)
{
    const auto sizeBefore = value("ReverbSize");
    juce::ValueTree restored(Nodes::ProcessorStateNode);
    restored.setProperty(Nodes::DistortionLock, true, nullptr);
    restored.setProperty(Nodes::CurrentReverbPreset, 2, nullptr);

    // The assignment points the same ValueTree object at other data. JUCE reports that to the
    // object's listeners as a redirection, not as property changes, so the locks have to be read
    // again from the new tree.
    processorData = restored;

    EXPECT_TRUE(KV_ProcessorParameterBase::isLocked(tree().getParameter("DistGain")));
    EXPECT_TRUE(KV_ProcessorParameterBase::isLocked(tree().getParameter("DistGainLfoRate")));
    EXPECT_FLOAT_EQ(value("ReverbSize"), sizeBefore);

    processorData.setProperty(Nodes::DistortionLock, false, nullptr);
    EXPECT_TRUE(lockedIDs().isEmpty()) << "the controls follow the restored tree";
}
} // namespace
