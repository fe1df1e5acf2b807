/*
 * Checks how host changes cross threads. A change from the message thread is queued until the
 * stage drains it, while one from another thread is applied to static and queueable followers
 * inside the call itself. The first tests make single changes from a helper thread and look at the
 * logs straight away; the last one lets a rendering thread and the test thread change parameters
 * at the same time. Results are compared after the other thread has been joined.
 */
#include "ParameterTestRig.h"

#include "engine/parameters/MessageThread.h"
#include "engine/parameters/RampedParameter.h"
#include "engine/parameters/RampedQueueableParameter.h"
#include "engine/parameters/StaticParameter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
using namespace ParameterTestRig;
using Values = std::vector<float>;

class FollowerHandOverThreads : public ::testing::Test
{
protected:
    void SetUp() override
    {
        stage->setSampleRate (48000.0f);
        stage->initialiseParameter (fixed, fixedLog.setter(), "Steps");
        stage->initialiseParameter (queueable, queueableLog.setter(), "Level");
        stage->initialiseParameter (ramped, rampedLog.setter(), "Cutoff");
        // Delivers the start values now, so that the logs hold only what the tests cause.
        stage->updateParameters (32); // the first hand-over of the host values
        fixedLog.take();
        queueableLog.take();
        rampedLog.take();
    }

    Tree tree;
    MacroManager registry;
    std::unique_ptr<Stage> stage = std::make_unique<Stage> (tree.state, 48000.0f, registry);
    StaticParameter fixed;
    RampedQueueableParameter queueable;
    RampedParameter ramped;
    SetterLog fixedLog, queueableLog, rampedLog;
};

TEST_F (FollowerHandOverThreads, OnlyTheTestThreadCountsAsTheMessageThread)
{
    EXPECT_TRUE (MessageThread::isCurrent());
    // Starts as true, so a false result proves that the other thread really ran and wrote it.
    bool elsewhere = true;
    std::thread ([&] { elsewhere = MessageThread::isCurrent(); }).join();
    EXPECT_FALSE (elsewhere);
}

TEST_F (FollowerHandOverThreads, StaticAndQueueableApplyBeforeTheCallReturnsRampedWaitsForUpdate)
{
    Values fixedSeen, queueableSeen, rampedSeen;

    std::thread other ([&]
                       {
                           tree.setHostValue ("Steps", 0.5f);
                           // The log is read right after the change and on the same thread, with
                           // no drain in between, so any value found was delivered inside the
                           // call.
                           fixedSeen = fixedLog.take();
                           tree.setHostValue ("Level", 0.8f);
                           queueableSeen = queueableLog.take();
                           tree.setHostValue ("Cutoff", 1.0f);
                           rampedSeen = rampedLog.take();
                       });
    other.join();

    EXPECT_EQ (fixedSeen, Values { 4.0f });
    EXPECT_EQ (queueableSeen, Values { 2.0f }); // its first ramp step, then it waits on the second queue
    EXPECT_EQ (rampedSeen, Values {});
    EXPECT_EQ (stage->firstQueue().getNumWaiting(), 0);

    // The follower waits only in the second queue, so this drain gives it one step, 2 to 4. A
    // change coming through the first queue would have been given two.
    stage->processParameterChangeQueue (32);
    EXPECT_EQ (queueableLog.take(), Values { 4.0f });
    EXPECT_EQ (rampedLog.take(), Values {});

    stage->updateParameters (32);
    ASSERT_EQ (rampedLog.values.size(), 1u);
    // The ramp climbs from the default 1000 towards 20000, so its first step only has to lie above
    // the start.
    EXPECT_GT (rampedLog.values[0], 1000.0f);
}

/** A stage rendered on its own "audio" thread: it drains and updates every
    block and changes one parameter itself, as MIDI-learned controllers do,
    while the test thread (the message thread) keeps changing the others. */
class ChangeQueueThreads : public ::testing::Test
{
protected:
    struct Latest
    {
        // These fields are not atomic, so the test may read them only after the audio thread has
        // been joined.
        float value = -1.0f;
        int calls = 0;
        std::function<void (float)> setter()
        {
            return [this] (float v)
            {
                value = v;
                ++calls;
            };
        }
    };

    Tree tree;
    MacroManager registry;
    std::unique_ptr<Stage> stage = std::make_unique<Stage> (tree.state, 48000.0f, registry);
    StaticParameter steps, toggle;
    RampedQueueableParameter level;
    RampedParameter cutoff;
    Latest stepsSeen, toggleSeen, levelSeen, cutoffSeen;
};

TEST_F (ChangeQueueThreads, MessageThreadChangesReachTheAudioThreadWhileItDrains)
{
    stage->setSampleRate (48000.0f);
    stage->initialiseParameter (steps, stepsSeen.setter(), "Steps");
    stage->initialiseParameter (toggle, toggleSeen.setter(), "Switch");
    stage->initialiseParameter (level, levelSeen.setter(), "Level");
    stage->initialiseParameter (cutoff, cutoffSeen.setter(), "Cutoff");

    // These three are read by one thread while the other writes them, so they must be atomic.
    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::atomic<int> mostWaiting { 0 };

    std::thread audio ([&]
                       {
                           for (int block = 0; running.load(); ++block)
                           {
                               stage->processParameterChangeQueue (32);
                               stage->updateParameters (32);
                               // Every seventh block is alternately even and odd (0, 7, 14), so
                               // the switch really toggles. With an even interval the value would
                               // stay 0.
                               if (block % 7 == 0)
                                   tree.setHostValue ("Switch", (float) (block % 2));
                               // Only this thread writes the maximum, so a separate load and store
                               // cannot lose an update.
                               mostWaiting = std::max (mostWaiting.load(), stage->secondQueue().getNumWaiting());
                               blocks.fetch_add (1);
                               std::this_thread::yield();
                           }
                       });

    for (int i = 0; i < 20000; ++i)
    {
        // The three cycles have lengths 9, 11 and 13, which share no factor, so the combinations
        // keep shifting. Each cycle covers its range from 0 to 1 including both ends.
        tree.setHostValue ("Steps", (float) (i % 9) / 8.0f);
        tree.setHostValue ("Level", (float) (i % 11) / 10.0f);
        tree.setHostValue ("Cutoff", (float) (i % 13) / 12.0f);
        // Two queueing followers, each waiting at most once, besides what a drain running now
        // has taken but not yet freed.
        ASSERT_LE (stage->firstQueue().getNumWaiting(), 4);
    }

    // The last values differ from the defaults, so the final checks cannot pass on a start value:
    // 0.75 * 8 = 6 and 0.3 * 10 = 3.
    tree.setHostValue ("Steps", 0.75f);
    tree.setHostValue ("Level", 0.3f);
    tree.setHostValue ("Cutoff", 0.5f);

    // Let the audio side run enough blocks to finish every ramp, then stop it.
    const int seen = blocks.load();
    // The count is taken after the last change. A ramp has four steps at 48 kHz, so 20 further
    // blocks are more than enough.
    while (blocks.load() < seen + 20)
        std::this_thread::yield();
    running = false;
    audio.join();

    EXPECT_LE (mostWaiting.load(), 2);
    EXPECT_EQ (stepsSeen.value, 6.0f);
    EXPECT_FLOAT_EQ (levelSeen.value, 3.0f);
    // The expected value comes from the parameter's own range, so the test does not repeat the
    // curve; it is about 632 Hz.
    EXPECT_FLOAT_EQ (cutoffSeen.value, tree["Cutoff"].getNormalisableRange().convertFrom0to1 (0.5f));
    EXPECT_GT (toggleSeen.calls, 0);
    EXPECT_EQ (stage->firstQueue().getNumWaiting() + stage->secondQueue().getNumWaiting(), 0);
}
} // namespace
