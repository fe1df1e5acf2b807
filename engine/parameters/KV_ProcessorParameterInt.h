/*
 * Declares a JUCE host parameter whose setting is a whole number. The host side, such as getValue,
 * setValue and getText, works in normalised floats, while valueChanged and the two text functions
 * work in whole values. Range, default and text functions are fixed at construction; only the
 * current value changes.
 */
#pragma once

#include "engine/parameters/KV_ProcessorParameterBase.h"

#include <functional>

/** A host parameter of whole numbers from a minimum to a maximum. */
class KV_ProcessorParameterInt : public juce::RangedAudioParameter,
                                 public KV_ProcessorParameterBase
{
public:
    using TextFunction = std::function<juce::String (int value, int maximumLength)>;
    using ParseFunction = std::function<int (const juce::String& text)>;

    KV_ProcessorParameterInt (const juce::String& id, const juce::String& name, int minimum, int maximum,
                              int defaultInt, const juce::String& label = {}, TextFunction textFunction = {},
                              ParseFunction parseFunction = {});
    ~KV_ProcessorParameterInt() override;

    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    int getNumSteps() const override;
    bool isDiscrete() const override;
    juce::String getText (float normalisedValue, int maximumLength) const override;
    float getValueForText (const juce::String& text) const override;
    /* The reference points into this object, so it must not outlive the parameter. */
    const juce::NormalisableRange<float>& getNormalisableRange() const override { return range; }

    /** Called after every accepted setValue with the new whole value. */
    virtual void valueChanged (int) {}

    /* These two have the signatures of TextFunction and ParseFunction, so either can be stored as
       one. */
    static juce::String defaultText (int value, int maximumLength);
    static int defaultParse (const juce::String& text);

private:
    const juce::NormalisableRange<float> range;
    /* Atomic because the host may set the value on one thread while another reads it. */
    std::atomic<float> value;
    const float defaultValue;
    const TextFunction textFunction;
    const ParseFunction parseFunction;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KV_ProcessorParameterInt)
};
