/*
 * Paints the two-state switch faces and hands each to the sink under its file name. A rocker is
 * layered: the bezel with its dark well, then the paddle tilted one way, then an optional lens on
 * the raised half. The bypass light, the lock and the toggles have painters of their own, each
 * taking a flag for its state. The skins list supplies the file name, bezel family and accent
 * colour of each lit rocker, so adding a skin there adds an image here.
 */
#include "tools/artwork/ArtSkins.h"
#include "tools/artwork/ControlArtGroups.h"

// Two-state switch faces: rockers in their white and grey bezels, the on faces of the on/off
// rockers with their lit lens, the noise-colour switch, the effects' bypass light and lock,
// and the square and rectangular image toggles.
namespace
{
using namespace ArtPainting;

constexpr int rockerWidth = 41, rockerHeight = 61;

// The colours of a rocker's frame: the face shades from top to bottom, and the rim outlines it.
struct Bezel
{
    juce::Colour top, bottom, rim;
};
const Bezel whiteBezel { juce::Colour (0xfff4f4f2), juce::Colour (0xffb9bab6), juce::Colour (0xff7d7e7a) };
const Bezel greyBezel { juce::Colour (0xff5d5f63), juce::Colour (0xff2a2b2e), juce::Colour (0xff0e0e0f) };

// Names the half of the paddle that is raised: up lifts the top half, down the bottom one.
enum class Tilt { up, down };

// The light strip on a paddle. The default has no strip, which is what plain rockers get, and
// light and lit count for nothing unless present is set. Callers fill it by position, with a flag
// on either side of the colour, so the order of the fields matters.
struct Lens
{
    bool present = false;
    juce::Colour light;
    bool lit = false;
};

// The well passed in must be the one the paddle is painted into, or the dark gap around the paddle
// becomes uneven.
void paintBezel (juce::Graphics& g, const Bezel& bezel, juce::Rectangle<float> well)
{
    const juce::Rectangle<float> outline (1.0f, 1.0f, (float) rockerWidth - 2.0f, (float) rockerHeight - 2.0f);
    paintRaisedFace (g, outline, { bezel.top, bezel.bottom, bezel.rim, 5.0f });
    g.setColour (juce::Colour (0xff060606));
    g.fillRoundedRectangle (well, 3.0f);
    g.setColour (juce::Colours::white.withAlpha (0.3f)); // the well's lower lip catches the light
    // This line lies just below the well, on the bezel, where the paddle painted later cannot
    // cover it. It stops 3 short at each end to clear the rounded corners.
    g.drawLine (well.getX() + 3.0f, well.getBottom() + 0.6f, well.getRight() - 3.0f, well.getBottom() + 0.6f, 0.8f);
}

// The paddle pivots at its middle: the raised half comes towards the eye, looks longer and
// takes the light; the sunk half falls into shadow.
void paintPaddle (juce::Graphics& g, juce::Rectangle<float> well, Tilt tilt, const Lens& lens)
{
    const auto paddle = well.reduced (1.5f);
    // The pivot is drawn 5 off the middle so the raised half looks longer. The paddle runs from y
    // 8.5 to 52.5 with its middle at 30.5; tilted up, the split falls at 35.5, giving 27 raised
    // and 17 sunk, and tilted down it falls at 25.5 with the same lengths.
    const auto pivot = paddle.getCentreY() + (tilt == Tilt::up ? 5.0f : -5.0f);
    auto raised = tilt == Tilt::up ? paddle.withBottom (pivot) : paddle.withTop (pivot);
    auto sunk = tilt == Tilt::up ? paddle.withTop (pivot) : paddle.withBottom (pivot);

    // True when the raised end is the top one. Gradients are given from top to bottom, so the
    // colour pairs below swap with it: the raised half is brightest at its outer end, the sunk
    // half darkest at its own.
    const auto towardsEnd = tilt == Tilt::up;
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (towardsEnd ? 0xff5a5c61 : 0xff232427), raised.getY(),
                                                       juce::Colour (towardsEnd ? 0xff232427 : 0xff4a4c50), raised.getBottom()));
    g.fillRoundedRectangle (raised, 2.5f);
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (towardsEnd ? 0xff1a1b1e : 0xff0b0b0c), sunk.getY(),
                                                       juce::Colour (towardsEnd ? 0xff0b0b0c : 0xff1a1b1e), sunk.getBottom()));
    g.fillRoundedRectangle (sunk, 2.0f);

    // The raised end's lit edge and the shadow it throws across the pivot.
    const auto endY = towardsEnd ? raised.getY() + 1.0f : raised.getBottom() - 1.0f;
    g.setColour (juce::Colours::white.withAlpha (0.45f));
    g.drawLine (raised.getX() + 2.0f, endY, raised.getRight() - 2.0f, endY, 1.0f);
    // The shadow covers the 5 pixels of the sunk half next to the pivot, strongest at the pivot: y
    // 35.5 to 40.5 when tilted up, 20.5 to 25.5 when tilted down.
    const auto shadowTop = towardsEnd ? pivot : pivot - 5.0f;
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::black.withAlpha (towardsEnd ? 0.8f : 0.0f), shadowTop,
                                                       juce::Colours::black.withAlpha (towardsEnd ? 0.0f : 0.8f), shadowTop + 5.0f));
    g.fillRect (paddle.withY (shadowTop).withHeight (5.0f));

    // Grip lines across the raised half.
    for (int line = 0; line < 3; ++line)
    {
        // The lines sit 3 off the raised half's middle, towards its outer end. Tilted up, they
        // fall at 16, 19 and 22, just below a lens that covers 11.5 to 15.5, so moving either
        // means checking the other.
        const auto y = raised.getCentreY() + (towardsEnd ? -3.0f : 3.0f) + 3.0f * (float) (line - 1);
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.drawLine (raised.getX() + 5.0f, y, raised.getRight() - 5.0f, y, 1.0f);
        g.setColour (juce::Colours::white.withAlpha (0.1f));
        // A faint light line one pixel under each dark one makes it read as a groove.
        g.drawLine (raised.getX() + 5.0f, y + 1.0f, raised.getRight() - 5.0f, y + 1.0f, 0.8f);
    }

    if (! lens.present)
        return;
    // The lens is placed from the raised half's outer end, so it changes ends with the tilt.
    const auto lensArea = juce::Rectangle<float> (raised.getWidth() - 10.0f, 4.0f)
                              .withCentre ({ raised.getCentreX(), towardsEnd ? raised.getY() + 5.0f : raised.getBottom() - 5.0f });
    juce::Path lensShape;
    lensShape.addRoundedRectangle (lensArea, 2.0f);
    if (lens.lit)
    {
        // The halo has to come before the lens is filled, or it would tint the lens itself.
        softShadow (g, lensShape, lens.light.withAlpha (0.9f), 6.0f);
        g.setGradientFill (juce::ColourGradient::vertical (lens.light.brighter (0.8f), lensArea.getY(), lens.light, lensArea.getBottom()));
    }
    else
        g.setGradientFill (juce::ColourGradient::vertical (lens.light.darker (2.5f), lensArea.getY(), lens.light.darker (1.5f), lensArea.getBottom()));
    g.fillPath (lensShape);
}

// Works out the well once, 25 x 47 inside the frame, and gives it to both painters so that bezel
// and paddle line up.
juce::Image rocker (const Bezel& bezel, Tilt tilt, Lens lens = {})
{
    return paintImage (rockerWidth, rockerHeight, [&] (juce::Graphics& g) {
        const juce::Rectangle<float> well (8.0f, 7.0f, (float) rockerWidth - 16.0f, (float) rockerHeight - 14.0f);
        paintBezel (g, bezel, well);
        paintPaddle (g, well, tilt, lens);
    });
}

// A round light in a chrome ring.
juce::Image bypassLight (bool on)
{
    return paintImage (31, 31, [on] (juce::Graphics& g) {
        const juce::Point<float> c (15.5f, 15.5f);
        juce::Path ring;
        ring.addEllipse (juce::Rectangle<float> (26.0f, 26.0f).withCentre (c));
        softShadow (g, ring, juce::Colours::black.withAlpha (0.6f), 2.5f, { 0.0f, 1.0f });
        // 2.5 and 28.5 are the top and bottom of the 26-wide ring around 15.5; they must change
        // with its size.
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xfff3f4f5), 2.5f, juce::Colour (0xff5d6065), 28.5f));
        g.fillPath (ring);
        const auto red = juce::Colour (0xffea4936);
        juce::Path lens;
        lens.addEllipse (juce::Rectangle<float> (18.0f, 18.0f).withCentre (c));
        if (on)
        {
            // Painted after the ring, so the red glow spills onto the chrome; the disc then covers
            // its middle.
            softShadow (g, lens, red.withAlpha (0.9f), 5.0f);
            fillDisc (g, c, 9.0f, juce::Colour (0xffffe0d2), red, c.translated (-1.5f, -2.0f));
        }
        else
            fillDisc (g, c, 9.0f, juce::Colour (0xff6a2a22), juce::Colour (0xff220906), c.translated (-1.5f, -2.0f));
        g.setColour (juce::Colours::white.withAlpha (on ? 0.6f : 0.35f)); // the glass's reflection
        g.fillEllipse (c.x - 5.0f, c.y - 7.0f, 6.0f, 3.5f);
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.drawEllipse (juce::Rectangle<float> (18.0f, 18.0f).withCentre (c), 0.8f);
    });
}

juce::Image lockButton (bool closed)
{
    return paintImage (39, 39, [closed] (juce::Graphics& g) {
        const juce::Point<float> c (19.5f, 19.5f);
        juce::Path face;
        face.addEllipse (juce::Rectangle<float> (33.0f, 33.0f).withCentre (c));
        softShadow (g, face, juce::Colours::black.withAlpha (0.6f), 3.0f, { 0.0f, 1.2f });
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff4a4c50), 3.0f, juce::Colour (0xff141517), 36.0f));
        g.fillPath (face);
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::white.withAlpha (0.35f), 3.0f, juce::Colours::white.withAlpha (0.0f), 20.0f));
        g.drawEllipse (juce::Rectangle<float> (32.0f, 32.0f).withCentre (c), 1.0f);

        // The padlock: a body and a shackle that stands lifted and turned when open.
        juce::Path shackle;
        const auto lift = closed ? 0.0f : 3.5f;
        // One stroke: up the left leg, over the arc and down the right leg.
        shackle.startNewSubPath (14.5f, 19.0f - lift);
        shackle.lineTo (14.5f, 15.0f - lift);
        // JUCE measures these angles clockwise from twelve, so the arc runs from the left leg over
        // the top to the right one, and it continues the current line.
        shackle.addCentredArc (19.5f, 15.0f - lift, 5.0f, 5.0f, 0.0f, -juce::MathConstants<float>::halfPi,
                               juce::MathConstants<float>::halfPi);
        // Closed, both legs end at 19, half a pixel inside the body, so no gap shows. Open, the
        // lift of 3.5 puts the left end at 15.5 and the right at 12, clear of the body's top at
        // 18.5.
        shackle.lineTo (24.5f, closed ? 19.0f : 15.5f - lift);
        juce::Path body;
        body.addRoundedRectangle (12.5f, 18.5f, 14.0f, 10.5f, 2.0f);
        const auto glyph = closed ? juce::Colour (0xffffd9a0) : juce::Colour (0xffa3a6aa);
        const auto halo = juce::Colour (0xffff8a00);
        if (closed)
        {
            paintGlowingStroke (g, shackle, 2.2f, glyph, halo);
            // The body's halo also falls on the shackle's feet; the body is filled afterwards so
            // that it stays crisp.
            softShadow (g, body, halo.withAlpha (0.8f), 4.0f);
        }
        else
        {
            g.setColour (glyph);
            g.strokePath (shackle, juce::PathStrokeType (2.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        }
        g.setColour (glyph);
        g.fillPath (body);
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.fillEllipse (18.3f, 21.5f, 2.4f, 2.4f);
        // The slot and the round hole above it share the centre line x 19.5, the middle of the
        // body.
        g.fillRect (19.0f, 23.0f, 1.0f, 3.0f);
    });
}

// The square and rectangular toggles: a dark raised key, and pushed in with a lit bar.
juce::Image toggle (int width, int height, bool on)
{
    return paintImage (width, height, [=] (juce::Graphics& g) {
        // The bottom is trimmed by one so the pressed face can move down a pixel and still keep
        // its margin: on a 41-pixel key the face spans 2.5 to 37.5 when off and 3.5 to 38.5 when
        // on.
        const auto area = juce::Rectangle<float> ((float) width, (float) height).reduced (2.5f, 2.5f).withTrimmedBottom (1.0f);
        const Face key { juce::Colour (0xff47494d), juce::Colour (0xff1e1f22), juce::Colour (0xff070707), 4.0f };
        if (! on)
        {
            paintRaisedFace (g, area, key);
            return;
        }
        paintPressedFace (g, area.translated (0.0f, 1.0f), LitArt::glass);
        juce::Path bar;
        // The bar moves down one pixel with the pressed face and spans its middle half.
        const auto y = area.getCentreY() + 1.0f;
        bar.startNewSubPath (area.getX() + area.getWidth() * 0.25f, y);
        bar.lineTo (area.getRight() - area.getWidth() * 0.25f, y);
        paintGlowingStroke (g, bar, 2.0f, LitArt::core, LitArt::glow);
    });
}
}

namespace ControlArt
{
void drawSwitchFaces (ArtSink& sink)
{
    for (const auto& [family, bezel] : { std::pair { juce::String ("White"), whiteBezel }, std::pair { juce::String ("Grey"), greyBezel } })
    {
        sink.addImage (family + " switch BLACK-UP.png", rocker (bezel, Tilt::up));
        sink.addImage (family + " switch BLACK-DWN.png", rocker (bezel, Tilt::down));
    }
    // Here the on state is the paddle tilted down with its lens lit. A family other than "Grey"
    // gets the white bezel.
    for (const auto& skin : artSkins())
        sink.addImage (skin.onOffRockerOn, rocker (skin.rockerFamily == "Grey" ? greyBezel : whiteBezel, Tilt::down,
                                                   { true, skin.accent, true }));
    // Takes the accent of the second skin by position, so the list must hold at least two and
    // reordering it changes this image's colour.
    sink.addImage ("Grey switch-off-41x61.png", rocker (greyBezel, Tilt::up, { true, artSkins()[1].accent, false }));

    // Both noise settings are lit; the tilt and the lens colour tell them apart.
    sink.addImage ("Noise_switch-white-41x61.png", rocker (greyBezel, Tilt::up, { true, juce::Colour (0xffe8f0ff), true }));
    sink.addImage ("Noise_switch-pink-41x61.png", rocker (greyBezel, Tilt::down, { true, juce::Colour (0xffff6fa8), true }));

    sink.addImage ("BypassLight-on-31x31.png", bypassLight (true));
    sink.addImage ("BypassLight-off-31x31.png", bypassLight (false));
    sink.addImage ("Lock-closed-39x39.png", lockButton (true));
    sink.addImage ("Lock-open-39x39.png", lockButton (false));

    sink.addImage ("CF button-on.png", toggle (41, 41, true));
    sink.addImage ("CF button-off.png", toggle (41, 41, false));
    sink.addImage ("Undo-btn-on.png", toggle (69, 45, true));
    sink.addImage ("Undo-btn-off.png", toggle (69, 45, false));
}
}
