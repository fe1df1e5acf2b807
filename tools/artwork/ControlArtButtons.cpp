/*
 * Draws buttons with a glyph or a coloured ring and hands them to the sink under composed file
 * names. Glyph paths are built once in image coordinates, then painted by glyphButton: a null skin
 * means the lit face, a skin means its unlit face. Lit glyph faces ignore the skin and are stored
 * once, while unlit ones are stored once per skin. The glyph coordinates are tied to the image
 * sizes in drawButtonFaces, so the two must change together.
 */
#include "tools/artwork/ArtSkins.h"
#include "tools/artwork/ControlArtGroups.h"

// Buttons that carry a glyph: the XMod editor's copy/paste/clear buttons, the delay's link and
// cross-over icons and the LFO waveform buttons. Off faces take the skin's button colours; the
// lit faces are the same glowing glass in every skin.
namespace
{
using namespace ArtPainting;

void paintGlyphFace (juce::Graphics& g, juce::Rectangle<float> area, const juce::Path& glyph, float thickness,
                     const ArtSkin* unlitSkin)
{
    if (unlitSkin == nullptr)
    {
        // The lit face sits one pixel lower, in the row that glyphButton trims off the bottom. The
        // glyph itself stays where it is.
        paintPressedFace (g, area.translated (0.0f, 1.0f), LitArt::glass);
        paintGlowingStroke (g, glyph, thickness, LitArt::core, LitArt::glow);
        return;
    }
    paintRaisedFace (g, area, unlitSkin->face);
    g.setColour (unlitSkin->glyph);
    g.strokePath (glyph, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

juce::Image glyphButton (int width, int height, const juce::Path& glyph, float thickness, const ArtSkin* unlitSkin)
{
    return paintImage (width, height, [&] (juce::Graphics& g) {
        // The margin leaves room for shadow and glow: a 43 x 33 image gets a face 38 wide and 27
        // high. The painter runs before paintImage returns, so capturing by reference is sound.
        paintGlyphFace (g, juce::Rectangle<float> ((float) width, (float) height).reduced (2.5f).withTrimmedBottom (1.0f), glyph,
                        thickness, unlitSkin);
    });
}

// Two chain links side by side, overlapping in the middle.
juce::Path linkGlyph()
{
    juce::Path links;
    // The links span x 9 to 24 and 19 to 34, so they share 5 pixels and centre on 21.5, the middle
    // of a 43-pixel image.
    links.addRoundedRectangle (9.0f, 11.5f, 15.0f, 9.0f, 4.5f);
    links.addRoundedRectangle (19.0f, 11.5f, 15.0f, 9.0f, 4.5f);
    return links;
}

// Two arrows crossing over each other: the sound going from one side to the other.
juce::Path crossoverGlyph()
{
    juce::Path arrows;
    const auto addArrow = [&arrows] (juce::Point<float> from, juce::Point<float> to) {
        arrows.startNewSubPath (from);
        arrows.lineTo (to);
        // A vector of length 4.5 from the tip back towards the start. Adding a perpendicular of
        // equal length puts each barb at 45 degrees to the shaft. The two points must differ, or
        // this divides by zero.
        const auto back = (from - to) / from.getDistanceFrom (to) * 4.5f;
        const juce::Point<float> side (-back.y, back.x);
        arrows.startNewSubPath (to + back + side);
        arrows.lineTo (to);
        arrows.lineTo (to + back - side);
    };
    addArrow ({ 12.0f, 22.0f }, { 31.0f, 10.0f });
    addArrow ({ 31.0f, 22.0f }, { 12.0f, 10.0f });
    return arrows;
}

// The LFO shapes by artwork number, as values -1..1 over one cycle.
float waveform (int number, float t)
{
    const auto pi = juce::MathConstants<float>::pi;
    // Fixed pseudo-random values, so every run draws the same noise.
    const auto noise = [] (int i) { return std::sin ((float) i * 12.9898f) * 43758.5453f - std::floor (std::sin ((float) i * 12.9898f) * 43758.5453f); };
    switch (number)
    {
        case 1: return std::sin (2.0f * pi * t);
        // Rises from 0 to 1 at a quarter, falls through 0 at the half to -1 at three quarters, and
        // returns to 0.
        case 2: return t < 0.25f ? 4.0f * t : (t < 0.75f ? 2.0f - 4.0f * t : 4.0f * t - 4.0f);
        case 3: return -1.0f + 2.0f * t;
        case 4: return 1.0f - 2.0f * t;
        // Half a cosine period, so this shape and the next run between -1 and 1 without returning
        // to their start level.
        case 5: return -std::cos (pi * t);
        case 6: return std::cos (pi * t);
        case 7: return t < 0.5f ? 1.0f : -1.0f;
        // Seven held levels, from noise 1 to 7, stretched from 0..1 to -1..1. At t = 1 an eighth
        // level would appear, so t must stay below 1.
        case 8: return noise (1 + (int) (t * 7.0f)) * 2.0f - 1.0f;
        case 9:
        {
            // Six sines at 3, 5 and on to 13 periods per cycle, weaker as they get faster, with
            // phases from the fixed noise. Their weights add up to 2.45, or 1.35 after scaling, so
            // the sum needs the limit.
            float sum = 0.0f;
            for (int k = 1; k <= 6; ++k)
                sum += std::sin (2.0f * pi * (float) (k * 2 + 1) * t + noise (k) * 6.28f) / (float) k;
            return juce::jlimit (-1.0f, 1.0f, sum * 0.55f);
        }
        default: // brown noise wanders slower and further than red
        {
            float sum = 0.0f;
            for (int k = 1; k <= 9; ++k)
                sum += std::sin (2.0f * pi * (float) k * t + noise (k + 20) * 6.28f) / (float) k;
            return juce::jlimit (-1.0f, 1.0f, sum * 0.5f);
        }
    }
}

// Samples the shape at 121 points across the box. Value 1 lands on the top edge and -1 on the
// bottom: in the box used below, y 11 and y 26.
juce::Path waveformGlyph (int number, juce::Rectangle<float> box)
{
    juce::Path path;
    const auto stepped = number == 7 || number == 8;
    constexpr int points = 120;
    for (int i = 0; i <= points; ++i)
    {
        const auto t = (float) i / (float) points;
        // The cap at 0.9999 keeps the last sample inside the cycle, while x still reaches the
        // right edge.
        const auto y = box.getCentreY() - waveform (number, juce::jmin (t, 0.9999f)) * box.getHeight() * 0.5f;
        const juce::Point<float> p (box.getX() + t * box.getWidth(), y);
        if (i == 0)
            path.startNewSubPath (p);
        else
        {
            if (stepped) // hold the level, then jump
                path.lineTo (p.x, path.getCurrentPosition().y);
            path.lineTo (p);
        }
    }
    // For shape 3 this draws a vertical line at the right edge, from the top back down to its
    // start level of -1.
    if (number >= 3 && number <= 6) // the ramps jump back at the cycle's end
        path.lineTo (box.getRight(), box.getCentreY() + waveform (number, 0.0f) * -box.getHeight() * 0.5f);
    return path;
}

juce::Image xmodButton (const ArtSkin& skin, bool down)
{
    return paintImage (43, 43, [&] (juce::Graphics& g) {
        const auto area = juce::Rectangle<float> (43.0f, 43.0f).reduced (3.0f).withTrimmedBottom (1.0f);
        // A copy, so the rounder corner applies to this button and not to the shared skin.
        auto face = skin.face;
        face.corner = 6.0f;
        if (! down)
        {
            paintRaisedFace (g, area, face);
            g.setColour (skin.accent.withAlpha (0.55f)); // the skin's colour ring around the key
            g.drawRoundedRectangle (area.reduced (3.5f), 4.0f, 1.2f);
            return;
        }
        paintPressedFace (g, area.translated (0.0f, 1.0f), face);
        juce::Path ring;
        // The ring moves down by the same pixel as the pressed face, so it stays centred on it.
        ring.addRoundedRectangle (area.reduced (3.5f).translated (0.0f, 1.0f), 4.0f);
        paintGlowingStroke (g, ring, 1.4f, skin.accent.brighter (0.4f), skin.accent);
    });
}
}

namespace ControlArt
{
// Adds 54 images: 6 XMod buttons, 8 delay icons and 40 waveform buttons.
void drawButtonFaces (ArtSink& sink)
{
    for (const auto& skin : artSkins())
    {
        sink.addImage ("MXS3-" + skin.upperWord + "-Button-up-43x43.png", xmodButton (skin, false));
        sink.addImage ("MXS3-" + skin.upperWord + "-Button-dwn-43x43.png", xmodButton (skin, true));
    }

    const std::pair<const char*, juce::Path> delayIcons[] { { "link", linkGlyph() }, { "arrow", crossoverGlyph() } };
    for (const auto& [name, glyph] : delayIcons)
    {
        // Starts with a slash because a folder goes in front, as in "Delay Switch
        // Icons/White/Delay-link-icon-off.png".
        const auto file = juce::String ("/Delay-") + name + "-icon-";
        sink.addImage ("Delay Switch Icons/On" + file + "on.png", glyphButton (43, 33, glyph, 2.0f, nullptr));
        for (const auto& skin : artSkins())
            sink.addImage ("Delay Switch Icons/" + skin.folder + file + "off.png", glyphButton (43, 33, glyph, 2.0f, &skin));
    }

    // Centred on x 29.5, the middle of the 59-pixel image, with room around it for the glow.
    const juce::Rectangle<float> waveBox (12.0f, 11.0f, 35.0f, 15.0f);
    for (int number = 1; number <= 10; ++number)
    {
        const auto glyph = waveformGlyph (number, waveBox);
        const auto file = "/Waveform-" + juce::String (number);
        sink.addImage ("Waveforms/On (Dark)" + file + "-on.png", glyphButton (59, 39, glyph, 1.8f, nullptr));
        for (const auto& skin : artSkins())
            sink.addImage ("Waveforms/" + skin.waveformFolder + file + "-off.png", glyphButton (59, 39, glyph, 1.8f, &skin));
    }
}
}
