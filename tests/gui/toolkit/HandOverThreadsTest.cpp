/*
 * Checks how parameter changes made on another thread reach callbacks and controls on the message
 * thread. A helper makes the changes and joins its thread; the test then confirms that nothing has
 * arrived yet and either polls once by hand or pumps messages until the regular poll delivers.
 * Several changes between two polls arrive as one, carrying the last value, and changes to locked
 * parameters are dropped. The last test also counts heap calls while MIDI controllers move bound
 * parameters.
 */
#include "gui/toolkit/AsyncAudioParameterListener.h"
#include "gui/toolkit/ButtonAttachment.h"
#include "engine/parameters/MessageThreadPoll.h"
#include "tests/gui/harness/SliderRig.h"
#include "tests/gui/harness/Pump.h"
#include "tests/support/realtime/ProbeSelfCheck.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
// Runs work on a thread of its own and waits for it, as an audio or host thread would change
// parameters while the message thread is busy elsewhere.
template <typename Work>
void onAnotherThread(Work work)
{
    std::thread other(work);
    // Joining keeps locals captured by reference alive for the thread and lets the caller read the
    // results without a race.
    other.join();
}

// One tick of the GUI's poll, as its timer makes it.
void pollOnce()
{
    // A SharedResourcePointer refers to the one instance shared in the process, so this polls the
    // same object that other holders use.
    juce::SharedResourcePointer<MessageThreadPoll> poll;
    poll->poll();
}

class HandOverThreads : public ::testing::Test
{
protected:
    juce::RangedAudioParameter& resonance() { return fixture.parameter("VCFResonance"); }

    ProcessorFixture fixture;
};

TEST_F(HandOverThreads, TenChangesFromAnotherThreadArriveOnceOnTheMessageThreadWithTheLast)
{
    // Attached with false as the last argument, so no initial call is made and the list starts
    // empty.
    Kelvane::AsyncAudioParameterListener listener;
    std::vector<float> heard;
    bool allOnMessageThread = true;
    listener.attachToValueTreeParameter(&resonance(), [&](float v) {
        heard.push_back(v);
        allOnMessageThread &= juce::MessageManager::getInstance()->isThisTheMessageThread();
    }, false);

    onAnotherThread([this] {
        // The values climb from 0.05 to 0.5, so the single delivery expected below must carry 0.5,
        // converted to the parameter's own range.
        for (int i = 1; i <= 10; ++i)
            resonance().setValueNotifyingHost(0.05f * static_cast<float>(i));
    });
    EXPECT_TRUE(heard.empty()) << "nothing is delivered on the other thread";
    ASSERT_TRUE(Pump::until([&] { return ! heard.empty(); }));
    // Waits three more intervals after the first delivery, to give a surplus second one time to
    // show up.
    Pump::forMilliseconds(3 * MessageThreadPoll::intervalMilliseconds);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_FLOAT_EQ(heard[0], resonance().convertFrom0to1(0.5f));
    EXPECT_TRUE(allOnMessageThread);
}

TEST_F(HandOverThreads, ChangesOfALockedParameterNeverArrive)
{
    Kelvane::AsyncAudioParameterListener listener;
    int calls = 0;
    listener.attachToValueTreeParameter(&resonance(), [&](float) { ++calls; }, true);
    EXPECT_EQ(calls, 1) << "called at once when asked";

    fixture.processor.lockParameters({ "VCFResonance" }, true);
    // Changes the locked parameter from both threads, since the two take different routes to the
    // listener; the count must stay at the one initial call.
    onAnotherThread([this] { resonance().setValueNotifyingHost(0.9f); });
    resonance().setValueNotifyingHost(0.8f);
    pollOnce();
    Pump::forMilliseconds(3 * MessageThreadPoll::intervalMilliseconds);
    EXPECT_EQ(calls, 1);
}

TEST_F(HandOverThreads, AReattachedListenerFollowsOnlyItsNewParameter)
{
    Kelvane::AsyncAudioParameterListener listener;
    juce::StringArray heard;
    listener.attachToValueTreeParameter(&resonance(), [&](float) { heard.add("resonance"); }, false);
    // Attaching again replaces the first binding. The changes below are made on the message thread
    // and checked without pumping, so delivery there has to be immediate.
    listener.attachToValueTreeParameter(&fixture.parameter("VCFFreq"), [&](float) { heard.add("cutoff"); }, false);
    resonance().setValueNotifyingHost(0.3f);
    fixture.parameter("VCFFreq").setValueNotifyingHost(0.3f);
    EXPECT_EQ(heard.joinIntoString(","), "cutoff");
}

TEST_F(HandOverThreads, ControlsFollowChangesFromAnotherThreadAtTheNextPoll)
{
    SliderRig rig;
    juce::ToggleButton toggle;
    ButtonAttachment switchAttachment { &rig.fixture.parameter("VCOSync"), toggle, &rig.fixture.undo() };
    auto& cutoff = rig.fixture.parameter("VCFResonance");

    onAnotherThread([&] {
        cutoff.setValueNotifyingHost(0.7f);
        rig.fixture.parameter("VCOSync").setValueNotifyingHost(1.0f);
    });
    // Before the poll the controls must still show their old state: the other thread may change
    // the parameter but not touch a component.
    EXPECT_NE(rig.slider.getValue(), rig.fixture.plain("VCFResonance"));
    EXPECT_FALSE(toggle.getToggleState());
    pollOnce();
    EXPECT_DOUBLE_EQ(rig.slider.getValue(), rig.fixture.plain("VCFResonance"));
    EXPECT_TRUE(toggle.getToggleState());

    rig.fixture.processor.lockParameters({ "VCFResonance" }, true);
    // The locked value is taken after the poll brought the slider to 0.7, so a change to 0.1 that
    // slipped through would be seen.
    const double locked = rig.slider.getValue();
    onAnotherThread([&] { cutoff.setValueNotifyingHost(0.1f); });
    pollOnce();
    EXPECT_DOUBLE_EQ(rig.slider.getValue(), locked);
}

TEST_F(HandOverThreads, LearnedControllersOnBoundParametersAllocateNothingAndTheControlsFollow)
{
    SliderRig rig;
    juce::ToggleButton toggle;
    ButtonAttachment switchAttachment { &rig.fixture.parameter("VCOSync"), toggle, &rig.fixture.undo() };
    Kelvane::AsyncAudioParameterListener listener;
    float heard = -1.0f;
    listener.attachToValueTreeParameter(&rig.fixture.parameter("VCFResonance"), [&](float v) { heard = v; }, false);
    // Controller 20 is mapped to the resonance and controller 21 to the sync switch, giving a
    // slider and a button to follow.
    for (const auto& [id, cc] : { std::pair { "VCFResonance", 20 }, std::pair { "VCOSync", 21 } })
        rig.fixture.midi().mappingTree.appendChild(juce::ValueTree("MAPPING", { { "id", id }, { "cc", cc } }), nullptr);

    // A count of zero proves something only if the probe can count, so it is tested first wherever
    // it is available.
    if (RealtimeProbe::isAvailable)
        expectProbeSeesFrameworkGrowthAndLocks();
    long heapCalls = 0;
    onAnotherThread([&] {
        // Created on the thread that does the work and stopped before its count is read, so just
        // the controller calls fall inside the recording.
        RealtimeProbe::Recording recording;
        for (int i = 0; i <= 127; ++i)
        {
            rig.fixture.midi().applyController(20, i);
            rig.fixture.midi().applyController(21, i);
        }
        // Integer division gives 31, so the resonance ends at 31/127, about 0.244, and not at the
        // 127 that closed the sweep. The sync switch keeps its 127 and ends on.
        rig.fixture.midi().applyController(20, 127 / 4);
        recording.stop();
        heapCalls = recording.heapCalls();
    });
    if (RealtimeProbe::isAvailable)
    {
        EXPECT_EQ(heapCalls, 0);
    }

    // The toggle serves as the signal that a poll has run; slider and listener are then expected
    // to be up to date without further waiting.
    ASSERT_TRUE(Pump::until([&] { return toggle.getToggleState(); }, 20 * MessageThreadPoll::intervalMilliseconds));
    EXPECT_DOUBLE_EQ(rig.slider.getValue(), rig.fixture.plain("VCFResonance"));
    EXPECT_NEAR(rig.fixture.parameter("VCFResonance").getValue(), 31.0f / 127.0f, 1.0e-6f);
    EXPECT_FLOAT_EQ(heard, rig.fixture.plain("VCFResonance"));
}
} // namespace
