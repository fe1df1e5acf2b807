#pragma once

#include "gui/toolkit/KV_CustomComponent.h"
#include "gui/toolkit/KV_MidiMappable_GUI_Base.h"

// A pressure pad: pressed and dragged up or down it moves its value (250 pixels sweep the
// whole range, sideways movement counts for nothing) and springs back to its rest value when
// released. Its listeners hear every change at once.
class Morvex_PPC_Slider : public KV_CustomComponent, public KV_MidiMappable_GUI_Base
{
public:
    Morvex_PPC_Slider();

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;

    bool isPressed() const noexcept { return pressed; }

    const juce::Image upImage, downImage;

private:
    void changed() { handleAsyncUpdate(); }

    juce::Point<float> positionAtPress;
    float valueAtPress = 0.0f;
    bool pressed = false;
};
