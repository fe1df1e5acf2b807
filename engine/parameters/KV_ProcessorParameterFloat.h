#pragma once

#include "engine/parameters/KV_ProcessorParameterBase.h"

#include <functional>

/** A continuous host parameter over a range that may carry its own curve. */
class KV_ProcessorParameterFloat : public juce::RangedAudioParameter,
                                   public KV_ProcessorParameterBase
{
public:
    using TextFunction = std::function<juce::String (float value, int maximumLength)>;
    using ParseFunction = std::function<float (const juce::String& text)>;

    KV_ProcessorParameterFloat (const juce::String& id, const juce::String& name,
                                juce::NormalisableRange<float> range, float defaultFloat,
                                const juce::String& label = {}, TextFunction textFunction = {},
                                ParseFunction parseFunction = {});

    /** minimum..maximum in steps of 0.01, default texts. */
    KV_ProcessorParameterFloat (const juce::String& id, const juce::String& name,
                                float minimum, float maximum, float defaultFloat);

    ~KV_ProcessorParameterFloat() override;

    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    int getNumSteps() const override;
    juce::String getText (float normalisedValue, int maximumLength) const override;
    float getValueForText (const juce::String& text) const override;
    bool isAutomatable() const override;
    const juce::NormalisableRange<float>& getNormalisableRange() const override
    {
        return wholeUnitSteps.load (std::memory_order_relaxed) ? wholeUnitRange : range;
    }

    /** Message thread: while on, the range has an interval of exactly 1, so the parameter
        takes whole-unit values (the GUI's stepped edits); off gives the table's range back.
        The two ranges never change, so a reader on another thread sees one or the other. */
    void setWholeUnitSteps (bool on) noexcept { wholeUnitSteps.store (on, std::memory_order_relaxed); }

    /** Called after every accepted setValue with the new real value. */
    virtual void valueChanged (float) {}

    /** Decimal places of the default text for a range interval. */
    static int decimalPlacesForInterval (float interval);

private:
    const juce::NormalisableRange<float> range;
    const juce::NormalisableRange<float> wholeUnitRange;
    std::atomic<bool> wholeUnitSteps { false };
    std::atomic<float> value;
    const float defaultValue;
    const int decimalPlaces;
    const TextFunction textFunction;
    const ParseFunction parseFunction;
    const bool automatable = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KV_ProcessorParameterFloat)
};
