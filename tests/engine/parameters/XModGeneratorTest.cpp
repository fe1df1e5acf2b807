/*
 * Tests the parameters that the generator makes for one modulated parent: their IDs, ranges, texts
 * and locking. The first test calls the generator directly, while the others look parameters up by
 * ID in a tree built from the test layout. Texts and parsing depend on the fixture's shared
 * TimeUnit, so tests of time values set its tempo and mode before converting. Values pass through
 * the normalised 0 to 1 form in both directions, which is why many comparisons allow a small
 * tolerance.
 */
#include "engine/parameters/ModulatorParameters.h"
#include "engine/parameters/ParameterLocking.h"
#include "tests/support/ParameterTreeHost.h"
#include "tests/support/XModTestLayout.h"

#include <gtest/gtest.h>

namespace
{
class XModGenerator : public testing::Test
{
protected:
    juce::RangedAudioParameter& parameter (const juce::String& id) { return *host.tree.getParameter (id); }

    juce::String textOf (const juce::String& id, float value)
    {
        // getText expects a normalised value, so the plain value, such as 0.75 beats, is converted
        // through the parameter's own range first.
        auto& p = parameter (id);
        return p.getText (p.convertTo0to1 (value), 0);
    }

    float valueOfText (const juce::String& id, const juce::String& text)
    {
        // The inverse of textOf: parsing gives a normalised value, which is turned back into plain
        // units such as beats.
        auto& p = parameter (id);
        return p.convertFrom0to1 (p.getValueForText (text));
    }

    // Must stay declared before host: members are built in this order and destroyed in reverse,
    // and the layout's parameters follow later changes to this object.
    vaxo::TimeUnit timeUnit;
    ParameterTreeHost host { makeXModTestLayout (timeUnit) };
};

TEST_F (XModGenerator, MakesTheParentThenSevenLfoAndSevenEnvelopeSubParameters)
{
    XModProcessorParameterGenerator generator (timeUnit);
    auto list = generator.createFloat ("VCFFreq", "VCF Cutoff", { 16.0f, 16000.0f }, 16000.0f, "Hz");
    // One parent plus seven LFO and seven envelope parameters. This is an ASSERT because the fixed
    // indices below rely on the size.
    ASSERT_EQ (list.size(), 15u);

    juce::StringArray ids, names;
    for (auto& p : list)
    {
        ids.add (p->getParameterID());
        names.add (p->getName (100));
    }
    // IDs join parent ID and suffix, whereas names join parent name and a separate label, so the
    // two can differ: EnvSusTime is shown as "Env Slope Time". The order matters too, since the
    // checks below pick entries by index.
    EXPECT_EQ (ids.joinIntoString (","),
               "VCFFreq,VCFFreqLfoRate,VCFFreqLfoDepth,VCFFreqLfoShape,VCFFreqLfoSnH,VCFFreqLfoSmooth,"
               "VCFFreqLfoResync,VCFFreqLfoFadeIn,VCFFreqEnvAttack,VCFFreqEnvDecay,VCFFreqEnvSusTime,"
               "VCFFreqEnvSusLvl,VCFFreqEnvRelease,VCFFreqEnvAmp,VCFFreqEnvVelo");
    EXPECT_EQ (names.joinIntoString (","),
               "VCF Cutoff,VCF Cutoff LFO Rate,VCF Cutoff LFO Depth,VCF Cutoff LFO Shape,VCF Cutoff LFO Sample Hold,"
               "VCF Cutoff LFO Smoothing,VCF Cutoff LFO Resync,VCF Cutoff LFO Fade In,VCF Cutoff Env Attack,"
               "VCF Cutoff Env Decay,VCF Cutoff Env Slope Time,VCF Cutoff Env Slope Start,VCF Cutoff Env Release,"
               "VCF Cutoff Env Amp,VCF Cutoff Env Velo");

    auto* parent = dynamic_cast<XModProcessorParameterGenerator::ParameterBase*> (list[0].get());
    ASSERT_NE (parent, nullptr);
    EXPECT_EQ (parent->lfoParameterIDs[6], "VCFFreqLfoFadeIn");
    EXPECT_EQ (parent->adsrParameterIDs[0], "VCFFreqEnvAttack");
    EXPECT_NE (dynamic_cast<KV_ProcessorParameterFloat*> (list[0].get()), nullptr);
    // The parent must fail this cast and the other fourteen must pass it, so the cast tells
    // parents from sub-parameters.
    EXPECT_EQ (dynamic_cast<ModulatorParameterBase*> (list[0].get()), nullptr);
    for (size_t i = 1; i < list.size(); ++i)
    {
        auto* sub = dynamic_cast<ModulatorParameterBase*> (list[i].get());
        ASSERT_NE (sub, nullptr);
        EXPECT_EQ (sub->parentName, "VCF Cutoff");
    }
    EXPECT_NE (dynamic_cast<ModulatorParameterInt*> (list[3].get()), nullptr);
    EXPECT_EQ (dynamic_cast<ModulatorParameterBase*> (list[1].get())->subParameterName, "LFO Rate");
}

TEST_F (XModGenerator, DefaultsAndRanges)
{
    struct Case { const char* suffix; float start, end, defaultValue; };
    // The LFO period starts at 1/64 beat and cannot be zero, while the fade-in and attack times
    // can.
    for (auto c : { Case { "LfoRate", 0.015625f, 256.0f, 1.0f }, Case { "LfoDepth", 0.0f, 1.0f, 0.0f },
                    Case { "LfoShape", 0.0f, 9.0f, 0.0f }, Case { "LfoFadeIn", 0.0f, 256.0f, 0.0f },
                    Case { "EnvAttack", 0.0f, 256.0f, 0.0f }, Case { "EnvSusLvl", -1.0f, 1.0f, 0.0f },
                    Case { "EnvAmp", -1.0f, 1.0f, 0.0f }, Case { "EnvVelo", -1.0f, 1.0f, 0.0f } })
    {
        auto& p = parameter (juce::String ("VCFFreq") + c.suffix);
        EXPECT_FLOAT_EQ (p.getNormalisableRange().start, c.start) << c.suffix;
        EXPECT_FLOAT_EQ (p.getNormalisableRange().end, c.end) << c.suffix;
        // getDefaultValue is normalised, so it is converted back before the comparison, with a
        // tolerance for rounding.
        EXPECT_NEAR (p.convertFrom0to1 (p.getDefaultValue()), c.defaultValue, 1e-5f) << c.suffix;
    }
    // The time-base parents start at the bottom of their range.
    EXPECT_FLOAT_EQ (parameter ("ARAttack").convertFrom0to1 (parameter ("ARAttack").getValue()), 0.005f);
    EXPECT_EQ (parameter ("ARAttack").getValue(), 0.0f);
    EXPECT_EQ (parameter ("ARAttack").getLabel(), "S");
}

TEST_F (XModGenerator, TimeTextsFollowTheTimeModeAndTempo)
{
    // At 120 bpm a beat lasts 0.5 s, so a period of 1 beat reads as half a second; at 60 bpm the
    // same value reads as about one second. The stored value stays in beats and only its text
    // changes.
    timeUnit.set_tempo (120.0);
    timeUnit.set_time_mode (vaxo::TimeUnit::millisecondsMode);
    EXPECT_EQ (textOf ("VCFFreqLfoRate", 1.0f), "0.50000 S");
    timeUnit.set_time_mode (vaxo::TimeUnit::beatsMode);
    EXPECT_EQ (textOf ("VCFFreqLfoRate", 1.0f), "1 Beats");
    EXPECT_EQ (textOf ("VCFFreqEnvAttack", 0.75f), "3/4 Beats");
    EXPECT_EQ (textOf ("VCFFreqLfoFadeIn", 1.5f), "1 1/2 Beats");
    timeUnit.set_tempo (60.0);
    timeUnit.set_time_mode (vaxo::TimeUnit::millisecondsMode);
    EXPECT_EQ (textOf ("VCFFreqLfoRate", 1.0f), "1.00001 S");
}

TEST_F (XModGenerator, TimeParsing)
{
    timeUnit.set_tempo (120.0);
    timeUnit.set_time_mode (vaxo::TimeUnit::millisecondsMode);
    // 2 s at 0.5 s per beat is 4 beats. By the same rule 1000 s would be 2000 beats, which is cut
    // to the upper limit of 256.
    EXPECT_NEAR (valueOfText ("VCFFreqLfoRate", "2"), 4.0f, 1e-4f);      // seconds in this mode
    EXPECT_NEAR (valueOfText ("VCFFreqLfoRate", "1000"), 256.0f, 1e-3f); // limited
    EXPECT_NEAR (valueOfText ("VCFFreqLfoRate", "-1"), 0.015625f, 1e-6f); // read as -1 beats, then the range
    // Empty text gives 0, which this range allows, although the small positive time below is
    // raised to 1/64 beat.
    EXPECT_NEAR (valueOfText ("VCFFreqEnvAttack", ""), 0.0f, 1e-6f);
    // 0.001 s is 0.002 beats, below 1/64.
    EXPECT_NEAR (valueOfText ("VCFFreqEnvAttack", "0.001"), 0.015625f, 1e-6f); // the lower limit applies too
    timeUnit.set_time_mode (vaxo::TimeUnit::beatsMode);
    EXPECT_NEAR (valueOfText ("VCFFreqEnvDecay", "3/4"), 0.75f, 1e-4f);
    // A written unit overrides the mode: 250 ms is half of a 500 ms beat even while plain numbers
    // are read as beats.
    EXPECT_NEAR (valueOfText ("VCFFreqEnvDecay", "250ms"), 0.5f, 1e-4f);
}

TEST_F (XModGenerator, TheParameterReadsItsOwnBeatTextsBack)
{
    timeUnit.set_tempo (120.0);
    for (int mode : { vaxo::TimeUnit::beatsMode, vaxo::TimeUnit::millisecondsMode })
    {
        timeUnit.set_time_mode (mode);
        for (float beats : { 0.25f, 0.75f, 1.5f, 3.0f, 1.0f / 3.0f, 16.0f })
        {
            const auto text = textOf ("VCFFreqEnvRelease", beats);
            // The tolerance is relative because texts are rounded. In seconds, 1/3 beat is 0.16667
            // s, which reads back as 0.33334 beats, well within the allowed 0.00007.
            EXPECT_NEAR (valueOfText ("VCFFreqEnvRelease", text), beats, beats * 2e-4f) << text;
        }
    }
}

TEST_F (XModGenerator, ShapeAndResyncTexts)
{
    EXPECT_EQ (textOf ("VCFFreqLfoShape", 3.0f), "Ramp Up");
    EXPECT_EQ (textOf ("VCFFreqLfoShape", 9.0f), "Brown Noise");
    EXPECT_EQ (textOf ("VCFFreqLfoShape", 0.0f), "Sine");
    // The top of the resync range has a word instead of a number; lower values show up to three
    // decimals without trailing zeros.
    EXPECT_EQ (textOf ("VCFFreqLfoResync", 1.0f), "Off");
    EXPECT_EQ (textOf ("VCFFreqLfoResync", 0.5f), "0.5");
    EXPECT_EQ (textOf ("VCFFreqLfoResync", 0.123456f), "0.123");
}

TEST_F (XModGenerator, TheTimeParameterClassCarriesTheNotchListsAndBeatTexts)
{
    EXPECT_EQ (TimebaseProcessorParameterFloat::XAdsrEnvNotchList.size(), 36u);
    EXPECT_EQ (TimebaseProcessorParameterFloat::DelayTimeNotchList.size(), 13u);
    EXPECT_EQ (TimebaseProcessorParameterFloat::TimeToStringMap.at (1.5f), "1 1/2");
    // One object must pass both casts, so a time parameter can also be the parent of modulation
    // sub-parameters.
    EXPECT_NE (dynamic_cast<TimebaseProcessorParameterFloat*> (&parameter ("DelayTimeL")), nullptr);
    EXPECT_NE (dynamic_cast<XModProcessorParameterGenerator::ParameterBase*> (&parameter ("DelayTimeL")), nullptr);
}

TEST_F (XModGenerator, LockingAParentLocksItsFourteenSubParameters)
{
    // The unknown ID must be skipped without stopping the lock of the valid one.
    ParameterLocking::lockParameters (host.tree, { "VCFFreq", "NoSuchParameter" }, true);
    EXPECT_TRUE (KV_ProcessorParameterBase::isLocked (&parameter ("VCFFreq")));
    for (auto* suffix : ParameterIDs::XModParamSuffixArray)
        EXPECT_TRUE (KV_ProcessorParameterBase::isLocked (&parameter ("VCFFreq" + *suffix))) << *suffix;
    // VCO1Amp is not in the list, so neither it nor its sub-parameters may be caught by the lock.
    EXPECT_FALSE (KV_ProcessorParameterBase::isLocked (&parameter ("VCO1Amp")));
    EXPECT_FALSE (KV_ProcessorParameterBase::isLocked (&parameter ("VCO1AmpLfoDepth")));

    const float before = parameter ("VCFFreq").getValue();
    // A locked parameter drops a host change instead of storing it, so the value stays the same
    // here and after unlocking.
    parameter ("VCFFreq").setValueNotifyingHost (0.1f);
    EXPECT_EQ (parameter ("VCFFreq").getValue(), before);

    ParameterLocking::lockParameters (host.tree, { "VCFFreq" }, false);
    EXPECT_FALSE (KV_ProcessorParameterBase::isLocked (&parameter ("VCFFreqEnvVelo")));
    EXPECT_EQ (parameter ("VCFFreq").getValue(), before); // unlocking restores nothing
}
} // namespace
