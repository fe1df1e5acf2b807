#pragma once

#include "engine/parameters/KV_ProcessorParameterFloat.h"
#include "engine/parameters/KV_ProcessorParameterInt.h"
#include "engine/parameters/TimebaseNotches.h"

/** Second base of every XMod sub-parameter: the parent's name and the sub-parameter's
    own name (such as "LFO Rate"), shown apart by the XMod read-outs. The user interface
    tells sub-parameters from other parameters by this base. */
class ModulatorParameterBase
{
public:
    ModulatorParameterBase (juce::String parent, juce::String subParameter)
        : parentName (std::move (parent)), subParameterName (std::move (subParameter))
    {
    }

    const juce::String parentName;
    const juce::String subParameterName;
};

/** A float XMod sub-parameter, named parent name + " " + its own name. */
class ModulatorParameterFloat : public KV_ProcessorParameterFloat, public ModulatorParameterBase
{
public:
    ModulatorParameterFloat (const juce::String& id, const juce::String& parentName,
                             const juce::String& subParameterName, juce::NormalisableRange<float> range,
                             const juce::String& label, float defaultValue, TextFunction textFunction = {},
                             ParseFunction parseFunction = {});
    ~ModulatorParameterFloat() override;
};

/** A whole-number XMod sub-parameter (the LFO shape). */
class ModulatorParameterInt : public KV_ProcessorParameterInt, public ModulatorParameterBase
{
public:
    ModulatorParameterInt (const juce::String& id, const juce::String& parentName,
                           const juce::String& subParameterName, int minimum, int maximum, int defaultValue,
                           const juce::String& label, TextFunction textFunction = {},
                           ParseFunction parseFunction = {});
    ~ModulatorParameterInt() override;
};

/** A float parameter whose value is a time (the delay times). It carries the lists that
    tempo-synchronised controls snap to and the texts of common beat fractions. */
class TimebaseProcessorParameterFloat : public KV_ProcessorParameterFloat
{
public:
    using KV_ProcessorParameterFloat::KV_ProcessorParameterFloat;
    ~TimebaseProcessorParameterFloat() override;

    static inline const std::vector<float>& DelayTimeNotchList = TimebaseNotches::DelayTimeNotchList;
    static inline const std::vector<float>& LfoFreqNotchList = TimebaseNotches::LfoFreqNotchList;
    static inline const std::vector<float>& XLfoPeriodNotchList = TimebaseNotches::XLfoPeriodNotchList;
    static inline const std::vector<float>& XLfoDelayNotchList = TimebaseNotches::XLfoDelayNotchList;
    static inline const std::vector<float>& XAdsrEnvNotchList = TimebaseNotches::XAdsrEnvNotchList;
    static inline const std::map<float, juce::String>& TimeToStringMap = TimebaseNotches::TimeToStringMap;
};
