/*
 * Builds whole processors inside scratch data folders, then checks what a start picks up from disk
 * and what a destruction leaves there. Settings pass from one processor to the next through the
 * properties file, which is written on destruction, so a test ends one processor's life before it
 * starts another or reads the file. A start-up patch must lie in the factory folder before
 * construction, because the constructor loads it. Loads made at start must also leave nothing in
 * the undo history.
 */
#include "engine/dsp/LargePageMemory.h"
#include "engine/parameters/ParameterIDs.h"
#include "engine/parameters/StateNodes.h"
#include "patches/KV_GzipHandler.h"
#include "patches/PatchFile.h"
#include "patches/PatchIdentifiers.h"
#include "patches/PatchTree.h"
#include "processor/Paths.h"
#include "processor/PluginProcessor.h"
#include "processor/UserSettings.h"
#include "tests/processor/ProcessorScratch.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

namespace
{
namespace ids = Constants::PatchIdentifiers;

// The scratch roots are a fixture member, so they outlive the processors local to a test body. A
// processor destroyed at the end of a body therefore still writes its properties file inside the
// scratch folder.
class ProcessorLifecycle : public ::testing::Test
{
protected:
    juce::File factoryFolder() const { return juce::File(Paths::getPathToPresetsFolder()); }

    // A patch file of the product's format holding the given normalised values.
    static void writePatch(const juce::File& file, std::initializer_list<std::pair<juce::String, double>> values)
    {
        auto patch = PatchTree::createPatchTemplate();
        patch.getChildWithName(ids::Metadata).setProperty(ids::Name, file.getFileNameWithoutExtension(), nullptr);
        for (const auto& [id, value] : values)
            patch.getChildWithName(ids::ParameterData)
                .appendChild(juce::ValueTree(ids::Param, { { "id", id }, { "value", value } }), nullptr);
        // A failed ASSERT returns from this helper only; the calling test records the failure and
        // runs on.
        ASSERT_TRUE(file.getParentDirectory().createDirectory());
        ASSERT_TRUE(PatchFile::write(patch, file));
    }

    void writeDefaultPatch(std::initializer_list<std::pair<juce::String, double>> values)
    {
        writePatch(factoryFolder().getChildFile("Morvex 3 Persuader.xml"), values);
    }

    static float normalised(Morvex3AudioProcessor& processor, const juce::String& id)
    {
        // The id must be one the parameter tree knows, since getParameter gives null for others.
        // The result is on the 0 to 1 scale, not in plain units.
        return processor.getValueTreeState().getParameter(id)->getValue();
    }

    ProcessorScratch scratch;
};

TEST_F(ProcessorLifecycle, FirstRunHasDefaultsAndWritesThePropertiesFileOnlyWhenDestroyed)
{
    auto processor = std::make_unique<Morvex3AudioProcessor>();
    EXPECT_TRUE(processor->getUserSettings()->isEquivalentTo(*UserSettings::generateDefaultUserSettings()));
    EXPECT_EQ(processor->getUserSettings()->getNumProperties(), 14);
    EXPECT_EQ(processor->getPatchManager()->patchDirectories,
              (juce::Array<juce::File> { factoryFolder(), Paths::getUserPresetsFolder() }));
    // Checked while the processor is still alive, so a write made during construction would fail
    // here.
    EXPECT_FALSE(scratch.propertiesFile().exists());

    processor.reset();

    const auto props = KV_GzipHandler::getValueTreeFromFile(scratch.propertiesFile());
    ASSERT_EQ(props.getType().toString(), "props");
    ASSERT_EQ(props.getNumChildren(), 3);
    EXPECT_EQ(props.getChild(0).getType().toString(), "user");
    EXPECT_EQ(props.getChild(1).getType().toString(), "UPB_Props");
    EXPECT_EQ(props.getChild(2).getType().toString(), "MIDICC");
}

TEST_F(ProcessorLifecycle, StoredSettingsAndFoldersComeBackOnTheNextStart)
{
    const auto extraFolder = scratch.scratch.file("elsewhere");
    {
        // The inner scope destroys this processor, and so writes the file, before the second one
        // is built and reads it.
        Morvex3AudioProcessor processor;
        processor.getUserSettings()->setProperty(Constants::StateNodes::SubBlockProcessingSize, 1, nullptr);
        processor.getPatchManager()->patchDirectories.add(extraFolder);
    }
    Morvex3AudioProcessor processor;
    EXPECT_EQ((int)(*processor.getUserSettings())[Constants::StateNodes::SubBlockProcessingSize], 1);
    EXPECT_TRUE(processor.getPatchManager()->patchDirectories.contains(extraFolder));
}

TEST_F(ProcessorLifecycle, DefaultPatchLoadsAtConstructionAndCannotBeUndone)
{
    writeDefaultPatch({ { "VCFFreq", 0.25 }, { ParameterIDs::DelayAmount, 0.75 } });

    Morvex3AudioProcessor processor;
    EXPECT_NEAR(normalised(processor, "VCFFreq"), 0.25f, 1.0e-3f);
    EXPECT_NEAR(normalised(processor, ParameterIDs::DelayAmount), 0.75f, 1.0e-3f);
    EXPECT_FALSE(processor.getUndoManager().canUndo());
}

TEST_F(ProcessorLifecycle, AnUndoRightAfterStartKeepsTheStartUpPatch)
{
    // The shipped start-up patch, whose values lie far from the layout's defaults (POLY, the cutoff).
    ASSERT_TRUE(factoryFolder().createDirectory());
    // Must happen before the processor is built, and needs the folder created above as its target.
    ASSERT_TRUE(juce::File(MORVEX_FACTORY_PATCH_DIR)
                    .getChildFile("Morvex 3 Persuader.xml")
                    .copyFileTo(factoryFolder().getChildFile("Morvex 3 Persuader.xml")));

    Morvex3AudioProcessor processor;
    std::map<juce::String, float> atStart;
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(parameter))
            atStart[ranged->getParameterID()] = ranged->getValue();
    // Guards the comparison at the end: if the patch left this parameter at its default, an undo
    // that went back to defaults could pass unseen.
    ASSERT_NE(atStart["KeyboardMode"], processor.getValueTreeState().getParameter("KeyboardMode")->getDefaultValue());

    // The parameter tree copies new values into its state on a timer, through the undo manager.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(800);
    // By now the timer has had 800 ms to copy the patch's values into the state, and that copy
    // must not have become an undo step.
    EXPECT_FALSE(processor.getUndoManager().canUndo());

    processor.getUndoManager().undo();
    // Gives a change set off by the undo time to reach the parameters before they are compared
    // with the snapshot.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    for (const auto& [id, value] : atStart)
        EXPECT_FLOAT_EQ(normalised(processor, id), value) << id;
}

TEST_F(ProcessorLifecycle, WithoutTheDefaultPatchEveryParameterKeepsItsDefault)
{
    Morvex3AudioProcessor processor;
    for (auto* parameter : processor.getParameters())
    {
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(parameter))
        {
            // Both values are normalised, so they compare directly without converting through the
            // range.
            EXPECT_FLOAT_EQ(ranged->getValue(), ranged->getDefaultValue()) << ranged->getParameterID();
        }
    }
    EXPECT_FALSE(processor.getUndoManager().canUndo());
}

TEST_F(ProcessorLifecycle, LockedDelayKeepsItsParametersThroughAPatchLoad)
{
    Morvex3AudioProcessor processor;
    const auto before = normalised(processor, ParameterIDs::DelayAmount);
    processor.getProcessorData().setProperty(Constants::StateNodes::DelayLock, true, nullptr);

    const auto patchFile = scratch.scratch.file("User/Other.xml");
    // The patch value is chosen at least 0.4 away from the current one, so an ignored lock would
    // show: 0.5 gives 0.9, and 0.8 gives 0.1.
    writePatch(patchFile, { { ParameterIDs::DelayAmount, before > 0.5f ? 0.1 : 0.9 }, { "VCFFreq", 0.3 } });
    processor.getPatchManager()->loadPatch(patchFile.getFullPathName());

    EXPECT_FLOAT_EQ(normalised(processor, ParameterIDs::DelayAmount), before);
    // Without this check a load that failed altogether would also leave the delay unchanged and
    // pass.
    EXPECT_NEAR(normalised(processor, "VCFFreq"), 0.3f, 1.0e-3f) << "the patch did load";
}

TEST_F(ProcessorLifecycle, ManyProcessorsBuiltAndDestroyedInARow)
{
    for (int i = 0; i < 20; ++i)
    {
        // Destroyed at the end of each pass, so from the second pass on a processor starts with
        // the file its predecessor wrote.
        Morvex3AudioProcessor processor;
        EXPECT_EQ(processor.getName(), "Morvex3");
    }
    EXPECT_TRUE(scratch.propertiesFile().existsAsFile());
}
} // namespace

TEST_F(ProcessorLifecycle, AProcessorMadeAfterAnotherIsDroppedTakesItsVoicesMemory)
{
    // Getting the same addresses again is expected only of the pool; the ordinary heap gives no
    // such promise.
    if (!LargePageMemory::isPooled())
        GTEST_SKIP() << "voices come from the ordinary heap here";
    const auto voiceAddresses = [](Morvex3AudioProcessor& processor)
    {
        std::set<const void*> addresses;
        auto& synth = processor.getSynthesiser();
        for (int i = 0; i < synth.getNumVoices(); ++i)
            addresses.insert(synth.getVoice(i));
        return addresses;
    };
    auto first = std::make_unique<Morvex3AudioProcessor>();
    const auto firstVoices = voiceAddresses(*first);
    // A set drops duplicates, so a size of 16 means sixteen distinct voices.
    ASSERT_EQ(firstVoices.size(), 16u);
    first.reset();

    Morvex3AudioProcessor second;
    // The first processor's addresses are only compared, not followed, as its voices are gone.
    // Sets compare in sorted order, so the voices may take the same blocks in another order.
    EXPECT_EQ(voiceAddresses(second), firstVoices);
}
