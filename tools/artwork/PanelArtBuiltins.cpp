/*
 * Draws the logo and the small white icons, and gathers them with the browse page's icons into one
 * list. Each drawing function makes its own transparent image and shares no state with the others;
 * drawBuiltinImages pairs each result with its file name. The heart and the ringed sign each serve
 * two files through a bool that selects the variant.
 */
#include "tools/artwork/PanelArtBuiltins.h"

#include "tools/artwork/PanelArtBrowsePageIcons.h"
#include "tools/artwork/PanelArtFonts.h"

namespace
{
const juce::Colour orange { 0xfffe5000 };

// The maker's name in white with an orange dot after it, centred on a transparent ground.
juce::Image drawLogo()
{
    constexpr float width = 400.0f, height = 152.0f, usedWidth = 340.0f;
    juce::Image logo(juce::Image::ARGB, (int) width, (int) height, true);
    juce::Graphics g(logo);

    juce::GlyphArrangement name;
    name.addLineOfText(PanelArtFonts::roundFont(100.0f, EmbeddedFontFaces::Weight::bold), "Kelvane", 0.0f, 0.0f);
    // The bounds of the whole line of glyphs at font height 100. They only set proportions, since
    // the final size comes from the scale below.
    auto ink = name.getBoundingBox(0, -1, true);
    const float dot = ink.getHeight() * 0.26f;
    const float gap = dot * 0.35f;
    // Fits name, gap and dot together into usedWidth. For ink 300 wide and 80 high, the dot is
    // 20.8 and the gap 7.28, so the scale is 340 / 328.08, about 1.036.
    const float scale = usedWidth / (ink.getWidth() + gap + dot);
    // The order matters: the ink's bottom left corner goes to the origin, so that scaling leaves
    // it there, and only then is it moved into place. With a scaled height of 83 the bottom lands
    // at y 117.5 and the top at 34.5, leaving equal margins in the 152-pixel image.
    const auto place = juce::AffineTransform::translation(-ink.getX(), -ink.getBottom())
                           .scaled(scale)
                           .translated((width - usedWidth) * 0.5f, (height + ink.getHeight() * scale) * 0.5f);

    juce::Path letters;
    name.createPath(letters);
    g.setColour(juce::Colours::white);
    g.fillPath(letters, place);
    g.setColour(orange);
    // Placed in the unscaled coordinates of the letters and sent through the same transform, so
    // the dot keeps its size and distance relative to them.
    const auto dotArea = juce::Rectangle<float>(ink.getRight() + gap, ink.getBottom() - dot, dot, dot).transformedBy(place);
    g.fillEllipse(dotArea);
    return logo;
}

// A white cross with round ends; the image buttons that show it tint its opaque pixels.
juce::Image drawExitIcon()
{
    constexpr int size = 64;
    juce::Image icon(juce::Image::ARGB, size, size, true);
    juce::Graphics g(icon);
    juce::Path cross;
    cross.startNewSubPath(16.0f, 16.0f);
    cross.lineTo(48.0f, 48.0f);
    cross.startNewSubPath(48.0f, 16.0f);
    cross.lineTo(16.0f, 48.0f);
    g.setColour(juce::Colours::white);
    // The round ends reach 4.5 pixels past the end points, so the cross spans 11.5 to 52.5.
    g.strokePath(cross, juce::PathStrokeType(9.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    return icon;
}
// The patch rows' favourite heart, 64 x 64, as an outline or filled; white, tinted by the buttons.
juce::Path heartShape()
{
    juce::Path heart;
    // Starts at the bottom tip, goes up the left side to the notch at (32, 19) and back down the
    // right. The control points mirror about x 32, such as 10 with 54, so an edit on one side
    // needs its match on the other.
    heart.startNewSubPath(32.0f, 54.0f);
    heart.cubicTo(10.0f, 40.0f, 4.0f, 28.0f, 8.0f, 19.0f);
    heart.cubicTo(12.0f, 9.0f, 26.0f, 8.0f, 32.0f, 19.0f);
    heart.cubicTo(38.0f, 8.0f, 52.0f, 9.0f, 56.0f, 19.0f);
    heart.cubicTo(60.0f, 28.0f, 54.0f, 40.0f, 32.0f, 54.0f);
    heart.closeSubPath();
    return heart;
}

juce::Image drawHeartIcon(bool filled)
{
    juce::Image icon(juce::Image::ARGB, 64, 64, true);
    juce::Graphics g(icon);
    g.setColour(juce::Colours::white);
    if (filled)
        g.fillPath(heartShape());
    else
        g.strokePath(heartShape(), juce::PathStrokeType(5.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    return icon;
}

// The alpha badge: a Greek alpha, a loop with a tail crossing its right side.
juce::Image drawAlphaIcon()
{
    juce::Image icon(juce::Image::ARGB, 64, 64, true);
    juce::Graphics g(icon);
    juce::Path alpha;
    alpha.addEllipse(10.0f, 19.0f, 30.0f, 28.0f);
    // The tail passes within about 3 pixels of the loop's right edge; the stroke, 3 pixels to each
    // side of both lines, is what joins them.
    alpha.startNewSubPath(52.0f, 15.0f);
    alpha.cubicTo(44.0f, 24.0f, 40.0f, 38.0f, 44.0f, 44.0f);
    alpha.quadraticTo(47.0f, 50.0f, 54.0f, 50.0f);
    g.setColour(juce::Colours::white);
    g.strokePath(alpha, juce::PathStrokeType(6.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    return icon;
}

// The directories and save pages' add and remove buttons: a plus or a minus in a ring, white.
juce::Image drawRingedSignIcon(bool withUpright)
{
    juce::Image icon(juce::Image::ARGB, 64, 64, true);
    juce::Graphics g(icon);
    g.setColour(juce::Colours::white);
    // The line is centred on the ellipse, so the ring spans 2.5 to 61.5 and stays inside the
    // image.
    g.drawEllipse(5.0f, 5.0f, 54.0f, 54.0f, 5.0f);
    juce::Path sign;
    sign.startNewSubPath(19.0f, 32.0f);
    sign.lineTo(45.0f, 32.0f);
    if (withUpright)
    {
        sign.startNewSubPath(32.0f, 19.0f);
        sign.lineTo(32.0f, 45.0f);
    }
    g.strokePath(sign, juce::PathStrokeType(6.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    return icon;
}
} // namespace

std::vector<BuiltinImage> drawBuiltinImages()
{
    std::vector<BuiltinImage> images { { "KVlogowhiteorangedot.png", drawLogo() },
                                       { "exit_icon.png", drawExitIcon() },
                                       { "heart_outline_icon.png", drawHeartIcon(false) },
                                       { "heart_icon.png", drawHeartIcon(true) },
                                       { "alpha_icon.png", drawAlphaIcon() },
                                       { "plus_icon.PNG", drawRingedSignIcon(true) },
                                       { "minus_icon.png", drawRingedSignIcon(false) } };
    // The returned vector is a temporary that lives until the loop ends, so its entries can be
    // moved out.
    for (auto& icon : drawBrowsePageIcons())
        images.push_back(std::move(icon));
    return images;
}
