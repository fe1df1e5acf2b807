#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The dark look of the device selector and the settings dialogue: the framework's look on dark
    grey, gradient buttons, "Oswald" for buttons, labels and combo boxes, and "Sintony" popup menus
    in which a ticked item shows an orange dot. Tick boxes, level meters and the rest are the
    framework's own. */
class KVDialogLF : public juce::LookAndFeel_V4
{
public:
    KVDialogLF();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isHighlighted, bool isDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;

    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;

    juce::Font getComboBoxFont (juce::ComboBox&) override;
    juce::Font getLabelFont (juce::Label&) override;

    /** The button fill for background b: a top-to-bottom gradient, or a plain colour while the
        mouse is over the button or it is held down. */
    static juce::FillType buttonFill (juce::Colour b, int height, bool isHighlighted, bool isDown);

private:
    void drawSubMenuArrow (juce::Graphics&, juce::Rectangle<int>& area);
};
