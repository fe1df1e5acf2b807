/*
 * Keeps a whole number in an atomic float and maps it to the host's 0..1 form through a range made
 * of three functions: from normalised, to normalised and snap. The current value is stored in real
 * units, the default already normalised. Setting a value snaps it, stores it and then calls
 * valueChanged with the integer.
 */
#include "engine/parameters/KV_ProcessorParameterInt.h"

#include "engine/parameters/ParameterText.h"

#include <cmath>

namespace
{
// The maximum has to lie above the minimum, since the second function divides by their distance.
// For 0 to 4, 0.3 becomes 1.2, snaps to 1 and reads back as 0.25.
juce::NormalisableRange<float> wholeNumberRange (int minimum, int maximum)
{
    juce::NormalisableRange<float> range (
        (float) minimum, (float) maximum,
        [] (float start, float end, float p) { return juce::jlimit (start, end, p * (end - start) + start); },
        [] (float start, float end, float x) { return juce::jlimit (0.0f, 1.0f, (x - start) / (end - start)); },
        // nearbyint rounds an exact half to the even neighbour.
        [] (float start, float end, float x) { return std::nearbyint (juce::jlimit (start, end, x)); });
    // This form of range starts with an interval of 0; setting 1 tells its readers that it moves
    // in whole units, while the third function does the snapping.
    range.interval = 1.0f;
    return range;
}
} // namespace

KV_ProcessorParameterInt::KV_ProcessorParameterInt (const juce::String& id, const juce::String& name,
                                                    int minimum, int maximum, int defaultInt,
                                                    const juce::String& label, TextFunction text,
                                                    ParseFunction parse)
    : juce::RangedAudioParameter ({ id, 1 }, name,
                                  juce::AudioProcessorParameterWithIDAttributes().withLabel (label)),
      range (wholeNumberRange (minimum, maximum)),
      value ((float) defaultInt),
      defaultValue (range.convertTo0to1 (range.snapToLegalValue ((float) defaultInt))),
      textFunction (text ? std::move (text) : TextFunction (defaultText)),
      parseFunction (parse ? std::move (parse) : ParseFunction (defaultParse))
{
}

KV_ProcessorParameterInt::~KV_ProcessorParameterInt() = default;

float KV_ProcessorParameterInt::getValue() const
{
    return convertTo0to1 (value.load());
}

void KV_ProcessorParameterInt::setValue (float newValue)
{
    if (locked.load (std::memory_order_relaxed) || ! std::isfinite (newValue))
        return;

    const float real = convertFrom0to1 (newValue);
    value.exchange (real);
    // The value is whole after snapping, so rounding changes its type and not its amount.
    valueChanged (juce::roundToInt (real));
}

float KV_ProcessorParameterInt::getDefaultValue() const
{
    return defaultValue;
}

int KV_ProcessorParameterInt::getNumSteps() const
{
    // Both ends count, so 0 to 4 gives 5 steps.
    return (int) (juce::jmax (range.end, range.start) - range.start) + 1;
}

bool KV_ProcessorParameterInt::isDiscrete() const
{
    return true;
}

juce::String KV_ProcessorParameterInt::getText (float normalisedValue, int maximumLength) const
{
    return textFunction ((int) convertFrom0to1 (normalisedValue), maximumLength);
}

float KV_ProcessorParameterInt::getValueForText (const juce::String& text) const
{
    // Tested before parsing, because the parser returns an int, which cannot express "not a
    // number".
    if (ParameterText::readsAsNonFinite (text))
        return getValue();

    // A number outside the range ends at the nearer limit: 9 in a range of 0 to 4 returns 1.0.
    return convertTo0to1 ((float) parseFunction (text));
}

juce::String KV_ProcessorParameterInt::defaultText (int intValue, int)
{
    return juce::String (intValue);
}

int KV_ProcessorParameterInt::defaultParse (const juce::String& text)
{
    return ParameterText::leadingInteger (text);
}
