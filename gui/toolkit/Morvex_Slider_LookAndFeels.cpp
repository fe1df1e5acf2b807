/*
 * Paints the vertical sliders in one graphics context: first the state behind the thumb, then the
 * thumb, then the MIDI number. The track geometry is worked out from the slider's own height and
 * shared by the glow and the corona bar. Drawing the thumb also records its bounds in the slider.
 * A slider that is not a KVJuce_Slider gets nothing drawn.
 */
#include "gui/toolkit/Morvex_Slider_LookAndFeels.h"

#include "gui/toolkit/KVJuce_Slider.h"

namespace
{
void drawStretched(juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> area)
{
    g.drawImage(image, area.getX(), area.getY(), area.getWidth(), area.getHeight(), 0, 0, image.getWidth(),
                image.getHeight());
}
} // namespace

Morvex_Slider_LookAndFeel::Morvex_Slider_LookAndFeel() : StyleSheet2(MKIII) {}

void Morvex_Slider_LookAndFeel::drawLinearSlider(juce::Graphics& g, int x, int y, int width, int height,
                                                 float sliderPos, float minSliderPos, float maxSliderPos,
                                                 juce::Slider::SliderStyle style, juce::Slider& slider)
{
    drawLinearSliderBackground(g, x, y - 15, width, height + 20, sliderPos, minSliderPos, maxSliderPos, style, slider);
    drawLinearSliderThumb(g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);

    if (auto* product = dynamic_cast<KVJuce_Slider*>(&slider); product != nullptr && product->isMidiLearning())
    {
        const float m = static_cast<float>(height) * 0.6f;
        const float w = juce::jmax(static_cast<float>(slider.getWidth()), 0.0f);
        product->drawMidiCCNumber(g, { 0.0f, m, w, juce::jmax(static_cast<float>(slider.getHeight()) - 2.0f * m, 0.0f) },
                                  0.9f * w);
    }
}

void Morvex_Slider_LookAndFeel::drawLinearSliderBackground(juce::Graphics& g, int x, int, int width, int,
                                                           float sliderPos, float, float, juce::Slider::SliderStyle,
                                                           juce::Slider& slider)
{
    auto* product = dynamic_cast<KVJuce_Slider*>(&slider);
    if (product == nullptr)
        return;

    const int W = slider.getWidth(), H = slider.getHeight();
    // With H at 200, t is 163, so the track starts at 33 and is 130 long. A short slider ends up
    // with length 0 instead of a negative one: at 50, t is 13 and the track starts there.
    const int t = juce::jmax(H - 33, 0) - 4;
    const int trackTop = juce::jmin(t, 33);
    const int trackLength = juce::jmax(t - 33, 0);

    if (product->isXModFocusShown())
        overlays->drawCorners(g, { 0, 20, juce::jmax(W, 0), juce::jmax(H - 40, 0) });
    if (product->isMacroGradingShown())
        highlightGrading(g, product);

    if (product->getGlowAmount() > 0.0f)
    {
        const juce::Rectangle<int> glowArea { 19, trackTop - 3, juce::jmax(juce::jmax(W, 0) - 36, 0), trackLength + 6 };
        drawStretched(g, overlays->sliderStaticGlow, glowArea);
        g.setOpacity(0.3f + 0.7f * product->getGlowAmount());
        drawStretched(g, overlays->sliderGlow, glowArea);
        // Images are drawn with the context's opacity, so without this reset a thumb drawn next
        // could turn translucent.
        g.setOpacity(1.0f);
    }

    if (product->isCoronaShown())
        drawCoronaBar(g, x, width, sliderPos, trackTop, trackLength, *product);
}

void Morvex_Slider_LookAndFeel::drawCoronaBar(juce::Graphics& g, int x, int width, float sliderPos, int trackTop,
                                              int trackLength, KVJuce_Slider& slider)
{
    const float s = slider.getTotalMacroAmount();
    const auto barX = static_cast<float>(x + width / 4 + 2);
    const auto p = static_cast<float>(slider.valueToProportionOfLength(slider.getValue()));
    const auto L = static_cast<float>(trackLength);

    // A smaller y is a higher value, so a positive amount subtracts. With sliderPos 98, L 130 and
    // p 0.5, an amount of 0.2 gives 98 - 23.8 - 7.5 = 66.7, and -0.2 gives 98 + 23 + 5.5 = 126.5.
    // The clamp below keeps the end on the track.
    float e = s > 0.0f ? sliderPos - s * (L - 11.0f) - 15.0f * p : sliderPos + std::abs(s) * (L - 15.0f) + 11.0f * (1.0f - p);
    e = juce::jlimit(static_cast<float>(trackTop), static_cast<float>(trackTop + trackLength), e);

    // Up to 0.15 the gradient ends with the bar; beyond that it reaches the macro colour 40 px
    // from sliderPos, however long the bar is.
    float y2 = e;
    if (s > 0.15f)
        y2 = sliderPos - 40.0f;
    else if (s < -0.15f)
        y2 = sliderPos + 40.0f;

    g.setGradientFill(juce::ColourGradient(juce::Colour(0x00ffffff), barX, sliderPos, getMacroColour(), barX, y2, false));
    if (s > 0.0f)
        g.fillRect(juce::Rectangle<float>(barX, e, 6.0f, sliderPos - e));
    else
        g.fillRect(juce::Rectangle<float>(barX, sliderPos, 6.0f, e - sliderPos));
}

void Morvex_Slider_LookAndFeel::drawLinearSliderThumb(juce::Graphics& g, int, int, int, int, float sliderPos, float,
                                                      float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    auto* product = dynamic_cast<KVJuce_Slider*>(&slider);
    if (product == nullptr)
        return;

    const auto& thumb = product->thumbImage;
    const float tw = thumb.isValid() ? static_cast<float>(thumb.getWidth()) : 0.0f;
    const float th = thumb.isValid() ? static_cast<float>(thumb.getHeight()) : 0.0f;
    const float top = sliderPos - 0.5f * th;
    // Stored even without an image, then with zero size, so that no bounds of an earlier thumb
    // remain. The stored top stays fractional while the drawing cuts it: a thumb 41 high at 100
    // stores 79.5 and is drawn at 79.
    product->storeThumbBounds({ 15.0f, top, tw, th });
    if (thumb.isValid())
        g.drawImageAt(thumb, 15, static_cast<int>(top));
}

int Morvex_Slider_LookAndFeel::getSliderThumbRadius(juce::Slider& slider)
{
    auto* product = dynamic_cast<KVJuce_Slider*>(&slider);
    if (product == nullptr || ! product->thumbImage.isValid())
        return 0;
    // JUCE's default layout shortens the slider's travel by this radius at both ends, so a change
    // here shifts the sliderPos values the drawing receives. A thumb 45 high gives 30.
    return static_cast<int>(static_cast<float>(product->thumbImage.getHeight()) / 1.5f);
}

void Morvex_Slider_LookAndFeel::highlightGrading(juce::Graphics& g, KVJuce_Slider* slider)
{
    drawGradingImage(g, *slider, 27);
}

void Morvex_XMod_Slider_LookAndFeel::highlightGrading(juce::Graphics& g, KVJuce_Slider* slider)
{
    drawGradingImage(g, *slider, 32);
}

void Morvex_Slider_LookAndFeel::drawGradingImage(juce::Graphics& g, KVJuce_Slider& slider, int topLimit)
{
    const auto& image = overlays->grading(skin);
    const int v = slider.getHeight() - 32;
    // v is the image's lower edge. At a height of 200 with a limit of 27 the image fills 27 to
    // 168; at 59 or less, v does not exceed top and nothing is drawn.
    const int top = juce::jmin(v, topLimit);
    if (v > top)
        drawStretched(g, image, { 10, top, 55, v - top });
}
