/*
 * Paints a strip with its title centred, or moved to the left edge when the search field takes the
 * middle, and reports where the centred text ends so that a neighbour can stay clear of it.
 */
#include "browser/library/KVJuce_UPB_ListHeader.h"

#include "gui/toolkit/UPB_StyleSheet.h"

namespace
{
// Each colour channel times 0.8, the fraction dropped; alpha kept.
juce::Colour dimmed (juce::Colour colour)
{
    // A channel of 33 gives 26.4 and is stored as 26.
    const auto scale = [] (juce::uint8 channel) { return static_cast<juce::uint8> (channel * 0.8); };
    return juce::Colour (scale (colour.getRed()), scale (colour.getGreen()), scale (colour.getBlue()), colour.getAlpha());
}
} // namespace

KVJuce_UPB_ListHeader::KVJuce_UPB_ListHeader (juce::String titleToShow) : title (std::move (titleToShow))
{
    // Being opaque promises that paint() covers the whole strip, so its background fill has to
    // stay.
    setOpaque (true);
    addAndMakeVisible (searchField);
    searchField.placeholderText = " Search...";
}

void KVJuce_UPB_ListHeader::paint (juce::Graphics& g)
{
    g.setColour (dimmed (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId)));
    g.fillRect (-1, -1, getWidth() + 2, getHeight() + 2);

    g.setColour (findColour (juce::ListBox::textColourId));
    g.setFont (UPB_StyleSheet::getOswaldFont());
    if (showsSearchField)
        g.drawText ("   " + title, 0, 0, getWidth(), getHeight(), juce::Justification::centredLeft, true);
    else
        g.drawText (title, 0, 0, getWidth(), getHeight(), juce::Justification::centred, true);
}

void KVJuce_UPB_ListHeader::resized()
{
    if (showsSearchField)
        searchField.setBounds (juce::Rectangle<int> (getWidth(), getHeight()).getProportion (juce::Rectangle<float> (0.25f, 0.2f, 0.5f, 0.6f)));
}

int KVJuce_UPB_ListHeader::getTitleRight() const
{
    const auto textWidth = UPB_StyleSheet::getOswaldFont().getStringWidthFloat (title);
    // Half the strip plus half the text, rounded up: 200 wide with 61.5 of text gives 130.75, so
    // 131.
    return (int) std::ceil ((static_cast<float> (getWidth()) + textWidth) / 2.0f);
}
