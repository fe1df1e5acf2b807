/*
 * Paints control faces as new transparent ARGB images of fixed pixel size, keeping no state
 * between calls. Two helpers make rounded paths and shade them from top to bottom for the slider,
 * switch and pad, while the caption is text alone. Painting runs from back to front, so moving a
 * step changes what covers what.
 */
#include "tools/artwork/PanelArtImages.h"

#include "tools/artwork/PanelArtFonts.h"

namespace
{
// A corner of 0 gives a plain rectangle, so square areas can go through fillVertical as paths too.
juce::Path roundedBox(juce::Rectangle<float> r, float corner)
{
    juce::Path p;
    p.addRoundedRectangle(r, corner);
    return p;
}

// The gradient spans the shape's own bounds, so both colours are reached in full at its top and
// bottom edges wherever it sits.
void fillVertical(juce::Graphics& g, const juce::Path& shape, juce::Colour top, juce::Colour bottom)
{
    const auto b = shape.getBounds();
    g.setGradientFill(juce::ColourGradient(top, 0.0f, b.getY(), bottom, 0.0f, b.getBottom(), false));
    g.fillPath(shape);
}
} // namespace

namespace PanelArtImages
{
// The body runs from 3 to 47 down the 50 pixel image, so its middle is 25, the image's own middle.
// Moving the body alone would put the value line off its centre.
juce::Image sliderTop(juce::Colour cap)
{
    juce::Image image(juce::Image::ARGB, 43, 50, true);
    juce::Graphics g(image);
    const juce::Rectangle<float> body(3.0f, 3.0f, 37.0f, 44.0f);
    const auto outline = roundedBox(body, 4.0f);
    juce::DropShadow(juce::Colours::black.withAlpha(0.6f), 4, { 0, 2 }).drawForPath(g, outline);

    // Two faces meeting at the centre line: the upper one catches the light, the lower one is in shade.
    const float centre = 25.0f;
    {
        // The clip gives the square-cornered halves the body's rounded corners. It must end before
        // the outline is stroked, because half of that line's width lies outside the path and
        // would be cut off.
        juce::Graphics::ScopedSaveState state(g);
        g.reduceClipRegion(outline);
        fillVertical(g, roundedBox(body.withBottom(centre), 0.0f), cap.brighter(0.45f), cap);
        fillVertical(g, roundedBox(body.withTop(centre), 0.0f), cap.darker(0.25f), cap.darker(0.75f));
        // Grip ridges on both faces.
        for (float y : { 9.0f, 14.0f, 19.0f, 31.0f, 36.0f, 41.0f })
        {
            g.setColour(juce::Colours::black.withAlpha(0.28f));
            g.fillRect(body.getX() + 4.0f, y, body.getWidth() - 8.0f, 1.0f);
            g.setColour(juce::Colours::white.withAlpha(0.18f));
            g.fillRect(body.getX() + 4.0f, y + 1.0f, body.getWidth() - 8.0f, 1.0f);
        }
        g.setColour(juce::Colours::white.withAlpha(0.5f));
        g.fillRect(body.getX(), body.getY(), body.getWidth(), 1.5f);
    }
    // The value line contrasts with the cap, dark on a light one and white on a dark one. It
    // covers 23.5 to 26.5, over the seam of the two faces.
    const bool lightCap = cap.getPerceivedBrightness() > 0.62f;
    g.setColour(lightCap ? juce::Colour(0xff1a1a1a) : juce::Colours::white);
    g.fillRect(body.getX() + 1.0f, centre - 1.5f, body.getWidth() - 2.0f, 3.0f);
    g.setColour(juce::Colours::black.withAlpha(0.7f));
    g.strokePath(outline, juce::PathStrokeType(1.0f));
    return image;
}

juce::Image filterTypeFace(int position, bool gold)
{
    constexpr float width = 41.0f, height = 147.0f, band = 49.0f;
    juce::Image image(juce::Image::ARGB, (int) width, (int) height, true);
    juce::Graphics g(image);

    const juce::Colour plateTop = gold ? juce::Colour(0xff242424) : juce::Colour(0xffececea);
    const juce::Colour plateBottom = gold ? juce::Colour(0xff101010) : juce::Colour(0xffc6c6c4);
    const juce::Colour mark = gold ? juce::Colour(0xff998a46) : juce::Colour(0xff5a5a59);
    const juce::Colour leverTop = gold ? juce::Colour(0xffcbb866) : juce::Colours::white;
    const juce::Colour leverBottom = gold ? juce::Colour(0xff6d6232) : juce::Colour(0xffb9b9b7);

    const auto plate = roundedBox({ 0.5f, 0.5f, width - 1.0f, height - 1.0f }, 5.0f);
    fillVertical(g, plate, plateTop, plateBottom);
    g.setColour(gold ? mark.withAlpha(0.8f) : juce::Colours::black.withAlpha(0.45f));
    g.strokePath(plate, juce::PathStrokeType(1.0f));

    const juce::Rectangle<float> slot(width * 0.5f - 3.5f, 8.0f, 7.0f, height - 16.0f);
    g.setColour(juce::Colour(0xff050505));
    g.fillRoundedRectangle(slot, 3.5f);
    for (int i = 0; i < 3; ++i)
    {
        const float y = band * ((float) i + 0.5f);
        g.setColour(mark);
        g.fillRect(4.0f, y - 1.0f, 8.0f, 2.0f);
        g.fillRect(width - 12.0f, y - 1.0f, 8.0f, 2.0f);
    }

    // Each band is 49 high, so positions 0, 1 and 2 centre the lever at 24.5, 73.5 and 122.5,
    // level with the marks. The clamp draws anything below 0 as 0 and anything above 2 as 2.
    const float centre = band * ((float) juce::jlimit(0, 2, position) + 0.5f);
    const auto lever = roundedBox({ 6.0f, centre - 13.0f, width - 12.0f, 26.0f }, 4.0f);
    juce::DropShadow(juce::Colours::black.withAlpha(0.7f), 5, { 0, 3 }).drawForPath(g, lever);
    fillVertical(g, lever, leverTop, leverBottom);
    for (float dy : { -6.0f, 0.0f, 6.0f })
    {
        g.setColour(juce::Colours::black.withAlpha(0.35f));
        g.fillRect(10.0f, centre + dy - 0.5f, width - 20.0f, 1.0f);
    }
    g.setColour(juce::Colours::black.withAlpha(0.6f));
    g.strokePath(lever, juce::PathStrokeType(1.0f));
    return image;
}

juce::Image pressurePad(bool pressed)
{
    juce::Image image(juce::Image::ARGB, 99, 113, true);
    juce::Graphics g(image);
    // Both bodies end at 106 at the bottom. Pressing takes 4 off the top and 2 off each side, and
    // the shadow gets shorter and fainter to match.
    const auto body = pressed ? juce::Rectangle<float>(6.0f, 7.0f, 87.0f, 99.0f) : juce::Rectangle<float>(4.0f, 3.0f, 91.0f, 103.0f);
    const auto outline = roundedBox(body, 16.0f);
    juce::DropShadow(juce::Colours::black.withAlpha(pressed ? 0.4f : 0.65f), pressed ? 3 : 7, { 0, pressed ? 1 : 4 })
        .drawForPath(g, outline);
    fillVertical(g, outline, pressed ? juce::Colour(0xff343434) : juce::Colour(0xff5d5d5d),
                 pressed ? juce::Colour(0xff1b1b1b) : juce::Colour(0xff2b2b2b));

    // A shallow dish in the middle of the rubber: shade at the centre, light on the rim.
    const auto centre = body.getCentre();
    g.setGradientFill(juce::ColourGradient(juce::Colours::black.withAlpha(pressed ? 0.35f : 0.22f), centre.x, centre.y,
                                           juce::Colours::transparentBlack, centre.x, body.getY() + 6.0f, true));
    g.fillRoundedRectangle(body.reduced(8.0f), 12.0f);
    // The white fades out by the middle, so only the upper half of the rim is lit. The corner of
    // 14.5 is the outline's 16 less the inset of 1.5, which keeps the two curves parallel.
    g.setGradientFill(juce::ColourGradient(juce::Colours::white.withAlpha(pressed ? 0.12f : 0.35f), 0.0f, body.getY(),
                                           juce::Colours::white.withAlpha(0.0f), 0.0f, body.getCentreY(), false));
    g.strokePath(roundedBox(body.reduced(1.5f), 14.5f), juce::PathStrokeType(2.0f));
    g.setColour(juce::Colours::black.withAlpha(0.8f));
    g.strokePath(outline, juce::PathStrokeType(1.0f));
    return image;
}

juce::Image clearLabel(juce::Colour ink)
{
    // The size of the clear button's caption band, in the printed captions' type size.
    juce::Image image(juce::Image::ARGB, 69, 22, true);
    juce::Graphics g(image);
    g.setFont(PanelArtFonts::labelFont(17.6f, EmbeddedFontFaces::Weight::semiBold));
    // A dark rim, so the white ink also reads on the white skin's face.
    g.setColour(juce::Colours::black.withAlpha(0.6f));
    // Four copies, each shifted by one pixel, build the rim. They share the ink pass's font and
    // fit settings so the glyphs line up, and the ink comes last to leave just the edges dark.
    for (const auto& offset : { juce::Point<int>(-1, 0), juce::Point<int>(1, 0), juce::Point<int>(0, -1), juce::Point<int>(0, 1) })
        g.drawFittedText("CLEAR", image.getBounds() + offset, juce::Justification::centred, 1, 0.9f);
    g.setColour(ink);
    g.drawFittedText("CLEAR", image.getBounds(), juce::Justification::centred, 1, 0.9f);
    return image;
}
} // namespace PanelArtImages
