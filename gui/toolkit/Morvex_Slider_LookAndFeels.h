#pragma once

#include "gui/toolkit/StyleSheet.h"
#include "gui/toolkit/XModOverlayImages.h"

#include <juce_gui_basics/juce_gui_basics.h>

class KVJuce_Slider;

// The look of the vertical sliders: the thumb image (whose bounds it stores in the slider, so
// a press can tell thumb from track), and behind it the XMod focus corners, the macro grading
// image, the XMod glow and the macro corona bar; the MIDI CC badge on top. Starts in MKIII.
// The overlays are fetched once, at construction; the grading follows the skin from those held.
class Morvex_Slider_LookAndFeel : public juce::LookAndFeel_V4, public StyleSheet2
{
public:
    Morvex_Slider_LookAndFeel();

    void drawLinearSlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                          float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                          juce::Slider& slider) override;
    void drawLinearSliderBackground(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                    float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                    juce::Slider& slider) override;
    void drawLinearSliderThumb(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                               float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                               juce::Slider& slider) override;
    int getSliderThumbRadius(juce::Slider& slider) override;

    // The macro grading image of a slider, from 27 px down to 32 px above its bottom.
    virtual void highlightGrading(juce::Graphics& g, KVJuce_Slider* slider);

    const std::shared_ptr<const XModOverlayImages> overlays = XModOverlayImages::shared();

protected:
    void drawGradingImage(juce::Graphics& g, KVJuce_Slider& slider, int topLimit);

private:
    void drawCoronaBar(juce::Graphics& g, int x, int width, float sliderPos, int trackTop, int trackLength,
                       KVJuce_Slider& slider);
};

// The XMod editor's sliders: their grading image starts 32 px down.
class Morvex_XMod_Slider_LookAndFeel : public Morvex_Slider_LookAndFeel
{
public:
    void highlightGrading(juce::Graphics& g, KVJuce_Slider* slider) override;
};
