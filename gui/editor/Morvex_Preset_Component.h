#pragma once

#include "gui/editor/Morvex_Parameter_Display.h"
#include "gui/toolkit/Morvex_GUI_Base.h"
#include "gui/toolkit/Morvex_TriangleButton.h"

#include <functional>
#include <memory>

class KVJuce_UniversalPatchBrowser;
class Morvex3AudioProcessor;

// The strip between the upper panels and the keyboard row: "BROWSE", the parameter read-out,
// the previous and next triangles and "SAVE". The two text buttons open, switch and close the
// patch browser on its pages, "SAVE" with the command key quick-saves, and the triangles step
// through the browser's patch list.
class Morvex_Preset_Component : public Morvex_GUI_Base
{
public:
    // The bar's text button: its text alone, darker while pressed.
    class NavButton : public juce::TextButton
    {
    public:
        void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

        juce::Colour textColour { 0x00000000 };
    };

    Morvex_Preset_Component(juce::AudioProcessorValueTreeState& parameters, juce::AudioProcessorEditor& editor,
                            Morvex3AudioProcessor& processor);

    void initialiseButton(juce::Button& button, juce::String name, juce::String text, std::function<void()> onClick);
    void initialiseNavButtons(KVJuce_UniversalPatchBrowser& browser, std::shared_ptr<juce::ValueTree>& userSettings);

    void resized() override;
    void skinChanged(StyleSheet2::Skin skin) override;

    NavButton& getLoadButton() noexcept { return loadButton; }
    NavButton& getSaveButton() noexcept { return saveButton; }
    Morvex_TriangleButton& getNextButton() noexcept { return nextButton; }
    Morvex_TriangleButton& getPreviousButton() noexcept { return previousButton; }

private:
    Morvex3AudioProcessor& processor;
    NavButton loadButton;
    NavButton saveButton;
    Morvex_TriangleButton nextButton;
    Morvex_TriangleButton previousButton;

public:
    // The main section and the root component register it with the controls and settings.
    Morvex_Parameter_Display parameterDisplay;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Morvex_Preset_Component)
};
