/*
 * Drives one voice through VoiceRig and checks when it rests, which events wake it or keep it
 * sounding, how a patch change treats its ramps, and how its block reaches a host buffer. Most
 * tests set parameters, settle, play a note and render before they read the state. Some call
 * renderBlock and addOutputTo directly: the first leaves the block in the rig's bank, the second
 * brings it to the host. Requests raised by patchChanged take effect in the next renderBlock, so
 * the order of these calls matters.
 */
#include "tests/engine/voice/VoiceRig.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
namespace ID = ParameterIDs;

// Returns 0 for an empty vector. A NaN never raises the peak, since std::max then keeps its first
// argument; finiteness needs a check of its own.
double peakOf (const std::vector<float>& x)
{
    double peak = 0.0;
    for (float v : x)
        peak = std::max (peak, (double) std::abs (v));
    return peak;
}

// Renders blocks until the voice rests; the samples it took, or -1 within the limit.
long samplesUntilRest (VoiceRig& rig, long limit)
{
    // Activity is read once per 512 samples, so the result is a multiple of 512 and can pass the
    // limit: 48000 allows up to 48128.
    for (long done = 0; done < limit; done += 512)
    {
        rig.render (512);
        if (! rig.voice().isActive)
            return done + 512;
    }
    return -1;
}
} // namespace

TEST (VoiceLifecycle, ReleasedVoiceRestsAndAddsOnlyThePlantedTinyValues)
{
    VoiceRig rig;
    rig.plainSaw();
    rig.set (ID::ARRelease, 0.05f);
    rig.settle();
    rig.noteOn (57);
    rig.render (4800);
    EXPECT_GT (peakOf (rig.left), 0.1);
    EXPECT_TRUE (rig.voice().isActive);

    rig.noteOff (57);
    const long taken = samplesUntilRest (rig, 48000);
    // Stops here on -1, which would otherwise pass the upper bound below.
    ASSERT_GT (taken, 0) << "the voice never went to rest";
    std::printf ("50 ms release: at rest within %ld samples after gate-off\n", taken);
    // 0.05 * 48000 * 4 = 9600 samples; in steps of 512 the longest time that passes is 9216.
    EXPECT_LT (taken, (long) (0.05 * 48000) * 4) << "a 50 ms release took far longer to fall silent";
    EXPECT_EQ (rig.voice().currentNote, -1);

    // Drops the sound of the note, so that the peaks below cover only the resting voice.
    rig.clear();
    rig.render (4800);
    EXPECT_LE (peakOf (rig.left), 1e-19);
    EXPECT_LE (peakOf (rig.right), 1e-19);
    // Exact zero passes as well. What is ruled out is a subnormal, a nonzero float below about
    // 1.2e-38, which can be slow to compute with.
    for (float v : rig.left)
        EXPECT_TRUE (std::isfinite (v) && std::fpclassify (v) != FP_SUBNORMAL);

    juce::AudioBuffer<float> host (2, 512);
    host.clear();
    rig.voice().renderBlock (512);
    rig.voice().addOutputTo (host, 0, 512);
    EXPECT_LE (host.getMagnitude (0, 512), 1e-19f);
}

TEST (VoiceLifecycle, WhatKeepsAReleasedVoiceSounding)
{
    struct Case
    {
        const char* name;
        juce::String id;
        float value;
    };
    const Case cases[] {
        { "VCA gain XMod envelope amount 0.5", ID::VCAGain + "EnvAmp", 0.5f },
        { "VCA gain XMod LFO depth", ID::VCAGain + "LfoDepth", 0.5f },
        { "a glide still running", ID::Portamento, 3.0f },
    };
    for (const auto& c : cases)
    {
        VoiceRig rig;
        rig.plainSaw();
        rig.set (c.id, c.value);
        // The envelope is set up alike in every case, but its amount is raised only in the first
        // row, so each row tests its own cause.
        rig.set (ID::VCAGain + "EnvSusLvl", 1.0f);
        rig.set (ID::VCAGain + "EnvSusTime", 64.0f); // beats: the envelope still runs
        rig.set (ID::VCAGain + "EnvRelease", 64.0f);
        rig.settle();
        rig.noteOn (40);
        rig.render (1024);
        rig.noteOn (80); // a glide on the same voice when there is one
        rig.render (512);
        rig.noteOff (80);
        rig.render (9600);
        EXPECT_TRUE (rig.voice().isActive) << c.name;
    }
}

TEST (VoiceLifecycle, HeldKeyKeepsAVoiceWithNoGainActive)
{
    VoiceRig rig;
    rig.set (ID::VCAEnvDepth, 0.0f);
    rig.set (ID::VCAGain, 0.0f);
    rig.settle();
    // Envelope depth and gain are both zero, so the level gives no reason to stay active; the held
    // key does.
    rig.noteOn (60);
    rig.render (9600);
    EXPECT_TRUE (rig.voice().isActive);
    EXPECT_LE (peakOf (rig.left), 1e-19); // silent, yet held
}

TEST (VoiceLifecycle, SelfTriggeringNeedsAutoRepeat)
{
    struct Case { float autoRepeat, arFromLfo, vcaFromAdsr; bool selfTriggering; };
    // The expected result is auto-repeat and at least one of the two sources: { 0, 1, 1 } is
    // false, while { 1, 0, 1 } is true.
    for (const auto c : { Case { 0, 1, 1, false }, Case { 0, 0, 0, false }, Case { 1, 0, 0, false },
                          Case { 1, 1, 0, true }, Case { 1, 0, 1, true } })
    {
        VoiceRig rig;
        rig.set (ID::AREnvTriggerSource, c.arFromLfo);
        rig.set (ID::VCAModSource, c.vcaFromAdsr);
        rig.set (ID::ADSRAutoRepeat, c.autoRepeat);
        rig.render (64); // the settings reach the control and mixer stages
        EXPECT_EQ (rig.voice().isSelfTriggering(), c.selfTriggering) << c.autoRepeat << c.arFromLfo << c.vcaFromAdsr;
        EXPECT_FALSE (rig.voice().isActive); // not the last-allocated voice
    }
}

TEST (VoiceLifecycle, LastAllocatedSelfTriggeringVoiceSoundsWithoutAKey)
{
    VoiceRig rig;
    rig.plainSaw();
    // At 10 Hz a cycle lasts 4800 samples, so the 9600 measured below span two.
    rig.set (ID::LFOFreq, 10.0f);
    // Without this the voice would stay inactive, as the test above shows for the same trigger
    // settings. The rig keeps ownership.
    rig.lastAllocated = rig.owners[0].get();
    rig.set (ID::AREnvTriggerSource, 1.0f);
    rig.set (ID::ADSRAutoRepeat, 1.0f);
    rig.render (64);
    EXPECT_TRUE (rig.voice().isActive);
    rig.clear();
    rig.render (9600);
    EXPECT_GT (peakOf (rig.left), 0.1) << "the LFO gates the AR without a key";
    EXPECT_TRUE (rig.voice().isActive);
}

TEST (VoicePatchChange, VoiceWithItsKeyUpJumpsToTheNewValuesAndRests)
{
    VoiceRig rig;
    rig.plainSaw();
    rig.set (ID::Portamento, 0.0f);
    rig.settle();
    rig.noteOn (60);
    rig.render (1024);
    rig.noteOff (60); // released, still sounding

    struct Case { bool patchChange; };
    // The order matters: both cases use the same voice, and the patch change puts it to rest,
    // after which the plain change could not find it active.
    for (const auto c : { Case { false }, Case { true } })
    {
        rig.set (ID::Portamento, c.patchChange ? 2.0f : 1.0f);
        if (c.patchChange)
            rig.voice().patchChanged (nullptr);
        // The requests are carried out here, so the flags must read false afterwards.
        rig.voice().renderBlock (32); // one sub-block
        if (c.patchChange)
        {
            EXPECT_FLOAT_EQ (rig.voice().glide1.time, 2.0f);
            EXPECT_FALSE (rig.voice().isActive);
            EXPECT_FALSE (rig.voice().deactivateRequest.load());
            EXPECT_FALSE (rig.voice().killRampsRequest.load());
        }
        else
        {
            EXPECT_LT (rig.voice().glide1.time, 0.9f) << "a ramp starts on its way";
            EXPECT_TRUE (rig.voice().isActive);
        }
    }
}

TEST (VoicePatchChange, VoiceWithItsKeyDownKeepsGliding)
{
    VoiceRig rig;
    rig.plainSaw();
    rig.settle();
    rig.noteOn (60);
    rig.render (1024);
    // A fresh voice starts with this flag set. It must be down first, or the check after
    // patchChanged would prove nothing.
    ASSERT_FALSE (rig.voice().killRampsRequest.load());
    rig.voice().patchChanged (nullptr);
    EXPECT_FALSE (rig.voice().killRampsRequest.load());
    EXPECT_FALSE (rig.voice().deactivateRequest.load());
}

TEST (VoicePatchChange, FreshVoiceStartsFromTheTargets)
{
    VoiceRig rig;
    EXPECT_TRUE (rig.voice().killRampsRequest.load());
    // The first block consumes the request, even though no note was played.
    rig.voice().renderBlock (32);
    EXPECT_FALSE (rig.voice().killRampsRequest.load());
}

TEST (VoiceOutput, HostBuffersOfOtherWidthsTakeLeftPlusRightInChannelZero)
{
    VoiceRig rig;
    rig.plainSaw();
    rig.set (ID::PanSpread, 1.0f);
    rig.settle();
    // Off centre, left and right differ, so a swapped or missing channel shows up.
    rig.noteOn (66); // half an octave right of centre
    rig.render (4096);

    rig.voice().renderBlock (256);
    const auto& bank = *rig.bank;
    for (int channels : { 1, 2, 4 })
    {
        juce::AudioBuffer<float> host (channels, 300);
        host.clear();
        // 44 + 256 = 300, so the block ends exactly at the end of the host buffer.
        rig.voice().addOutputTo (host, 44, 256);
        // Steps of 17 reach 255, so the first and the last sample are both compared.
        for (int i = 0; i < 256; i += 17)
        {
            const float l = bank[0][(size_t) i], r = bank[1][(size_t) i];
            if (channels == 2)
            {
                EXPECT_FLOAT_EQ (host.getSample (0, 44 + i), l);
                EXPECT_FLOAT_EQ (host.getSample (1, 44 + i), r);
            }
            else
            {
                EXPECT_NEAR (host.getSample (0, 44 + i), l + r, 1e-6f);
                for (int ch = 1; ch < channels; ++ch)
                    EXPECT_EQ (host.getSample (ch, 44 + i), 0.0f);
            }
        }
        EXPECT_EQ (host.getMagnitude (0, 0, 44), 0.0f);
    }
}

TEST (VoiceOutput, EmptyBlockRendersNothing)
{
    VoiceRig rig;
    rig.plainSaw();
    rig.settle();
    rig.noteOn (60);
    rig.render (1024);
    juce::AudioBuffer<float> host (2, 16);
    host.clear();
    rig.voice().renderBlock (0);
    rig.voice().addOutputTo (host, 0, 0);
    EXPECT_EQ (host.getMagnitude (0, 16), 0.0f);
    EXPECT_TRUE (rig.voice().isActive);
}

TEST (VoiceOutput, BlockLongerThanTheWorkBuffersIsCutToTheirLength)
{
    VoiceRig rig;
    rig.plainSaw();
    rig.settle();
    rig.noteOn (60);
    // The work buffers hold 8192 samples, so the last 1808 of the 10000 must stay zero in the
    // host.
    rig.voice().renderBlock (10000);
    juce::AudioBuffer<float> host (2, 10000);
    host.clear();
    rig.voice().addOutputTo (host, 0, 10000);
    EXPECT_GT (host.getMagnitude (0, 0, 8192), 0.1f);
    EXPECT_EQ (host.getMagnitude (0, 8192, 10000 - 8192), 0.0f);
}

// A patch load hands every parameter its value, and most keep theirs. A resting voice then
// waits only with the followers whose setters act on every change: the envelope trigger
// settings and the modulation source (release and self-trigger checks), the glide times and
// the bend (a running glide or bend is aimed again from where it is).
TEST (VoicePatchChange, EveryValueHandedAgainQueuesOnlyTheFollowersThatActOnEachChange)
{
    VoiceRig rig;
    rig.plainSaw();
    rig.settle();
    rig.noteOn (60);
    rig.render (4096);
    rig.noteOff (60);
    rig.render (48000);
    ASSERT_FALSE (rig.voice().isActive);

    // Each parameter gets the value it already has, so a follower that ignores equal values stays
    // out of the queue.
    for (auto* p : rig.tree().processor.getParameters())
        p->setValueNotifyingHost (p->getValue());

    std::vector<juce::String> waiting;
    // No block has been rendered since the values were handed over, so the voice has not yet taken
    // any follower off its queue.
    for (const auto* follower : rig.voice().getFollowers())
        if (follower->isQueued())
            waiting.push_back (follower->getHostID());
    // Both lists are sorted, so the order of the followers does not matter.
    std::sort (waiting.begin(), waiting.end());
    std::vector<juce::String> actingOnEachChange { ID::ADSRAutoRepeat, ID::ADSREnvTriggerSource,
                                                         ID::AREnvTriggerSource, ID::PPCBendAmount,
                                                         ID::PPCBendAftertouchAmount, ID::Portamento,
                                                         ID::PortamentoState, ID::VCAModSource,
                                                         ID::VCO2Portamento };
    std::sort (actingOnEachChange.begin(), actingOnEachChange.end());
    EXPECT_EQ (waiting, actingOnEachChange);
}
