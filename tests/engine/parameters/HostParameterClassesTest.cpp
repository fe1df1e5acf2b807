/*
 * Checks the bool, int and float host parameters, their group and the number cutter through the
 * two ways a host reaches them: normalised values and text. Values go in through setValue, are
 * read back with getValue, and accepted ones are also seen by the Reporting wrapper, whose counter
 * shows when a value was refused. Text goes through getValueForText, which gives a normalised
 * value that still has to be set, and comes back from getText. The range helpers supply the curved
 * ranges, where limits and non-finite numbers matter most. Parameters are built afresh in each
 * test, so no state passes between tests.
 */
#include "engine/parameters/KV_ProcessorParameterBool.h"
#include "engine/parameters/KV_ProcessorParameterFloat.h"
#include "engine/parameters/KV_ProcessorParameterGroup.h"
#include "engine/parameters/KV_ProcessorParameterInt.h"
#include "engine/parameters/ParameterText.h"
#include "engine/parameters/ScalingFunctions.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

/** Counts the accepted changes a parameter reports. */
template <typename Base, typename Value>
struct Reporting : Base
{
    using Base::Base;
    // Overrides the hook that the base class calls on an accepted change, so a refused value shows
    // as an unmoved counter even where the stored value alone would not tell.
    void valueChanged (Value v) override
    {
        ++changes;
        last = v;
    }
    int changes = 0;
    // Starts at false or zero, so it means something only once a change has been accepted.
    Value last {};
};

using ReportingBool = Reporting<KV_ProcessorParameterBool, bool>;
using ReportingInt = Reporting<KV_ProcessorParameterInt, int>;
using ReportingFloat = Reporting<KV_ProcessorParameterFloat, float>;

juce::NormalisableRange<float> cutoffRange()
{
    // The first function maps 0..1 to hertz and the second maps back. Both have the same
    // signature, so swapping them would still compile. No interval is given, which leaves the
    // range continuous.
    return { 20.0f, 20000.0f, ScalingFunctions::denormaliseFilterCutoff, ScalingFunctions::normaliseFilterCutoff };
}

juce::NormalisableRange<float> envelopeTimeRange()
{
    return { 0.005f, 20.0f, ScalingFunctions::denormaliseTimeBase, ScalingFunctions::normaliseTimeBase };
}

// The two text functions must be inverses in decibels, while the parameter's own value stays a
// linear gain of 0 to 1.
std::unique_ptr<KV_ProcessorParameterFloat> makeGain()
{
    return std::make_unique<KV_ProcessorParameterFloat> (
        "VCAGain", "Gain",
        juce::NormalisableRange<float> (0.0f, 1.0f, ScalingFunctions::denormaliseVolume, ScalingFunctions::normaliseVolume),
        0.5f, "", ScalingFunctions::decibelStringFromValue, ScalingFunctions::valueFromDecibelString);
}

TEST (HostParameterBool, HalfAndAboveIsOn)
{
    ReportingBool p ("Hold", "Hold", false);
    p.setValue (0.5f);
    EXPECT_EQ (p.getValue(), 1.0f);
    EXPECT_TRUE (p.last);
    p.setValue (0.49f);
    EXPECT_EQ (p.getValue(), 0.0f);
    EXPECT_FALSE (p.last);
    // It starts off, so 0.5 switches it on and 0.49 switches it off again: two real changes.
    EXPECT_EQ (p.changes, 2);
    EXPECT_EQ (p.getNumSteps(), 2);
    EXPECT_TRUE (p.isBoolean());
    EXPECT_TRUE (p.isDiscrete());
}

TEST (HostParameterBool, ParsesWordsInAnyCapitalsThenNumbers)
{
    KV_ProcessorParameterBool p ("Hold", "Hold", true);
    // Words are tried first, then a leading number, where anything but zero is on: "  -3x" reads
    // as -3 and gives 1. A word that is neither, such as "maybe", reads as 0 and gives off,
    // although this parameter is on.
    const std::pair<const char*, float> cases[] = {
        { "yes", 1.0f }, { "YeS", 1.0f }, { "ON", 1.0f }, { "true", 1.0f }, { "2", 1.0f }, { "  -3x", 1.0f },
        { "off", 0.0f }, { "OFF", 0.0f }, { "No", 0.0f }, { "false", 0.0f }, { "0", 0.0f }, { "maybe", 0.0f },
        { "", 0.0f },
    };

    for (const auto& [text, expected] : cases)
        EXPECT_EQ (p.getValueForText (text), expected) << text;

    EXPECT_EQ (p.getText (1.0f, 0), "On");
    EXPECT_EQ (p.getText (0.2f, 0), "Off");
    EXPECT_EQ (p.getDefaultValue(), 1.0f);
}

TEST (HostParameterInt, RangeStepsAndDefault)
{
    ReportingInt p ("GlobalA440", "A440", 430, 450, 440);
    // Both ends count, so 430 to 450 has 21 values but spans 20: the default 440 lies at 10 / 20 =
    // 0.5 and "445" at 15 / 20 = 0.75.
    EXPECT_EQ (p.getNumSteps(), 21);
    EXPECT_EQ (p.getDefaultValue(), 0.5f);
    p.setValue (0.5f);
    EXPECT_EQ (p.last, 440);
    EXPECT_EQ (p.getText (1.0f, 0), "450");
    EXPECT_EQ (p.getValueForText ("abc"), 0.0f); // parses 0, below the minimum
    EXPECT_EQ (p.getValueForText ("445"), 0.75f);
    // This number does not fit a 32-bit int; it must end at the maximum and not wrap round to some
    // other value.
    EXPECT_EQ (p.getValueForText ("9999999999999"), 1.0f);
}

TEST (HostParameterInt, RoundsToTheNearestWholeValueHalvesToEven)
{
    // Worked through: -2 + 0.3 x 4 = -0.8 gives -1; 0.5 x 5 = 2.5 goes down to 2, where rounding
    // halves away from zero would give 3; 0.7 x 5 = 3.5 goes up to 4. The last two inputs lie
    // outside 0..1 and land on the ends.
    const struct
    {
        int minimum, maximum;
        float normalised;
        int expected;
    } cases[] = { { -2, 2, 0.3f, -1 }, { 0, 5, 0.5f, 2 }, { 0, 5, 0.7f, 4 }, { 0, 5, 1.4f, 5 }, { 0, 5, -1.0f, 0 } };

    for (const auto& c : cases)
    {
        ReportingInt p ("OctaveShift", "Octave", c.minimum, c.maximum, c.minimum);
        p.setValue (c.normalised);
        EXPECT_EQ (p.last, c.expected) << c.minimum << ".." << c.maximum << " at " << c.normalised;
    }

    EXPECT_EQ (KV_ProcessorParameterInt ("x", "x", -2, 2, 0).getNumSteps(), 5);
}

TEST (HostParameterFloat, TextDecimalsFollowTheInterval)
{
    // The interval sets the decimals: 0.01 gives two, 0.005 three, 1 none, and a continuous range
    // (0) seven. A maximum length of 0 means no limit, while 3 cuts "0.25" to "0.2".
    const struct
    {
        float interval;
        int maximumLength;
        const char* text;
    } cases[] = { { 0.01f, 0, "0.25" }, { 0.0f, 0, "0.2500000" }, { 0.01f, 3, "0.2" }, { 0.1f, 0, "0.3" },
                  { 0.005f, 0, "0.250" }, { 1.0f, 0, "0" } };

    for (const auto& c : cases)
    {
        KV_ProcessorParameterFloat p ("Vintage", "Vintage", { 0.0f, 1.0f, c.interval }, 0.0f);
        EXPECT_EQ (p.getText (0.25f, c.maximumLength), c.text) << c.interval;
    }

    EXPECT_EQ (KV_ProcessorParameterFloat::decimalPlacesForInterval (0.005f), 3);
}

TEST (HostParameterFloat, ShortFormAndSteps)
{
    KV_ProcessorParameterFloat p ("PPCBendAmount", "Bend", -1.0f, 1.0f, 0.0f);
    // The short constructor takes no interval and settles on 0.01, which is why the text below has
    // two decimals: -1 + 0.75 x 2 = 0.50.
    EXPECT_EQ (p.getNormalisableRange().interval, 0.01f);
    EXPECT_EQ (p.getDefaultValue(), 0.5f);
    EXPECT_EQ (p.getNumSteps(), 2147483647);
    EXPECT_EQ (p.getText (0.75f, 0), "0.50");
    EXPECT_FLOAT_EQ (p.getValueForText ("-0.5"), 0.25f);
    EXPECT_TRUE (p.isAutomatable());
    EXPECT_FALSE (p.isDiscrete());
}

TEST (HostParameterFloat, WholeUnitStepsSnapValuesUntilSwitchedOff)
{
    KV_ProcessorParameterFloat coarse ("c", "Coarse", { -36.0f, 36.0f, 0.0f, 1.0f }, 0.0f);
    // Taken while the range is still continuous, so it stands for 7.4 itself; the same value is
    // then set in both modes.
    const float between = coarse.convertTo0to1 (7.4f);

    coarse.setWholeUnitSteps (true);
    EXPECT_EQ (coarse.getNormalisableRange().interval, 1.0f);
    coarse.setValue (between);
    EXPECT_FLOAT_EQ (coarse.convertFrom0to1 (coarse.getValue()), 7.0f);

    coarse.setWholeUnitSteps (false);
    EXPECT_EQ (coarse.getNormalisableRange().interval, 0.0f);
    coarse.setValue (between);
    EXPECT_NEAR (coarse.convertFrom0to1 (coarse.getValue()), 7.4f, 1.0e-4f);
}

TEST (HostParameterFloat, TypedValuesBeyondALogRangeAreLimitedToIt)
{
    KV_ProcessorParameterFloat cutoff ("VCFFreq", "Cutoff", cutoffRange(), 1000.0f);
    // A logarithmic curve has no finite result for zero or less, so typed values outside the range
    // must come out as exactly 0 or 1, never as NaN.
    EXPECT_EQ (cutoff.getValueForText ("100000"), 1.0f);
    EXPECT_EQ (cutoff.getValueForText ("1"), 0.0f);
    EXPECT_EQ (cutoff.getValueForText ("-50"), 0.0f);

    KV_ProcessorParameterFloat attack ("ADSRAttack", "Attack", envelopeTimeRange(), 0.1f);
    EXPECT_EQ (attack.getValueForText ("50"), 1.0f);
    EXPECT_EQ (attack.getValueForText ("0"), 0.0f);
}

TEST (HostParameterFloat, DecibelTextsOnAGainParameter)
{
    auto gain = makeGain();
    EXPECT_EQ (gain->getText (0.0f, 0), "-INF dB");
    EXPECT_EQ (gain->getText (1.0f, 0), "+0.00 dB");
    EXPECT_EQ (gain->getValueForText ("-INF dB"), 0.0f);
    EXPECT_NEAR (gain->getValueForText ("0 dB"), 1.0f, 1e-6f);
}

// A typed word that reads as a non-finite number names no value: the parameter
// keeps its value, on every kind and whatever the curve (a float parser also
// finds none in a number beyond single precision). On a decibel parameter
// "-INF" is the text of silence and still reads as gain 0.
TEST (HostParameterFaults, NonFiniteTextLeavesTheValueUnchanged)
{
    // "-INF" is not in this shared list because a decibel parameter reads it as silence; the other
    // kinds get it through their own lists.
    const std::vector<const char*> everywhere { "inf", "nan", "NaN", "+inf" };
    std::vector<std::pair<std::unique_ptr<juce::RangedAudioParameter>, std::vector<const char*>>> cases;
    // Takes ownership of the parameter and adds the shared texts to its own.
    const auto add = [&] (std::unique_ptr<juce::RangedAudioParameter> p, std::vector<const char*> more)
    {
        more.insert (more.end(), everywhere.begin(), everywhere.end());
        cases.emplace_back (std::move (p), std::move (more));
    };

    add (std::make_unique<KV_ProcessorParameterFloat> ("VCFFreq", "Cutoff", cutoffRange(), 1000.0f), { "-INF", "1e300" });
    add (std::make_unique<KV_ProcessorParameterFloat> ("ADSRAttack", "Attack", envelopeTimeRange(), 0.1f), { "-inf", "1e300" });
    add (std::make_unique<KV_ProcessorParameterFloat> ("Vintage", "Vintage", 0.0f, 1.0f, 0.3f), { "-INF" });
    add (makeGain(), { "+inf dB", "nan dB", "1e300 dB" });
    add (std::make_unique<KV_ProcessorParameterInt> ("GlobalA440", "A440", 430, 450, 442), { "-INF" });
    add (std::make_unique<KV_ProcessorParameterBool> ("Hold", "Hold", true), { "-INF" });

    for (auto& [p, texts] : cases)
    {
        // No parameter here starts at normalised 0, so a parser that turned a bad word into 0
        // would be caught.
        const float before = p->getValue();

        for (const char* text : texts)
        {
            const float parsed = p->getValueForText (text);
            EXPECT_EQ (parsed, before) << p->getParameterID() << " given " << text;
            // Setting the parsed result completes the path of typed text and shows that the
            // fallback leaves the parameter where it was.
            p->setValue (parsed);
            EXPECT_EQ (p->getValue(), before) << p->getParameterID() << " given " << text;
        }
    }
}

TEST (HostParameterFaults, NonFiniteValuesAreRefusedBySetValue)
{
    ReportingFloat cutoff ("VCFFreq", "Cutoff", cutoffRange(), 1000.0f);
    ReportingInt steps ("Polyphony", "Polyphony", 1, 16, 8);
    ReportingBool hold ("Hold", "Hold", true);
    const float cutoffBefore = cutoff.getValue();
    const float stepsBefore = steps.getValue();

    // Refusing differs from limiting: a plain clamp would send the infinities to the ends of the
    // range, and NaN fails every ordered comparison.
    for (float bad : { nan, inf, -inf })
    {
        cutoff.setValue (bad);
        steps.setValue (bad);
        hold.setValue (bad);
    }

    EXPECT_EQ (cutoff.getValue(), cutoffBefore);
    EXPECT_EQ (steps.getValue(), stepsBefore);
    EXPECT_EQ (hold.getValue(), 1.0f);
    // Counts cannot be negative, so a sum of 0 proves that none of the three reported a change.
    EXPECT_EQ (cutoff.changes + steps.changes + hold.changes, 0);

    // Finite values outside 0..1 are still limited to the range.
    cutoff.setValue (7.0f);
    EXPECT_EQ (cutoff.last, 20000.0f);
    cutoff.setValue (-7.0f);
    EXPECT_NEAR (cutoff.last, 20.0f, 1e-4f);
}

TEST (HostParameterLock, ALockedParameterRefusesValuesAndReportsNothing)
{
    ReportingFloat level ("VCAGain", "Gain", 0.0f, 1.0f, 0.2f);
    ReportingInt steps ("Polyphony", "Polyphony", 1, 16, 8);
    ReportingBool hold ("Hold", "Hold", false);
    // The lock is a plain flag on the parameter, and setValue has to honour it for all three
    // kinds.
    level.locked = steps.locked = hold.locked = true;

    level.setValue (0.9f);
    steps.setValue (0.9f);
    hold.setValue (0.9f);

    EXPECT_FLOAT_EQ (level.getValue(), 0.2f);
    EXPECT_EQ (steps.getValue(), steps.getDefaultValue());
    EXPECT_EQ (hold.getValue(), 0.0f);
    EXPECT_EQ (level.changes + steps.changes + hold.changes, 0);

    level.locked = false;
    EXPECT_FLOAT_EQ (level.getValue(), 0.2f); // unlocking restores no refused value
    level.setValue (0.9f);
    EXPECT_FLOAT_EQ (level.getValue(), 0.9f);
}

TEST (HostParameterLock, FlagsAreReachedByCrossCast)
{
    auto gain = makeGain();
    juce::AudioParameterFloat plain ("macro1", "Macro", 0.0f, 1.0f, 0.0f);
    juce::RangedAudioParameter* asHost = gain.get();

    // Stops the test here on null, since the next line dereferences the result. A plain JUCE
    // parameter has no such base: it gives null and counts as unlocked.
    ASSERT_NE (KV_ProcessorParameterBase::of (asHost), nullptr);
    EXPECT_TRUE (KV_ProcessorParameterBase::of (asHost)->restoredFromPatch);
    EXPECT_EQ (KV_ProcessorParameterBase::of (&plain), nullptr);
    EXPECT_FALSE (KV_ProcessorParameterBase::isLocked (&plain));

    gain->locked = true;
    EXPECT_TRUE (KV_ProcessorParameterBase::isLocked (asHost));
}

TEST (HostParameterGroup, HoldsItsParametersInArgumentOrder)
{
    KV_ProcessorParameterGroup group ("fx", "Effects", "|",
                                      std::make_unique<KV_ProcessorParameterBool> ("DelayState", "Delay", false),
                                      std::make_unique<KV_ProcessorParameterBool> ("ReverbState", "Reverb", false),
                                      std::make_unique<KV_ProcessorParameterInt> ("DistortionType", "Type", 0, 3, 0));
    const auto parameters = group.getParameters (false);

    ASSERT_EQ (parameters.size(), 3);
    // The group hands out base pointers that carry no ID, hence the cast. The size was asserted
    // first because these lines index into the list.
    EXPECT_EQ (dynamic_cast<juce::RangedAudioParameter*> (parameters[0])->getParameterID(), "DelayState");
    EXPECT_EQ (dynamic_cast<juce::RangedAudioParameter*> (parameters[2])->getParameterID(), "DistortionType");
    EXPECT_EQ (group.getID(), "fx");
}
} // namespace

TEST (ParameterText, ANumberCutToItsMaximumLengthNeverEndsInAPointNorReadsAsZero)
{
    // Five characters of "1219.35" would be "1219.", so the point goes too. Five of "0.0001" would
    // be "0.000", which reads as zero, so the text runs on to its first non-zero digit and may
    // exceed the maximum: "0.00035" becomes "0.0003". Digits before the point are kept, digits
    // after it are cut without rounding, and a maximum of 0 leaves the text whole.
    const struct
    {
        const char* text;
        int maximumLength;
        const char* cut;
    } cases[] = { { "1219.35", 5, "1219" }, { "0.5", 5, "0.5" },     { "1.234", 5, "1.234" },   { "1.23456", 5, "1.234" },
                  { "99999", 5, "99999" },  { "99999.5", 5, "99999" }, { "0.0001", 5, "0.0001" }, { "0.00035", 5, "0.0003" },
                  { "-12.75", 4, "-12" },   { "1219.35", 0, "1219.35" } };

    for (const auto& c : cases)
        EXPECT_EQ (ParameterText::cutNumber (c.text, c.maximumLength), c.cut) << c.text << " to " << c.maximumLength;

    // Has no text function of its own, so getText must apply the same cutting rule to its default
    // text "1219.35".
    KV_ProcessorParameterFloat cutoff ("VCFFreq", "VCF Cutoff", { 0.0f, 20000.0f, 0.01f }, 0.0f);
    EXPECT_EQ (cutoff.getText (cutoff.convertTo0to1 (1219.35f), 5), "1219") << "the default text cuts the same way";
}
