/*
 * Plays single blocks through a prepared processor and checks what each picks up from the state
 * around it: tempo, sub-block setting, prepared size, controllers and program changes. Inputs go
 * in through value trees or the block's MIDI, and rig.play runs processBlock on the calling
 * thread. Work that a block hands to the message thread shows up after pumpMessages, so a check
 * made before pumping sees the state from before the hand-over.
 */
#include "engine/parameters/ParameterIDs.h"
#include "engine/parameters/StateNodes.h"
#include "patches/KVJuce_UPB_StateTrees.h"
#include "tests/processor/ProcessorRig.h"

#include <gtest/gtest.h>

namespace
{
namespace Nodes = Constants::StateNodes;

// Keeps each tempo it is told in order, so a test can check how often it was called as well as
// with what value.
class TempoSpy : public vaxo::TimeUnit::Listener
{
public:
    void tempoChanged(float tempo) override { heard.push_back(tempo); }
    std::vector<float> heard;
};

class ProcessorBlock : public ::testing::Test
{
protected:
    ProcessorRig rig;
};

TEST_F(ProcessorBlock, FirstBlockTellsEveryTempoListenerTheTempo)
{
    TempoSpy spy;
    rig->getTimeUnit().add_listener(&spy);
    rig.play(64);
    EXPECT_EQ(spy.heard, (std::vector<float> { 120.0f }));
    rig.play(64);
    // The second block runs at an unchanged tempo, so no further call may arrive.
    EXPECT_EQ(spy.heard.size(), 1u);
    // The rig is a fixture member and outlives this local, so the spy must be taken off before the
    // test body ends.
    rig->getTimeUnit().remove_listener(&spy);
}

TEST_F(ProcessorBlock, GlobalTempoTakesEffectAtTheNextBlockAndZeroLeavesIt)
{
    rig.play(64);
    rig->getProcessorData().setProperty(Nodes::GlobalTempo, 90.0, nullptr);
    EXPECT_DOUBLE_EQ(rig->getTimeUnit().get_tempo(), 120.0);
    rig.play(64);
    EXPECT_DOUBLE_EQ(rig->getTimeUnit().get_tempo(), 90.0);

    rig->getProcessorData().setProperty(Nodes::GlobalTempo, 0, nullptr);
    rig.play(64);
    EXPECT_DOUBLE_EQ(rig->getTimeUnit().get_tempo(), 90.0);
}

TEST_F(ProcessorBlock, SubBlockSettingGivesTheEffectSubBlockLength)
{
    // Settings 0 to 3 double the length from 8, so 2 gives 8 * 2 * 2 = 32. A setting beyond 3,
    // here 9, gives 64 as well.
    for (const auto& [setting, length] : { std::pair { 0, 8 }, { 1, 16 }, { 2, 32 }, { 3, 64 }, { 9, 64 } })
    {
        rig->getUserSettings()->setProperty(Nodes::SubBlockProcessingSize, setting, nullptr);
        EXPECT_EQ(rig->getEffectSubBlockSize(), length) << "setting " << setting;
    }
}

TEST_F(ProcessorBlock, RenderChunksAreThePreparedSizeAtMostTheWorkBufferLength)
{
    // The chunk is the smaller of the prepared size and 8192, so 16384 gives 8192. A prepared size
    // of 0 gives the full 8192, not an empty chunk.
    for (const auto& [prepared, chunk] : { std::pair { 100, 100 }, { 512, 512 }, { 8192, 8192 }, { 16384, 8192 },
                                           { 0, 8192 } })
    {
        rig->prepareToPlay(48000.0, prepared);
        EXPECT_EQ(rig->getRenderChunkSize(), chunk) << "prepared " << prepared;
    }
}

TEST_F(ProcessorBlock, BlocksOfEveryLengthComeOutFinite)
{
    for (const int length : { 0, 1, 100, 8192, 16384 })
    {
        rig->prepareToPlay(48000.0, length);
        juce::MidiBuffer midi;
        midi.addEvent(juce::MidiMessage::noteOn(1, 60, (juce::uint8) 100), 0);
        // For lengths 0 and 1 the note-off shares position 0 with the note-on; jmax keeps length 0
        // from giving position -1.
        midi.addEvent(juce::MidiMessage::noteOff(1, 60), juce::jmax(0, length - 1));
        EXPECT_TRUE(ProcessorRig::allFinite(rig.play(length, midi))) << length;
    }
}

TEST_F(ProcessorBlock, ControllersReachTheLearnCollectorOnlyWhileLearning)
{
    auto& learn = rig->getMidiCCManager();
    learn.setFocussedParam(ParameterIDs::VCFFreq);

    juce::MidiBuffer controller;
    controller.addEvent(juce::MidiMessage::controllerEvent(2, 74, 64), 0);
    rig.play(64, controller);
    // Pumped in this half as well, so that -1 means nothing was collected and not merely that a
    // message was still waiting.
    ProcessorRig::pumpMessages(20);
    EXPECT_EQ(learn.getCCNumberForParam(ParameterIDs::VCFFreq), -1);

    learn.mappingTree.setProperty(Nodes::MidiLearn, true, nullptr);
    rig.play(64, controller);
    ProcessorRig::pumpMessages(20);
    learn.mappingTree.setProperty(Nodes::MidiLearn, false, nullptr);
    EXPECT_EQ(learn.getCCNumberForParam(ParameterIDs::VCFFreq), 74);
}

class ProgramChanges : public ::testing::Test
{
protected:
    // Handed to the rig as its setUp, so both files exist before the processor is built and looks
    // for patches.
    static void writePatches()
    {
        ProcessorRig::writeFactoryPatch("Alpha", { { ParameterIDs::VCFFreq, 0.2 } });
        ProcessorRig::writeFactoryPatch("Beta", { { ParameterIDs::VCFFreq, 0.8 } });
    }

    void assign(int slot, const juce::String& name)
    {
        rig->getPatchManager()->progChangeSlots.getChild(slot).setProperty(KVJuce_UPB_StateTrees::AssignedPatch,
                                                                           name, nullptr);
    }

    void sendProgramChange(int program)
    {
        juce::MidiBuffer midi;
        midi.addEvent(juce::MidiMessage::programChange(5, program), 17);
        rig.play(512, midi);
    }

    juce::String currentName() { return rig->getPatchManager()->currentPatchMetadata["name"].toString(); }

    ProcessorRig rig { 48000.0, 512, writePatches };
};

TEST_F(ProgramChanges, ProgramChangeLoadsItsSlotsPatchOnTheMessageThread)
{
    assign(0, "Beta");
    sendProgramChange(0);
    // The audio thread only hands the number over.
    EXPECT_NE(currentName(), "Beta");

    ProcessorRig::pumpMessages(60);
    EXPECT_EQ(currentName(), "Beta");
    // Alpha holds 0.2 for this parameter, so 0.8 shows that Beta's values arrived along with its
    // name.
    EXPECT_NEAR(rig.normalised(ParameterIDs::VCFFreq), 0.8f, 1e-6f);
}

TEST_F(ProgramChanges, FreeSlotsAndProgramsWithoutASlotLoadNothing)
{
    assign(0, "Alpha");
    sendProgramChange(0);
    ProcessorRig::pumpMessages(60);
    // Proves that the route from program change to patch works; without it the checks below would
    // pass even if nothing ever loaded.
    ASSERT_EQ(currentName(), "Alpha");

    sendProgramChange(1);
    ProcessorRig::pumpMessages(60);
    EXPECT_EQ(currentName(), "Alpha");

    // Takes away the slots themselves, so program 0 no longer has one and Alpha has to stay.
    rig->getPatchManager()->progChangeSlots.removeAllChildren(nullptr);
    assign(0, "Beta");
    sendProgramChange(0);
    ProcessorRig::pumpMessages(60);
    EXPECT_EQ(currentName(), "Alpha");
}

} // namespace
