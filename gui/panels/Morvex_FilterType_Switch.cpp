/*
 * Replaces the slider's own mouse handling with three stacked bands: resized computes them, a
 * press or drag looks the mouse up in them, and the resulting value picks the face to paint. Mouse
 * down opens the gesture and mouse up closes it.
 */
#include "gui/panels/Morvex_FilterType_Switch.h"

Morvex_FilterType_Switch::Morvex_FilterType_Switch() : KV_MidiMappable_GUI_Base(static_cast<juce::Component&>(*this))
{
    setSliderStyle(juce::Slider::LinearVertical);
    setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
    setMouseClickGrabsKeyboardFocus(false);
}

// The gesture ends before the attachment goes, so the host never sees an open gesture.
Morvex_FilterType_Switch::~Morvex_FilterType_Switch()
{
    gesture.reset();
    attachment.reset();
}

void Morvex_FilterType_Switch::resized()
{
    const int w = getWidth(), h = getHeight();
    // The bands take the rounding remainder, so the lowest reaches the bottom edge: height 100
    // gives c = 33 and t = 34, with bands from 0, 33 and 66. Rows 33 and 66 lie in two bands, and
    // selectBandAt gives them to the upper one.
    const int c = h / 3;
    const int t = juce::jmax(0, h - 2 * c);
    bands = { juce::Rectangle<int>(0, 0, w, t), { 0, c, w, t }, { 0, 2 * c, w, t } };
}

void Morvex_FilterType_Switch::selectBandAt(juce::Point<float> position)
{
    const auto point = juce::Point<int>(static_cast<int>(position.x), static_cast<int>(position.y));
    // A drag that leaves all bands keeps the last value.
    for (int band = 0; band < 3; ++band)
        if (bands[static_cast<size_t>(band)].contains(point))
        {
            setValue(band, juce::sendNotificationAsync);
            return;
        }
}

void Morvex_FilterType_Switch::mouseDown(const juce::MouseEvent& e)
{
    gesture = std::make_unique<juce::Slider::ScopedDragNotification>(*this);
    selectBandAt(e.position);
}

void Morvex_FilterType_Switch::mouseDrag(const juce::MouseEvent& e)
{
    selectBandAt(e.position);
}

void Morvex_FilterType_Switch::mouseUp(const juce::MouseEvent&)
{
    gesture.reset();
}

void Morvex_FilterType_Switch::paint(juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    const auto face = static_cast<size_t>(juce::jlimit(0, 2, static_cast<int>(getValue())));
    if (faces[face].isValid())
        g.drawImage(faces[face], 0, 0, w, h, 0, 0, w, h);
    if (isMidiLearning())
    {
        // At height 100 the badge starts at 30 and is 40 high.
        const int m = juce::roundToInt(0.3 * h);
        const auto width = static_cast<float>(juce::jmax(w, 0));
        drawMidiCCNumber(g, { 0.0f, static_cast<float>(m), width, static_cast<float>(juce::jmax(h - 2 * m, 0)) },
                         0.9f * width);
    }
}
