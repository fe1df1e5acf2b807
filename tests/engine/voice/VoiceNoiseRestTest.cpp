/*
 * Checks that a sounding voice skips its noise while nothing reads it, and renders it again as
 * soon as something does. The fixture closes both direct readers; noiseRendered then marks the
 * noise slot of the bank, renders a short block and looks whether the marks are gone.
 */
#include "tests/engine/voice/VoiceRig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
namespace ID = ParameterIDs;

constexpr size_t noiseSlot = 8;
// Exactly representable as a float and far above audio level, so an exact comparison is enough.
constexpr float untouched = 1234.5f;

// A sounding voice whose noise rests unless something reads it.
class VoiceNoiseRest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rig.plainSaw();
        rig.set (ID::NoiseAmp, 0.0f);
        rig.set (ID::SHSource2, 0.0f);
        rig.noteOn (48);
        rig.settle();
    }

    // One sub-block over a marked noise slot; true when the noise wrote into it.
    bool noiseRendered()
    {
        auto& slot = (*rig.bank)[noiseSlot];
        std::fill (slot.begin(), slot.end(), untouched);
        rig.voice().renderBlock (8);
        // A block of 8 must overwrite 16 values; both ends are checked, so a half-filled slot
        // counts as not rendered.
        return slot[0] != untouched && slot[15] != untouched;
    }

    VoiceRig rig;
};

struct Reader
{
    const char* name;
    const juce::String id;
    float value;
};
} // namespace

TEST_F (VoiceNoiseRest, ALevelOfExactlyZeroThatNothingCanOpenLeavesTheNoiseUnrendered)
{
    EXPECT_FALSE (noiseRendered());
    // Rules out that the noise was skipped merely because the whole voice was silent.
    EXPECT_GT (rig.voice().mixer.getCore().getLastGain(), 0.1f) << "the voice itself sounds";
}

TEST_F (VoiceNoiseRest, EveryReaderOfTheNoiseGetsItRendered)
{
    const Reader readers[] {
        { "the mixer's level", ID::NoiseAmp, 0.5f },
        { "a modulator that can open the level", ID::NoiseAmp + "LfoDepth", 0.5f },
        { "the sample and hold's second source", ID::SHSource2, 1.0f },
    };
    for (const auto& reader : readers)
    {
        rig.set (reader.id, reader.value);
        rig.settle (480);
        EXPECT_TRUE (noiseRendered()) << reader.name;
        // Closed before the next row, so each reader has to open the noise by itself.
        rig.set (reader.id, 0.0f);
        rig.settle (4800);
        EXPECT_FALSE (noiseRendered()) << reader.name << " closed again";
    }
}

TEST_F (VoiceNoiseRest, NoiseOpenedAfterRestingSoundsAtOnceWithoutABurst)
{
    rig.set (ID::VCO1Amp, 0.0f);
    rig.settle (4800);
    rig.set (ID::NoiseAmp, 1.0f);
    rig.render (4800);
    float peak = 0.0f;
    double energy = 0.0;
    // Skips the first 2400 of 4800 samples, which leaves the 2400 that the energy is divided by.
    for (size_t i = 2400; i < rig.left.size(); ++i)
    {
        ASSERT_TRUE (std::isfinite (rig.left[i]));
        peak = std::max (peak, std::abs (rig.left[i]));
        energy += (double) rig.left[i] * rig.left[i];
    }
    EXPECT_GT (energy / 2400.0, 1e-4) << "the noise is heard";
    EXPECT_LT (peak, 2.0f);
}
