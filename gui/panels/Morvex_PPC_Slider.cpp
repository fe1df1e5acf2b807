/*
 * Turns vertical dragging into a value and reports each change straight to the listeners. A press
 * records the pointer position and the value; dragging is measured from that record, and release
 * restores defaultValue.
 */
#include "gui/panels/Morvex_PPC_Slider.h"

#include "resources/ImageFetch.h"

Morvex_PPC_Slider::Morvex_PPC_Slider()
    : KV_MidiMappable_GUI_Base(static_cast<juce::Component&>(*this)),
      upImage(Paths::fetchImage("PPC Button-up-99x113.png")),
      downImage(Paths::fetchImage("PPC Button-dwn-99x113.png"))
{
    setMouseClickGrabsKeyboardFocus(false);
}

void Morvex_PPC_Slider::mouseDown(const juce::MouseEvent& e)
{
    positionAtPress = e.position;
    valueAtPress = value;
    pressed = true;
    repaint();
    changed();
}

void Morvex_PPC_Slider::mouseDrag(const juce::MouseEvent& e)
{
    const float start = range.convertTo0to1(valueAtPress);
    // Screen y grows downwards, so moving up 50 pixels adds 0.2: a start of 0.5 gives 0.7. The
    // limit stops at the range's ends.
    const float travelled = juce::jlimit(0.0f, 1.0f, start + (positionAtPress.y - e.position.y) * 0.004f);
    value = range.convertFrom0to1(travelled);
    changed();
}

void Morvex_PPC_Slider::mouseUp(const juce::MouseEvent&)
{
    value = defaultValue;
    pressed = false;
    repaint();
    changed();
}

void Morvex_PPC_Slider::paint(juce::Graphics& g)
{
    const auto& face = pressed ? downImage : upImage;
    if (face.isValid())
        g.drawImage(face, getLocalBounds().toFloat());
    if (isMidiLearning())
    {
        const auto w = static_cast<float>(getWidth()), h = static_cast<float>(getHeight());
        // A width of 100 gives an inset of 10 and a badge 80 wide; with a height below 20 the
        // badge height would turn negative without jmax.
        const float inset = 0.1f * w;
        const float badgeWidth = juce::jmax(w - 2.0f * inset, 0.0f);
        drawMidiCCNumber(g, { inset, inset, badgeWidth, juce::jmax(h - 2.0f * inset, 0.0f) }, 0.9f * badgeWidth);
    }
}
