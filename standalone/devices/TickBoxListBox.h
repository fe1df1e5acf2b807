#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A list that is its own model and shows a tick box at the left of each row: a click on the box,
    a double-click or return switches that row. With no rows it shows a grey message. The device
    panels' channel lists and MIDI input list are of this kind. */
class TickBoxListBox : public juce::ListBox, private juce::ListBoxModel
{
public:
    explicit TickBoxListBox (const juce::String& noItemsMessage);

    int getNumRows() override { return itemTexts.size(); }

    /** Switches the row on or off; rows outside the list are ignored. */
    virtual void flipEnablement (int row) = 0;

    /** The right edge of the tick box column: the row height. */
    int getTickX() const { return getRowHeight(); }

    void paintOverChildren (juce::Graphics&) override;

protected:
    /** Replaces the rows' texts and redraws the list. */
    void setItems (const juce::StringArray& texts);

    virtual bool isItemEnabled (int row) const = 0;
    virtual void paintRowBackground (juce::Graphics&, int width, int height, bool rowIsSelected) = 0;

private:
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool rowIsSelected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override;
    void returnKeyPressed (int lastRowSelected) override;
    /** Screen readers read the row's own text. */
    juce::String getNameForRow (int row) override { return itemTexts[row]; }

    const juce::String noItemsMessage;
    juce::StringArray itemTexts;
};
