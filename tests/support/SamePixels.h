#pragma once

#include <juce_graphics/juce_graphics.h>

/** True when two images have the same bounds and every pixel alike (read through
    getPixelAt, so images of different formats compare by what they show). */
inline bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}
