/*
 * Turns a slider's value into one picture out of a film strip. The frame size is worked out once,
 * at construction, from the strip's size and frame count, and each paint maps the value to a frame
 * and stretches it over the component. In learn mode the controller number is drawn on top, and
 * clicks go to the MIDI manager under the component's name, so the name has to be the one its
 * mapping is stored under.
 */
#include "gui/toolkit/FilmStripImage.h"

#include "processor/MidiCCManager.h"

namespace
{
int frameSize(const juce::Image& strip, int whole, int numFrames, bool divided)
{
    // An invalid strip gives size 0, which makes paint skip the drawing.
    if (! strip.isValid())
        return 0;
    return divided ? whole / juce::jmax(numFrames, 1) : whole;
}
} // namespace

FilmStripImage::FilmStripImage(juce::Image image, int frames, bool horizontal)
    : KV_MidiMappable_GUI_Base(static_cast<juce::Component&>(*this)),
      numFrames(frames),
      isHorizontal(horizontal),
      strip(std::move(image)),
      frameWidth(frameSize(strip, strip.getWidth(), frames, horizontal)),
      frameHeight(frameSize(strip, strip.getHeight(), frames, ! horizontal))
{
    setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
    setSliderStyle(juce::Slider::RotaryVerticalDrag);
    setWantsKeyboardFocus(true);
    setMouseClickGrabsKeyboardFocus(false);
}

int FilmStripImage::frameForProportion(double proportion) const
{
    // Truncates, so the last frame appears only at proportion 1: with 128 frames, 0.5 gives 63.5
    // and so frame 63, or 64 when reversed.
    const int f = static_cast<int>(static_cast<float>(numFrames - 1) * static_cast<float>(proportion));
    return isReversed ? (numFrames - 1) - f : f;
}

void FilmStripImage::paint(juce::Graphics& g)
{
    if (frameWidth > 0 && frameHeight > 0)
    {
        const int frame = frameForProportion(valueToProportionOfLength(getValue()));
        const int sx = isHorizontal ? frame * frameWidth : 0;
        const int sy = isHorizontal ? 0 : frame * frameHeight;
        g.drawImage(strip, 0, 0, getWidth(), getHeight(), sx, sy, frameWidth, frameHeight);
    }

    if (! isMidiLearning())
        return;
    const float w = static_cast<float>(getWidth()), h = static_cast<float>(getHeight());
    if (getSliderStyle() == RotaryVerticalDrag)
    {
        const float m = 0.2f * w;
        const juce::Rectangle<float> area { m, m, juce::jmax(0.0f, w - 2.0f * m), juce::jmax(0.0f, h - 2.0f * m) };
        drawMidiCCNumber(g, area, 0.8f * area.getHeight());
    }
    else if (getSliderStyle() == LinearVertical)
    {
        // Leaves the middle fifth of the height: at 100 px the margin is 40 and the number's area
        // 20 high.
        const float m = 0.4f * h;
        const juce::Rectangle<float> area { 0.0f, m, juce::jmax(0.0f, w), juce::jmax(0.0f, h - 2.0f * m) };
        drawMidiCCNumber(g, area, 0.9f * area.getWidth());
    }
}

void FilmStripImage::mouseDoubleClick(const juce::MouseEvent& e)
{
    if (isMidiLearning())
        getMidiCCManager()->removeMapping(getName());
    else if (isEnabled())
        juce::Slider::mouseDoubleClick(e);
}

void FilmStripImage::focusGained(FocusChangeType cause)
{
    if (cause == focusChangedByMouseClick)
        if (auto* manager = getMidiCCManager())
            manager->setFocussedParam(getName());
}
