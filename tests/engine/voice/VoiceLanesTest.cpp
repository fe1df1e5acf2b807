// The voices' filter paths run four to an SSE register: every voice must sound exactly as
// when it renders its block alone, while voices start, steal, glide, switch filter type
// and rest at different times.
#include "engine/parameters/ParameterIDs.h"
#include "tests/support/SynthRenderHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
namespace ID = ParameterIDs;

// One performance to render twice: the block size, the patch applied before the notes and an
// optional filter change in the middle.
struct LaneCase
{
    const char* name;
    int blockSize;
    std::function<void (SynthRenderHarness&)> patch;
    // A filter type set half-way through, or -1.
    int switchTo = -1;
};

// GoogleTest finds this by argument lookup and prints the name instead of the raw bytes of the
// case.
void PrintTo (const LaneCase& c, std::ostream* os) { *os << c.name; }

// The base of all the other patches, which call it first and then override single values.
// Polyphony 6 is below the eight notes played, and portamento is on so that voices glide.
void ladderPatch (SynthRenderHarness& h)
{
    h.set (ID::VCFType, 1.0f);
    h.set (ID::VCO1Amp, 1.0f);
    h.set (ID::VCO2Amp, 0.5f);
    h.set (ID::VCFFreq, 900.0f);
    h.set (ID::VCFResonance, 0.85f);
    h.set (ID::VCFEnvModDepth, 0.4f);
    h.set (ID::VCAEnvDepth, 1.0f);
    h.set (ID::VCAGain, 0.0f);
    h.set (ID::Polyphony, 6.0f);
    h.set (ID::PortamentoState, 1.0f);
    h.set (ID::Portamento, 0.05f);
}

void trackingPatch (SynthRenderHarness& h)
{
    ladderPatch (h);
    // The cutoff follows the sample-and-hold mix at audio rate: new coefficients every sample.
    h.set (ID::KeyboardTrackSwitch, 0.0f);
    h.set (ID::KeyboardTracking, 0.6f);
    h.set (ID::SHLevel1, 1.0f);
}

// The other two filter models, the cutoff tracking at audio rate.
void trackingFourPolePatch (SynthRenderHarness& h)
{
    trackingPatch (h);
    h.set (ID::VCFType, 0.0f);
}

void trackingTwoPolePatch (SynthRenderHarness& h)
{
    trackingPatch (h);
    h.set (ID::VCFType, 2.0f);
}

void fullResonancePatch (SynthRenderHarness& h)
{
    ladderPatch (h);
    h.set (ID::VCFResonance, 1.0f);
    h.set (ID::VCFFreq, 3000.0f);
}

// Notes at odd offsets, more than the polyphony (steals), releases at different times, a
// rest and a fresh note after it.
juce::MidiBuffer performance (int length)
{
    juce::MidiBuffer midi;
    // The seventh note starts at 37 + 6 * 1531 = 9223, before the first release at 14000, so with
    // six voices it has to steal.
    const int notes[] { 36, 43, 48, 52, 55, 60, 64, 67 };
    for (int i = 0; i < 8; ++i)
        midi.addEvent (juce::MidiMessage::noteOn (1, notes[i], (juce::uint8) (40 + 10 * i)), 37 + i * 1531);
    for (int i = 0; i < 8; i += 2)
        midi.addEvent (juce::MidiMessage::noteOff (1, notes[i]), 14000 + i * 2777);
    // For a length of 48000 this lands at 24011, just after the point where the filter type may
    // switch.
    midi.addEvent (juce::MidiMessage::noteOn (1, 72, (juce::uint8) 90), length / 2 + 11);
    for (int i = 1; i < 8; i += 2)
        midi.addEvent (juce::MidiMessage::noteOff (1, notes[i]), length / 2 + 4000 + i * 999);
    midi.addEvent (juce::MidiMessage::noteOff (1, 72), length - 9000);
    return midi;
}

juce::AudioBuffer<float> play (const LaneCase& c, bool lanes, int length)
{
    SynthRenderHarness h (48000.0, c.blockSize);
    // The one setting that differs between the two renders of a case.
    h.synth().setLadderLanes (lanes);
    c.patch (h);
    h.render (2400);
    auto first = h.render (performance (length), length / 2);
    if (c.switchTo >= 0)
        h.set (ID::VCFType, (float) c.switchTo);
    // The second render counts from zero again, so later events move back by half the length: the
    // note at 24011 goes to 11.
    juce::MidiBuffer rest;
    for (const auto m : performance (length))
        if (m.samplePosition >= length / 2)
            rest.addEvent (m.getMessage(), m.samplePosition - length / 2);
    auto second = h.render (rest, length - length / 2);

    juce::AudioBuffer<float> all (2, length);
    for (int ch = 0; ch < 2; ++ch)
    {
        all.copyFrom (ch, 0, first, ch, 0, length / 2);
        all.copyFrom (ch, length / 2, second, ch, 0, length - length / 2);
    }
    return all;
}

class VoiceLanes : public ::testing::TestWithParam<LaneCase>
{
};
} // namespace

TEST_P (VoiceLanes, EveryVoiceSoundsAsWhenItRendersAlone)
{
    const auto& c = GetParam();
    constexpr int length = 48000;
    const auto together = play (c, true, length);
    const auto alone = play (c, false, length);

    // Summed from the render without lanes. The loop ends after the first differing sample, so a
    // failed comparison leaves only part of the energy.
    double energy = 0.0;
    int firstDifference = -1;
    for (int i = 0; i < length && firstDifference < 0; ++i)
        for (int ch = 0; ch < 2; ++ch)
        {
            const float a = together.getSample (ch, i), b = alone.getSample (ch, i);
            energy += (double) b * b;
            // The comparison has no tolerance. Two NaNs count as equal here, but they turn the
            // energy into NaN, and the level check below then fails.
            if (! (a == b) && ! (std::isnan (a) && std::isnan (b)))
                firstDifference = i;
        }
    EXPECT_EQ (firstDifference, -1) << c.name << ": first difference at sample " << firstDifference;
    // Two silent renders would be equal too, so the RMS level must exceed 0.001.
    EXPECT_GT (std::sqrt (energy / (2.0 * length)), 1e-3) << c.name << ": the performance must sound";
}

// Block sizes such as 333 and 500 are not multiples of 64, so block ends fall at uneven places. A
// fourth value, 0 or 2, is the filter type set half-way. The names become test names and must stay
// unique.
INSTANTIATE_TEST_SUITE_P (
    Performances, VoiceLanes,
    ::testing::Values (LaneCase { "ladder64", 64, ladderPatch }, LaneCase { "ladder500", 500, ladderPatch },
                       LaneCase { "tracking256", 256, trackingPatch }, LaneCase { "fullResonance128", 128, fullResonancePatch },
                       LaneCase { "into4075", 192, ladderPatch, 0 }, LaneCase { "into4023", 333, ladderPatch, 2 },
                       LaneCase { "tracking4075", 128, trackingFourPolePatch }, LaneCase { "tracking4023", 96, trackingTwoPolePatch },
                       LaneCase { "from4023into4075", 256, trackingTwoPolePatch, 0 },
                       LaneCase { "longBlocks", 2048, ladderPatch }),
    [] (const auto& info) { return std::string (info.param.name); });
