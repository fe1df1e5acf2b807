#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

// The drawing tools all the control artwork shares: blank canvases, vertical film
// strips, soft shadows and glows, and the bevelled faces of buttons and switches. Keeping them
// in one place gives every face the same light (from above) and the same edge treatment.
namespace ArtPainting
{
using Painter = std::function<void (juce::Graphics&)>;
using FramePainter = std::function<void (juce::Graphics&, int frame)>;

// A transparent canvas of the given size, painted by the painter.
juce::Image paintImage (int width, int height, const Painter& painter);

// frameCount frames stacked top to bottom; each frame is painted with its own origin at the
// frame's top-left corner and clipped to the frame.
juce::Image paintVerticalStrip (int frameWidth, int frameHeight, int frameCount, const FramePainter& painter);

// A blurred copy of the path's shape in the colour, moved by the offset, under the path.
void softShadow (juce::Graphics& g, const juce::Path& shape, juce::Colour colour, float radius,
                 juce::Point<float> offset = {});

// The point at the given radius, at an angle in degrees clockwise from twelve o'clock.
juce::Point<float> clockPoint (juce::Point<float> centre, float radius, float degreesFromTwelve);

// A radial fill from the inner colour at the centre to the outer colour at the radius.
void fillDisc (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour inner,
               juce::Colour outer, juce::Point<float> hotspot);

// A rounded face lit from above: a gradient body, a bright top edge and a dark lower edge.
struct Face
{
    juce::Colour top, bottom, rim;
    float corner = 4.0f;
};
void paintRaisedFace (juce::Graphics& g, juce::Rectangle<float> area, const Face& face);
// The same face pushed in: darker, its shadow along the top inner edge.
void paintPressedFace (juce::Graphics& g, juce::Rectangle<float> area, const Face& face);

// A stroked glyph with a coloured glow around it, for lit icons.
void paintGlowingStroke (juce::Graphics& g, const juce::Path& glyph, float thickness, juce::Colour core,
                         juce::Colour glow);
}
