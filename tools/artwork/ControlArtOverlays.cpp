#include "tools/artwork/ArtSkins.h"
#include "tools/artwork/ControlArtGroups.h"

// What the knobs and sliders lay over themselves to show XMod and macro state: the knob glow
// that grows with the modulation depth, the slider glows, the focus corners and the macro
// gradings. All glow in the XMod blue except the gradings, which take the macro colours.
namespace
{
using namespace ArtPainting;

constexpr int glowFrames = 100;
constexpr int glowSize = 131;                    // the largest modulatable knob
constexpr int sliderGlowWidth = 37, sliderGlowHeight = 276; // a 73 x 340 slider's glow rectangle
constexpr int cornerSize = 19;
constexpr int gradingWidth = 55, gradingHeight = 281;

// A halo around the knob's edge: wider and brighter with every frame. The knob covers the
// middle, so only the ring beyond its edge shows. Computed per pixel so every pixel's opacity
// only ever rises from one frame to the next.
juce::Image paintKnobGlow (int frame)
{
    const auto depth = (float) frame / (float) (glowFrames - 1);
    const auto w = (float) glowSize;
    const auto edge = w * 0.395f, outer = w * (0.445f + 0.055f * depth);
    const auto strength = 0.45f + 0.55f * depth;
    const auto hot = LitArt::core.interpolatedWith (LitArt::glow, 0.45f);

    juce::Image image (juce::Image::ARGB, glowSize, glowSize, true);
    for (int y = 0; y < glowSize; ++y)
        for (int x = 0; x < glowSize; ++x)
        {
            const auto r = juce::Point<float> ((float) x + 0.5f, (float) y + 0.5f).getDistanceFrom ({ w * 0.5f, w * 0.5f });
            const auto across = juce::jlimit (0.0f, 1.0f, (r - edge) / (outer - edge));
            const auto fade = std::pow (1.0f - across, 1.5f);
            if (fade > 0.0f)
                image.setPixelAt (x, y, hot.interpolatedWith (LitArt::glow, juce::jmin (1.0f, across * 2.0f)).withAlpha (strength * fade));
        }
    return image;
}

// The slider glows fill the slider's track rectangle: a soft column along the track.
void paintSliderGlow (juce::Graphics& g, float strength, float coreWidth)
{
    const juce::Rectangle<float> area (0.0f, 0.0f, (float) sliderGlowWidth, (float) sliderGlowHeight);
    juce::Path column;
    column.addRoundedRectangle (area.withSizeKeepingCentre (coreWidth, area.getHeight() - 16.0f), coreWidth * 0.5f);
    softShadow (g, column, LitArt::glow.withAlpha (strength), 8.0f);
    softShadow (g, column, LitArt::glow.withAlpha (strength * 0.8f), 3.0f);
    g.setColour (LitArt::core.withAlpha (strength * 0.35f));
    g.fillPath (column);
}

// Corner 1 is the top-left bracket; 2, 3 and 4 mirror it to top right, bottom left, bottom right.
void paintFocusCorner (juce::Graphics& g, int corner)
{
    const auto s = (float) cornerSize;
    juce::Path bracket;
    bracket.startNewSubPath (4.0f, s - 3.0f);
    bracket.lineTo (4.0f, 6.0f);
    bracket.quadraticTo (4.0f, 4.0f, 6.0f, 4.0f);
    bracket.lineTo (s - 3.0f, 4.0f);
    const auto flipX = corner == 2 || corner == 4, flipY = corner == 3 || corner == 4;
    bracket.applyTransform (juce::AffineTransform::scale (flipX ? -1.0f : 1.0f, flipY ? -1.0f : 1.0f)
                                .translated (flipX ? s : 0.0f, flipY ? s : 0.0f));
    paintGlowingStroke (g, bracket, 2.2f, LitArt::core.interpolatedWith (LitArt::glow, 0.35f), LitArt::glow);
}

// The slider scale lit in a macro's colour: ticks on both sides of the track.
void paintGrading (juce::Graphics& g, juce::Colour colour)
{
    constexpr float top = 6.0f, bottom = (float) gradingHeight - 5.0f;
    juce::Path ticks;
    for (int tick = 0; tick <= 10; ++tick)
    {
        const auto y = top + (bottom - top) * (float) tick / 10.0f;
        const auto length = tick % 5 == 0 ? 10.0f : 7.0f;
        ticks.addRoundedRectangle (13.0f - length, y - 1.25f, length, 2.5f, 1.0f);
        ticks.addRoundedRectangle ((float) gradingWidth - 13.0f, y - 1.25f, length, 2.5f, 1.0f);
    }
    softShadow (g, ticks, colour.withAlpha (0.8f), 4.0f);
    g.setColour (colour.brighter (0.3f));
    g.fillPath (ticks);
}
}

namespace ControlArt
{
void drawXModOverlays (ArtSink& sink)
{
    for (int frame = 0; frame < glowFrames; ++frame)
        sink.addImage ("XModKnobGlowDark/XMod knob glow dark" + juce::String (frame).paddedLeft ('0', 4) + ".png",
                       paintKnobGlow (frame));

    sink.addImage ("xmod slider static glow new.png", paintImage (sliderGlowWidth, sliderGlowHeight, [] (juce::Graphics& g) {
                       paintSliderGlow (g, 0.35f, 6.0f);
                   }));
    sink.addImage ("xmod slider glow new.png", paintImage (sliderGlowWidth, sliderGlowHeight, [] (juce::Graphics& g) {
                       paintSliderGlow (g, 0.95f, 4.0f);
                   }));

    for (int corner = 1; corner <= 4; ++corner)
        sink.addImage ("xmod-focus-corner-" + juce::String (corner) + ".png",
                       paintImage (cornerSize, cornerSize, [corner] (juce::Graphics& g) { paintFocusCorner (g, corner); }));

    sink.addImage ("channel grading purple (GR).png", paintImage (gradingWidth, gradingHeight, [] (juce::Graphics& g) {
                       paintGrading (g, juce::Colour (0xff9c76f5));
                   }));
    sink.addImage ("channel grading green (GR).png", paintImage (gradingWidth, gradingHeight, [] (juce::Graphics& g) {
                       paintGrading (g, juce::Colour (0xff69d88c));
                   }));
}
}
