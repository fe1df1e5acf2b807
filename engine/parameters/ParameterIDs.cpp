/*
 * Builds the two lists from the stored strings, not the constants' names, so DelayTimeLink enters
 * the delay list as "DelayTimeSync".
 */
#include "engine/parameters/ParameterIDs.h"

namespace ParameterIDs
{
juce::StringArray getReverbParamIDs()
{
    return { ReverbState, ReverbSize, ReverbDamping, ReverbModFreq,
             ReverbModDepth, ReverbPredelay, ReverbDecay, ReverbMix };
}

juce::StringArray getDelayParamIDs()
{
    return { DelayPPMode, DelayAmount, DelayFeedback, DelayTimeL,
             DelayTimeR, DelayState, DelayTimeLink };
}
} // namespace ParameterIDs
