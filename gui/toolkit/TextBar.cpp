/*
 * Sets up a text editor that keeps one font and tracks whether it is empty. A text change leads to
 * refresh, which reapplies the font, updates isEmpty and repaints.
 */
#include "gui/toolkit/TextBar.h"

#include "gui/toolkit/BuiltInImages.h"
#include "gui/toolkit/UPB_StyleSheet.h"

TextBar::TextBar (bool withClearButton) : juce::TextEditor (juce::String(), 0)
{
    setFont (UPB_StyleSheet::getRegularFont());
    // This wraps long text, yet Return still reaches onReturnKey, because the editor inserts new
    // lines on Return only when told to.
    setMultiLine (true, true);
    setIndents (10, 4);

    onTextChange = [this] { refresh(); };
    onReturnKey = [this] { giveAwayKeyboardFocus(); };
    onEscapeKey = [this] { giveAwayKeyboardFocus(); };

    if (withClearButton)
    {
        // The overlays are codes that the browser look turns into white, light grey and the accent.
        const auto icon = BuiltInImages::getExitIcon();
        clearButton.setImages (false, true, true, icon, 1.0f, juce::Colours::red, icon, 1.0f, juce::Colours::green,
                               icon, 1.0f, juce::Colours::blue);
        // Passing true sends the change message, so that refresh runs and isEmpty is set again.
        clearButton.onClick = [this] { setText (juce::String(), true); };
        addAndMakeVisible (clearButton);
    }
}

void TextBar::refresh()
{
    applyFontToAllText (UPB_StyleSheet::getRegularFont());
    isEmpty = getText().isEmpty();
    repaint();
}

void TextBar::resized()
{
    juce::TextEditor::resized();
    clearButton.setBoundsRelative (0.85f, 0.2f, 0.1f, 0.6f);
}
