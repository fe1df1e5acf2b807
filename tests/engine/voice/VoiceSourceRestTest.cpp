/*
 * Checks that a voice leaves its sub-oscillator and noise ungenerated while nothing reads them,
 * and that either comes back correctly once something does. The fixture holds a note with every
 * reader closed. rendered() then marks a slot of the rig's bank, renders one sub-block and sees
 * whether the mark was overwritten. The tests change parameters through the rig and let it settle
 * before they look.
 */
#include "tests/engine/voice/VoiceRig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
namespace ID = ParameterIDs;

constexpr size_t subSawSlot = 6, noiseSlot = 8;
constexpr float untouched = 1234.5f;

// A sounding voice whose sub-oscillator and noise rest unless something reads them.
class VoiceSourceRest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rig.plainSaw();
        rig.set (ID::SubOscAmp, 0.0f);
        rig.set (ID::NoiseAmp, 0.0f);
        // The sample and hold also reads the noise, so its second source must be zero too, or the
        // noise slot would be rendered even with its mixer level closed.
        rig.set (ID::SHSource2, 0.0f);
        rig.noteOn (48);
        rig.settle();
    }

    // One sub-block over a marked slot; true when the generator wrote into it.
    bool rendered (size_t slotIndex)
    {
        auto& slot = (*rig.bank)[slotIndex];
        std::fill (slot.begin(), slot.end(), untouched);
        rig.voice().renderBlock (8);
        // The first and last of the 8 rendered samples must both have lost the mark, so a slot
        // written only in part does not count as rendered.
        return slot[0] != untouched && slot[7] != untouched;
    }

    VoiceRig rig;
};

struct Reader
{
    const char* name;
    const juce::String id;
    float value;
    size_t slot;
};
} // namespace

TEST_F (VoiceSourceRest, LevelsOfExactlyZeroThatNothingCanOpenLeaveTheirSourcesUnrendered)
{
    EXPECT_FALSE (rendered (subSawSlot));
    EXPECT_FALSE (rendered (noiseSlot));
    EXPECT_GT (rig.voice().mixer.getCore().getLastGain(), 0.1f) << "the voice itself sounds";
}

TEST_F (VoiceSourceRest, EveryReaderOfASourceGetsItRendered)
{
    const Reader readers[] {
        { "the mixer's noise level", ID::NoiseAmp, 0.5f, noiseSlot },
        { "a modulator that can open the noise level", ID::NoiseAmp + "LfoDepth", 0.5f, noiseSlot },
        { "the sample and hold's second source", ID::SHSource2, 1.0f, noiseSlot },
        { "the mixer's sub-oscillator level", ID::SubOscAmp, 0.5f, subSawSlot },
        { "a modulator that can open the sub-oscillator level", ID::SubOscAmp + "LfoDepth", 0.5f, subSawSlot },
    };
    for (const auto& reader : readers)
    {
        rig.set (reader.id, reader.value);
        rig.settle (480);
        EXPECT_TRUE (rendered (reader.slot)) << reader.name;
        rig.set (reader.id, 0.0f);
        // Closing gets ten times the settling time of opening, because the source may rest only
        // when its level has come all the way down to zero.
        rig.settle (4800);
        EXPECT_FALSE (rendered (reader.slot)) << reader.name << " closed again";
    }
}

TEST (VoiceSubOscillatorRest, ARestingSubOscillatorKeepsThePhaseItWouldHaveHad)
{
    VoiceRig resting, sounding;
    for (auto* rig : { &resting, &sounding })
    {
        rig->plainSaw();
        rig->set (ID::SubOscAmp, rig == &resting ? 0.0f : 1.0f);
        rig->noteOn (50);
        rig->render (24000, 0, 333);
    }
    // Exact equality is fair here: both voices get the same calls and differ only in the
    // sub-oscillator level.
    EXPECT_EQ (resting.voice().generator.getCore().osc3().normalised_phase(),
               sounding.voice().generator.getCore().osc3().normalised_phase());
}

TEST_F (VoiceSourceRest, NoiseOpenedAfterRestingSoundsAtOnceWithoutABurst)
{
    rig.set (ID::VCO1Amp, 0.0f);
    rig.settle (4800);
    rig.set (ID::NoiseAmp, 1.0f);
    rig.render (4800);
    float peak = 0.0f;
    double energy = 0.0;
    for (size_t i = 2400; i < rig.left.size(); ++i)
    {
        ASSERT_TRUE (std::isfinite (rig.left[i]));
        peak = std::max (peak, std::abs (rig.left[i]));
        energy += (double) rig.left[i] * rig.left[i];
    }
    EXPECT_GT (energy / 2400.0, 1e-4) << "the noise is heard";
    EXPECT_LT (peak, 2.0f);
}
