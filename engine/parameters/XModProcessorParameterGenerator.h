#pragma once

#include "engine/dsp/TimeUnit.h"
#include "engine/parameters/KV_ProcessorParameterFloat.h"
#include "engine/parameters/ModulatorParameters.h"

#include <memory>
#include <vector>

/** Makes a modulatable host parameter together with its 14 XMod sub-parameters (seven
    for its LFO, seven for its envelope). Their IDs are the parent's ID followed by the
    XMod suffixes; time-valued sub-parameters hold beats and are shown and typed in the
    tempo service's current time mode. Used while the parameter table is built. */
class XModProcessorParameterGenerator
{
public:
    using ParameterList = std::vector<std::unique_ptr<juce::RangedAudioParameter>>;

    /** Second base of every modulatable parent: its sub-parameter IDs and the tempo
        service its sub-parameters' texts read. */
    class ParameterBase
    {
    public:
        ParameterBase (const juce::String& id, const juce::String& name, vaxo::TimeUnit& timeUnit);

        /** Fills the sub-parameter IDs, in suffix order, and the LFO shape names. */
        void initialiseXModParamIDs();
        /** The seven LFO sub-parameters, newly made. */
        ParameterList getLfoParameters();
        /** The seven envelope sub-parameters, newly made. */
        ParameterList getAdsrParameters();

        /** Text of a time in beats: a beat fraction in the beats mode, seconds otherwise. */
        juce::String getXModTimebaseParamString (float beats, int maximumLength) const;
        /** Beats of a time text; falls back to the plain number when it does not parse. */
        float getXModTimebaseParamValue (const juce::String& text) const;

        const juce::String parameterID;
        const juce::String parameterName;
        juce::StringArray adsrParameterIDs;
        juce::StringArray lfoParameterIDs;
        juce::StringArray lfoShapeNames;
        vaxo::TimeUnit& timeUnit;

    private:
        KV_ProcessorParameterFloat::TextFunction timeText() const;
        KV_ProcessorParameterFloat::ParseFunction timeParse() const;
    };

    /** A parent: the parameter class T with the XMod IDs beside it. */
    template <typename T>
    class ParameterWrapper : public T, public ParameterBase
    {
    public:
        ParameterWrapper (vaxo::TimeUnit& timeUnit, const juce::String& id, const juce::String& name,
                          juce::NormalisableRange<float> range, float defaultValue, const juce::String& label,
                          KV_ProcessorParameterFloat::TextFunction textFunction,
                          KV_ProcessorParameterFloat::ParseFunction parseFunction)
            : T (id, name, std::move (range), defaultValue, label, std::move (textFunction), std::move (parseFunction)),
              ParameterBase (id, name, timeUnit)
        {
        }
        ~ParameterWrapper() override = default;
    };

    explicit XModProcessorParameterGenerator (vaxo::TimeUnit& tempoService) : timeUnit (tempoService) {}

    /** [parent, 7 LFO sub-parameters, 7 envelope sub-parameters]; empty functions select
        the float defaults. */
    ParameterList createFloat (const juce::String& id, const juce::String& name, juce::NormalisableRange<float> range,
                               float defaultValue, const juce::String& label = {},
                               KV_ProcessorParameterFloat::TextFunction textFunction = {},
                               KV_ProcessorParameterFloat::ParseFunction parseFunction = {});
    /** A parent over 0..1. */
    ParameterList getNormalisedXModParameter (const juce::String& id, const juce::String& name, float defaultValue);
    /** A parent time over 0.005..20 s on the geometric time-base curve, label "S". */
    ParameterList getTimebaseXModParameter (const juce::String& id, const juce::String& name);

    /** The parent and its sub-parameters in the generator's order, for any parent class. */
    template <typename T>
    static ParameterList makeWithSubParameters (std::unique_ptr<ParameterWrapper<T>> parent)
    {
        parent->initialiseXModParamIDs();
        auto lfo = parent->getLfoParameters();
        auto adsr = parent->getAdsrParameters();
        ParameterList all;
        all.push_back (std::move (parent));
        for (auto* part : { &lfo, &adsr })
            for (auto& p : *part)
                all.push_back (std::move (p));
        return all;
    }

    vaxo::TimeUnit& timeUnit;
};
