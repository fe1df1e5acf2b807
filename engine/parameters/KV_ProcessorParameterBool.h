/*
 * Declares a two-state host parameter that joins the framework's ranged parameter with the lock
 * and patch flags of its second base. The state sits in one atomic float, so one thread can read
 * it while another sets it.
 */
#pragma once

#include "engine/parameters/KV_ProcessorParameterBase.h"

#include <functional>

/** A host switch: 0 or 1, text "On"/"Off" unless the creator supplies its own. */
class KV_ProcessorParameterBool : public juce::RangedAudioParameter,
                                  public KV_ProcessorParameterBase
{
public:
    using TextFunction = std::function<juce::String (bool value, int maximumLength)>;
    using ParseFunction = std::function<bool (const juce::String& text)>;

    KV_ProcessorParameterBool (const juce::String& id, const juce::String& name, bool defaultState,
                               const juce::String& label = {}, TextFunction textFunction = {},
                               ParseFunction parseFunction = {});
    ~KV_ProcessorParameterBool() override;

    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    int getNumSteps() const override;
    bool isDiscrete() const override;
    bool isBoolean() const override;
    juce::String getText (float normalisedValue, int maximumLength) const override;
    float getValueForText (const juce::String& text) const override;
    const juce::NormalisableRange<float>& getNormalisableRange() const override { return range; }

    /** Called after every accepted setValue with the new state. */
    virtual void valueChanged (bool) {}

    /* Both defaults are static and use no member, so the constructor can store them without
       binding this object. */
    static juce::String defaultText (bool value, int maximumLength);
    static bool defaultParse (const juce::String& text);

private:
    /* With these limits the real and the normalised value are the same number, so getValue and
       getDefaultValue return their fields unconverted. */
    const juce::NormalisableRange<float> range { 0.0f, 1.0f, 1.0f };
    std::atomic<float> value;
    const float defaultValue;
    /* Neither function is ever empty, as the constructor replaces an empty argument with a
       default; callers need no check. */
    const TextFunction textFunction;
    const ParseFunction parseFunction;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KV_ProcessorParameterBool)
};
