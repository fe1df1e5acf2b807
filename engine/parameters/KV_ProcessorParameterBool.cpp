/*
 * Stores a switch as an atomic 0 or 1 and converts it to and from host values and text. A new
 * value passes the lock and finiteness test, is snapped to one of the two states, stored, and then
 * handed to valueChanged. Text goes through the creator's functions, or through the defaults at
 * the end when those are empty.
 */
#include "engine/parameters/KV_ProcessorParameterBool.h"

#include "engine/parameters/ParameterText.h"

#include <cmath>

KV_ProcessorParameterBool::KV_ProcessorParameterBool (const juce::String& id, const juce::String& name,
                                                      bool defaultState, const juce::String& label,
                                                      TextFunction text, ParseFunction parse)
    : juce::RangedAudioParameter ({ id, 1 }, name,
                                  juce::AudioProcessorParameterWithIDAttributes().withLabel (label)),
      value (defaultState ? 1.0f : 0.0f),
      defaultValue (defaultState ? 1.0f : 0.0f),
      textFunction (text ? std::move (text) : TextFunction (defaultText)),
      parseFunction (parse ? std::move (parse) : ParseFunction (defaultParse))
{
}

KV_ProcessorParameterBool::~KV_ProcessorParameterBool() = default;

float KV_ProcessorParameterBool::getValue() const
{
    return value.load();
}

void KV_ProcessorParameterBool::setValue (float newValue)
{
    if (locked.load (std::memory_order_relaxed) || ! std::isfinite (newValue))
        return;

    // The conversion snaps to the range's interval of 1, so 0.49 is stored as 0 and 0.5 as 1, the
    // same threshold that getText uses.
    const float real = convertFrom0to1 (newValue);
    value.exchange (real);
    valueChanged (real >= 0.5f);
}

float KV_ProcessorParameterBool::getDefaultValue() const
{
    return defaultValue;
}

int KV_ProcessorParameterBool::getNumSteps() const
{
    return 2;
}

bool KV_ProcessorParameterBool::isDiscrete() const
{
    return true;
}

bool KV_ProcessorParameterBool::isBoolean() const
{
    return true;
}

juce::String KV_ProcessorParameterBool::getText (float normalisedValue, int maximumLength) const
{
    return textFunction (normalisedValue >= 0.5f, maximumLength);
}

float KV_ProcessorParameterBool::getValueForText (const juce::String& text) const
{
    // Returning the current value means such text leaves the switch as it is.
    if (ParameterText::readsAsNonFinite (text))
        return getValue();

    return parseFunction (text) ? 1.0f : 0.0f;
}

juce::String KV_ProcessorParameterBool::defaultText (bool state, int)
{
    return state ? TRANS ("On") : TRANS ("Off");
}

bool KV_ProcessorParameterBool::defaultParse (const juce::String& text)
{
    const auto lower = text.toLowerCase();

    // The typed text is in lower case by now, so "ON" matches "on".
    for (const auto* word : { "on", "yes", "true" })
        if (lower == TRANS (word))
            return true;

    for (const auto* word : { "off", "no", "false" })
        if (lower == TRANS (word))
            return false;

    // Text that matches no word is read as a number: "1" gives on, "0" gives off.
    return ParameterText::leadingInteger (text) != 0;
}
