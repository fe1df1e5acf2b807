#include "tools/artwork/ArtPainting.h"
#include "tools/artwork/ControlArtGroups.h"

// The rotary film strips: frame k of a knob turns its pointer to 225 + 270 k / 126 degrees
// clockwise from twelve, so frame 0 points lower left, frame 63 straight up, frame 126 lower
// right. Knob bodies keep within 0.40 of their width (0.445 for the large knob, which its
// look-and-feel draws inset), so the value ticks drawn around them show their outer ends.
namespace
{
using namespace ArtPainting;

constexpr int knobFrames = 127;
constexpr int smallKnobSize = 91;  // the effect, envelope, macro and pan knobs
constexpr int largeKnobSize = 119; // the 131-unit knobs less their 5 % inset
constexpr int octaveFrames = 99;

float pointerAngle (int frame) { return 225.0f + 270.0f * (float) frame / (float) (knobFrames - 1); }

void strokeRadial (juce::Graphics& g, juce::Point<float> centre, float from, float to, float angle, float width)
{
    g.drawLine ({ clockPoint (centre, from, angle), clockPoint (centre, to, angle) }, width);
}

// The grip ridges turn with the knob; each is lit by how squarely it faces the light above.
void paintRidges (juce::Graphics& g, juce::Point<float> centre, float inner, float outer, int count, float angle,
                  float width)
{
    for (int i = 0; i < count; ++i)
    {
        const auto a = angle + 360.0f * (float) i / (float) count;
        const auto lit = 0.5f + 0.5f * std::cos (juce::degreesToRadians (a));
        g.setColour (juce::Colours::white.withAlpha (0.05f + 0.16f * lit));
        strokeRadial (g, centre, inner, outer, a, width);
        g.setColour (juce::Colours::black.withAlpha (0.35f));
        strokeRadial (g, centre, inner, outer, a + 180.0f / (float) count, width);
    }
}

void paintSmallKnob (juce::Graphics& g, int frame)
{
    const auto w = (float) smallKnobSize;
    const juce::Point<float> c (w * 0.5f, w * 0.5f);
    const auto angle = pointerAngle (frame);
    const auto body = w * 0.40f, cap = w * 0.285f;

    // Skirt: dark graphite, lit from above, with fine grip ridges that turn.
    fillDisc (g, c, body, juce::Colour (0xff45484d), juce::Colour (0xff0d0e10), c.translated (-w * 0.08f, -w * 0.16f));
    paintRidges (g, c, cap + 2.5f, body - 1.0f, 36, angle, 1.0f);
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::white.withAlpha (0.45f), c.y - body,
                                                       juce::Colours::white.withAlpha (0.0f), c.y + body * 0.2f));
    g.drawEllipse (juce::Rectangle<float> (body * 2.0f - 1.0f, body * 2.0f - 1.0f).withCentre (c), 1.0f);

    // Cap: brushed aluminium on a bevel that throws a small shadow onto the skirt.
    juce::Path capShape;
    capShape.addEllipse (juce::Rectangle<float> (cap * 2.0f, cap * 2.0f).withCentre (c));
    softShadow (g, capShape, juce::Colours::black.withAlpha (0.7f), 3.0f, { 0.0f, 1.5f });
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xffeef0f2), c.y - cap,
                                                       juce::Colour (0xff7d8186), c.y + cap));
    g.fillPath (capShape);
    const auto face = cap - 2.0f;
    fillDisc (g, c, face, juce::Colour (0xffd9dcdf), juce::Colour (0xffa4a8ad), c.translated (-w * 0.05f, -w * 0.1f));
    for (int ring = 1; ring < 6; ++ring) // the brushing: faint concentric turns
    {
        g.setColour (juce::Colours::white.withAlpha (ring % 2 == 0 ? 0.10f : 0.05f));
        g.drawEllipse (juce::Rectangle<float> (face * 0.32f * (float) ring, face * 0.32f * (float) ring).withCentre (c), 0.8f);
    }
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.drawEllipse (juce::Rectangle<float> (cap * 2.0f, cap * 2.0f).withCentre (c), 0.8f);

    // Pointer: an engraved line on the cap running out into a bright line on the skirt.
    g.setColour (juce::Colour (0xff303236));
    strokeRadial (g, c, face * 0.25f, face - 1.0f, angle, 2.2f);
    juce::Path pointer;
    pointer.startNewSubPath (clockPoint (c, cap + 1.5f, angle));
    pointer.lineTo (clockPoint (c, body - 1.5f, angle));
    paintGlowingStroke (g, pointer, 2.6f, juce::Colours::white, juce::Colours::white.withAlpha (0.35f));
}

void paintSmallKnobShadow (juce::Graphics& g)
{
    const auto w = (float) smallKnobSize;
    juce::Path disc;
    disc.addEllipse (juce::Rectangle<float> (w * 0.80f, w * 0.80f).withCentre ({ w * 0.5f, w * 0.5f }));
    softShadow (g, disc, juce::Colours::black.withAlpha (0.55f), w * 0.06f, { 0.0f, w * 0.035f });
    softShadow (g, disc, juce::Colours::black.withAlpha (0.35f), w * 0.02f, { 0.0f, w * 0.012f });
}

// The knurled edge: a scalloped outline whose teeth turn with the knob.
juce::Path knurledOutline (juce::Point<float> c, float radius, float depth, int teeth, float angle)
{
    juce::Path outline;
    constexpr int steps = 360;
    for (int i = 0; i <= steps; ++i)
    {
        const auto a = 360.0f * (float) i / (float) steps;
        const auto r = radius - depth * (0.5f + 0.5f * std::cos (juce::degreesToRadians ((a - angle) * (float) teeth)));
        const auto p = clockPoint (c, r, a);
        if (i == 0)
            outline.startNewSubPath (p);
        else
            outline.lineTo (p);
    }
    outline.closeSubPath();
    return outline;
}

void paintLargeKnob (juce::Graphics& g, int frame)
{
    const auto w = (float) largeKnobSize;
    const juce::Point<float> c (w * 0.5f, w * 0.5f);
    const auto angle = pointerAngle (frame);
    const auto body = w * 0.445f, skirt = w * 0.385f, cap = w * 0.255f;

    // Its own shadow, knurled black edge and glossy skirt: the old console knob.
    const auto edge = knurledOutline (c, body, 1.6f, 48, angle);
    softShadow (g, edge, juce::Colours::black.withAlpha (0.6f), w * 0.04f, { 0.0f, w * 0.02f });
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff4a4b4f), c.y - body,
                                                       juce::Colour (0xff050506), c.y + body));
    g.fillPath (edge);
    fillDisc (g, c, skirt, juce::Colour (0xff2e2f33), juce::Colour (0xff09090a), c.translated (0.0f, -w * 0.2f));
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::white.withAlpha (0.3f), c.y - skirt,
                                                       juce::Colours::white.withAlpha (0.0f), c.y));
    g.drawEllipse (juce::Rectangle<float> (skirt * 2.0f, skirt * 2.0f).withCentre (c), 1.2f);

    // Scale dots printed on the skirt turn with it, as on a real dial.
    for (int dot = 0; dot <= 10; ++dot)
    {
        const auto p = clockPoint (c, (skirt + cap) * 0.5f + 2.0f, angle + 135.0f + 27.0f * (float) dot);
        g.setColour (juce::Colour (0xff8e8a80).withAlpha (0.5f));
        g.fillEllipse (juce::Rectangle<float> (1.8f, 1.8f).withCentre (p));
    }

    // Domed cap with a fixed highlight from the light above.
    juce::Path capShape;
    capShape.addEllipse (juce::Rectangle<float> (cap * 2.0f, cap * 2.0f).withCentre (c));
    softShadow (g, capShape, juce::Colours::black.withAlpha (0.8f), 4.0f, { 0.0f, 2.0f });
    fillDisc (g, c, cap, juce::Colour (0xff3c3d42), juce::Colour (0xff0b0b0c), c.translated (0.0f, -cap * 0.45f));
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.5f), c.x, c.y - cap * 0.62f,
                                             juce::Colours::white.withAlpha (0.0f), c.x, c.y - cap * 0.05f, false));
    g.fillEllipse (juce::Rectangle<float> (cap * 1.1f, cap * 0.55f).withCentre (c.translated (0.0f, -cap * 0.5f)));

    // Ivory pointer line from the cap across the skirt.
    juce::Path pointer;
    pointer.startNewSubPath (clockPoint (c, cap * 0.35f, angle));
    pointer.lineTo (clockPoint (c, skirt - 2.0f, angle));
    paintGlowingStroke (g, pointer, 3.4f, juce::Colour (0xfff1e9d2), juce::Colour (0xfff1e9d2).withAlpha (0.25f));
}

// The octave roller: a drum turning in a recessed slot, a bright marker riding on it from
// the top (frame 0, the highest octave) to the bottom (frame 98).
void paintOctaveRoller (juce::Graphics& g, int frame)
{
    const juce::Rectangle<float> bezel (0.5f, 0.5f, 36.0f, 204.0f);
    const auto slot = bezel.reduced (6.0f, 7.0f);
    const auto travel = (float) frame / (float) (octaveFrames - 1);

    juce::Path bezelShape;
    bezelShape.addRoundedRectangle (bezel, 6.0f);
    juce::ColourGradient metal (juce::Colour (0xff4b4e53), bezel.getX(), 0.0f, juce::Colour (0xff4b4e53), bezel.getRight(), 0.0f, false);
    metal.addColour (0.5, juce::Colour (0xff1e1f22));
    g.setGradientFill (metal);
    g.fillPath (bezelShape);
    g.setColour (juce::Colours::white.withAlpha (0.25f));
    g.drawRoundedRectangle (bezel.reduced (0.6f), 5.5f, 0.9f);

    g.setColour (juce::Colour (0xff040405));
    g.fillRoundedRectangle (slot, 4.0f);
    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (slot.reduced (1.5f).toNearestInt());

    // Drum: bright across its middle, turning away into shadow at top and bottom.
    const auto drum = slot.reduced (1.5f);
    juce::ColourGradient shade (juce::Colour (0xff050506), 0.0f, drum.getY(), juce::Colour (0xff050506), 0.0f, drum.getBottom(), false);
    shade.addColour (0.5, juce::Colour (0xff5a5d63));
    g.setGradientFill (shade);
    g.fillRect (drum);

    const auto radius = drum.getHeight() * 0.5f;
    const auto surfaceY = [&] (float degrees) { return drum.getCentreY() + radius * std::sin (juce::degreesToRadians (degrees)); };
    const auto spin = -travel * 150.0f; // the grooves roll with the marker
    for (int groove = -12; groove <= 12; ++groove)
    {
        const auto a = std::fmod (spin + 15.0f * (float) groove + 720.0f, 360.0f) - 180.0f;
        if (std::abs (a) >= 84.0f)
            continue;
        const auto y = surfaceY (a);
        const auto facing = std::cos (juce::degreesToRadians (a));
        g.setColour (juce::Colours::black.withAlpha (0.55f * facing));
        g.fillRect (drum.getX(), y - 0.6f, drum.getWidth(), 1.2f);
        g.setColour (juce::Colours::white.withAlpha (0.12f * facing));
        g.fillRect (drum.getX(), y + 0.8f, drum.getWidth(), 0.8f);
    }

    const auto markerAngle = -62.0f + 124.0f * travel;
    const auto half = 6.0f * std::cos (juce::degreesToRadians (markerAngle));
    const auto y = surfaceY (markerAngle);
    juce::Path marker;
    marker.addRoundedRectangle (drum.getX() + 2.5f, y - half, drum.getWidth() - 5.0f, half * 2.0f, 1.5f);
    softShadow (g, marker, juce::Colours::white.withAlpha (0.5f), 4.0f);
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::white, y - half, juce::Colour (0xffc9ccd1), y + half));
    g.fillPath (marker);
}

juce::Image paintKnobStrip (int size, void (*painter) (juce::Graphics&, int))
{
    return paintVerticalStrip (size, size, knobFrames, painter);
}
}

namespace ControlArt
{
void drawKnobStrips (ArtSink& sink)
{
    sink.addImage ("MX3_effects_knob.png", paintKnobStrip (smallKnobSize, paintSmallKnob));
    // Every frame's shadow is the same disc: paint it once and repeat it.
    const auto shadow = paintImage (smallKnobSize, smallKnobSize, paintSmallKnobShadow);
    sink.addImage ("MX3_effects_knob_shadow.png",
                   paintVerticalStrip (smallKnobSize, smallKnobSize, knobFrames,
                                       [&] (juce::Graphics& g, int) { g.drawImageAt (shadow, 0, 0); }));
    sink.addImage ("MX3-Vintage-knob-3200.png", paintKnobStrip (largeKnobSize, paintLargeKnob));
    sink.addImage ("Octave-rocker-3D.png", paintVerticalStrip (37, 205, octaveFrames, paintOctaveRoller));
}
}
