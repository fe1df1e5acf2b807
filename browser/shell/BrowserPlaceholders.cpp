/*
 * Draws a titled box with one highlighted row, which the tag picker uses to show its current text.
 */
#include "browser/shell/BrowserPlaceholders.h"

#include "gui/toolkit/UPB_StyleSheet.h"

namespace BrowserPlaceholders
{
namespace
{
void paintBox(juce::Graphics& g, juce::Component& c, const juce::String& title, const juce::String& row)
{
    g.fillAll(c.findColour(juce::ListBox::backgroundColourId));
    // The margin and each removeFromTop shrink this area, so later steps see only what is left.
    auto area = c.getLocalBounds().reduced(12);
    g.setColour(c.findColour(juce::ListBox::textColourId));
    g.setFont(UPB_StyleSheet::getOswaldFont());
    g.drawText(title, area.removeFromTop(52), juce::Justification::centredLeft);
    g.setFont(UPB_StyleSheet::getRegularFont());
    const auto rowHeight = juce::roundToInt(44.0f * UPB_StyleSheet::fontSizeMultiplier);
    // A row that does not fit is left out: at a multiplier of 1, a height of 100 leaves 100 - 24 -
    // 52 = 24, less than 44, so only the title shows.
    if (area.getHeight() < rowHeight)
        return;
    const auto rowArea = area.removeFromTop(rowHeight);
    g.setColour(c.findColour(juce::TextButton::buttonOnColourId));
    g.fillRect(rowArea);
    g.setColour(c.findColour(juce::ListBox::textColourId));
    g.drawText(row, rowArea.reduced(10, 0), juce::Justification::centredLeft);
}
} // namespace

void TagPicker::paint(juce::Graphics& g)
{
    paintBox(g, *this, title, selectedText);
}
} // namespace BrowserPlaceholders
