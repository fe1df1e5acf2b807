#include "tools/artwork/PanelArtBuiltins.h"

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
    auto ink = name.getBoundingBox(0, -1, true);
    const float dot = ink.getHeight() * 0.26f;
    const float gap = dot * 0.35f;
    const float scale = usedWidth / (ink.getWidth() + gap + dot);
    const auto place = juce::AffineTransform::translation(-ink.getX(), -ink.getBottom())
                           .scaled(scale)
                           .translated((width - usedWidth) * 0.5f, (height + ink.getHeight() * scale) * 0.5f);

    juce::Path letters;
    name.createPath(letters);
    g.setColour(juce::Colours::white);
    g.fillPath(letters, place);
    g.setColour(orange);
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
    g.strokePath(cross, juce::PathStrokeType(9.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    return icon;
}
} // namespace

std::vector<BuiltinImage> drawBuiltinImages()
{
    return { { "KVlogowhiteorangedot.png", drawLogo() }, { "exit_icon.png", drawExitIcon() } };
}
