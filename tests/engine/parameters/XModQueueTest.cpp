#include "tests/support/ParameterTreeHost.h"
#include "tests/support/XModTestLayout.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace
{
/** A stage whose first change queue a test can fill. */
class QueueFillingStage : public RecordingXModStage
{
public:
    using RecordingXModStage::RecordingXModStage;

    void fillFirstQueue()
    {
        while (firstChangeQueue.push (nullptr)) {}
    }
};

class XModQueue : public testing::Test
{
protected:
    float hostValue (const juce::String& id)
    {
        auto* p = host.tree.getParameter (id);
        return p->convertFrom0to1 (p->getValue());
    }

    vaxo::TimeUnit timeUnit;
    MacroManager macros;
    ParameterTreeHost host { makeXModTestLayout (timeUnit) };
    QueueFillingStage stage { host.tree, 48000.0f, timeUnit, macros };
};

TEST_F (XModQueue, APushDroppedByAFullQueueLeavesTheFollowerQueueableAgain)
{
    auto& e = stage.add ("VCFFreq");
    for (int i = 0; i < 8; ++i)
        stage.processParameterChangeQueue (32);
    ASSERT_FALSE (e.parameter.isQueued());

    stage.fillFirstQueue();
    host.set ("VCFFreq", 1000.0f); // dropped: 8191 entries wait
    EXPECT_FALSE (e.parameter.isQueued());

    for (int i = 0; i < 8; ++i)
        stage.processParameterChangeQueue (32);
    host.set ("VCFFreq", 2000.0f);
    EXPECT_TRUE (e.parameter.isQueued());
    for (int i = 0; i < 8; ++i)
        stage.processParameterChangeQueue (32);
    EXPECT_FLOAT_EQ (e.value, hostValue ("VCFFreq"));
    EXPECT_NEAR (e.value, 2000.0f, 0.1f);
    EXPECT_FALSE (e.parameter.isQueued());
}

// A period handed again restarts the chaos shape's wait, so only that shape's rate follower
// takes a repeated value; every other sub-parameter drops the value it already holds.
TEST_F (XModQueue, ARepeatedLfoRateIsDroppedUnlessTheShapeIsChaos)
{
    namespace ID = ParameterIDs;
    auto& e = stage.add ("VCFFreq");
    const auto rateID = ID::VCFFreq + ID::LfoRate;
    const auto shapeID = ID::VCFFreq + ID::LfoShape;
    const auto& subParameters = e.parameter.getSubParameters();
    auto* rate = subParameters[0];
    ASSERT_EQ (rate->getHostID(), rateID);

    const struct
    {
        float shape;
        bool rateQueued;
    } cases[] { { 0.0f, false }, { 3.0f, false }, { 7.0f, true }, { 9.0f, false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.shape);
        host.set (shapeID, c.shape);
        for (int i = 0; i < 12; ++i)
            stage.processParameterChangeQueue (32);
        ASSERT_FALSE (rate->isQueued());

        // As a patch load sets them: each to the normalised value it holds.
        for (auto* p : subParameters)
        {
            auto* hostParameter = host.tree.getParameter (p->getHostID());
            hostParameter->setValueNotifyingHost (hostParameter->getValue());
        }

        EXPECT_EQ (rate->isQueued(), c.rateQueued);
        for (size_t i = 1; i < subParameters.size(); ++i)
            EXPECT_FALSE (subParameters[i]->isQueued()) << subParameters[i]->getHostID();
    }
}

// An XMod follower that ignores repeats drops its base value handed again only while it rests
// there with both modulators silent; mid-ramp, before a drain or modulated it takes it, so the
// stage hears exactly what a plain follower hands over, less the repeated call at rest.
TEST_F (XModQueue, IgnoringRepeatsDropsOnlyTheBaseAFollowerRestsOnUnmodulated)
{
    constexpr float drainStep = -1.0f, noteStep = -2.0f;
    const struct
    {
        const char* what;
        bool modulated;
        std::vector<float> steps; // base values in hertz, drains and notes
        bool repeatDropped;
    } cases[] {
        { "at rest", false, { 1000.0f, drainStep, drainStep, drainStep, drainStep, 1000.0f }, true },
        { "mid-ramp", false, { 1000.0f, drainStep, 1000.0f }, false },
        { "before the first drain", false, { 1000.0f, 1000.0f }, false },
        { "away and back", false, { 1000.0f, drainStep, drainStep, drainStep, drainStep, 500.0f, 1000.0f }, false },
        { "with its LFO running", true, { 1000.0f, drainStep, drainStep, drainStep, drainStep, noteStep, drainStep, 1000.0f }, false },
    };

    for (const auto& c : cases)
    {
        std::vector<float> heard[2];
        for (const bool ignoring : { false, true })
        {
            SCOPED_TRACE (juce::String (c.what) + (ignoring ? ", ignoring repeats" : ", plain"));
            vaxo::TimeUnit freshTime;
            freshTime.set_tempo (120.0);
            ParameterTreeHost freshHost { makeXModTestLayout (freshTime) };
            RecordingXModStage freshStage { freshHost.tree, 48000.0f, freshTime, macros };
            auto& e = freshStage.add ("VCFFreq");
            if (c.modulated)
            {
                freshHost.set ("VCFFreqLfoDepth", 1.0f);
                freshHost.set ("VCFFreqLfoRate", 1.0f);
            }
            if (ignoring)
                e.parameter.ignoreRepeatedValues();
            for (int i = 0; i < 8; ++i)
                freshStage.processParameterChangeQueue (32);
            e.keepHistory = true;

            for (const float step : c.steps)
            {
                if (step == drainStep)
                    freshStage.processParameterChangeQueue (32);
                else if (step == noteStep)
                    freshStage.noteOn (60, 1.0f);
                else
                    freshHost.set ("VCFFreq", step);
            }
            EXPECT_EQ (e.parameter.isQueued(), ! (ignoring && c.repeatDropped));
            for (int i = 0; i < 8; ++i)
                freshStage.processParameterChangeQueue (32);
            heard[ignoring] = e.history;
        }
        SCOPED_TRACE (c.what);
        if (c.repeatDropped)
        {
            // The plain follower hands the value it rests on over once more; nothing else differs.
            ASSERT_EQ (heard[0].size(), heard[1].size() + 1);
            EXPECT_EQ (heard[0].back(), heard[1].back());
            heard[0].pop_back();
        }
        EXPECT_EQ (heard[0], heard[1]);
    }
}

using XModQueueThreads = XModQueue;

// The message thread changes the host value while the audio thread drains and ticks the
// follower to rest; every change must reach the stage, however the two interleave.
TEST_F (XModQueueThreads, EveryHostChangeReachesTheStageWhileItIsDrained)
{
    auto& e = stage.add ("VCFFreq");
    std::atomic<bool> stop { false };
    std::atomic<float> applied { 0.0f }; // what the stage holds after each drain
    std::thread audio ([&] {
        while (! stop.load())
        {
            stage.processParameterChangeQueue (32);
            applied.store (e.parameter.getValue());
        }
    });

    int missed = 0;
    for (int round = 0; round < 300; ++round)
    {
        host.set ("VCFFreq", 100.0f + (float) (round % 97) * 50.0f);
        const float expected = hostValue ("VCFFreq");
        // A follower left out of the queues would stop short of the new value for good.
        const auto deadline = juce::Time::getMillisecondCounter() + 10000;
        while (std::abs (applied.load() - expected) > 1.0e-3f * expected
               && juce::Time::getMillisecondCounter() < deadline)
            std::this_thread::yield();
        missed += std::abs (applied.load() - expected) > 1.0e-3f * expected ? 1 : 0;
    }
    stop = true;
    audio.join();

    for (int i = 0; i < 8; ++i)
        stage.processParameterChangeQueue (32);
    EXPECT_EQ (missed, 0);
    EXPECT_FLOAT_EQ (e.value, hostValue ("VCFFreq"));
    EXPECT_FALSE (e.parameter.isQueued());
}
} // namespace
