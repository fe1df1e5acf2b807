/*
 * Changes processor data and macros away from the message thread and checks when the panels show
 * it. Each threaded test joins its worker before pumping, so it can first see the panels unchanged
 * and then see them catch up. Another test swaps the whole data tree on the message thread and
 * expects the panels to read it afresh. The last one also counts heap calls while blocks are
 * processed.
 */
#include "tests/gui/panels/PanelsRig.h"
#include "tests/support/realtime/RealtimeProbe.h"

#include <gtest/gtest.h>

#include <thread>

// "processor_data" and the macros change on other threads (the processor follows a host's
// tempo while processing, automation moves macros): the panels show such changes only once
// the message loop runs, and the changing thread allocates nothing for them.
namespace
{
namespace Nodes = Constants::StateNodes;

// Returns only after the work has ended. Its captured references therefore stay valid, and the
// message loop can't run in the meantime.
template <typename Work>
void onAnotherThread(Work work)
{
    std::thread other(work);
    other.join();
}

TEST(GlobalPanelsThreads, ProcessorDataWrittenElsewhereShowsOnTheMessageThread)
{
    PanelsRig rig;
    auto& data = rig.processorData();
    auto& tempo = rig.strip().tempo.display;
    auto& delay = rig.delay();
    auto& preset = rig.reverb().presetDisplay;
    // Waits until the tempo has been set once as a number, so that a late first value can't
    // overwrite the 133 written below.
    ASSERT_TRUE(Pump::until([&] { return data[Nodes::GlobalTempo].isDouble(); }));

    onAnotherThread([&] {
        data.setProperty(Nodes::GlobalTempo, 133.0, nullptr);
        data.setProperty(Nodes::DelayLock, true, nullptr);
        data.setProperty(Nodes::CurrentReverbPreset, 3, nullptr);
    });
    EXPECT_EQ(tempo.getValue(), 120.0) << "nothing changed on the other thread";
    EXPECT_FALSE(delay.lockOverlay.isVisible());

    ASSERT_TRUE(Pump::until([&] { return tempo.getValue() == 133.0; }));
    ASSERT_TRUE(Pump::until([&] { return delay.lockOverlay.isVisible(); }));
    EXPECT_TRUE(delay.lockSwitch.button.getToggleState());
    ASSERT_TRUE(Pump::until([&] { return preset.getValue() == 4.0; }));
    EXPECT_EQ(static_cast<int>(data[Nodes::CurrentReverbPreset]), 3) << "not written back";
}

TEST(GlobalPanelsThreads, AReplacedTreeCountsAsAChangeOfEveryProperty)
{
    PanelsRig rig;
    auto replacement = rig.processorData().createCopy();
    replacement.setProperty(Nodes::GlobalTempo, 90.0, nullptr);
    replacement.setProperty(Nodes::ReverbLock, true, nullptr);
    replacement.setProperty(Nodes::CurrentReverbPreset, 4, nullptr);
    // Assigning to the tree object points it at other data, and its listeners are told of the
    // swap, not of single properties. The panels therefore have to read every property again.
    rig.processorData() = replacement;
    Pump::forMilliseconds(40);
    EXPECT_EQ(rig.strip().tempo.display.getValue(), 90.0);
    EXPECT_TRUE(rig.reverb().lockOverlay.isVisible());
    EXPECT_TRUE(rig.reverb().lockSwitch.button.getToggleState());
    EXPECT_EQ(rig.reverb().presetDisplay.getValue(), 5.0);
    // The delay lock was not changed in the copy, so its overlay must stay hidden after the full
    // refresh.
    EXPECT_FALSE(rig.delay().lockOverlay.isVisible());
}

TEST(GlobalPanelsThreads, MacrosMovedInProcessBlockAllocateNothingAndShowTheirCoronas)
{
    PanelsRig rig;
    auto& processor = rig.processor();
    processor.prepareToPlay(44100.0, 512);
    juce::AudioBuffer<float> buffer(2, 512);
    juce::MidiBuffer midi;
    auto& macro = rig.macro(1);
    // Runs the panel's poll by hand once, so that the starting macro values are taken in before
    // any macro moves.
    rig.macros().timerCallback();
    ASSERT_EQ(rig.coronas(), 0);

    long heapCalls = 0;
    onAnotherThread([&] {
        processor.processBlock(buffer, midi); // the first block may set things up
        // Recording starts after the first block and covers both the macro changes and the
        // processing, the work that must stay off the heap.
        RealtimeProbe::Recording recording;
        for (int i = 1; i <= 20; ++i)
        {
            // The values climb from 0.04 to 0.8, so each step is a real change and none is a
            // repeat.
            macro.setValueNotifyingHost(0.04f * static_cast<float>(i));
            processor.processBlock(buffer, midi);
        }
        recording.stop();
        heapCalls = recording.heapCalls();
    });
    // Where the probe can't count, a zero would mean nothing, so the check is left out and the
    // rest of the test still runs.
    if (RealtimeProbe::isAvailable)
    {
        EXPECT_EQ(heapCalls, 0);
    }
    EXPECT_EQ(rig.coronas(), 0) << "nothing reached the panel on the audio thread";
    EXPECT_TRUE(Pump::until([&] { return rig.coronas() == 1; }));
    processor.releaseResources();
}
} // namespace
