/*
 * Draws the focus corners and picks glow frames by file name, fetching each image anew per call.
 */
#include "gui/toolkit/XModOverlayImages.h"

#include "resources/ImageFetch.h"

namespace XModOverlayImages
{
void drawCorners(juce::Graphics& g, juce::Rectangle<int> area)
{
    // A small area shrinks the pieces: 12 x 30 gives 12 x 19, so left and right corners cover each
    // other.
    const int cw = juce::jmin(area.getWidth(), 19), ch = juce::jmin(area.getHeight(), 19);
    const juce::Rectangle<int> corners[] = { { area.getX(), area.getY(), cw, ch },
                                             { area.getRight() - cw, area.getY(), cw, ch },
                                             { area.getX(), area.getBottom() - ch, cw, ch },
                                             { area.getRight() - cw, area.getBottom() - ch, cw, ch } };
    for (int i = 0; i < 4; ++i)
    {
        // File numbers 1 to 4 follow the array: top left, top right, bottom left, bottom right.
        const auto image = Paths::fetchImage("xmod-focus-corner-" + juce::String(i + 1) + ".png");
        const auto& r = corners[i];
        g.drawImage(image, r.getX(), r.getY(), r.getWidth(), r.getHeight(), 0, 0, image.getWidth(),
                    image.getHeight());
    }
}

juce::String knobGlowPath(float glowAmount)
{
    // The cast truncates: 0.5 gives 49.5, so frame 0049; frame 0099 needs a full 1.
    const int n = static_cast<int>(glowAmount * 99.0f);
    return "XModKnobGlowDark/XMod knob glow dark" + juce::String(n).paddedLeft('0', 4) + ".png";
}

juce::Image knobGlow(float glowAmount)
{
    return Paths::fetchImage(knobGlowPath(glowAmount));
}
} // namespace XModOverlayImages
