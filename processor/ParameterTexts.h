#pragma once

#include "engine/dsp/TimeUnit.h"

#include <juce_core/juce_core.h>

// Value-to-text and text-to-value functions of the host parameter table that are not the
// parameter classes' own defaults. Each ignores the maximum length its caller passes.
namespace ParameterTexts
{
juce::String keyboardMode (int value);
juce::String filterType (int value);
juce::String velocityDestination (int value);
juce::String aftertouchDestination (int value);

// A period in beats, shown as a beat fraction in the beat mode and in seconds otherwise.
juce::String ppcRate (float beats, const vaxo::TimeUnit& timeUnit);
// Beats from a time text read in the time unit's parse mode, limited to lowest..highest;
// a text that is not a time is read as a plain number, without limits.
float beatsFromTimeText (const juce::String& text, const vaxo::TimeUnit& timeUnit, float lowest, float highest);

// Synced, the LFO frequency f shows its period 2 / f in beats.
juce::String lfoFrequency (float hertz, bool synced);
juce::String outputLag (float seconds);
juce::String preDelay (float seconds);
juce::String delayTime (float beats, bool showSeconds, double tempo);

// The delay time notch nearest to beats; an exact tie goes to the upper notch.
float snapToDelayNotch (float beats);
} // namespace ParameterTexts
