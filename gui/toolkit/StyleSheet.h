#pragma once

#include "gui/toolkit/StyleSheetColours.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The skin mix-in: which of the three skins is shown, and the colours and images that
// depend on it. Every product look-and-feel carries one; each instance keeps its own skin.
class StyleSheet2
{
public:
    enum Skin : juce::int32
    {
        MKI = 0,
        MKII = 1,
        MKIII = 2
    };

    explicit StyleSheet2(Skin initialSkin = MKI) : skin(initialSkin) {}

    // Only stores the skin; owners that hold skin images reload them themselves.
    virtual void setSkin(Skin newSkin) { skin = newSkin; }
    virtual juce::Colour getGradingColour();
    virtual juce::Colour getLabelTextColour();
    virtual juce::Colour getMacroColour();
    virtual juce::Colour getMacroGradingColour();
    virtual juce::Colour getMacroDraggableColour();

    // The skin's archive images; empty when the archive is missing or the skin is unknown.
    juce::Image getRockerSwitchOnImage();
    juce::Image getRockerSwitchOffImage();
    juce::Image getXModCopyPasteButtonUp();
    juce::Image getXModCopyPasteButtonDown();

    const juce::Colour goldColour { 0xff998a46 };
    const juce::Colour greenColour { 0xff14c92e };
    const juce::Colour redColour { 0xffea4936 };
    const juce::Colour blackColour { juce::Colours::black };
    const juce::Colour purpleColour { 0xff7843fa };
    // The owning GUI base stores a new skin here directly, as setSkin does.
    Skin skin;
};
