#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A section's background art, drawn stretched over the section from a copy scaled once to the
// size the section covers on the screen: a repaint then copies pixels instead of resampling the
// full-size art, which would take longer than a frame at the usual window sizes.
class ScaledBackground
{
public:
    void setImage(juce::Image image)
    {
        source = std::move(image);
        scaled = {};
    }
    const juce::Image& getImage() const noexcept { return source; }

    // Fills (0, 0, width, height) of the graphics context; an empty image draws nothing.
    void draw(juce::Graphics& g, int width, int height)
    {
        if (! source.isValid() || width <= 0 || height <= 0)
            return;
        const auto pixels = g.getInternalContext().getPhysicalPixelScaleFactor();
        const auto w = juce::jmax(1, juce::roundToInt(static_cast<float>(width) * pixels));
        const auto h = juce::jmax(1, juce::roundToInt(static_cast<float>(height) * pixels));
        if (scaled.getWidth() != w || scaled.getHeight() != h)
            scaled = source.rescaled(w, h, juce::Graphics::highResamplingQuality);

        const juce::Graphics::ScopedSaveState keep(g);
        // One image pixel to one screen pixel: the copy lands on whole pixels.
        g.setImageResamplingQuality(juce::Graphics::lowResamplingQuality);
        g.drawImageTransformed(scaled, juce::AffineTransform::scale(static_cast<float>(width) / static_cast<float>(w),
                                                                    static_cast<float>(height) / static_cast<float>(h)));
    }

private:
    juce::Image source;
    juce::Image scaled;
};
