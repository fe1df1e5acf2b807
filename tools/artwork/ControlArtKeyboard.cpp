/*
 * Paints the four key images and writes the cog as SVG text, then hands all five results to the
 * sink. Each key is built up from back to front inside one painter: body first, then shading, then
 * the far-end shadow or the front lip, so the order of the fills decides what covers what. The
 * pressed and released faces come from the same code and differ in shades and lengths, while the
 * image size stays the same, so one can replace the other in place. The cog is pure path geometry
 * and needs no canvas.
 */
#include "tools/artwork/ArtPainting.h"
#include "tools/artwork/ControlArtGroups.h"

// The on-screen keyboard's keys and the settings cog. The keyboard is 1827 x 454 at scale 1
// with 22 white keys of 83: a white key image fills 82 x 454; a black key of 0.6 of that width
// and 0.55 of the height is drawn 50 longer than its key, room for the shadow it throws.
namespace
{
using namespace ArtPainting;

constexpr int whiteWidth = 82, whiteHeight = 454;
// blackHeight includes the shadow's room: the key itself is 300 - 50 = 250 long, which is 0.55 of
// 454 rounded up.
constexpr int blackWidth = 48, blackHeight = 300, blackShadow = 50;

juce::Image whiteKey (bool down)
{
    return paintImage (whiteWidth, whiteHeight, [down] (juce::Graphics& g) {
        // Half a pixel is left free on the left and right and a whole one at the bottom, so the
        // key covers x 0.5 to 81.5 and y 0 to 453. The far end stays flush with the image's top,
        // where the casing's shadow begins.
        const juce::Rectangle<float> key (0.5f, 0.0f, (float) whiteWidth - 1.0f, (float) whiteHeight - 1.0f);
        juce::Path shape;
        // The four flags round just the two bottom corners; the far end stays square.
        shape.addRoundedRectangle (key.getX(), key.getY(), key.getWidth(), key.getHeight(), 5.0f, 5.0f, false, false, true, true);
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (down ? 0xffdedbd2 : 0xfffefdf9), key.getY(),
                                                           juce::Colour (down ? 0xffcdc9be : 0xffeae7de), key.getBottom()));
        g.fillPath (shape);
        juce::ColourGradient sides (juce::Colours::black.withAlpha (0.12f), key.getX(), 0.0f, juce::Colours::black.withAlpha (0.12f),
                                    key.getRight(), 0.0f, false);
        // The edge shading fades out over 12 % of the width, about 10 pixels a side, and two clear
        // stops keep the middle free of it.
        sides.addColour (0.12, juce::Colours::transparentBlack);
        sides.addColour (0.88, juce::Colours::transparentBlack);
        g.setGradientFill (sides);
        g.fillPath (shape);

        // The casing's shadow over the key's far end; a pressed key slides further under it.
        const auto shade = down ? 34.0f : 16.0f;
        // The gradient ends at the same depth as the filled rectangle, so the shadow runs out to
        // nothing instead of stopping at a visible line.
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::black.withAlpha (down ? 0.55f : 0.4f), 0.0f,
                                                           juce::Colours::transparentBlack, shade));
        g.fillRect (key.withHeight (shade));

        // The front lip: a bright bevel under a fine dark edge, shorter when the key is down.
        const auto lip = down ? 6.0f : 11.0f;
        // The lip starts at 453 - 11 = 442 on a released key and at 447 on a pressed one.
        const auto lipTop = key.getBottom() - lip;
        g.setColour (juce::Colours::black.withAlpha (0.18f));
        g.fillRect (key.getX() + 1.0f, lipTop - 1.0f, key.getWidth() - 2.0f, 1.0f);
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::white, lipTop, juce::Colour (0xffd8d4c8), key.getBottom()));
        g.fillRoundedRectangle (key.getX() + 1.0f, lipTop, key.getWidth() - 2.0f, lip - 0.5f, 4.0f);
    });
}

juce::Image blackKey (bool down)
{
    return paintImage (blackWidth, blackHeight, [down] (juce::Graphics& g) {
        const auto bodyHeight = (float) (blackHeight - blackShadow);
        const juce::Rectangle<float> body (1.0f, 0.0f, (float) blackWidth - 2.0f, bodyHeight);

        juce::Path bodyShape;
        bodyShape.addRoundedRectangle (body.getX(), body.getY(), body.getWidth(), body.getHeight(), 4.0f, 4.0f, false, false, true, true);
        // The shadow goes down before the body, which then hides all but the part reaching past
        // it. Released, it is shifted by 26 to end near 276, which leaves 24 rows for its soft
        // edge; a larger shift needs a larger blackShadow.
        softShadow (g, bodyShape, juce::Colours::black.withAlpha (down ? 0.35f : 0.5f), down ? 8.0f : 14.0f,
                    { 0.0f, down ? 12.0f : 26.0f });
        g.setColour (juce::Colour (0xff050505));
        g.fillPath (bodyShape);

        // The top face between two lit side bevels, then the sloped front end.
        const auto front = down ? 12.0f : 24.0f;
        // With a front of 24 the top face is 226 long; pressed, the front shrinks to 12 and the
        // face grows to 238.
        const auto top = body.reduced (5.0f, 0.0f).withTrimmedBottom (front);
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff1b1c1e), top.getY(),
                                                           juce::Colour (down ? 0xff202124 : 0xff2a2b2f), top.getBottom()));
        g.fillRoundedRectangle (top, 2.0f);
        g.setGradientFill (juce::ColourGradient::horizontal (juce::Colour (0xff3b3c40), body.getX(), juce::Colour (0xff111113), body.getX() + 5.0f));
        // top.getBottom() serves as the height here because the body starts at y 0.
        g.fillRect (body.getX(), 0.0f, 5.0f, top.getBottom());
        g.setGradientFill (juce::ColourGradient::horizontal (juce::Colour (0xff111113), body.getRight() - 5.0f, juce::Colour (0xff2e2f33), body.getRight()));
        g.fillRect (body.getRight() - 5.0f, 0.0f, 5.0f, top.getBottom());
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (down ? 0xff2a2b2e : 0xff45474c), top.getBottom(),
                                                           juce::Colour (0xff0c0c0d), body.getBottom()));
        // Stopping 2 short of the body's end and sides leaves a rim of the near-black base
        // showing.
        g.fillRoundedRectangle (body.getX() + 2.0f, top.getBottom(), body.getWidth() - 4.0f, front - 2.0f, 3.0f);

        // A soft reflection down the top face, and the casing's shadow over its far end.
        juce::ColourGradient sheen (juce::Colours::white.withAlpha (0.0f), top.getX(), 0.0f, juce::Colours::white.withAlpha (0.0f),
                                    top.getRight(), 0.0f, false);
        // The sheen is clear at both edges and peaks 35 % across, left of the middle.
        sheen.addColour (0.35, juce::Colours::white.withAlpha (down ? 0.05f : 0.09f));
        g.setGradientFill (sheen);
        g.fillRect (top);
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::black.withAlpha (0.6f), 0.0f, juce::Colours::transparentBlack,
                                                           down ? 30.0f : 18.0f));
        g.fillRect (body.withHeight (down ? 30.0f : 18.0f));
    });
}

// A cog of eight teeth around a hole, filled black so the settings button can recolour it.
juce::String cogSvg()
{
    constexpr float centre = 50.0f, tip = 46.0f, root = 35.0f, hole = 14.0f;
    constexpr int teeth = 8;
    // Gives "x y" with three decimals, the form the path commands below expect; degrees run
    // clockwise from twelve.
    const auto point = [] (float radius, float degrees) {
        const auto p = ArtPainting::clockPoint ({ centre, centre }, radius, degrees);
        return juce::String (p.x, 3) + " " + juce::String (p.y, 3);
    };
    juce::String d;
    for (int tooth = 0; tooth < teeth; ++tooth)
    {
        // Teeth stand 45 degrees apart, each 16 wide at the tip and 28 at the root.
        const auto a = 360.0f * (float) tooth / (float) teeth;
        d << (tooth == 0 ? "M " : "L ") << point (root, a - 14.0f);
        d << " L " << point (tip, a - 8.0f);
        d << " A " << tip << " " << tip << " 0 0 1 " << point (tip, a + 8.0f);
        d << " L " << point (root, a + 14.0f);
        // The root arc ends where the next tooth begins: for tooth 0 it runs from 14 to 31, and
        // tooth 1 starts at 45 - 14 = 31. The last one ends at 346, the same spot as the opening
        // -14, so the outline closes cleanly.
        d << " A " << root << " " << root << " 0 0 1 " << point (root, a + 360.0f / teeth - 14.0f) << " ";
    }
    // The hole takes two half circles, because an SVG arc whose ends coincide draws nothing. The
    // evenodd fill rule then cuts it out of the cog.
    d << "Z M " << point (hole, 0.0f) << " A " << hole << " " << hole << " 0 1 0 " << point (hole, 180.0f) << " A " << hole << " "
      << hole << " 0 1 0 " << point (hole, 360.0f) << " Z";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" viewBox=\"0 0 100 100\">\n"
           "  <path fill=\"#000000\" fill-rule=\"evenodd\" d=\"" + d + "\"/>\n</svg>\n";
}
}

namespace ControlArt
{
void drawKeyboardAndGlyph (ArtSink& sink)
{
    sink.addImage ("Keyboard/MXS3-whitekey-up.png", whiteKey (false));
    sink.addImage ("Keyboard/MXS3-whitekey-dwn.png", whiteKey (true));
    sink.addImage ("Keyboard/Blackkey-up.png", blackKey (false));
    sink.addImage ("Keyboard/Blackkey-dwn.png", blackKey (true));

    const auto svg = cogSvg();
    // The string is held in a local because toRawUTF8 points into it while the block copies the
    // bytes. The byte count leaves out the terminating zero, so none ends up in the file.
    sink.addFile ("cogglyph.svg", juce::MemoryBlock (svg.toRawUTF8(), svg.getNumBytesAsUTF8()));
}
}
