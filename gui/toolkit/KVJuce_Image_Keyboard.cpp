/*
 * Draws each key by stretching one of four images over the area the framework gives it, and sets
 * the key width from the component's width.
 */
#include "gui/toolkit/KVJuce_Image_Keyboard.h"

namespace
{
constexpr int whiteKeysAcross = 22;

void drawWhole(juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area, float extraHeight)
{
    // Starts one pixel in, so the black fill under a white key shows as a line on its left.
    g.drawImage(image, static_cast<int>(area.getX() + 1.0f), static_cast<int>(area.getY()),
                static_cast<int>(area.getWidth() - 1.0f), static_cast<int>(area.getHeight() + extraHeight), 0, 0,
                image.getWidth(), image.getHeight());
}
} // namespace

// The keyboard has no scroll buttons, so the framework's own layout is not needed.
void KVJuce_Image_Keyboard::resized()
{
    // Whole pixels only: a width of 1000 gives keys of 45 px and leaves 10 px over. Below 22 px
    // the result is 0 and the old key width stays.
    if (const int k = getWidth() / whiteKeysAcross; k != 0)
        setKeyWidth(static_cast<float>(k));
}

void KVJuce_Image_Keyboard::drawWhiteNote(int note, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool,
                                          juce::Colour, juce::Colour)
{
    g.setColour(juce::Colours::black);
    g.fillRect(area);
    drawWhole(g, isDown ? whiteKeyDown : whiteKeyUp, area, 0.0f);
    // Drawn after the image, which would otherwise cover the half of the edge that lies inside the
    // key.
    if (note == getRangeEnd())
        g.fillRect(area.expanded(1.0f, 0.0f).removeFromRight(2.0f));
}

void KVJuce_Image_Keyboard::drawBlackNote(int, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool,
                                          juce::Colour)
{
    drawWhole(g, isDown ? blackKeyDown : blackKeyUp, area, 50.0f);
}
