/*
 * Drives MidiCCManager's learning, mapping and undo against the parameter tree of a real
 * processor. Learning is switched through the "learn" property of the mapping tree, a controller
 * number goes in through collectLearnedController, and the mapping appears once the message loop
 * has run, so the tests pump the loop before they look. applyController then plays the audio
 * thread's part, and the parameter's normalised value shows the outcome. Both sides are called
 * from the one test thread here, which keeps each step in a fixed order.
 */
#include "processor/MidiCCManager.h"
#include "processor/PluginProcessor.h"
#include "processor/PropertiesFileStore.h"
#include "processor/UserSettings.h"
#include "tests/processor/ProcessorScratch.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// Runs the message loop until the condition holds or a second has passed.
bool pumpUntil(const std::function<bool()>& condition)
{
    const auto end = juce::Time::getMillisecondCounter() + 1000;
    // The loop runs in slices of 2 ms, so a condition that comes true early ends the wait at once
    // instead of using up the whole second.
    while (! condition() && juce::Time::getMillisecondCounter() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(2);
    // Asking once more counts a condition that came true during the last slice; false therefore
    // means the time ran out.
    return condition();
}

// Meant for checks that nothing more happens: there is no condition to wait for, so the loop runs
// for the full time.
void pumpFor(int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}

class MidiLearn : public ::testing::Test
{
protected:
    // Normalised, from 0 to 1, whatever the parameter's real range. The id has to exist in the
    // tree, since the pointer is used directly.
    float value(const juce::String& id) { return tree().getParameter(id)->getValue(); }
    juce::AudioProcessorValueTreeState& tree() { return processor.getValueTreeState(); }
    // The null undo manager keeps the switch out of the undo history, so tests that count or undo
    // steps see only their own edits.
    void setLearning(bool on) { manager.mappingTree.setProperty("learn", on, nullptr); }

    // Learns a controller for a parameter, as the user does it, and ends learning.
    void learn(const juce::String& id, int controller)
    {
        // Learning has to be on before the number is collected, because a number that arrives
        // while it is off is dropped.
        setLearning(true);
        manager.setFocussedParam(id);
        manager.collectLearnedController(controller);
        // Collecting alone does not change the tree. The message loop has to run first, and until
        // then an unmapped parameter still answers -1.
        ASSERT_TRUE(pumpUntil([&] { return manager.getCCNumberForParam(id) == controller; })) << id;
        setLearning(false);
    }

    int mappingCount() const { return manager.mappingTree.getNumChildren(); }

    // Declared before the manager, which is built from this processor's tree and must be destroyed
    // before it.
    Morvex3AudioProcessor processor;
    // The empty tree stands for a first start with nothing stored.
    MidiCCManager manager { processor.getValueTreeState(), {} };
};

TEST_F(MidiLearn, StartsInTheDefaultStateWithoutMappings)
{
    EXPECT_EQ(manager.mappingTree.getType().toString(), "MIDICC");
    EXPECT_FALSE((bool) manager.mappingTree["learn"]);
    EXPECT_EQ(manager.mappingTree["param"].toString(), "VCO1FreqCoarse");
    EXPECT_EQ(mappingCount(), 0);
    EXPECT_FALSE(manager.isLearning());
    EXPECT_EQ(manager.getCCNumberForParam("VCFFreq"), -1);
}

TEST_F(MidiLearn, StoredTreeIsCopiedAndAlwaysStartsWithLearningOff)
{
    juce::ValueTree stored("MIDICC");
    stored.setProperty("learn", true, nullptr);
    stored.setProperty("param", "VCFFreq", nullptr);
    juce::ValueTree mapping("MAPPING");
    mapping.setProperty("id", "VCFFreq", nullptr);
    mapping.setProperty("cc", 20, nullptr);
    stored.appendChild(mapping, nullptr);

    MidiCCManager fromFile(tree(), stored);
    EXPECT_FALSE((bool) fromFile.mappingTree["learn"]);
    EXPECT_FALSE(fromFile.isLearning());
    // A ValueTree is a handle to shared data. If the manager kept the handle it was given,
    // switching learning off would also change the caller's tree.
    EXPECT_TRUE((bool) stored["learn"]) << "a copy";
    EXPECT_EQ(fromFile.getCCNumberForParam("VCFFreq"), 20);

    fromFile.applyController(20, 127);
    EXPECT_FLOAT_EQ(value("VCFFreq"), 1.0f) << "stored mappings act from the start";
}

TEST_F(MidiLearn, LearnedControllerDrivesItsParameterUntilCleared)
{
    learn("VCFFreq", 74);
    EXPECT_EQ(mappingCount(), 1);

    manager.applyController(74, 127);
    EXPECT_FLOAT_EQ(value("VCFFreq"), 1.0f);
    manager.applyController(74, 0);
    EXPECT_FLOAT_EQ(value("VCFFreq"), 0.0f);
    manager.applyController(73, 127);
    EXPECT_FLOAT_EQ(value("VCFFreq"), 0.0f) << "another controller";

    // Starts a separate step, so that the undo below takes back the removal and nothing before it.
    processor.getUndoManager().beginNewTransaction();
    manager.removeMapping("VCFFreq");
    EXPECT_EQ(manager.getCCNumberForParam("VCFFreq"), -1);
    manager.applyController(74, 127);
    EXPECT_FLOAT_EQ(value("VCFFreq"), 0.0f) << "cleared";

    processor.getUndoManager().undo();
    EXPECT_EQ(manager.getCCNumberForParam("VCFFreq"), 74);
    manager.applyController(74, 127);
    EXPECT_FLOAT_EQ(value("VCFFreq"), 1.0f) << "undo restores the mapping for the audio thread too";
}

TEST_F(MidiLearn, NoMappingActsWhileLearning)
{
    learn("VCFFreq", 74);
    // The parameter's default is the top of its range, so it is first brought down to 0. Otherwise
    // the 127 sent while learning could act without being seen.
    manager.applyController(74, 0);
    setLearning(true);
    manager.applyController(74, 127);
    EXPECT_FLOAT_EQ(value("VCFFreq"), 0.0f);
    setLearning(false);
}

TEST_F(MidiLearn, SeveralControllersInOneTickLeaveTheLast)
{
    setLearning(true);
    manager.setFocussedParam("VCFFreq");
    // The three numbers arrive without the message loop running in between, so they compete for
    // the same tick.
    for (int cc : { 10, 11, 12 })
        manager.collectLearnedController(cc);
    ASSERT_TRUE(pumpUntil([&] { return manager.getCCNumberForParam("VCFFreq") != -1; }));
    // Keeps the loop going after the first mapping has appeared, so that a late tick adding or
    // changing something would be caught by the checks below.
    pumpFor(10);
    EXPECT_EQ(manager.getCCNumberForParam("VCFFreq"), 12);
    EXPECT_EQ(mappingCount(), 1);

    // Learning is still on and the focus has not moved, so the new number goes to the same
    // parameter.
    manager.collectLearnedController(13);
    ASSERT_TRUE(pumpUntil([&] { return manager.getCCNumberForParam("VCFFreq") == 13; }));
    EXPECT_EQ(mappingCount(), 1) << "relearning replaces the number";
    setLearning(false);
}

TEST_F(MidiLearn, OneControllerMayDriveSeveralParameters)
{
    learn("VCFFreq", 30);
    learn("VCFResonance", 30);
    EXPECT_EQ(mappingCount(), 2);
    manager.applyController(30, 127);
    EXPECT_FLOAT_EQ(value("VCFFreq"), 1.0f);
    EXPECT_FLOAT_EQ(value("VCFResonance"), 1.0f);
}

TEST_F(MidiLearn, ControllersOutsideLearningAreNeverLearned)
{
    // Handed in before learning starts. Were it kept anywhere, switching learning on and pumping
    // would turn it into a mapping.
    manager.collectLearnedController(5);
    setLearning(true);
    pumpFor(20);
    EXPECT_EQ(mappingCount(), 0) << "dropped while not learning";
    setLearning(false);
    pumpFor(5);
    EXPECT_EQ(mappingCount(), 0) << "learning with no controller movement changes nothing";
}

TEST_F(MidiLearn, SwitchesTurnOnAboveHalfWay)
{
    learn("DelayState", 40);
    // The edge lies between two neighbouring steps: 64 / 127 is 0.504 and turns the switch on, 63
    // / 127 is 0.496 and turns it off. On and off alternate, so each step has to change the value.
    for (const auto& [controllerValue, expected] : { std::pair { 64, 1.0f }, { 63, 0.0f }, { 127, 1.0f }, { 0, 0.0f } })
    {
        manager.applyController(40, controllerValue);
        EXPECT_FLOAT_EQ(value("DelayState"), expected) << controllerValue;
    }
}

TEST_F(MidiLearn, ModWheelOnThePadVibratoFollowsTheSensitivity)
{
    UserSettings settings(juce::ValueTree {});
    settings.getTree()->addListener(&manager);
    // A tree listener hears changes, not the values already there, so the settings are announced
    // once for the manager to learn the current sensitivity.
    settings.announceAll();
    EXPECT_FLOAT_EQ(manager.getModWheelScale(), 0.1f) << "the default sensitivity from start-up on";

    learn("PPCLfoDepth", 1);
    // Choices 0 to 2 pick a scale; 3 and -1 lie outside the list and must give the full scale.
    // With a scale of 0.25, controller value 127 sets the parameter to 0.25.
    for (const auto& [choice, scale] : { std::pair { 0, 0.1f }, { 1, 0.25f }, { 2, 1.0f }, { 3, 1.0f }, { -1, 1.0f } })
    {
        settings.getTree()->setProperty("modWheelSensitivity", choice, nullptr);
        EXPECT_FLOAT_EQ(manager.getModWheelScale(), scale) << choice;
        manager.applyController(1, 127);
        EXPECT_NEAR(value("PPCLfoDepth"), scale, 1.0e-6f) << choice;
    }

    // Controller 1 now drives both parameters, and the last choice left the scale at 1.
    learn("VCFFreq", 1);
    manager.applyController(1, 127);
    EXPECT_FLOAT_EQ(value("VCFFreq"), 1.0f) << "other parameters on the mod wheel are not scaled";
    settings.getTree()->removeListener(&manager);
}

TEST_F(MidiLearn, FocussingLeavesNoUndoStepWhileRemovalIsUndoable)
{
    learn("VCFFreq", 20);
    auto& undo = processor.getUndoManager();
    // Learning may have left steps behind; without them canUndo speaks for the focus change alone.
    undo.clearUndoHistory();

    undo.beginNewTransaction();
    manager.setFocussedParam("HPFCutoff");
    EXPECT_FALSE(undo.canUndo());
    EXPECT_EQ(manager.mappingTree["param"].toString(), "HPFCutoff");

    undo.beginNewTransaction();
    manager.removeMapping("VCFFreq");
    EXPECT_EQ(manager.getCCNumberForParam("VCFFreq"), -1);
    undo.undo();
    EXPECT_EQ(manager.getCCNumberForParam("VCFFreq"), 20);
    EXPECT_EQ(manager.mappingTree["param"].toString(), "HPFCutoff") << "undo leaves the focus alone";
}

TEST_F(MidiLearn, WithoutATreeTheOperationsDoNothing)
{
    learn("VCFFreq", 20);
    // A second handle to the same data keeps the tree alive while the manager has none, so that it
    // can be put back at the end.
    const auto kept = manager.mappingTree;
    manager.mappingTree = {};
    manager.setFocussedParam("HPFCutoff");
    manager.removeMapping("VCFFreq");
    EXPECT_EQ(manager.getCCNumberForParam("VCFFreq"), -1);
    // Setting the focus must not create a new tree as a side effect.
    EXPECT_FALSE(manager.mappingTree.isValid());
    manager.mappingTree = kept;
}

TEST_F(MidiLearn, MappingOfAnUnknownParameterIsKeptButActsOnNothing)
{
    // Learning does not check that the parameter exists, so the mapping is stored under an id the
    // processor cannot find.
    learn("NoSuchParameter", 7);
    EXPECT_EQ(manager.getCCNumberForParam("NoSuchParameter"), 7);
    manager.applyController(7, 127);
    // Removing an id that has no mapping must leave the other mapping in place.
    manager.removeMapping("NotMappedEither");
    EXPECT_EQ(mappingCount(), 1);
}

TEST_F(MidiLearn, MappingsSurviveThePropertiesFile)
{
    ProcessorScratch scratch;
    learn("VCFFreq", 74);
    manager.setFocussedParam("VCFResonance");

    PropertiesFileStore store(scratch.propertiesFile());
    ASSERT_TRUE(store.write({ UserSettings(juce::ValueTree {}).getTree()->createCopy(), {}, {}, manager.mappingTree }));

    // Plays the next program start: a second processor, and a second store that has only the file
    // to read from.
    Morvex3AudioProcessor restarted;
    MidiCCManager reloaded(restarted.getValueTreeState(),
                           PropertiesFileStore(scratch.propertiesFile()).getStoredMidiMappings());
    EXPECT_EQ(reloaded.getCCNumberForParam("VCFFreq"), 74);
    EXPECT_EQ(reloaded.mappingTree["param"].toString(), "VCFResonance");
    reloaded.applyController(74, 127);
    EXPECT_FLOAT_EQ(restarted.getValueTreeState().getParameter("VCFFreq")->getValue(), 1.0f);
}
} // namespace
