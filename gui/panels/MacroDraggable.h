#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A macro's drag handle, a cross of four arrows: a press shows the macro's coronas, a drag
// carries the macro's parameter ID to the control it is dropped on, which maps itself.
class MacroDraggable : public juce::Component
{
public:
    explicit MacroDraggable(juce::ValueTree& macroGUIState);

    // Also takes the macro number from the ID's last character.
    void setParameterID(const juce::String& id);

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;
    void resized() override {}

    juce::String parameterID;
    int macroNumber = 0;
    juce::ValueTree& macroGUIState;
    juce::Colour colour { 0xff998a46 };

    JUCE_DECLARE_NON_COPYABLE(MacroDraggable)
};
