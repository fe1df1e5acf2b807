#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// The browser's save button: while the last move over it happened with the command key
// held it reads "Quick Save" and is armed to quick-save instead of opening the dialog.
class AltButton : public juce::TextButton
{
public:
    AltButton() : juce::TextButton ("Save") {}

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

    bool quickSaveArmed = false;

private:
    void showArmed (bool armed);
};

// Picks the note the audition button plays, 36 to 108, named as "C1" to "C7" with
// middle C "C3"; a double-click or a command-click returns to middle C.
class MidiNoteSlider : public juce::Slider
{
public:
    static constexpr int lowestNote = 36;
    static constexpr int highestNote = 108;
    static constexpr int middleC = 60;

    MidiNoteSlider();

    juce::String getTextFromValue (double value) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    std::array<juce::String, highestNote - lowestNote + 1> noteNames;
};

// The strip under the browser's pages: the buttons of the page on show and "Close",
// which every page shows. The bar only holds and places them; their owners give
// them their actions.
class KVJuce_UPB_BottomBar : public juce::Component
{
public:
    enum VisibleMenu
    {
        saveMenu = 0,
        browseMenu = 1,
        directoriesMenu = 2
    };

    KVJuce_UPB_BottomBar();

    // Shows the group of that page; any other value changes nothing.
    void setBottomBar (int visibleMenu);

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::TextButton prevButton { "Prev" };
    juce::TextButton nextButton { "Next" };
    juce::TextButton initPatchButton { "Init Patch" };
    juce::TextButton closeButton { "Close" };
    juce::TextButton randomButton { "Random" };
    juce::TextButton auditionButton { "Audition" };
    MidiNoteSlider noteSlider;
    juce::TextButton progChangeButton { "Prog Change" };
    AltButton saveButton;
    juce::TextButton clearButton { "Clear Boxes" };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KVJuce_UPB_BottomBar)
};
