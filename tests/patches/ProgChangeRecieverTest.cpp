/*
 * Sends program numbers to the receiver and pins which patch names its callback gives. A change is
 * merely noted on the calling thread; running the message loop lets the receiver pick up the
 * latest one, read the slot of that number and call onProgramChange. The fixture fills slots 0 and
 * 5 and its callback collects the names, so a test sends, pumps and then compares the list.
 */
#include "patches/KVJuce_UPB_ProgChangeReciever.h"

#include "patches/KVJuce_UPB_StateTrees.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <thread>

namespace st = KVJuce_UPB_StateTrees;

namespace
{
class ProgChangeRecieverFixture
{
public:
    ProgChangeRecieverFixture()
    {
        slots.getChild (0).setProperty (st::AssignedPatch, "Bass", nullptr);
        slots.getChild (5).setProperty (st::AssignedPatch, "Lead", nullptr);
        reciever.onProgramChange = [this] (const juce::String& name) { received.add (name); };
    }

    // Eight poll intervals leave room for several polls, so a slow timer does not fail a test and
    // a second delivery would show.
    static void pump() { juce::MessageManager::getInstance()->runDispatchLoopUntil (8 * MessageThreadPoll::intervalMilliseconds); }

    // Program changes in the order given from a thread of their own, as the audio thread sends them.
    void receiveOnAnotherThread (std::initializer_list<int> programs)
    {
        std::thread audio ([this, programs] {
            for (int program : programs)
                reciever.programChangeReceived (program);
        });
        // After the join the last program has been handed over, so a pump that follows cannot run
        // ahead of it.
        audio.join();
    }

    juce::ValueTree slots = st::createDefault (st::ProgChangeSlots);
    // Built from slots, so slots has to be declared before it.
    KVJuce_UPB_ProgChangeReciever reciever { slots };
    juce::StringArray received;
};

TEST (ProgChangeReciever, AnAssignedSlotGivesItsNameOnTheMessageThreadOnce)
{
    ProgChangeRecieverFixture f;
    f.reciever.programChangeReceived (5);
    EXPECT_TRUE (f.received.isEmpty()); // nothing happens on the calling thread
    f.pump();
    EXPECT_EQ (f.received, juce::StringArray ("Lead"));
    f.pump();
    EXPECT_EQ (f.received.size(), 1);
}

TEST (ProgChangeReciever, FreeMissingAndInvalidSlotsGiveNothing)
{
    ProgChangeRecieverFixture f;
    // 1 and 127 are legal MIDI programs without a patch here, the others lie outside 0 to 127. The
    // pump inside the loop keeps one number from being replaced by the next before it was looked
    // at.
    for (int program : { 1, 127, 128, 4000, -1 })
    {
        f.reciever.programChangeReceived (program);
        f.pump();
    }
    EXPECT_TRUE (f.received.isEmpty()) << f.received.joinIntoString (",");
}

TEST (ProgChangeReciever, ASlotIsReadWhenPickedUpSoBrowserEditsCount)
{
    ProgChangeRecieverFixture f;
    f.reciever.programChangeReceived (1);
    f.slots.getChild (1).setProperty (st::AssignedPatch, "Pad", nullptr);
    f.pump();
    EXPECT_EQ (f.received, juce::StringArray ("Pad"));
}

TEST (ProgChangeRecieverThreads, ChangesFromTheAudioThreadCoalesceToTheLastOne)
{
    ProgChangeRecieverFixture f;
    f.receiveOnAnotherThread ({ 0, 3, 5 });
    f.pump();
    EXPECT_EQ (f.received, juce::StringArray ("Lead"));
}

TEST (ProgChangeRecieverThreads, ALastChangeToAFreeSlotCancelsAnEarlierAssignedOne)
{
    ProgChangeRecieverFixture f;
    f.receiveOnAnotherThread ({ 0, 2 });
    f.pump();
    EXPECT_TRUE (f.received.isEmpty());
}

TEST (ProgChangeRecieverThreads, ChangesWhileTheTimerRunsAreNeitherLostNorDoubled)
{
    ProgChangeRecieverFixture f;
    std::atomic<bool> done { false };
    std::thread audio ([&] {
        // The last index, 1999, is odd, so the last program sent is 5, the slot of "Lead".
        for (int i = 0; i < 2000; ++i)
            f.reciever.programChangeReceived (i % 2 == 0 ? 0 : 5);
        done = true;
    });
    while (! done)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    audio.join();
    // The loop above may end before the last change was picked up; this run delivers it.
    f.pump();

    ASSERT_FALSE (f.received.isEmpty());
    EXPECT_EQ (f.received[f.received.size() - 1], "Lead"); // the last change is always delivered
    for (const auto& name : f.received)
        EXPECT_TRUE (name == "Bass" || name == "Lead");
}
} // namespace
