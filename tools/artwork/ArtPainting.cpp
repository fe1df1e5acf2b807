/*
 * Shared painting helpers, from blank canvases up to finished button faces. The face and glow
 * painters build on softShadow and work in layers, each covering part of the one before, so the
 * order of their calls decides the look. Shadows and glows spread beyond the shape, so callers
 * must leave a margin around it or the image edge cuts them off.
 */
#include "tools/artwork/ArtPainting.h"

namespace ArtPainting
{
juce::Image paintImage (int width, int height, const Painter& painter)
{
    // The last argument clears the pixels to transparent; without it their content would be
    // undefined.
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    painter (g);
    return image;
}

juce::Image paintVerticalStrip (int frameWidth, int frameHeight, int frameCount, const FramePainter& painter)
{
    juce::Image strip (juce::Image::ARGB, frameWidth, frameHeight * frameCount, true);
    juce::Graphics g (strip);
    for (int frame = 0; frame < frameCount; ++frame)
    {
        juce::Graphics::ScopedSaveState state (g);
        // The clip is set before the origin moves, so it is given in strip coordinates: with
        // frames 61 high, frame 2 starts at y 122. The saved state undoes both after each frame,
        // or the offsets would add up.
        g.reduceClipRegion (0, frame * frameHeight, frameWidth, frameHeight);
        g.setOrigin (0, frame * frameHeight);
        painter (g, frame);
    }
    return strip;
}

void softShadow (juce::Graphics& g, const juce::Path& shape, juce::Colour colour, float radius,
                 juce::Point<float> offset)
{
    juce::Path moved (shape);
    moved.applyTransform (juce::AffineTransform::translation (offset));
    // The radius is rounded but kept at 1 or more, since a drop shadow needs a positive one. The
    // path has already been moved, so the shadow gets no offset of its own.
    juce::DropShadow (colour, juce::jmax (1, juce::roundToInt (radius)), {}).drawForPath (g, moved);
}

juce::Point<float> clockPoint (juce::Point<float> centre, float radius, float degreesFromTwelve)
{
    const auto radians = juce::degreesToRadians (degreesFromTwelve);
    // Screen y grows downwards, hence the minus: 0 degrees lies straight above the centre and 90
    // degrees to its right.
    return { centre.x + radius * std::sin (radians), centre.y - radius * std::cos (radians) };
}

void fillDisc (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour inner,
               juce::Colour outer, juce::Point<float> hotspot)
{
    // The gradient starts at the hotspot, not the disc's centre, and reaches the outer colour 1.25
    // radii away. With the hotspot in the centre, the rim is therefore 80 percent of the way to
    // the outer colour.
    const auto edge = hotspot + juce::Point<float> (radius * 1.25f, 0.0f);
    g.setGradientFill (juce::ColourGradient (inner, hotspot, outer, edge, true));
    g.fillEllipse (juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre));
}

void paintRaisedFace (juce::Graphics& g, juce::Rectangle<float> area, const Face& face)
{
    juce::Path body;
    body.addRoundedRectangle (area, face.corner);
    // Blur and offset grow with the face: at 27 pixels high the blur is 4.74, rounded to 5, and
    // the offset 1.85.
    softShadow (g, body, juce::Colours::black.withAlpha (0.55f), area.getHeight() * 0.12f + 1.5f,
                { 0.0f, area.getHeight() * 0.05f + 0.5f });

    g.setGradientFill (juce::ColourGradient::vertical (face.top, area.getY(), face.bottom, area.getBottom()));
    g.fillPath (body);

    // Light catches the upper edge; the lower edge turns away from it.
    const auto inner = area.reduced (0.75f);
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::white.withAlpha (0.55f), inner.getY(),
                                                       juce::Colours::white.withAlpha (0.0f), inner.getCentreY()));
    // The smaller corner keeps this line parallel to the outer edge. The highlight fades out at
    // half height, so the lower half gets none.
    g.drawRoundedRectangle (inner, face.corner - 0.75f, 1.0f);
    g.setColour (face.rim);
    g.drawRoundedRectangle (area.reduced (0.25f), face.corner, 0.75f);
}

void paintPressedFace (juce::Graphics& g, juce::Rectangle<float> area, const Face& face)
{
    juce::Path body;
    body.addRoundedRectangle (area, face.corner);
    softShadow (g, body, juce::Colours::black.withAlpha (0.35f), 1.5f, { 0.0f, 0.5f });

    // The raised gradient upside down and darkened, so the face seems to tilt away from the light.
    g.setGradientFill (juce::ColourGradient::vertical (face.bottom.darker (0.25f), area.getY(),
                                                       face.top.darker (0.1f), area.getBottom()));
    g.fillPath (body);

    // The rim casts its shadow into the pressed face from the top.
    juce::Graphics::ScopedSaveState state (g);
    // Without this clip the square fill below would darken the area outside the rounded corners.
    g.reduceClipRegion (body);
    // A face 27 pixels high gets a band of 4.86; faces below about 11 pixels fall back to 2.
    const auto band = juce::jmax (2.0f, area.getHeight() * 0.18f);
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::black.withAlpha (0.45f), area.getY(),
                                                       juce::Colours::black.withAlpha (0.0f), area.getY() + band));
    g.fillRect (area);
    g.setColour (face.rim);
    g.drawRoundedRectangle (area.reduced (0.25f), face.corner, 0.75f);
}

void paintGlowingStroke (juce::Graphics& g, const juce::Path& glyph, float thickness, juce::Colour core,
                         juce::Colour glow)
{
    juce::Path stroke;
    // The line is turned into an outline first, so that the shadows follow the stroke and not the
    // area the glyph encloses.
    juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (stroke, glyph);
    softShadow (g, stroke, glow, thickness * 2.2f);
    // A second, tighter glow over the wide one makes the light strongest near the line: thickness
    // 2 gives blurs of 4 and 2.
    softShadow (g, stroke, glow.withMultipliedAlpha (0.8f), thickness);
    g.setColour (core);
    g.fillPath (stroke);
}
}
