/*
 * Paints the rotary knobs from film strips, with the control's modulation state layered around and
 * over them. Both drawRotarySlider versions only choose the areas and the shadow, then hand over
 * to drawKnob, which fixes the layer order and maps the value to a frame. The modulation state
 * comes from KVJuce_Slider, so another slider type gets just ticks, frame and, on the small knob,
 * the shadow.
 */
#include "gui/toolkit/Morvex_Knob_LookAndFeels.h"

#include "gui/toolkit/KVJuce_Slider.h"

namespace
{
constexpr float radiansPerDegree = 0.01745329f;

// A point on a framework arc: clockwise from twelve o'clock.
juce::Point<float> onArc(float cx, float cy, float radius, double degrees)
{
    // Sine gives x and minus cosine gives y, so 0 degrees lands at the top, (cx, cy - radius), and
    // 90 degrees at the right, (cx + radius, cy).
    const auto a = static_cast<float>(degrees) * radiansPerDegree;
    return { cx + radius * std::sin(a), cy - radius * std::cos(a) };
}
} // namespace

Morvex_SmallKnob_LookAndFeel::Morvex_SmallKnob_LookAndFeel() : shadowImage(baseImages->effectsKnobShadow)
{
    setKnobImage(baseImages->effectsKnob);
}

// Cuts the strip into equal cells: 100 by 12700 pixels with 127 frames gives cells of 100 by 100.
// A valid strip needs a frame count above zero because of the division. An invalid one sets both
// sizes to 0, and drawFrame then draws nothing, the shadow included.
void Morvex_SmallKnob_LookAndFeel::setKnobImage(juce::Image strip, int frames)
{
    knobImage = std::move(strip);
    numFrames = frames;
    frameWidth = knobImage.isValid() ? knobImage.getWidth() : 0;
    frameHeight = knobImage.isValid() ? knobImage.getHeight() / numFrames : 0;
}

void Morvex_SmallKnob_LookAndFeel::drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height,
                                                    float sliderPos, float startAngle, float endAngle,
                                                    juce::Slider& slider)
{
    const juce::Rectangle<int> area { x, y, width, height };
    drawKnob(g, area, area, true, sliderPos, startAngle, endAngle, slider);
}

void Morvex_LargeKnob_LookAndFeel::drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height,
                                                    float sliderPos, float startAngle, float endAngle,
                                                    juce::Slider& slider)
{
    const int d = static_cast<int>(static_cast<float>(width) * 0.05f);
    const juce::Rectangle<int> inset { x + d, y + d, juce::jmax(width - 2 * d, 0), juce::jmax(height - 2 * d, 0) };
    drawKnob(g, { x, y, width, height }, inset, false, sliderPos, startAngle, endAngle, slider);
}

void Morvex_SmallKnob_LookAndFeel::drawKnob(juce::Graphics& g, juce::Rectangle<int> area,
                                            juce::Rectangle<int> frameArea, bool withShadow, float sliderPos,
                                            float startAngle, float endAngle, juce::Slider& slider)
{
    auto* product = dynamic_cast<KVJuce_Slider*>(&slider);
    const int x = area.getX(), y = area.getY(), width = area.getWidth(), height = area.getHeight();

    drawGrading(g, x, y, width, height, 1.5f, getGradingColour());
    if (product != nullptr && product->isXModFocusShown())
        drawXModCornerHighlights(g, slider);

    // Positions from 0 to 1 pick frames 0 to numFrames - 1, rounded down: with 127 frames, 0.5
    // gives 63, and the last frame, 126, needs a full 1.
    const int frame = static_cast<int>(static_cast<float>(numFrames - 1) * sliderPos);
    if (withShadow)
        drawFrame(g, shadowImage, frame, area);
    if (product != nullptr && product->getGlowAmount() > 0.0f)
        drawXModGlow(g, x, y, width, height, *product);
    // The thick ticks cover the thin ones at the same angles. They go in before the frame because
    // each tick starts at the centre and the knob has to lie over its inner end.
    if (product != nullptr && product->isMacroGradingShown())
        drawGrading(g, x, y, width, height, 5.0f, getMacroGradingColour());
    drawFrame(g, knobImage, frame, frameArea);
    if (product != nullptr && product->isCoronaShown())
        drawMacroCorona(g, frameArea.getX(), frameArea.getY(), frameArea.getWidth(), frameArea.getHeight(), sliderPos,
                        product->getTotalMacroAmount(), startAngle, endAngle, slider);

    if (product != nullptr && product->isMidiLearning())
    {
        const float m = static_cast<float>(width) * 0.2f;
        const float w = juce::jmax(static_cast<float>(slider.getWidth()) - 2.0f * m, 0.0f);
        const float h = juce::jmax(static_cast<float>(slider.getHeight()) - 2.0f * m, 0.0f);
        product->drawMidiCCNumber(g, { m, m, w, h }, 0.8f * h);
    }
}

void Morvex_SmallKnob_LookAndFeel::drawFrame(juce::Graphics& g, const juce::Image& strip, int frame,
                                             juce::Rectangle<int> area) const
{
    if (frameWidth <= 0 || frameHeight <= 0 || ! strip.isValid())
        return;
    // Cells are measured on the knob strip alone, so the shadow strip must share their size and
    // order. With cells 100 high, frame 63 starts at row 6300.
    g.drawImage(strip, area.getX(), area.getY(), area.getWidth(), area.getHeight(), 0, frame * frameHeight,
                frameWidth, frameHeight);
}

void Morvex_SmallKnob_LookAndFeel::drawGrading(juce::Graphics& g, int, int, int width, int height, float thickness,
                                               juce::Colour colour)
{
    const auto cx = static_cast<float>(width / 2);
    const auto cy = static_cast<float>(height) * 0.5f;
    const auto r = static_cast<float>(width) * 0.48f;
    const juce::PathStrokeType stroke(thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded);

    g.setColour(colour);
    // These angles run clockwise from three o'clock, unlike those of onArc: 125 lies at the lower
    // left, the sixth tick, 270, at the top, and 415 at the lower right.
    for (int d = 125; d <= 415; d += 29)
    {
        const float a = static_cast<float>(d) * radiansPerDegree;
        juce::Path tick;
        tick.startNewSubPath(cx, cy);
        tick.lineTo(cx + r * std::cos(a), cy + r * std::sin(a));
        g.strokePath(tick, stroke);
    }
}

void Morvex_SmallKnob_LookAndFeel::drawXModCornerHighlights(juce::Graphics& g, juce::Component& slider)
{
    overlays->drawCorners(g, slider.getLocalBounds());
}

// The frame for the glow amount is the one the control resolved when it took the amount.
void Morvex_SmallKnob_LookAndFeel::drawXModGlow(juce::Graphics& g, int x, int y, int width, int height,
                                                const KVJuce_Slider& product)
{
    const auto& glow = product.getGlowFrame();
    g.drawImage(glow, x, y, width, height, 0, 0, glow.getWidth(), glow.getHeight());
}

void Morvex_SmallKnob_LookAndFeel::drawMacroCorona(juce::Graphics& g, int x, int y, int width, int height,
                                                   float sliderPos, float amount, float, float, juce::Slider&)
{
    const auto cx = static_cast<float>(x + width / 2);
    const auto cy = static_cast<float>(y + height / 2);
    // The radius is measured from y 0 of the context, not from the area's own top, so the large
    // knob's inset does not shrink it: a 100 px square at y 0 has cy 50, and inset by 5 it has 5 +
    // 90 / 2 = 50, giving radii of 42 and 37 both times.
    const float outer = cy - 8.0f, inner = outer - 5.0f;
    // The clamp stops the band at the end of the travel: 0.9 plus 0.3 ends at 1. The angles below
    // count clockwise from twelve o'clock, so 0 is at 225, 0.5 at 360 (the top) and 1 at 495.
    const float end = juce::jlimit(0.0f, 1.0f, sliderPos + amount);
    const double a1 = sliderPos * 270.0 + 225.0;
    const double a2 = end * 270.0 + 225.0;

    juce::Path band;
    band.addCentredArc(cx, cy, outer, outer, 0.0f, static_cast<float>(a1) * radiansPerDegree,
                       static_cast<float>(a2) * radiansPerDegree, true);
    band.lineTo(onArc(cx, cy, inner, a2));
    band.addCentredArc(cx, cy, inner, inner, 0.0f, static_cast<float>(a2) * radiansPerDegree,
                       static_cast<float>(a1) * radiansPerDegree, false);
    band.closeSubPath();

    // Beyond 0.15 the gradient's end stays at that distance from the value, so a stronger macro
    // lengthens the band without stretching the colour change. From 0.5 with an amount of 0.4, the
    // band ends at 468 degrees while the gradient aims at 400.5.
    double aim = a2;
    if (amount > 0.15f)
        aim = (sliderPos + 0.15) * 270.0 + 225.0;
    else if (amount < -0.15f)
        aim = (sliderPos - 0.15) * 270.0 + 225.0;

    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff000000), onArc(cx, cy, outer, a1), getMacroColour(),
                                           onArc(cx, cy, inner, aim), false));
    g.fillPath(band);
}

juce::Colour Morvex_SmallKnob_LookAndFeel::silverOrGoldGrading()
{
    return skin == MKII ? goldColour : juce::Colours::white.darker(0.4f);
}
