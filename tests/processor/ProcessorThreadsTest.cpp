/*
 * Runs processBlock on a second thread while the test's own thread acts as the message thread,
 * changing the processor or pumping messages. The first test mixes patch loads, settings, state
 * restores and keyboard notes with running audio, and then checks that the output is still finite.
 * The second sends pedal and wheel messages from the audio thread and watches what a host listener
 * hears. In both, an atomic flag marks the end and the audio thread is joined before results are
 * read.
 */
#include "engine/parameters/ParameterIDs.h"
#include "engine/parameters/StateNodes.h"
#include "patches/KVJuce_UPB_StateTrees.h"
#include "tests/processor/ProcessorRig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

namespace
{
namespace Nodes = Constants::StateNodes;
namespace ID = ParameterIDs;

// The audio thread plays blocks of notes, controllers and program changes while the
// message thread does what the editor, the browser and the host do meanwhile.
TEST(ProcessorThreads, MessageThreadWorkMeetsTheAudioThreadSafely)
{
    ProcessorRig rig { 48000.0, 256, [] {
                          ProcessorRig::writeFactoryPatch("Dark", { { ID::VCFFreq, 0.2 }, { ID::VCO1Amp, 1.0 } });
                          ProcessorRig::writeFactoryPatch("Bright", { { ID::VCFFreq, 0.9 }, { ID::VCO1Amp, 1.0 } });
                      } };
    auto& processor = *rig;
    auto* manager = processor.getPatchManager();
    // Children 1 and 2 are filled because the audio loop below sends program numbers 1 and 2, so
    // those program changes have a patch to ask for.
    manager->progChangeSlots.getChild(1).setProperty(KVJuce_UPB_StateTrees::AssignedPatch, "Dark", nullptr);
    manager->progChangeSlots.getChild(2).setProperty(KVJuce_UPB_StateTrees::AssignedPatch, "Bright", nullptr);
    juce::MemoryBlock state;
    // The state is saved before the audio thread starts, so later restores all use the same known
    // block.
    processor.getStateInformation(state);

    std::atomic<bool> done { false };
    std::atomic<int> blocks { 0 };
    std::thread audio([&] {
        juce::AudioBuffer<float> buffer(2, 256);
        juce::MidiBuffer midi;
        midi.ensureSize(4096);
        for (int i = 0; ! done.load(); ++i)
        {
            midi.clear();
            // The note-off trails its note-on by twelve blocks: block 0 starts note 48, and block
            // 12 releases 48 + (12 + 12) % 24 = 48. About a dozen notes are therefore held at
            // once.
            midi.addEvent(juce::MidiMessage::noteOn(1, 48 + i % 24, (juce::uint8) 100), 0);
            midi.addEvent(juce::MidiMessage::noteOff(1, 48 + (i + 12) % 24), 64);
            midi.addEvent(juce::MidiMessage::controllerEvent(1, 74, i % 128), 100);
            if (i % 50 == 0)
                midi.addEvent(juce::MidiMessage::programChange(1, 1 + (i / 50) % 2), 200);
            processor.processBlock(buffer, midi);
            blocks.fetch_add(1);
        }
    });

    const auto patch = [](const char* name) {
        return juce::File(Paths::getPathToPresetsFolder()).getChildFile(juce::String(name) + ".xml").getFullPathName();
    };
    // The loop goes on while either condition holds, so it runs at least 30 rounds and also waits
    // for 100 finished blocks, however slowly the audio thread gets going.
    for (int round = 0; round < 30 || blocks.load() < 100; ++round)
    {
        manager->loadPatch(patch(round % 2 == 0 ? "Dark" : "Bright"));
        rig.setNormalised(ID::DelayFeedback, (float) (round % 10) / 10.0f);
        processor.getProcessorData().setProperty(Nodes::GlobalTempo, 90 + round % 40, nullptr);
        processor.getProcessorData().setProperty(Nodes::DelayLock, round % 3 == 0, nullptr);
        processor.getUserSettings()->setProperty(Nodes::SubBlockProcessingSize, round % 4, nullptr);
        processor.getUserSettings()->setProperty(Nodes::ActiveMIDIChannel, round % 2, nullptr);
        processor.getKeyboardState().noteOn(1, 60 + round % 12, 0.7f);
        manager->auditionKeyboardState.noteOn(1, 72, 0.5f);
        // Learning is on in rounds 1, 6, 11 and so on, so controller 74, sent in each block,
        // arrives both with learning on and with it off.
        processor.getMidiCCManager().mappingTree.setProperty(Nodes::MidiLearn, round % 5 == 1, nullptr);
        if (round % 10 == 5)
            processor.setStateInformation(state.getData(), (int) state.getSize());
        ProcessorRig::pumpMessages(3);
        processor.getKeyboardState().allNotesOff(1);
        manager->auditionKeyboardState.allNotesOff(1);
    }
    // The join must come before the rig and the locals go out of scope, because the audio lambda
    // holds references to them.
    done.store(true);
    audio.join();
    processor.getMidiCCManager().mappingTree.setProperty(Nodes::MidiLearn, false, nullptr);

    EXPECT_GE(blocks.load(), 100);
    EXPECT_TRUE(ProcessorRig::allFinite(rig.play(256)));
}

// The pedal and the wheel move on the audio thread while the message thread tells the host;
// the host hears only on the message thread and ends at the values the last block set.
TEST(ProcessorThreads, PedalAndWheelFromTheAudioThreadReachTheHostOnTheMessageThread)
{
    // Keeps the last value heard for each parameter index and counts calls that arrive on another
    // thread.
    struct Host : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float value) override
        {
            offMessageThread += juce::MessageManager::getInstance()->isThisTheMessageThread() ? 0 : 1;
            last[index] = value;
        }
        void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
        std::map<int, float> last;
        int offMessageThread = 0;
    } host;

    ProcessorRig rig;
    auto& processor = *rig;
    auto& hold = *processor.getValueTreeState().getParameter(ID::Hold);
    auto& bend = *processor.getValueTreeState().getParameter(ID::PPCBendAmount);
    processor.addListener(&host);

    std::atomic<bool> done { false };
    std::thread audio([&] {
        juce::AudioBuffer<float> buffer(2, 256);
        juce::MidiBuffer midi;
        midi.ensureSize(1024);
        for (int i = 0; i < 400; ++i)
        {
            midi.clear();
            midi.addEvent(juce::MidiMessage::controllerEvent(1, 64, i % 3 == 0 ? 127 : 0), 0);
            // The remainder keeps the wheel within its 14-bit range of 0 to 16383: i = 17 gives
            // 16949, which wraps to 565.
            midi.addEvent(juce::MidiMessage::pitchWheel(1, (i * 997) % 16384), 10);
            processor.processBlock(buffer, midi);
        }
        // A last block with fixed values gives the host a known end state to be compared with.
        midi.clear();
        midi.addEvent(juce::MidiMessage::controllerEvent(1, 64, 127), 0);
        midi.addEvent(juce::MidiMessage::pitchWheel(1, 4096), 10);
        processor.processBlock(buffer, midi);
        done.store(true);
    });
    while (! done.load())
        ProcessorRig::pumpMessages(2);
    audio.join();
    // Notifications from the last block may still be waiting after the join, so messages are
    // pumped once more before the listener is removed.
    ProcessorRig::pumpMessages(100);
    processor.removeListener(&host);

    EXPECT_EQ(host.offMessageThread, 0);
    EXPECT_EQ(host.last[hold.getParameterIndex()], 1.0f);
    // The expected value is about 0.250015, and the tolerance is tight enough to tell it from 4096
    // / 16384 = 0.25.
    EXPECT_NEAR(host.last[bend.getParameterIndex()], 4096.0f / 16383.0f, 1.0e-6f);
}
} // namespace
