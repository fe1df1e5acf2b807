/*
 * Checks when each kind of follower passes a host change to its setter, and with which values. A
 * change travels from the tree to the follower, which either waits in the stage's change queues
 * until a drain or is picked up by the next update, and its setter writes to a log that the test
 * then empties. The cases cover ramps, repeated targets, macro offsets, locked parameters and
 * invalid numbers. Each expected list holds only what was handed over since the log was last
 * emptied.
 */
#include "ParameterTestRig.h"

#include "engine/parameters/RampedParameter.h"
#include "engine/parameters/RampedQueueableParameter.h"
#include "engine/parameters/StaticParameter.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using namespace ParameterTestRig;
using Values = std::vector<float>;

/** A stage at 48 kHz over the rig's tree; "Level" runs 0..10, so a change to
    0.8 ramps 0 -> 8 in steps of 2. */
class Followers : public ::testing::Test
{
protected:
    void SetUp() override { stage->setSampleRate (48000.0f); }

    /** Drains the stage's queues and returns what the follower handed over. */
    Values drain()
    {
        stage->processParameterChangeQueue (32);
        return log.take();
    }

    // Unlike a drain, this ticks followers whether or not they wait in a queue, so it also
    // delivers the start values.
    Values update()
    {
        stage->updateParameters (32);
        return log.take();
    }

    // The stage refers to the tree and the registry, so both are declared ahead of it.
    Tree tree;
    MacroManager registry;
    std::unique_ptr<Stage> stage = std::make_unique<Stage> (tree.state, 48000.0f, registry);
    SetterLog log;
};

// The distance 0 to 8 over four steps gives 2 per step. One drain empties the first queue and then
// the second, so a follower that re-queues itself after its first step is ticked twice in that
// call, which is why four steps need only three drains.
TEST_F (Followers, QueueableFollowerReachesItsTargetInFourStepsOverThreeDrains)
{
    RampedQueueableParameter follower;
    ASSERT_TRUE (stage->initialiseParameter (follower, log.setter(), "Level"));
    EXPECT_EQ (drain(), Values {}); // registering queues nothing

    tree.setHostValue ("Level", 0.8f);

    EXPECT_EQ (drain(), (Values { 2.0f, 4.0f })); // from the first queue, then again from the second
    EXPECT_EQ (drain(), Values { 6.0f });
    EXPECT_EQ (drain(), Values { 8.0f }); // exactly on target
    EXPECT_EQ (drain(), Values {});
    EXPECT_EQ (stage->secondQueue().getNumWaiting(), 0);
}

TEST_F (Followers, ANewTargetMidRampRestartsAFullRampFromTheValueReached)
{
    RampedQueueableParameter follower;
    stage->initialiseParameter (follower, log.setter(), "Level");
    tree.setHostValue ("Level", 0.8f);
    EXPECT_EQ (drain(), (Values { 2.0f, 4.0f }));

    tree.setHostValue ("Level", 0.0f);

    // The steps are gathered over more drains than the ramp needs, so the test fixes their values
    // but not how they are spread over the drains. From 4 down to 0 in four steps is 1 each.
    Values rest;
    for (int i = 0; i < 6; ++i)
        for (float v : drain())
            rest.push_back (v);

    EXPECT_EQ (rest, (Values { 3.0f, 2.0f, 1.0f, 0.0f }));
}

TEST_F (Followers, TheSameTargetDuringARampDoesNotRestartIt)
{
    RampedQueueableParameter follower;
    stage->initialiseParameter (follower, log.setter(), "Level");
    tree.setHostValue ("Level", 0.8f);
    drain();

    // A restarted ramp would go from 4 to 8 in steps of 1 and hand over 5 next; going on with the
    // old one gives 6.
    tree.setHostValue ("Level", 0.8f);
    EXPECT_EQ (drain(), Values { 6.0f });
    EXPECT_EQ (drain(), Values { 8.0f });
    EXPECT_EQ (drain(), Values {});
}

TEST_F (Followers, KillRampJumpsToTheTarget)
{
    RampedQueueableParameter follower;
    stage->initialiseParameter (follower, log.setter(), "Level");
    tree.setHostValue ("Level", 0.8f);
    drain();

    // The follower stands at 4 and still waits in a queue, so the next drain delivers the target
    // directly and skips 6.
    follower.killRamp();
    EXPECT_EQ (drain(), Values { 8.0f });
    EXPECT_EQ (drain(), Values {});
}

TEST_F (Followers, StaticFollowerChangedTenTimesWaitsOnceAndCallsItsSetterOnce)
{
    StaticParameter follower;
    stage->initialiseParameter (follower, log.setter(), "Steps");

    // The last round gives 10 % 8 = 2, so 2/8 of the range 0..8, which is 2. That equals the start
    // value, yet it is handed over, because the follower was already waiting when it came back to
    // it.
    for (int i = 1; i <= 10; ++i)
        tree.setHostValue ("Steps", (float) (i % 8) / 8.0f);

    EXPECT_EQ (stage->firstQueue().getNumWaiting(), 1);
    EXPECT_EQ (drain(), Values { 2.0f });
    EXPECT_EQ (drain(), Values {});
}

TEST_F (Followers, StaticFollowerHandsOverTheHostValueAtItsFirstTick)
{
    StaticParameter follower;
    stage->initialiseParameter (follower, log.setter(), "Steps");

    EXPECT_EQ (follower.getRampLength(), 0);
    // 2 is the parameter's default. It is delivered once, and without another change the second
    // update hands over nothing.
    EXPECT_EQ (update(), Values { 2.0f });
    EXPECT_EQ (update(), Values {});
}

TEST_F (Followers, RampedFollowerTakesChangesOverOnlyAtUpdateParameters)
{
    RampedParameter follower;
    stage->initialiseParameter (follower, log.setter(), "Level");
    EXPECT_EQ (update(), Values { 0.0f }); // the host value, once

    tree.setHostValue ("Level", 0.8f);
    EXPECT_EQ (drain(), Values {});
    // This kind never enters a queue: it notices the new host value by itself when it is updated.
    EXPECT_EQ (stage->firstQueue().getNumWaiting() + stage->secondQueue().getNumWaiting(), 0);

    Values steps;
    for (int i = 0; i < 6; ++i)
        for (float v : update())
            steps.push_back (v);

    EXPECT_EQ (steps, (Values { 2.0f, 4.0f, 6.0f, 8.0f }));
}

TEST_F (Followers, RampLengthFollowsTheSampleRate)
{
    RampedParameter follower;
    stage->initialiseParameter (follower, {}, "Level");

    // The follower is registered before the rate changes, so the stage must pass each new rate on
    // to it. The step count does not scale exactly: doubling 48000 gives 9 steps, not 8.
    for (auto [rate, steps] : { std::pair { 44100.0f, 4 }, { 48000.0f, 4 }, { 88200.0f, 8 }, { 96000.0f, 9 } })
    {
        stage->setSampleRate (rate);
        EXPECT_EQ (follower.getRampLength(), steps) << rate;
        EXPECT_EQ (follower.getSampleRate(), rate);
    }
}

TEST_F (Followers, MacroOffsetIsAddedToTheHostValueAndLimited)
{
    RampedParameter follower;
    stage->initialiseParameter (follower, {}, "Level");

    // The offset is added to the normalised host value before the range is applied: 0.9 + 0.3 =
    // 1.2 is limited to 1, giving 10, and 0.2 - 0.5 = -0.3 is limited to 0. Ending the ramp makes
    // getValue() show the target at once.
    follower.setMacroOffset (0.3f);
    tree.setHostValue ("Level", 0.9f);
    follower.killRamp();
    EXPECT_FLOAT_EQ (follower.getValue(), 10.0f);

    follower.setMacroOffset (-0.5f);
    tree.setHostValue ("Level", 0.2f);
    follower.killRamp();
    EXPECT_FLOAT_EQ (follower.getValue(), 0.0f);
}

TEST_F (Followers, AWholeNumberHostStartsWholeAndAnOffsetMayLeaveTheSteps)
{
    RampedParameter follower;
    stage->initialiseParameter (follower, {}, "Steps");
    EXPECT_EQ (follower.getValue(), 2.0f);

    // 0.25 + 0.05 = 0.3, and 0.3 of 0..8 is 2.4. The sum is not rounded, so a macro can move
    // smoothly even over a whole-number parameter.
    follower.setMacroOffset (0.05f);
    tree.setHostValue ("Steps", 0.25f);
    follower.killRamp();
    EXPECT_FLOAT_EQ (follower.getValue(), 2.4f);
}

TEST_F (Followers, ALockedParameterChangesNoFollower)
{
    StaticParameter fixed;
    RampedParameter ramped;
    RampedQueueableParameter queueable;
    SetterLog fixedLog, rampedLog;
    stage->initialiseParameter (fixed, fixedLog.setter(), "Level");
    stage->initialiseParameter (ramped, rampedLog.setter(), "Level");
    stage->initialiseParameter (queueable, log.setter(), "Level");
    update();
    // update() empties only the shared log, so the start values in the other two have to be
    // removed by hand.
    fixedLog.take();
    rampedLog.take();

    tree.lock ("Level", true);
    tree.setHostValue ("Level", 0.8f);

    EXPECT_EQ (stage->firstQueue().getNumWaiting(), 0);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ (update(), Values { 0.0f }); // the queueable kind hands over its old value on every tick
        EXPECT_EQ (drain(), Values {});
    }

    EXPECT_EQ (fixedLog.take(), Values {});
    EXPECT_EQ (rampedLog.take(), Values {});
    EXPECT_EQ (queueable.getValue(), 0.0f);
    // The parameter itself refused the change, so there was nothing for the followers to pick up.
    EXPECT_EQ (tree["Level"].getValue(), 0.0f);
}

TEST_F (Followers, ANonFiniteHostValueReachesNoFollower)
{
    StaticParameter fixed;
    RampedQueueableParameter queueable;
    SetterLog fixedLog;
    stage->initialiseParameter (fixed, fixedLog.setter(), "Cutoff");
    stage->initialiseParameter (queueable, log.setter(), "Cutoff");
    update();
    fixedLog.take();
    log.take();

    tree.setHostValue ("Cutoff", std::numeric_limits<float>::quiet_NaN());
    tree.setHostValue ("Cutoff", std::numeric_limits<float>::infinity());

    EXPECT_EQ (stage->firstQueue().getNumWaiting(), 0);
    EXPECT_EQ (drain(), Values {});
    EXPECT_EQ (fixedLog.take(), Values {});
    // The tolerance allows for the default passing through the cutoff curve to a normalised value
    // and back.
    EXPECT_NEAR (queueable.getValue(), 1000.0f, 0.1f);
}
// A follower whose setter ignores repeated values drops a change only when it already rests
// on that value with nothing pending; every other sequence hands over what a plain follower
// hands over. Steps: a host value (0..1), or drain for one drain of the stage's queues.
TEST_F (Followers, IgnoringRepeatedValuesDropsOnlyAChangeToTheValueTheFollowerRestsOn)
{
    // Host values lie in 0..1, so -1 cannot be mistaken for one.
    constexpr float drainStep = -1.0f;
    struct Case
    {
        // Names the case in the failure trace; the two value lists below are what the same steps
        // yield without and with repeats ignored.
        const char* what;
        const char* id;
        std::vector<float> steps;
        Values plain;
        Values ignoring;
    };
    // In the "away and back" case the follower rests on 8, and the change to 0.3 queues it. When
    // 0.8 returns it is already pending, so 8 is handed over even when repeats are ignored.
    // Dropping the second change there would leave 0.3 as the target.
    const Case cases[] {
        { "the value it rests on", "Level", { 0.8f, drainStep, drainStep, drainStep, 0.8f, drainStep },
          { 2.0f, 4.0f, 6.0f, 8.0f, 8.0f }, { 2.0f, 4.0f, 6.0f, 8.0f } },
        { "its target in the middle of the ramp", "Level", { 0.8f, drainStep, 0.8f, drainStep, drainStep, drainStep },
          { 2.0f, 4.0f, 6.0f, 8.0f }, { 2.0f, 4.0f, 6.0f, 8.0f } },
        { "its target before the first drain", "Level", { 0.8f, 0.8f, drainStep, drainStep, drainStep },
          { 2.0f, 4.0f, 6.0f, 8.0f }, { 2.0f, 4.0f, 6.0f, 8.0f } },
        { "away and back before a drain", "Level", { 0.8f, drainStep, drainStep, drainStep, 0.3f, 0.8f, drainStep },
          { 2.0f, 4.0f, 6.0f, 8.0f, 8.0f }, { 2.0f, 4.0f, 6.0f, 8.0f, 8.0f } },
        { "a static follower's value", "Steps", { 0.5f, drainStep, 0.5f, drainStep, 0.25f, drainStep },
          { 4.0f, 4.0f, 2.0f }, { 4.0f, 2.0f } },
        { "a static follower's pending value", "Steps", { 0.5f, 0.5f, drainStep, drainStep },
          { 4.0f }, { 4.0f } },
    };

    for (const auto& c : cases)
        for (const bool ignoring : { false, true })
        {
            SCOPED_TRACE (juce::String (c.what) + (ignoring ? ", ignoring repeats" : ", plain"));
            // Every run gets its own tree and stage, since the host value and the ramp state left
            // by one run would change what counts as a repeat in the next.
            Tree freshTree;
            Stage freshStage (freshTree.state, 48000.0f, registry);
            freshStage.setSampleRate (48000.0f);
            SetterLog freshLog;
            RampedQueueableParameter ramped;
            StaticParameter fixed;
            // Only the chosen follower is registered. The cast gives both branches the common base
            // type, without which the conditional would not compile.
            Parameter& follower = juce::String (c.id) == "Steps" ? static_cast<Parameter&> (fixed) : ramped;
            freshStage.initialiseParameter (follower, freshLog.setter(), c.id);
            if (ignoring)
                follower.ignoreRepeatedValues();
            freshStage.updateParameters (32); // the start value handed over
            freshLog.take();

            for (float step : c.steps)
            {
                if (step == drainStep)
                    freshStage.processParameterChangeQueue (32);
                else
                    freshTree.setHostValue (c.id, step);
            }
            EXPECT_EQ (freshLog.take(), ignoring ? c.ignoring : c.plain);
            // An ignored change must not leave the follower waiting either.
            EXPECT_EQ (freshStage.firstQueue().getNumWaiting() + freshStage.secondQueue().getNumWaiting(), 0);
        }
}
// After a patch change a voice drops only the ramps of the followers waiting in its queues:
// a ramping or changed follower always waits there, and one that does not rests on its target.
TEST_F (Followers, DroppingTheQueuedRampsEndsEveryRampAndPendingChange)
{
    // One follower for each state: in the middle of a ramp, changed but not yet ticked, and at
    // rest.
    RampedQueueableParameter ramping, pending, resting;
    SetterLog pendingLog, restingLog;
    stage->initialiseParameter (ramping, log.setter(), "Level");
    stage->initialiseParameter (pending, pendingLog.setter(), "Cutoff");
    stage->initialiseParameter (resting, restingLog.setter(), "Steps");
    update();
    log.take();
    pendingLog.take();
    restingLog.take();
    tree.setHostValue ("Level", 0.8f);
    drain(); // 2, 4 and waiting for the third step
    tree.setHostValue ("Cutoff", 0.0f);

    stage->killQueuedRamps();

    // Killing the ramps leaves the entries queued, so one drain delivers both targets: 8 instead
    // of the next step 6, and 20, the lower end of "Cutoff", without steps in between.
    EXPECT_EQ (drain(), Values { 8.0f });
    EXPECT_EQ (pendingLog.take(), Values { 20.0f });
    EXPECT_EQ (restingLog.take(), Values {});
    EXPECT_EQ (drain(), Values {});
    EXPECT_EQ (resting.getValue(), 2.0f);
}
} // namespace
