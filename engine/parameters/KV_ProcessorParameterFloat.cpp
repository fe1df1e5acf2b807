/*
 * Stores a host parameter as its real value in an atomic float and converts to and from the host's
 * 0..1 scale at the edges. Both conversions go through the base class, which asks
 * getNormalisableRange() each time, so the whole-unit switch affects reads, writes and texts
 * alike. Texts pass through the two functions chosen at construction.
 */
#include "engine/parameters/KV_ProcessorParameterFloat.h"

#include "engine/parameters/FixedText.h"
#include "engine/parameters/NumberText.h"
#include "engine/parameters/ParameterText.h"

#include <cmath>

namespace
{
juce::NormalisableRange<float> withInterval (juce::NormalisableRange<float> range, float interval)
{
    range.interval = interval;
    return range;
}
} // namespace

// The initialisers depend on the declaration order of the members: valueRange is moved into range
// first, and wholeUnitRange and decimalPlaces then read range.
KV_ProcessorParameterFloat::KV_ProcessorParameterFloat (const juce::String& id, const juce::String& name,
                                                        juce::NormalisableRange<float> valueRange,
                                                        float defaultFloat, const juce::String& label,
                                                        TextFunction text, ParseFunction parse)
    : juce::RangedAudioParameter ({ id, 1 }, name,
                                  juce::AudioProcessorParameterWithIDAttributes().withLabel (label)),
      range (std::move (valueRange)),
      wholeUnitRange (withInterval (range, 1.0f)),
      value (defaultFloat),
      defaultValue (defaultFloat),
      decimalPlaces (decimalPlacesForInterval (range.interval)),
      textFunction (text ? std::move (text)
                         : TextFunction ([places = decimalPlaces] (float v, int maximumLength)
                                         {
                                             return ParameterText::cutNumber (fixedText ((double) v, places),
                                                                              maximumLength);
                                         })),
      parseFunction (parse ? std::move (parse)
                           : ParseFunction ([] (const juce::String& t) { return (float) NumberText::toDouble (t); }))
{
}

KV_ProcessorParameterFloat::KV_ProcessorParameterFloat (const juce::String& id, const juce::String& name,
                                                        float minimum, float maximum, float defaultFloat)
    : KV_ProcessorParameterFloat (id, name, { minimum, maximum, 0.01f, 1.0f }, defaultFloat)
{
}

KV_ProcessorParameterFloat::~KV_ProcessorParameterFloat() = default;

// Counts decimals by scaling to seven places and stripping trailing zeros: 0.25 becomes 2500000,
// loses five zeros and gives 2. A continuous range (interval 0) gets all seven.
int KV_ProcessorParameterFloat::decimalPlacesForInterval (float interval)
{
    if (interval == 0.0f)
        return 7;

    if (std::floor (interval) == interval)
        return 0;

    auto scaled = (long long) std::llround (std::abs ((double) interval) * 1.0e7);
    int trailingZeros = 0;

    // An interval too small for seven places rounds to 0, which would divide by ten forever
    // without the first test.
    while (scaled != 0 && scaled % 10 == 0)
    {
        scaled /= 10;
        ++trailingZeros;
    }

    return 7 - trailingZeros;
}

float KV_ProcessorParameterFloat::getValue() const
{
    // The conversion snaps to the current range: with whole-unit steps on over a linear 0..10, a
    // stored 3.4 reads as 0.3 while the stored value stays.
    return convertTo0to1 (value.load());
}

void KV_ProcessorParameterFloat::setValue (float newValue)
{
    if (locked.load (std::memory_order_relaxed) || ! std::isfinite (newValue))
        return;

    // Clamps to 0..1 and snaps, so the stored value is always a legal one.
    const float real = convertFrom0to1 (newValue);
    value.exchange (real);
    // Runs on the thread that called setValue, after the store, so an override that reads the
    // parameter sees the new value.
    valueChanged (real);
}

float KV_ProcessorParameterFloat::getDefaultValue() const
{
    return convertTo0to1 (defaultValue);
}

int KV_ProcessorParameterFloat::getNumSteps() const
{
    return juce::AudioProcessor::getDefaultNumParameterSteps();
}

juce::String KV_ProcessorParameterFloat::getText (float normalisedValue, int maximumLength) const
{
    return textFunction (convertFrom0to1 (normalisedValue), maximumLength);
}

float KV_ProcessorParameterFloat::getValueForText (const juce::String& text) const
{
    const float parsed = parseFunction (text);

    // A word such as "inf" or "nan", or a number beyond float, names no value.
    if (! std::isfinite (parsed))
        return getValue();

    // A number outside the range lands on its nearest end.
    return convertTo0to1 (parsed);
}

bool KV_ProcessorParameterFloat::isAutomatable() const
{
    return automatable;
}
