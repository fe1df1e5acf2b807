/*
 * Compares parameter and state identifiers with literal strings, so that a change to a stored name
 * or to the order of a list shows up as a failure. Constant names and stored strings are separate
 * things here, and code that reads saved data depends on the strings.
 */
#include "engine/parameters/ParameterIDs.h"
#include "engine/parameters/StateNodes.h"

#include <gtest/gtest.h>

TEST(ParameterIDs, StoredStringsDifferFromConstantNamesWhereFilesNeedIt)
{
    EXPECT_EQ(ParameterIDs::VCFType, "FilterType");
    EXPECT_EQ(ParameterIDs::VCO1FMAftertouchAmount, "VCO1FMAThAmount");
    // The two oscillators are spelled differently, "ATh" and "AT", so one ID cannot be formed from
    // the other by swapping the number.
    EXPECT_EQ(ParameterIDs::VCO2FMAftertouchAmount, "VCO2FMATAmount");
    EXPECT_EQ(ParameterIDs::Macro1, "macro1");
    EXPECT_EQ(ParameterIDs::Macro1Velocity, "Macro1Velocity");
    EXPECT_EQ(ParameterIDs::DelayTimeLink, "DelayTimeSync");
}

TEST(ParameterIDs, SuffixOrderFormsSubParameterIDs)
{
    juce::StringArray ids;
    // The array holds pointers to the suffixes. Joining the results lets one comparison check
    // spelling, order and count together.
    for (auto* suffix : ParameterIDs::XModParamSuffixArray)
        ids.add(ParameterIDs::VCFFreq + *suffix);

    EXPECT_EQ(ids.joinIntoString(","),
              "VCFFreqLfoRate,VCFFreqLfoDepth,VCFFreqLfoShape,VCFFreqLfoSnH,VCFFreqLfoSmooth,"
              "VCFFreqLfoResync,VCFFreqLfoFadeIn,VCFFreqEnvAttack,VCFFreqEnvDecay,VCFFreqEnvSusTime,"
              "VCFFreqEnvSusLvl,VCFFreqEnvRelease,VCFFreqEnvAmp,VCFFreqEnvVelo");
}

TEST(ParameterIDs, EffectListsNameTheMainParametersInOrder)
{
    EXPECT_EQ(ParameterIDs::getReverbParamIDs().joinIntoString(","),
              "ReverbState,ReverbSize,ReverbDamping,ReverbModFreq,ReverbModDepth,ReverbPredelay,ReverbDecay,ReverbMix");
    EXPECT_EQ(ParameterIDs::getDelayParamIDs().joinIntoString(","),
              "DelayPPMode,DelayAmount,DelayFeedback,DelayTimeL,DelayTimeR,DelayState,DelayTimeSync");
}

TEST(StateNodes, StoredStrings)
{
    EXPECT_EQ(Constants::StateNodes::EntireStateNode.toString(), "STATE");
    EXPECT_EQ(Constants::StateNodes::CurrentReverbPreset.toString(), "ReverbPreset");
    EXPECT_EQ(Constants::StateNodes::TailOffOnTransportStop.toString(), "allowTailOffOnTransportStop");
}
