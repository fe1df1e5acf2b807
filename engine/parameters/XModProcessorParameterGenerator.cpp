/*
 * Turns one create call into a list of host parameters: a wrapper object for the parent, whose
 * ParameterBase half then builds the LFO and envelope sub-parameters. The ID lists have to be
 * filled before the two builders run, because these pick each ID by its position. Times are stored
 * in beats, while their texts are converted through seconds, reading tempo and display mode at
 * each call. The text callbacks keep a pointer to the parent, so it must live as long as they can
 * be called.
 */
#include "engine/parameters/XModProcessorParameterGenerator.h"

#include "engine/parameters/NumberText.h"
#include "engine/parameters/ParameterIDs.h"
#include "engine/parameters/ParameterText.h"
#include "engine/parameters/ScalingFunctions.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
using Range = juce::NormalisableRange<float>;
using Remap = Range::ValueRemapFunction;

// Limits for a typed time, in beats. They match the ends of the LFO rate range; the envelope and
// fade-in ranges go down to 0.
constexpr double shortestBeats = 0.015625;
constexpr double longestBeats = 256.0;

// The two functions must be inverses of each other, or a value would shift on its way to the
// host's 0..1 scale and back.
Range curvedRange (float start, float end, Remap from0to1, Remap to0to1)
{
    return Range (start, end, std::move (from0to1), std::move (to0to1));
}

// Interval 0 means no stepping and skew 1 means linear.
Range plainRange (float start, float end) { return Range (start, end, 0.0f, 1.0f); }

// A period in beats, which is why this range starts above 0, unlike the envelope times.
Range lfoRateRange()
{
    return curvedRange (
        0.015625f, 256.0f,
        [] (float s, float e, float p) { return (float) ScalingFunctions::denormaliseLfoRateInBeats (s, e, p); },
        [] (float s, float e, float x) { return (float) ScalingFunctions::normaliseLfoRateInBeats (s, e, x); });
}

Range envelopeTimeRange()
{
    return curvedRange (0.0f, 256.0f, ScalingFunctions::denormaliseTimeBaseInBeats,
                        ScalingFunctions::normaliseTimeBaseInBeats);
}

// The parameter's own texts end in a unit word that would otherwise read as seconds.
juce::String withoutBeatsWord (const juce::String& text)
{
    // "1/4 Beats" becomes "1/4"; the match ignores case, and text without a unit word is only
    // trimmed.
    auto trimmed = text.trim();
    for (const char* word : { "beats", "beat" })
        if (trimmed.endsWithIgnoreCase (word))
            return trimmed.dropLastCharacters ((int) std::strlen (word)).trimEnd();
    return trimmed;
}
} // namespace

// The ID lists and shape names stay empty until initialiseXModParamIDs runs.
XModProcessorParameterGenerator::ParameterBase::ParameterBase (const juce::String& id, const juce::String& name,
                                                               vaxo::TimeUnit& tempoService)
    : parameterID (id), parameterName (name), timeUnit (tempoService)
{
}

void XModProcessorParameterGenerator::ParameterBase::initialiseXModParamIDs()
{
    // Clearing first keeps a second call from appending the IDs again, which would leave each list
    // with duplicates.
    lfoParameterIDs.clear();
    adsrParameterIDs.clear();
    // Suffixes 0 to 6 go to the LFO and the rest to the envelope, so the order of the suffix array
    // decides which ID each sub-parameter gets below.
    for (size_t i = 0; i < ParameterIDs::XModParamSuffixArray.size(); ++i)
        (i < 7 ? lfoParameterIDs : adsrParameterIDs).add (parameterID + *ParameterIDs::XModParamSuffixArray[i]);

    // The position in this list is the stored shape value, so reordering the names would relabel
    // existing settings. The count must agree with the 0..9 range of the LFO Shape parameter.
    lfoShapeNames = { "Sine", "Triangle", "Square", "Ramp Up", "Cos Up",
                      "Ramp Down", "Cos Down", "Random", "Red Noise", "Brown Noise" };
}

// Captures this, not a copy. Moving the parent's unique_ptr into a list leaves the object at its
// address, so the pointer stays valid.
KV_ProcessorParameterFloat::TextFunction XModProcessorParameterGenerator::ParameterBase::timeText() const
{
    return [this] (float beats, int maximumLength) { return getXModTimebaseParamString (beats, maximumLength); };
}

KV_ProcessorParameterFloat::ParseFunction XModProcessorParameterGenerator::ParameterBase::timeParse() const
{
    return [this] (const juce::String& text) { return getXModTimebaseParamValue (text); };
}

// At 120 BPM, 2 beats are 1 second. The milliseconds mode then passes 0.001, which prints as 1,
// followed by " S". The length limit is ignored.
juce::String XModProcessorParameterGenerator::ParameterBase::getXModTimebaseParamString (float beats, int) const
{
    const int mode = timeUnit.get_display_mode();
    const double seconds = (double) beats * 60.0 / timeUnit.get_tempo();
    // In the milliseconds mode the tempo service prints x 1000: hand it seconds / 1000 to show seconds.
    const double argument = mode == vaxo::TimeUnit::millisecondsMode ? std::max (0.0001, seconds) / 1000.0 : seconds;

    // Seven characters at most are asked for, leaving the eighth, zeroed byte as terminator.
    char text[8] {};
    timeUnit.print_time (text, argument, 7);
    return juce::String (text) + (mode == vaxo::TimeUnit::beatsMode ? " Beats" : " S");
}

// Reverses the text conversion: at 120 BPM, "1 S" gives 1 second and so 2 beats.
float XModProcessorParameterGenerator::ParameterBase::getXModTimebaseParamValue (const juce::String& text) const
{
    bool parsed = false;
    double seconds = 0.0;

    if (timeUnit.get_display_mode() == vaxo::TimeUnit::beatsMode)
    {
        seconds = timeUnit.scan_time (withoutBeatsWord (text).toRawUTF8(), parsed);
    }
    else
    {
        // Reads the leading number and ignores what follows, such as the " S" suffix. A negative
        // number counts as not parsed.
        parsed = std::sscanf (text.toRawUTF8(), "%lf", &seconds) == 1 && seconds >= 0.0;
    }

    // The fallback number is returned as it is, with neither tempo conversion nor clamping.
    if (! parsed)
        return (float) NumberText::toDouble (text);

    // At 120 BPM, 200 seconds would be 400 beats and are held to 256; a parsed 0 becomes 0.015625.
    return (float) std::clamp (seconds * timeUnit.get_tempo() / 60.0, shortestBeats, longestBeats);
}

XModProcessorParameterGenerator::ParameterList XModProcessorParameterGenerator::ParameterBase::getLfoParameters()
{
    const auto& ids = lfoParameterIDs;
    // The names are copied into the callback, so they must be filled before this call. A shape
    // outside the list gives an empty text.
    const auto shapeText = [names = lfoShapeNames] (int shape, int) {
        return juce::isPositiveAndBelow (shape, names.size()) ? names[shape] : juce::String();
    };
    // Only exactly 1 reads "Off"; 0.999 still shows as a number.
    const auto resyncText = [] (float r, int) {
        return r == 1.0f ? juce::String ("Off") : ParameterText::cutNumber (juce::String ((double) r), 5);
    };

    ParameterList list;
    list.push_back (std::make_unique<ModulatorParameterFloat> (ids[0], parameterName, "LFO Rate", lfoRateRange(), "",
                                                               1.0f, timeText(), timeParse()));
    // Depth starts at 0, so a new parameter has no LFO modulation until it is raised.
    list.push_back (std::make_unique<ModulatorParameterFloat> (ids[1], parameterName, "LFO Depth", plainRange (0, 1), "", 0.0f));
    list.push_back (std::make_unique<ModulatorParameterInt> (ids[2], parameterName, "LFO Shape", 0, 9, 0, "", shapeText));
    list.push_back (std::make_unique<ModulatorParameterFloat> (ids[3], parameterName, "LFO Sample Hold", plainRange (0, 1), "", 0.0f));
    list.push_back (std::make_unique<ModulatorParameterFloat> (ids[4], parameterName, "LFO Smoothing", plainRange (0, 1), "", 0.0f));
    list.push_back (std::make_unique<ModulatorParameterFloat> (ids[5], parameterName, "LFO Resync", plainRange (0, 1), "",
                                                               0.0f, resyncText));
    list.push_back (std::make_unique<ModulatorParameterFloat> (
        ids[6], parameterName, "LFO Fade In",
        curvedRange (0.0f, 256.0f, ScalingFunctions::denormaliseLfoIntroInBeats, ScalingFunctions::normaliseLfoIntroInBeats),
        "", 0.0f, timeText(), timeParse()));
    return list;
}

XModProcessorParameterGenerator::ParameterList XModProcessorParameterGenerator::ParameterBase::getAdsrParameters()
{
    const auto& ids = adsrParameterIDs;
    ParameterList list;
    list.push_back (std::make_unique<ModulatorParameterFloat> (ids[0], parameterName, "Env Attack", envelopeTimeRange(), "",
                                                               0.0f, timeText(), timeParse()));
    list.push_back (std::make_unique<ModulatorParameterFloat> (ids[1], parameterName, "Env Decay", envelopeTimeRange(), "",
                                                               0.0f, timeText(), timeParse()));
    list.push_back (std::make_unique<ModulatorParameterFloat> (ids[2], parameterName, "Env Slope Time", envelopeTimeRange(), "",
                                                               0.0f, timeText(), timeParse()));
    // Unlike the times around it, this is a signed level, with its own curve over -1..1.
    list.push_back (std::make_unique<ModulatorParameterFloat> (
        ids[3], parameterName, "Env Slope Start",
        curvedRange (-1.0f, 1.0f, ScalingFunctions::denormaliseEnvSusLevel, ScalingFunctions::normaliseEnvSusLevel), "", 0.0f));
    list.push_back (std::make_unique<ModulatorParameterFloat> (ids[4], parameterName, "Env Release", envelopeTimeRange(), "",
                                                               0.0f, timeText(), timeParse()));
    // XAdsr treats amounts up to 0.01 in size as inactive, so the default 0 keeps the envelope
    // silent. A negative amount inverts it.
    list.push_back (std::make_unique<ModulatorParameterFloat> (ids[5], parameterName, "Env Amp", plainRange (-1, 1), "", 0.0f));
    // XAdsr scales by (velocity - 1) * amount + 1: at velocity 0.5, amount 1 gives 0.5, 0 gives 1
    // and -1 gives 1.5.
    list.push_back (std::make_unique<ModulatorParameterFloat> (ids[6], parameterName, "Env Velo", plainRange (-1, 1), "", 0.0f));
    return list;
}

XModProcessorParameterGenerator::ParameterList
XModProcessorParameterGenerator::createFloat (const juce::String& id, const juce::String& name,
                                              juce::NormalisableRange<float> range, float defaultValue,
                                              const juce::String& label,
                                              KV_ProcessorParameterFloat::TextFunction textFunction,
                                              KV_ProcessorParameterFloat::ParseFunction parseFunction)
{
    // Ownership of the new parent passes to the helper, which puts it first in the returned list.
    return makeWithSubParameters (std::make_unique<ParameterWrapper<KV_ProcessorParameterFloat>> (
        timeUnit, id, name, std::move (range), defaultValue, label, std::move (textFunction), std::move (parseFunction)));
}

XModProcessorParameterGenerator::ParameterList
XModProcessorParameterGenerator::getNormalisedXModParameter (const juce::String& id, const juce::String& name,
                                                             float defaultValue)
{
    return createFloat (id, name, plainRange (0.0f, 1.0f), defaultValue);
}

// The parent holds seconds, not beats, so its value does not depend on the tempo. The default is
// the shortest time.
XModProcessorParameterGenerator::ParameterList
XModProcessorParameterGenerator::getTimebaseXModParameter (const juce::String& id, const juce::String& name)
{
    return createFloat (id, name,
                        curvedRange (0.005f, 20.0f, ScalingFunctions::denormaliseTimeBase, ScalingFunctions::normaliseTimeBase),
                        0.005f, "S");
}
