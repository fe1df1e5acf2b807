#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The browser's text field: keeps the browser's regular font whatever is typed
// or pasted, lets the look-and-feel draw a placeholder while it is empty, leaves
// the field on Return and Escape, has no context menu, and can carry a small
// button that clears it.
class TextBar : public juce::TextEditor, private juce::AsyncUpdater
{
public:
    explicit TextBar (bool withClearButton);

    // Re-applies the font and the empty state; call after setting text or font
    // from code. Other threads ask for it with triggerAsyncUpdate.
    void refresh();
    using juce::AsyncUpdater::triggerAsyncUpdate;

    void resized() override;

    bool isEmpty = true;
    juce::String placeholderText;
    juce::ImageButton clearButton;

private:
    void addPopupMenuItems (juce::PopupMenu&, const juce::MouseEvent*) override {}
    void performPopupMenuAction (int) override {}
    void handleAsyncUpdate() override { refresh(); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextBar)
};
