/*
 * Tests how an engine stage registers parameter followers, queues them and ticks them with a
 * sample count. initialiseParameter ties a follower to a host parameter by ID, so it comes before
 * any host change or drain. A host change puts the follower on the stage's first queue, and a
 * drain ticks what waits there; a follower that is still ramping queues itself again, this time on
 * the second queue. The fixture gives each test its own tree, registry and stage.
 */
#include "ParameterTestRig.h"

#include "engine/parameters/RampedParameter.h"
#include "engine/parameters/RampedQueueableParameter.h"
#include "engine/parameters/StaticParameter.h"

#include <gtest/gtest.h>

namespace
{
using namespace ParameterTestRig;
using Values = std::vector<float>;

/** A follower that records the sample counts of its ticks and can re-queue itself. */
struct TickProbe : Parameter
{
    // Left empty so that host changes never queue the probe; it waits only when a test pushes it
    // or its own tick queues it again.
    void parameterValueChanged (int, float) override {}
    void tick (float numSamples) override
    {
        ticks.push_back (numSamples);
        // Queuing from inside tick shows whether a running drain picks up entries that are added
        // while it runs.
        if (requeue)
            queueRealtimeUpdate();
    }
    void queueFirst() { pushOntoFirstQueue(); }

    std::vector<float> ticks;
    bool requeue = false;
};

/** Counts the engine objects listening to it; nothing else of a manager. */
class PatchManagerDouble : public Morvex_PatchManager
{
public:
    int count() const { return listeners.size(); }
};

class StageBase : public ::testing::Test
{
protected:
    Tree tree;
    MacroManager registry;
    // Declared last because its initialiser uses tree.state and registry; it is therefore also
    // destroyed before them.
    std::unique_ptr<Stage> stage = std::make_unique<Stage> (tree.state, 44100.0f, registry);
};

TEST_F (StageBase, RegistrationInstallsSetterIDRateAndOrder)
{
    RampedParameter first;
    StaticParameter second;
    SetterLog log;

    EXPECT_TRUE (stage->initialiseParameter (first, log.setter(), "Level"));
    EXPECT_TRUE (stage->initialiseParameter (second, {}, "Steps"));

    EXPECT_EQ (stage->getFollowers(), (std::vector<Parameter*> { &first, &second }));
    EXPECT_EQ (first.getHostID(), "Level");
    EXPECT_EQ (first.getHostParameter(), tree.state.getParameter ("Level"));
    EXPECT_EQ (first.getRangeEnd(), 10.0f);
    EXPECT_EQ (second.getSampleRate(), 44100.0f);
    EXPECT_TRUE (registry.getParameters ("Level").empty()); // the registry is the owner's choice
}

TEST_F (StageBase, AnIDOutsideTheTreeIsRefused)
{
    RampedParameter follower;
    EXPECT_FALSE (stage->initialiseParameter (follower, {}, "NoSuchParameter"));
    EXPECT_TRUE (stage->getFollowers().empty());
    EXPECT_EQ (follower.getHostParameter(), nullptr);
}

TEST_F (StageBase, DrainTicksTheFirstQueueThenTheSecondCountedAfresh)
{
    TickProbe probe;
    stage->initialiseParameter (probe, {}, "Level");
    probe.requeue = true;
    probe.queueFirst();

    // The first queue ticks the probe with 16 and the tick queues it on the second queue. That
    // queue is counted only now, so it ticks the probe with 16 again. The entry added by this
    // second tick stays for the next drain, which yields the single 8.
    stage->processParameterChangeQueue (16);
    EXPECT_EQ (probe.ticks, (std::vector<float> { 16.0f, 16.0f })); // never loops within one drain

    stage->processParameterChangeQueue (8);
    EXPECT_EQ (probe.ticks.size(), 3u);
    EXPECT_EQ (probe.ticks.back(), 8.0f);
}

TEST_F (StageBase, UpdateParametersTicksEveryFollowerInOrder)
{
    TickProbe a, b;
    stage->initialiseParameter (a, {}, "Level");
    stage->initialiseParameter (b, {}, "Steps");

    // No queue is drained here, so the ticks come from walking the registered followers.
    stage->updateParameters (64);
    EXPECT_EQ (a.ticks, std::vector<float> { 64.0f });
    EXPECT_EQ (b.ticks, std::vector<float> { 64.0f });
}

TEST_F (StageBase, SampleRateBankAndPressureAreKept)
{
    RampedParameter follower;
    stage->initialiseParameter (follower, {}, "Level");
    auto bank = std::make_unique<WorkBufferBank>();

    stage->setSampleRate (96000.0f);
    stage->setBuffers (*bank);
    stage->setAftertouchPressure (0.7f);

    EXPECT_EQ (stage->getSampleRate(), 96000.0f);
    // The follower was registered while the stage ran at 44100, so this checks that setSampleRate
    // also reaches followers already registered.
    EXPECT_EQ (follower.getRampLength(), 9);
    EXPECT_EQ (stage->buffers(), bank.get());
    EXPECT_EQ (stage->getAftertouchPressure(), 0.7f);
    EXPECT_EQ (bank->size(), 15u);
    EXPECT_EQ ((*bank)[14].size(), 8192u);
}

TEST_F (StageBase, ListensToItsPatchManagerWhileItExists)
{
    PatchManagerDouble manager;
    {
        Stage listening (tree.state, 48000.0f, registry, &manager);
        EXPECT_TRUE (manager.containsListener (&listening));
        EXPECT_EQ (listening.getPatchManager(), &manager);
        // The constructor has already added the stage, so adding it again must leave the count at
        // 1.
        manager.addListener (&listening);
        EXPECT_EQ (manager.count(), 1);
    }
    // The inner scope has destroyed the stage, which must have removed itself; the manager is
    // declared outside so that it outlives the stage.
    EXPECT_EQ (manager.count(), 0);
    EXPECT_EQ (stage->getPatchManager(), nullptr);
}

// With no audio running, patch loads keep changing every parameter; each
// follower still waits in a queue only once, and one drain applies the last values.
TEST_F (StageBase, RepeatedChangesWithoutDrainsNeverFillAQueue)
{
    StaticParameter fixed;
    RampedQueueableParameter queueable;
    SetterLog fixedLog, queueableLog;
    stage->setSampleRate (48000.0f);
    stage->initialiseParameter (fixed, fixedLog.setter(), "Steps");
    stage->initialiseParameter (queueable, queueableLog.setter(), "Level");

    // 10001 loads make 20002 changes, far more than the 8191 entries that fill the first queue in
    // the next test. At load 10000 both remainders are 1, so Steps ends at 1/8 of its range and
    // Level at 1/10.
    for (int load = 0; load <= 10000; ++load)
    {
        tree.setHostValue ("Steps", (float) (load % 9) / 8.0f);
        tree.setHostValue ("Level", (float) (load % 11) / 10.0f);
    }

    EXPECT_EQ (stage->firstQueue().getNumWaiting(), 2);
    stage->processParameterChangeQueue (32);
    EXPECT_EQ (fixedLog.take(), Values { 1.0f }); // the last load set Steps 1 and Level 1
    // Level ramps from 0 to 1 in steps of 0.25, and one drain ticks it twice, once from each
    // queue.
    EXPECT_EQ (queueableLog.take(), (Values { 0.25f, 0.5f }));
    for (int i = 0; i < 3; ++i)
        stage->processParameterChangeQueue (32);
    EXPECT_EQ (queueableLog.take(), (Values { 0.75f, 1.0f }));
}

// A push to a full queue is dropped; the follower must not stay marked as
// waiting, or it would never be queued again.
TEST_F (StageBase, AFollowerWhosePushWasDroppedIsQueuedByItsNextChange)
{
    RampedQueueableParameter follower;
    SetterLog log;
    TickProbe filler;
    stage->setSampleRate (48000.0f);
    stage->initialiseParameter (follower, log.setter(), "Level");

    // These entries leave no room, so the push caused by the next host change is dropped.
    for (int i = 0; i < 8191; ++i)
        stage->firstQueue().push (&filler);

    tree.setHostValue ("Level", 0.4f);
    EXPECT_FALSE (follower.isQueued());

    stage->processParameterChangeQueue (32);
    EXPECT_EQ (filler.ticks.size(), 8191u);
    EXPECT_EQ (log.take(), Values {}); // the change waits

    tree.setHostValue ("Level", 0.8f);
    EXPECT_TRUE (follower.isQueued());
    stage->processParameterChangeQueue (32);
    // The target is now 8, approached in steps of 2. The dropped change to 4 was never applied, so
    // the ramp still starts at 0.
    EXPECT_EQ (log.take(), (Values { 2.0f, 4.0f }));
}
} // namespace
