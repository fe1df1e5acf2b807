#pragma once

#include "gui/toolkit/UPB_StyleSheet.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The flat look of the patch browser: lists and list rows, buttons, focus frames,
// progress bars, text fields, knobs, image buttons and the in-window alert box, all
// in the colours of the style sheet it owns and in the browser's two fonts.
class KVJuce_UPB_LookAndFeel : public juce::LookAndFeel_V4
{
public:
    KVJuce_UPB_LookAndFeel();
    explicit KVJuce_UPB_LookAndFeel (std::unique_ptr<UPB_StyleSheet> sheet);

    // Draws the box of an in-window alert centred in `area`; with an item list the
    // message keeps to the upper part, leaving the list its place (listAreaIn).
    virtual void drawKV_Alert (juce::Graphics&, juce::Rectangle<int> area, juce::String title, juce::String message,
                               bool withItemList);
    // Where an alert's item list goes inside `area`.
    static juce::Rectangle<int> listAreaIn (juce::Rectangle<int> area);

    // Fills the framework colour table from the sheet; rerun whenever its colours change.
    void initColours();

    // A row of a tag list or tag picker.
    void drawListboxRow (int rowNumber, juce::Graphics&, int width, int height, juce::String text, bool rowIsSelected);
    // A row of the patch list.
    void drawPatchListboxRow (int rowNumber, juce::Graphics&, int width, int height, juce::String text, bool rowIsSelected);

    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height, bool isScrollbarVertical,
                        int thumbStartPosition, int thumbSize, bool isMouseOver, bool isMouseDown) override;
    std::unique_ptr<juce::FocusOutline> createFocusOutlineForComponent (juce::Component&) override;
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawProgressBar (juce::Graphics&, juce::ProgressBar&, int width, int height, double progress,
                          const juce::String& textToShow) override;
    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    juce::Font getPopupMenuFont() override;
    juce::Font getLabelFont (juce::Label&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    void drawImageButton (juce::Graphics&, juce::Image*, int imageX, int imageY, int imageW, int imageH,
                          const juce::Colour& overlayColour, float imageOpacity, juce::ImageButton&) override;

    std::unique_ptr<UPB_StyleSheet> styleSheet;
    // The fraction of a row's width at which row text starts.
    float rowTextInset = 0.015f;
    // Text button font height as a fraction of the button height.
    float buttonTextProportion = 0.8f;

protected:
    // The alert box inside `area`: half its size, scaled by the font-size multiplier, centred.
    static juce::Rectangle<int> alertBoxIn (juce::Rectangle<int> area);

    // Everything of the alert box except the logo's place, which the subclasses choose.
    void paintAlertBox (juce::Graphics&, juce::Rectangle<int> box, juce::Rectangle<float> logoArea,
                        const juce::String& title, const juce::String& message, float minimumHorizontalScale,
                        bool withItemList);

private:
    juce::Colour rowBaseColour (int rowNumber) const;
    // The strip down the right edge and the row's text, common to both kinds of row.
    void drawRowStripAndText (juce::Graphics&, int width, int height, const juce::String& text, juce::Colour textColour);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KVJuce_UPB_LookAndFeel)
};
