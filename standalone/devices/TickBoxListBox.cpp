/*
 * Draws rows of tick boxes and turns clicks and the return key into calls of the subclass's
 * flipEnablement. The texts are kept here, while the on or off state is asked from the subclass at
 * each paint. The row height is also the width of the tick column, for drawing and for clicks
 * alike.
 */
#include "standalone/devices/TickBoxListBox.h"

#include "standalone/devices/AudioDeviceSettingsPanel.h"

TickBoxListBox::TickBoxListBox (const juce::String& message) : juce::ListBox ({}, nullptr), noItemsMessage (message)
{
    // Set here and not through the base constructor, because the model part of this object is not
    // yet constructed there.
    setModel (this);
    setOutlineThickness (1);
}

void TickBoxListBox::setItems (const juce::StringArray& texts)
{
    itemTexts = texts;
    updateContent();
    repaint();
}

void TickBoxListBox::paintOverChildren (juce::Graphics& g)
{
    // Over the children: the list's opaque viewport would hide anything painted below it.
    juce::ListBox::paintOverChildren (g);
    if (getNumRows() > 0)
        return;
    g.setColour (juce::Colour (0xff808080));
    g.setFont ((float) getRowHeight() * 0.5f);
    g.drawText (noItemsMessage, 0, 0, getWidth(), getHeight() / 2, juce::Justification::centred, true);
}

void TickBoxListBox::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    // A list box may ask for rows past the last one to fill its view.
    if (! juce::isPositiveAndBelow (row, getNumRows()))
        return;

    paintRowBackground (g, width, height, rowIsSelected);
    const auto enabled = isItemEnabled (row);
    const auto tickX = getTickX();
    // A row 24 high gives a box of 18, drawn from x 6 and y 3.
    const auto side = (float) height * 0.75f;
    getLookAndFeel().drawTickBox (g, *this, (float) tickX - side, ((float) height - side) / 2.0f, side, side,
                                  enabled, true, true, false);
    AudioDeviceSettingsPanel::drawTextLayout (g, *this, itemTexts[row], { tickX + 5, 0, width - tickX - 5, height },
                                              enabled);
}

void TickBoxListBox::listBoxItemClicked (int row, const juce::MouseEvent& e)
{
    selectRow (row);
    if (e.x < getTickX())
        flipEnablement (row);
}

void TickBoxListBox::listBoxItemDoubleClicked (int row, const juce::MouseEvent&)
{
    flipEnablement (row);
}

void TickBoxListBox::returnKeyPressed (int row)
{
    flipEnablement (row);
}
