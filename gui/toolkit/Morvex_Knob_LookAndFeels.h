#pragma once

#include "gui/toolkit/BaseLookImages.h"
#include "gui/toolkit/StyleSheet.h"
#include "gui/toolkit/XModOverlayImages.h"

#include <juce_gui_basics/juce_gui_basics.h>

class KVJuce_Slider;

// The look of the rotary knobs: a frame chosen by value from a 127-frame film strip over its
// shadow, the value ticks around it, and on top the product's state: XMod focus corners, XMod
// glow, thick macro ticks, the macro corona and the MIDI CC badge. Colours are read from the
// skin at every paint; the strips and overlays are shared sets, resolved once for all looks.
class Morvex_SmallKnob_LookAndFeel : public juce::LookAndFeel_V4, public StyleSheet2
{
public:
    Morvex_SmallKnob_LookAndFeel();

    void drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                          float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

    // Another strip of `frames` frames stacked downwards in place of the knob strip.
    void setKnobImage(juce::Image strip, int frames = 127);

    // Eleven ticks from 125 to 415 degrees around the knob, relative to the context's origin.
    void drawGrading(juce::Graphics& g, int x, int y, int width, int height, float thickness, juce::Colour colour);
    void drawXModCornerHighlights(juce::Graphics& g, juce::Component& slider);
    void drawXModGlow(juce::Graphics& g, int x, int y, int width, int height, const KVJuce_Slider& product);
    // A 5-px band along the arc from the value to the value plus `amount`.
    void drawMacroCorona(juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float amount,
                         float startAngle, float endAngle, juce::Slider& slider);

    const std::shared_ptr<const BaseLookImages> baseImages = BaseLookImages::shared();
    juce::Image knobImage;
    juce::Image shadowImage;
    int numFrames = 127;
    int frameHeight = 0;
    int frameWidth = 0;
    const std::shared_ptr<const XModOverlayImages> overlays = XModOverlayImages::shared();

protected:
    // The whole knob; the frame and its corona go into `frameArea`, the rest into the full area.
    void drawKnob(juce::Graphics& g, juce::Rectangle<int> area, juce::Rectangle<int> frameArea, bool withShadow,
                  float sliderPos, float startAngle, float endAngle, juce::Slider& slider);
    // The silver ticks of the large and pan-spread knobs, gold in MKII.
    juce::Colour silverOrGoldGrading();

private:
    void drawFrame(juce::Graphics& g, const juce::Image& strip, int frame, juce::Rectangle<int> area) const;
};

// The large knob: its own strip drawn inset by 5 % with its corona, no shadow, silver ticks.
class Morvex_LargeKnob_LookAndFeel : public Morvex_SmallKnob_LookAndFeel
{
public:
    void drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                          float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;
    juce::Colour getGradingColour() override { return silverOrGoldGrading(); }
};

// The pan-spread knob: the small knob with silver ticks.
class Morvex_PanSpreadKnob_LookAndFeel : public Morvex_SmallKnob_LookAndFeel
{
public:
    juce::Colour getGradingColour() override { return silverOrGoldGrading(); }
};
