/*
 * Loads and hands out one shared set of modulation overlays. Corners, slider glows and gradings
 * are fetched on construction, while knob glow frames fill in on demand, which is why knobGlow is
 * not const.
 */
#include "gui/toolkit/XModOverlayImages.h"

#include "gui/toolkit/SharedPerImageHandle.h"

#include "resources/ImageFetch.h"

XModOverlayImages::XModOverlayImages()
    : sliderStaticGlow(Paths::fetchImage("xmod slider static glow new.png")),
      sliderGlow(Paths::fetchImage("xmod slider glow new.png")),
      gradingPurple(Paths::fetchImage("channel grading purple (GR).png")),
      gradingGreen(Paths::fetchImage("channel grading green (GR).png"))
{
    for (int i = 0; i < 4; ++i)
        corners[static_cast<size_t>(i)] = Paths::fetchImage("xmod-focus-corner-" + juce::String(i + 1) + ".png");
}

std::shared_ptr<XModOverlayImages> XModOverlayImages::shared()
{
    // The constructor is private, so the set is made by a lambda in this member, which may call
    // it.
    return sharedPerImageHandle<XModOverlayImages>([] { return new XModOverlayImages(); });
}

void XModOverlayImages::drawCorners(juce::Graphics& g, juce::Rectangle<int> area) const
{
    // Corners shrink with a small area and overlap below 38 pixels: at width 30 they span 0 to 19
    // and 11 to 30. The order of places must match the image numbers 1 to 4.
    const int cw = juce::jmin(area.getWidth(), 19), ch = juce::jmin(area.getHeight(), 19);
    const juce::Rectangle<int> places[] = { { area.getX(), area.getY(), cw, ch },
                                            { area.getRight() - cw, area.getY(), cw, ch },
                                            { area.getX(), area.getBottom() - ch, cw, ch },
                                            { area.getRight() - cw, area.getBottom() - ch, cw, ch } };
    for (size_t i = 0; i < corners.size(); ++i)
    {
        const auto& image = corners[i];
        const auto& r = places[i];
        g.drawImage(image, r.getX(), r.getY(), r.getWidth(), r.getHeight(), 0, 0, image.getWidth(),
                    image.getHeight());
    }
}

const juce::Image& XModOverlayImages::knobGlow(float glowAmount)
{
    // Truncates, then clamps: 0.5 gives 49.5, so frame 0049; 1.2 gives 118, held at 99.
    const int n = juce::jlimit(0, knobGlowFrames - 1, static_cast<int>(glowAmount * 99.0f));
    const auto i = static_cast<size_t>(n);
    // Most knobs never glow: a frame is decoded when first asked for, never again.
    if (! knobGlowResolved[i])
    {
        knobGlows[i] = Paths::fetchImage("XModKnobGlowDark/XMod knob glow dark" + juce::String(n).paddedLeft('0', 4) + ".png");
        // The flag marks the slot as done even if the image came back empty, so paints do not
        // repeat the fetch.
        knobGlowResolved[i] = true;
    }
    return knobGlows[i];
}

const juce::Image& XModOverlayImages::grading(StyleSheet2::Skin skin) const
{
    return skin == StyleSheet2::MKI ? gradingPurple : gradingGreen;
}
