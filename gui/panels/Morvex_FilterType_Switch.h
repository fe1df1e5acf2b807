#pragma once

#include "gui/toolkit/KV_MidiMappable_GUI_Base.h"
#include "gui/toolkit/SliderAttachment.h"

#include <array>
#include <memory>

// The three-position filter model switch (values 0, 1, 2 from top to bottom): a press or a
// drag selects the band under the mouse, the whole press being one gesture; it draws the
// face of the current value unscaled, and the controller badge while learning.
class Morvex_FilterType_Switch : public juce::Slider, public KV_MidiMappable_GUI_Base
{
public:
    Morvex_FilterType_Switch();
    ~Morvex_FilterType_Switch() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;

    std::array<juce::Image, 3> faces;
    std::array<juce::Rectangle<int>, 3> bands; // top, middle, bottom
    std::unique_ptr<SliderAttachment> attachment;

private:
    void selectBandAt(juce::Point<float> position);

    std::unique_ptr<juce::Slider::ScopedDragNotification> gesture;
};
