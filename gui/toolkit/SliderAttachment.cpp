/*
 * Ties a slider to a parameter through a ParameterLink. The constructor gives the slider its
 * range, default and starting value before listening to it. Parameter changes reach setValue,
 * which moves the slider silently, while slider edits reach sliderValueChanged, which normalises
 * the value and writes it only if it differs.
 */
#include "gui/toolkit/SliderAttachment.h"

namespace
{
// The slider works in the parameter's units through the parameter's own curve, converting
// in single precision over the slider's present start and end.
juce::NormalisableRange<double> sliderRangeFor(const juce::RangedAudioParameter& parameter)
{
    auto range = parameter.getNormalisableRange();
    // Each function owns a copy of the range and is mutable because it overwrites that copy's ends
    // with those the slider passes in. With a linear curve from 0 to 10, 0.25 gives 2.5.
    auto from0to1 = [range](double start, double end, double normalised) mutable {
        range.start = static_cast<float>(start);
        range.end = static_cast<float>(end);
        return static_cast<double>(range.convertFrom0to1(static_cast<float>(normalised)));
    };
    auto to0to1 = [range](double start, double end, double value) mutable {
        range.start = static_cast<float>(start);
        range.end = static_cast<float>(end);
        return static_cast<double>(range.convertTo0to1(static_cast<float>(value)));
    };
    auto snap = [range](double start, double end, double value) mutable {
        range.start = static_cast<float>(start);
        range.end = static_cast<float>(end);
        return static_cast<double>(range.snapToLegalValue(static_cast<float>(value)));
    };

    juce::NormalisableRange<double> result { range.start, range.end, from0to1, to0to1, snap };
    // The functions already do the mapping and snapping; the slider also reads the interval
    // itself, to choose how many decimal places to show.
    result.interval = range.interval;
    result.skew = range.skew;
    result.symmetricSkew = range.symmetricSkew;
    return result;
}
} // namespace

SliderAttachment::SliderAttachment(juce::RangedAudioParameter* linked, juce::Slider& control,
                                   juce::UndoManager* undo, bool startAtDefault, bool isEnabled)
    : slider(control),
      attachment(*linked, [this](float value) { setValue(value); }, undo),
      parameter(linked),
      enabled(isEnabled)
{
    slider.setName(parameter->getParameterID());
    slider.setNormalisableRange(sliderRangeFor(*parameter));

    const double defaultValue = parameter->convertFrom0to1(parameter->getDefaultValue());
    slider.setDoubleClickReturnValue(true, defaultValue, juce::ModifierKeys());
    // The notification arrives after addListener below has run, so a slider started at the default
    // writes that default to the parameter if it is enabled and the two differ.
    slider.setValue(startAtDefault ? defaultValue : attachment.currentPlainValue(), juce::sendNotificationAsync);
    slider.addListener(this);
}

SliderAttachment::~SliderAttachment()
{
    slider.removeListener(this);
}

void SliderAttachment::sliderValueChanged(juce::Slider*)
{
    if (enabled)
        attachment.writeIfChanged(parameter->convertTo0to1(static_cast<float>(slider.getValue())));
}

void SliderAttachment::sliderDragStarted(juce::Slider*)
{
    // Not gated by enabled, so a flag that flips during a drag cannot leave the gesture without
    // its end.
    attachment.beginGesture();
}

void SliderAttachment::sliderDragEnded(juce::Slider*)
{
    attachment.endGesture();
}

void SliderAttachment::setValue(float value)
{
    // Without a notification, a change that came from the parameter does not return to it as an
    // edit.
    if (enabled && ! attachment.isParameterLocked())
        slider.setValue(value, juce::dontSendNotification);
}

void SliderAttachment::refreshComponent()
{
    if (enabled)
        slider.setValue(attachment.currentPlainValue(), juce::sendNotificationAsync);
}
