/*
 * Builds the host parameters of a modulator's settings by joining the parent's name and the
 * setting's name, then passing both separately to ModulatorParameterBase as well.
 */
#include "engine/parameters/ModulatorParameters.h"

// The host sees the joined name: "Cutoff" and "Depth" become "Cutoff Depth". The label comes
// before the default here but after it in the base constructor, so keep the two orders apart when
// changing arguments.
ModulatorParameterFloat::ModulatorParameterFloat (const juce::String& id, const juce::String& parentName,
                                                  const juce::String& subParameterName,
                                                  juce::NormalisableRange<float> range, const juce::String& label,
                                                  float defaultValue, TextFunction textFunction,
                                                  ParseFunction parseFunction)
    : KV_ProcessorParameterFloat (id, parentName + " " + subParameterName, std::move (range), defaultValue, label,
                                  std::move (textFunction), std::move (parseFunction)),
      ModulatorParameterBase (parentName, subParameterName)
{
}

ModulatorParameterFloat::~ModulatorParameterFloat() = default;

// Here label and default keep the base's order, unlike in the float version. The text functions
// are taken by value and moved on, so they are empty or unspecified afterwards.
ModulatorParameterInt::ModulatorParameterInt (const juce::String& id, const juce::String& parentName,
                                              const juce::String& subParameterName, int minimum, int maximum,
                                              int defaultValue, const juce::String& label,
                                              TextFunction textFunction, ParseFunction parseFunction)
    : KV_ProcessorParameterInt (id, parentName + " " + subParameterName, minimum, maximum, defaultValue, label,
                                std::move (textFunction), std::move (parseFunction)),
      ModulatorParameterBase (parentName, subParameterName)
{
}

ModulatorParameterInt::~ModulatorParameterInt() = default;

TimebaseProcessorParameterFloat::~TimebaseProcessorParameterFloat() = default;
