// The host parameter table of the synthesizer, in host order.
#include "processor/PluginProcessor.h"

#include "engine/parameters/KV_MacroProcessorParameter.h"
#include "engine/parameters/KV_ProcessorParameterBool.h"
#include "engine/parameters/KV_ProcessorParameterFloat.h"
#include "engine/parameters/KV_ProcessorParameterGroup.h"
#include "engine/parameters/KV_ProcessorParameterInt.h"
#include "engine/parameters/ModulatorParameters.h"
#include "engine/parameters/ParameterIDs.h"
#include "engine/parameters/ScalingFunctions.h"
#include "engine/parameters/XModProcessorParameterGenerator.h"
#include "processor/ParameterTexts.h"

namespace
{
using Parameters = std::vector<std::unique_ptr<juce::RangedAudioParameter>>;
using Remap = juce::NormalisableRange<float>::ValueRemapFunction;
namespace IDs = ParameterIDs;

// Doubles as the default label of xmodFloat, which lets a call leave the label out.
const juce::String noLabel;

// An interval of 0 leaves the range continuous and a skew of 1 keeps it straight. A skew below 1
// gives the low end more of the knob's travel.
juce::NormalisableRange<float> linear (float start, float end, float interval = 0.0f, float skew = 1.0f)
{
    return { start, end, interval, skew };
}

juce::NormalisableRange<float> scaled (float start, float end, Remap from0to1, Remap to0to1)
{
    // The two functions have the same type, so swapping them would still compile: the one from
    // knob position to value comes first, its inverse second. The range calls both with its start
    // and end as the first two arguments.
    return { start, end, std::move (from0to1), std::move (to0to1) };
}

juce::NormalisableRange<float> volumeRange()
{
    // Start and end are real values from 0 to 1. Only the curve between them differs from a linear
    // range, so a default given beside this range is a value and not a knob position.
    return scaled (0.0f, 1.0f, ScalingFunctions::denormaliseVolume, ScalingFunctions::normaliseVolume);
}

juce::NormalisableRange<float> cutoffRange()
{
    // Shared by both filters, which start at opposite ends of it: "HPF Cutoff" at 16 and "VCF
    // Cutoff" at 16000.
    return scaled (16.0f, 16000.0f, ScalingFunctions::denormaliseFilterCutoff, ScalingFunctions::normaliseFilterCutoff);
}

juce::NormalisableRange<float> beatsRateRange()
{
    // From 1/64 beat to 256 beats, a ratio of 2 to the power 14. The lambdas narrow the results to
    // float, as the remap type asks. The text parser of the PPC LFO rate repeats both limits, so
    // change them together.
    return scaled (
        0.015625f, 256.0f,
        [] (float s, float e, float p) { return (float)ScalingFunctions::denormaliseLfoRateInBeats (s, e, p); },
        [] (float s, float e, float x) { return (float)ScalingFunctions::normaliseLfoRateInBeats (s, e, x); });
}

std::unique_ptr<juce::RangedAudioParameter> boolean (const juce::String& id, const juce::String& name,
                                                     bool defaultValue)
{
    // With neither a text nor a parse function, the wording of the two states is left to the
    // parameter class. "VCO LFO Mode", "Reverb State" and "Distortion State" are made this way.
    return std::make_unique<KV_ProcessorParameterBool> (id, name, defaultValue, noLabel, nullptr, nullptr);
}

std::unique_ptr<juce::RangedAudioParameter> boolean (const juce::String& id, const juce::String& name,
                                                     bool defaultValue, const char* onText, const char* offText)
{
    // The lambda owns copies of both texts, so it does not depend on the caller's pointers. The
    // text for true comes first: "Pan Mode" with "Random", "Centre" and a default of false starts
    // out as "Centre". The unnamed int, the host's length limit, is ignored.
    auto text = [on = juce::String (onText), off = juce::String (offText)] (bool value, int)
    { return value ? on : off; };
    return std::make_unique<KV_ProcessorParameterBool> (id, name, defaultValue, noLabel, text, nullptr);
}

std::unique_ptr<juce::RangedAudioParameter> integer (const juce::String& id, const juce::String& name, int minimum,
                                                     int maximum, int defaultValue,
                                                     juce::String (*text) (int) = nullptr)
{
    // Stays empty when no text is given. Wrapping the null pointer in the lambda would give a
    // function that looks usable and crashes when the text is asked for.
    std::function<juce::String (int, int)> textFunction;
    if (text != nullptr)
        textFunction = [text] (int value, int) { return text (value); };
    // No parse function is passed, not even when the value has its own text.
    return std::make_unique<KV_ProcessorParameterInt> (id, name, minimum, maximum, defaultValue, noLabel, textFunction,
                                                       nullptr);
}

void clearRestoredFromPatch (juce::RangedAudioParameter& parameter)
{
    // The cast is to a reference, so a parameter that does not derive from
    // KV_ProcessorParameterBase throws std::bad_cast here instead of being passed over. Call this
    // before the parameter is moved into a group, while the caller still holds it.
    dynamic_cast<KV_ProcessorParameterBase&> (parameter).restoredFromPatch = false;
}

// Builds one group's parameters in host order; XMod parents bring their 14 sub-parameters.
class GroupContent
{
public:
    // Takes ownership and returns the same object, so calls can be chained. The order of the calls
    // is the order in the group.
    GroupContent& add (std::unique_ptr<juce::RangedAudioParameter> parameter)
    {
        parameters.push_back (std::move (parameter));
        return *this;
    }

    // Takes a parent together with its sub-parameters, in the order the vector has them. One such
    // call therefore fills 15 places: VCO 1, with 3 switches and 6 of these parents, comes to 3 +
    // 6 * 15 = 93 parameters.
    GroupContent& add (Parameters&& xmodParameters)
    {
        for (auto& parameter : xmodParameters)
            parameters.push_back (std::move (parameter));
        return *this;
    }

    // Hands the parameters over to the group and leaves null pointers behind, so a GroupContent
    // can be turned into a group only once.
    std::unique_ptr<juce::AudioProcessorParameterGroup> intoPlainGroup (const juce::String& id,
                                                                        const juce::String& name)
    {
        auto group = std::make_unique<juce::AudioProcessorParameterGroup> (id, name, " ");
        for (auto& parameter : parameters)
            group->addChild (std::move (parameter));
        return group;
    }

    // Also a one-time call, and it needs at least one parameter, because front() on an empty
    // vector is undefined.
    std::unique_ptr<juce::AudioProcessorParameterGroup> intoKvGroup (const juce::String& id, const juce::String& name)
    {
        // The constructor takes the first parameter on its own. The callers therefore begin with a
        // plain switch or integer, so that no XMod parent is separated from its sub-parameters.
        auto group = std::make_unique<KV_ProcessorParameterGroup> (id, name, " ", std::move (parameters.front()));
        // Starts at 1 because element 0 was moved into the constructor and is now null.
        for (size_t i = 1; i < parameters.size(); ++i)
            group->addChild (std::move (parameters[i]));
        return group;
    }

private:
    // Owns the parameters until one of the two group functions moves them out.
    Parameters parameters;
};

// These two belong together: the parser has to read back what the text function writes. Only
// xmodVolume uses them.
const auto decibelText = ScalingFunctions::decibelStringFromValue;
const auto decibelParse = ScalingFunctions::valueFromDecibelString;
} // namespace

// Builds one group per block and adds it to the layout. Host indices follow the order of these
// blocks and of the add calls inside them, so a parameter inserted in the middle shifts the index
// of those behind it. Several text and parse functions capture this and read the processor's
// members when called, so they may run only while the processor lives.
juce::AudioProcessorValueTreeState::ParameterLayout Morvex3AudioProcessor::createParameterLayout()
{
    // Local to this function. The helper lambdas below hold it by reference, so they must not be
    // stored in a parameter or outlive the call.
    XModProcessorParameterGenerator xmod (timeUnit);
    // Wraps createFloat to make label, text and parse optional. A nullptr default becomes an empty
    // std::function, meaning that no custom conversion is supplied.
    auto xmodFloat = [&xmod] (const juce::String& id, const juce::String& name, juce::NormalisableRange<float> range,
                              float defaultValue, const juce::String& label = noLabel,
                              std::function<juce::String (float, int)> text = nullptr,
                              std::function<float (const juce::String&)> parse = nullptr) {
        return xmod.createFloat (id, name, std::move (range), defaultValue, label, std::move (text), std::move (parse));
    };
    // For amounts whose range the generator chooses. The default is 0 unless given; "Reverb Decay"
    // is the one call here that passes another, 0.4.
    auto xmodNormalised = [&xmod] (const juce::String& id, const juce::String& name, float defaultValue = 0.0f)
    { return xmod.getNormalisedXModParameter (id, name, defaultValue); };
    // Joins the volume curve with the decibel text and parser. A parameter that uses volumeRange()
    // directly, such as "Delay Amount", gets the same curve without them.
    auto xmodVolume = [&xmodFloat] (const juce::String& id, const juce::String& name, float defaultValue)
    { return xmodFloat (id, name, volumeRange(), defaultValue, noLabel, decibelText, decibelParse); };

    // Takes ownership of the finished groups and keeps them in the order they are added.
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    {
        GroupContent global;
        // Kept in a variable because the flag has to be cleared through the pointer before
        // ownership moves into the group.
        auto a440 = integer (IDs::GlobalA440, "Global A440", 430, 450, 440);
        clearRestoredFromPatch (*a440);
        // The pointer is null after this move, so nothing below may use a440.
        global.add (std::move (a440))
            .add (integer (IDs::KeyboardMode, "Keyboard Mode", 0, 3, 0, ParameterTexts::keyboardMode))
            .add (integer (IDs::Polyphony, "Polyphony", 1, 16, 8))
            .add (boolean (IDs::DontTrackHostTempo, "MS/BEATS", false, "MS", "BEATS"))
            .add (boolean (IDs::Hold, "Hold", false, "ON", "OFF"))
            .add (std::make_unique<KV_ProcessorParameterFloat> (IDs::Vintage, "Vintage", 0.0f, 1.0f, 0.0f));
        // "Global" and "Macros" are the two plain framework groups; the ones between them are
        // KV_ProcessorParameterGroup.
        layout.add (global.intoPlainGroup ("Global", "Global"));
    }
    {
        // The stored value is in beats whatever the display shows. The time unit is read on each
        // call, so the text can change while the value stays the same.
        auto ppcRateText = [this] (float beats, int) { return ParameterTexts::ppcRate (beats, timeUnit); };
        // Turns typed text back into beats with the same time unit. The limits passed are those of
        // beatsRateRange().
        auto ppcRateParse = [this] (const juce::String& text)
        { return ParameterTexts::beatsFromTimeText (text, timeUnit, 0.015625f, 256.0f); };
        auto bendAmount =
            std::make_unique<KV_ProcessorParameterFloat> (IDs::PPCBendAmount, "PPC Bend Amount", -1.0f, 1.0f, 0.0f);
        // Bend amount and A440 are the two parameters whose flag is cleared.
        clearRestoredFromPatch (*bendAmount);

        GroupContent subOsc;
        // Glide is skewed towards short times: the middle of the knob gives 3 * 0.5^(1 /
        // 0.3440102), about 0.4 of a maximum of 3, and values snap to steps of 0.001. "VCO2 Glide"
        // is linear up to 1.5, so equal knob positions do not mean equal times.
        subOsc.add (boolean (IDs::PortamentoState, "Portamento State", true, "On", "Off"))
            .add (boolean (IDs::NoiseType, "Noise Type", false, "White", "Pink"))
            .add (integer (IDs::OctaveShift, "Octave Shift", -2, 2, 0))
            .add (std::make_unique<KV_ProcessorParameterFloat> (IDs::PPCLfoRate, "PPC LFO Rate", beatsRateRange(),
                                                                0.015625f, noLabel, ppcRateText, ppcRateParse))
            .add (integer (IDs::BendRange, "Bend Range", 1, 48, 2))
            .add (std::move (bendAmount))
            .add (std::make_unique<KV_ProcessorParameterFloat> (IDs::PPCLfoDepth, "PPC Lfo Depth", 0.0f, 1.0f, 0.0f))
            .add (xmodFloat (IDs::Portamento, "Glide", linear (0.0f, 3.0f, 0.001f, 0.3440102f), 0.0f))
            .add (xmodFloat (IDs::VCO2Portamento, "VCO2 Glide", linear (0.0f, 1.5f), 0.0f))
            .add (xmodFloat (IDs::SubOscFreqCoarse, "Sub Osc Freq Coarse", linear (-36.0f, 36.0f), 0.0f, "ST"))
            .add (xmodFloat (IDs::SubOscFreqFine, "Sub Osc Freq Fine", linear (-1.0f, 1.0f), 0.0f));
        layout.add (subOsc.intoKvGroup ("SubOscPanelGroup", "Sub Osc Panel"));
    }
    {
        GroupContent vco1;
        // The first text belongs to true. With their default of false these three switches start
        // as "Square", "ADSR" and "ADSR".
        vco1.add (boolean (IDs::VCO1FmLfoShape, "VCO1 FM LFO Shape", false, "Sine", "Square"))
            .add (boolean (IDs::VCO1FmEnvSource, "VCO1 FM Env Source", false, "S/H", "ADSR"))
            .add (boolean (IDs::VCO1PulseWidthModSource, "VCO1 PW Mod Source", false, "LFO Sine", "ADSR"))
            .add (xmodFloat (IDs::VCO1FreqCoarse, "VCO1 Freq Coarse", linear (-36.0f, 36.0f), 0.0f, "ST"))
            .add (xmodFloat (IDs::VCO1FreqFine, "VCO1 Freq Fine", linear (-1.0f, 1.0f), 0.0f))
            .add (xmodNormalised (IDs::VCO1FmLfoDepth, "VCO1 FM LFO Depth"))
            .add (xmodNormalised (IDs::VCO1FmEnvDepth, "VCO1 FM Env Depth"))
            .add (xmodFloat (IDs::VCO1PulseWidth, "VCO1 Pulse Width", linear (0.0f, 0.45f), 0.0f))
            .add (xmodNormalised (IDs::VCO1PulseWidthModDepth, "VCO1 PW Mod Depth"));
        layout.add (vco1.intoKvGroup ("VCO1", "VCO 1"));
    }
    {
        GroupContent vco2;
        // The LFO shape switch has other texts than its VCO 1 counterpart: false reads "S/H Mixer"
        // here and "Square" there. Both oscillators share the coarse, fine and pulse width ranges,
        // so a change to one usually concerns the other.
        vco2.add (boolean (IDs::VCO2FmLfoShape, "VCO2 FM LFO Shape", false, "LFO Sine", "S/H Mixer"))
            .add (boolean (IDs::VCO2FmEnvSource, "VCO2 FM Env Source", false, "S/H", "ADSR"))
            .add (boolean (IDs::VCO2PulseWidthModSource, "VCO2 PW Mod Source", false, "LFO Sine", "ADSR"))
            .add (boolean (IDs::VCOSync, "VCO Sync", false, "On", "Off"))
            .add (boolean (IDs::VCOLfoMode, "VCO LFO Mode", false))
            .add (xmodFloat (IDs::VCO2FreqCoarse, "VCO2 Freq Coarse", linear (-36.0f, 36.0f), 0.0f, "ST"))
            .add (xmodFloat (IDs::VCO2FreqFine, "VCO2 Freq Fine", linear (-1.0f, 1.0f), 0.0f))
            .add (xmodNormalised (IDs::VCO2FmLfoDepth, "VCO2 FM LFO Depth"))
            .add (xmodNormalised (IDs::VCO2FmEnvDepth, "VCO2 FM Env Depth"))
            .add (xmodFloat (IDs::VCO2PulseWidth, "VCO2 Pulse Width", linear (0.0f, 0.45f), 0.0f))
            .add (xmodNormalised (IDs::VCO2PulseWidthModDepth, "VCO2 PW Mod Depth"));
        layout.add (vco2.intoKvGroup ("VCO2", "VCO 2"));
    }
    {
        // The LFO sync switch is read from the tree on every call, so the text follows it at once.
        auto lfoFrequencyText = [this] (float hertz, int) {
            // Looks the switch up in the parameter tree, which is itself built from this layout,
            // so the text must not be asked for before that tree exists. The lookup gives a null
            // pointer for an unknown ID, so "LFO Sync" has to stay in the layout.
            return ParameterTexts::lfoFrequency (hertz, parameters.getRawParameterValue (IDs::LFOSync)->load() != 0.0f);
        };
        // Needs nothing from the processor, so unlike the LFO text it captures nothing.
        auto lagText = [] (float seconds, int) { return ParameterTexts::outputLag (seconds); };

        GroupContent shLfo;
        // The LFO runs from 0.2 to 20 Hz and starts at its lowest rate. LFO frequency and output
        // lag have a text function but no parser of their own.
        shLfo.add (boolean (IDs::LFOSync, "LFO Sync", false, "On", "Off"))
            .add (boolean (IDs::LFORetrigger, "LFO Retrigger", false, "On", "Off"))
            .add (boolean (IDs::SHSource1, "Sample Hold Source 1", false, "VCO1 Saw", "VCO1 Square"))
            .add (boolean (IDs::SHSource2, "Sample Hold Source 2", false, "Noise Gen", "VCO2 Square"))
            .add (boolean (IDs::SHTriggerSource, "Sample Hold Trigger Source", false, "LFO", "Keyboard"))
            .add (xmodFloat (IDs::LFOFreq, "LFO Freq",
                             scaled (0.2f, 20.0f, ScalingFunctions::denormaliseLfoRateInHertz,
                                     ScalingFunctions::normaliseLfoRateInHertz),
                             0.2f, noLabel, lfoFrequencyText))
            .add (xmodVolume (IDs::SHLevel1, "Sample Hold Input 1", 0.0f))
            .add (xmodVolume (IDs::SHLevel2, "Sample Hold Input 2", 0.0f))
            .add (xmodFloat (
                IDs::SHOutputLag, "Output Lag",
                scaled (0.0f, 2.0f, ScalingFunctions::denormaliseOutputLag, ScalingFunctions::normaliseOutputLag), 0.0f,
                noLabel, lagText));
        layout.add (shLfo.intoKvGroup ("SH/LFO", "SH/LFO"));
    }
    {
        GroupContent mixer;
        // Defaults are real values, not knob positions. The four source levels and the VCA gain
        // start at 0, the VCA envelope depth at 1, the high-pass at its lowest cutoff and the VCF
        // at its highest.
        mixer.add (integer (IDs::VCFType, "VCF Type", 0, 2, 0, ParameterTexts::filterType))
            .add (boolean (IDs::NoiseRingMod, "Noise/Ring Mod", false, "Noise", "Ring Mod"))
            .add (boolean (IDs::VCO1Shape, "VCO 1 Shape", false, "Saw", "Square"))
            .add (boolean (IDs::VCO2Shape, "VCO 2 Shape", false, "Saw", "Square"))
            .add (boolean (IDs::SubOscShape, "Sub Osc Shape", false, "Saw", "Square"))
            .add (boolean (IDs::KeyboardTrackSwitch, "Keyboard Track Source", false, "Keyboard", "S/H Mixer"))
            .add (boolean (IDs::VCFLfoModSource, "VCF LFO Mod Source", false, "S/H", "LFO Sine"))
            .add (boolean (IDs::VCFEnvModSource, "VCF Env Mod Source", false, "ADSR", "AR"))
            .add (boolean (IDs::VCAModSource, "VCA Mod Source", false, "ADSR", "AR"))
            .add (xmodVolume (IDs::NoiseAmp, "Noise Amp", 0.0f))
            .add (xmodVolume (IDs::VCO1Amp, "VCO 1 Amp", 0.0f))
            .add (xmodVolume (IDs::VCO2Amp, "VCO 2 Amp", 0.0f))
            .add (xmodVolume (IDs::SubOscAmp, "Sub Osc Amp", 0.0f))
            .add (xmodFloat (IDs::HPFCutoff, "HPF Cutoff", cutoffRange(), 16.0f))
            .add (xmodVolume (IDs::VCAGain, "VCA Gain", 0.0f))
            .add (xmodVolume (IDs::VCAEnvDepth, "VCA Env Depth", 1.0f))
            .add (xmodFloat (IDs::KeyboardTracking, "VCF Key Tracking", linear (0.0f, 1.0f), 0.0f))
            .add (xmodFloat (IDs::VCFLfoModDepth, "VCF LFO Mod Depth", linear (0.0f, 1.0f), 0.0f))
            .add (xmodFloat (IDs::VCFEnvModDepth, "VCF ENV Mod Depth", linear (0.0f, 1.0f), 0.0f))
            .add (xmodFloat (IDs::VCFFreq, "VCF Cutoff", cutoffRange(), 16000.0f, "Hz"))
            .add (xmodNormalised (IDs::VCFResonance, "VCF Resonance"));
        layout.add (mixer.intoKvGroup ("Mixer", "Mixer"));
    }
    {
        GroupContent envelopes;
        // The timebase envelope times pass no range or default here; the generator supplies them.
        // Sustain is a level and not a time, so it uses the volume helper between them.
        envelopes.add (boolean (IDs::AREnvTriggerSource, "AR Env Trigger Source", false, "LFO Repeat", "Keyboard Gate"))
            .add (boolean (IDs::ADSREnvTriggerSource, "ADSR Env Trigger Source", false, "LFO Repeat", "Keyboard Gate"))
            .add (boolean (IDs::ADSRAutoRepeat, "ADSR Auto Repeat", false, "On", "Off"))
            .add (integer (IDs::VelocityDestination, "Velocity Destination", 0, 6, 0,
                           ParameterTexts::velocityDestination))
            .add (integer (IDs::AftertouchDestination, "Aftertouch Destination", 0, 11, 0,
                           ParameterTexts::aftertouchDestination))
            .add (xmod.getTimebaseXModParameter (IDs::ARAttack, "AR Env Attack"))
            .add (xmod.getTimebaseXModParameter (IDs::ARRelease, "AR Env Release"))
            .add (xmod.getTimebaseXModParameter (IDs::ADSRAttack, "ADSR Env Attack"))
            .add (xmod.getTimebaseXModParameter (IDs::ADSRDecay, "ADSR Env Decay"))
            .add (xmodVolume (IDs::ADSRSustain, "ADSR Env Sustain", 1.0f))
            .add (xmod.getTimebaseXModParameter (IDs::ADSRRelease, "ADSR Env Release"));

        // Holds 7 velocity amounts, then 12 aftertouch amounts, as many as the two destination
        // parameters have values (0 to 6 and 0 to 11). The pairs refer to the ID strings without
        // copying them, so an entry must name a string that outlives the loop below.
        const std::pair<const juce::String&, const char*> normalisedAmounts[]{
            { IDs::VCFVelocity, "VCF Velocity" },
            { IDs::VCAVelocity, "VCA Velocity" },
            { IDs::VCFEnvModVelocity, "VCF Env Velocity" },
            { IDs::Macro1Velocity, "Macro 1 Velocity" },
            { IDs::Macro2Velocity, "Macro 2 Velocity" },
            { IDs::Macro3Velocity, "Macro 3 Velocity" },
            { IDs::Macro4Velocity, "Macro 4 Velocity" },
            { IDs::VCFAftertouchAmount, "VCF Aftertouch" },
            { IDs::VCFModDepthAftertouchAmount, "VCF Mod Aftertouch" },
            { IDs::VCO2FreqAftertouchAmount, "VCO2 Freq Aftertouch" },
            { IDs::VCO1FMAftertouchAmount, "VCO1 FM Aftertouch" },
            { IDs::VCO2FMAftertouchAmount, "VCO2 FM Aftertouch" },
            { IDs::LFOAftertouchAmount, "LFO Aftertouch" },
            { IDs::PPCBendAftertouchAmount, "PPC Bend Aftertouch" },
            { IDs::PPCLfoDepthATAmount, "PPC Mod Aftertouch" },
            { IDs::Macro1AftertouchAmount, "Macro1 Aftertouch" },
            { IDs::Macro2AftertouchAmount, "Macro2 Aftertouch" },
            { IDs::Macro3AftertouchAmount, "Macro3 Aftertouch" },
            { IDs::Macro4AftertouchAmount, "Macro4 Aftertouch" },
        };
        // Table order becomes host order, behind the envelope parameters added above. With 15
        // parameters per entry, the 19 entries add 285, so moving one row shifts many indices.
        for (const auto& [id, name] : normalisedAmounts)
            envelopes.add (xmodNormalised (id, name));
        layout.add (envelopes.intoKvGroup ("Envelopes", "Envelopes"));
    }
    {
        GroupContent output;
        // Pan spread is a plain float without sub-parameters, while amplitude, delay amount,
        // feedback and both delay times bring theirs. The two delay times come from one helper,
        // which keeps their range, text and parser alike.
        output.add (boolean (IDs::PanMode, "Pan Mode", false, "Random", "Centre"))
            .add (std::make_unique<KV_ProcessorParameterFloat> (IDs::PanSpread, "Pan Spread", linear (0.0f, 1.0f), 0.0f,
                                                                noLabel, nullptr, nullptr))
            .add (boolean (IDs::DelayPPMode, "Delay Mode", false, "Crossover", "Normal"))
            .add (boolean (IDs::DelayState, "Delay State", true, "On", "Off"))
            .add (boolean (IDs::DelayTimeLink, "Delay Time Sync", false, "On", "Off"))
            .add (xmodVolume (IDs::OutputAmp, "Amp", 1.0f))
            .add (xmodFloat (IDs::DelayAmount, "Delay Amount", volumeRange(), 1.0f))
            .add (xmodNormalised (IDs::DelayFeedback, "Delay Feedback"))
            .add (getDelayTimeParameter (IDs::DelayTimeL, "Delay Time L"))
            .add (getDelayTimeParameter (IDs::DelayTimeR, "Delay Time R"));
        layout.add (output.intoKvGroup ("Output", "Output"));
    }
    {
        // Affects the display only; the parameter itself holds seconds from 0 to 1.
        auto preDelayText = [] (float seconds, int) { return ParameterTexts::preDelay (seconds); };

        GroupContent reverb;
        // Size and pre-delay are plain floats, the other five amounts are XMod parents. The reverb
        // is switched on by default with its mix at 0.
        reverb.add (boolean (IDs::ReverbState, "Reverb State", true))
            .add (std::make_unique<KV_ProcessorParameterFloat> (IDs::ReverbSize, "Reverb Size", linear (0.0f, 2.0f),
                                                                1.0f, noLabel, nullptr, nullptr))
            .add (std::make_unique<KV_ProcessorParameterFloat> (
                IDs::ReverbPredelay, "Reverb Pre Delay", linear (0.0f, 1.0f), 0.1f, noLabel, preDelayText))
            .add (xmodFloat (IDs::ReverbDamping, "Reverb Damping", linear (-1.0f, 1.0f), 0.0f))
            .add (xmodNormalised (IDs::ReverbDecay, "Reverb Decay", 0.4f))
            .add (xmodFloat (IDs::ReverbModFreq, "Reverb Mod Freq", linear (0.05f, 5.0f), 1.0f))
            .add (xmodFloat (IDs::ReverbModDepth, "Reverb Mod Depth", linear (0.0f, 1.0f), 0.3f))
            .add (xmodNormalised (IDs::ReverbMix, "Reverb Mix"));
        layout.add (reverb.intoKvGroup ("Reverb", "Reverb"));
    }
    {
        GroupContent distortion;
        // The tone skew puts 0.5^(1 / 0.4306765), about 0.2, at the middle of the knob. The gain
        // uses a distortion curve of its own in place of volumeRange(), so equal knob positions on
        // the two kinds of control give different values.
        distortion.add (integer (IDs::DistortionType, "Distortion Type", 0, 2, 0))
            .add (boolean (IDs::DistortionState, "Distortion State", false))
            // No stage reads it; it is kept so patches store and restore it.
            .add (std::make_unique<KV_ProcessorParameterFloat> ("CompThresh", "Comp Threshold", volumeRange(), 1.0f,
                                                                noLabel, nullptr, nullptr))
            .add (xmodFloat (
                IDs::DistortionGain, "Distortion Gain",
                scaled (0.0f, 1.0f, ScalingFunctions::denormaliseDistVolume, ScalingFunctions::normaliseDistVolume),
                0.0f))
            .add (xmodFloat (IDs::DistortionTone, "Distortion Tone", linear (0.0f, 1.0f, 0.00001f, 0.4306765f), 0.0f));
        layout.add (distortion.intoKvGroup ("Distortion", "Distortion"));
    }
    {
        GroupContent macros;
        // As in the table of amounts, the pairs refer to the ID strings and do not own them.
        const std::pair<const juce::String&, const char*> macroNames[]{ { IDs::Macro1, "Macro 1" },
                                                                        { IDs::Macro2, "Macro 2" },
                                                                        { IDs::Macro3, "Macro 3" },
                                                                        { IDs::Macro4, "Macro 4" } };
        // Each macro is given a pointer to the processor's undo manager, which must therefore stay
        // valid for as long as the parameter may use it. Macros are added as single parameters,
        // without sub-parameters.
        for (const auto& [id, name] : macroNames)
            macros.add (
                std::make_unique<KV_MacroProcessorParameter> (id, name, linear (0.0f, 1.0f), 0.0f, &undoManager));
        // The group's ID is "Macros" but its displayed name is "Macro".
        layout.add (macros.intoPlainGroup ("Macros", "Macro"));
    }
    // Ownership of the whole table passes to the caller with the layout.
    return layout;
}

// Returns the delay time parameter together with its sub-parameters, ready for the vector overload
// of GroupContent::add. The lambdas inside keep this, so the result must not outlive the
// processor.
std::vector<std::unique_ptr<juce::RangedAudioParameter>>
Morvex3AudioProcessor::getDelayTimeParameter (const juce::String& id, const juce::String& name)
{
    // Beats or seconds by the "DontTrackHostTempo" switch; the parse follows the time unit's mode.
    auto text = [this] (float beats, int)
    { return ParameterTexts::delayTime (beats, dontTrackHostTempo.showsSeconds(), timeUnit.get_tempo()); };
    // The limits repeat those of the range below, 1/32 beat to 2 beats. If only one place is
    // changed, typed text and knob no longer cover the same span.
    auto parse = [this] (const juce::String& t)
    { return ParameterTexts::beatsFromTimeText (t, timeUnit, 0.03125f, 2.0f); };

    using Wrapper = XModProcessorParameterGenerator::ParameterWrapper<TimebaseProcessorParameterFloat>;
    // The static function is used because the generator object exists only inside
    // createParameterLayout. The wrapper puts the XMod support around the timebase parameter
    // class, which takes the time unit as its first argument. The default, 0.03125, is the low end
    // of the range.
    return XModProcessorParameterGenerator::makeWithSubParameters (std::make_unique<Wrapper> (
        timeUnit, id, name,
        scaled (0.03125f, 2.0f, ScalingFunctions::denormaliseDelayTime, ScalingFunctions::normaliseDelayTime), 0.03125f,
        noLabel, text, parse));
}
