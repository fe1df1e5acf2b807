#include "tests/support/SamePixels.h"
#include "tests/tools/artwork/ShippedArchive.h"

#include <gtest/gtest.h>

namespace
{
float brightness (const juce::Image& image, juce::Point<float> at)
{
    const auto pixel = image.getPixelAt (juce::roundToInt (at.x), juce::roundToInt (at.y));
    return pixel.getBrightness() * pixel.getFloatAlpha();
}

// The direction, in degrees clockwise from twelve, in which a ring between the two radii
// (as parts of the frame's width) is brightest: where the knob's pointer crosses it.
float brightestDirection (const juce::Image& frame, float inner, float outer)
{
    const juce::Point<float> centre (frame.getWidth() * 0.5f, frame.getHeight() * 0.5f);
    float best = -1.0f, bestAngle = 0.0f;
    for (int degrees = 0; degrees < 360; ++degrees)
    {
        float sum = 0.0f;
        for (float r = inner; r <= outer; r += 0.01f)
        {
            const auto a = juce::degreesToRadians ((float) degrees);
            const auto radius = r * (float) frame.getWidth();
            sum += brightness (frame, { centre.x + radius * std::sin (a), centre.y - radius * std::cos (a) });
        }
        if (sum > best)
            best = sum, bestAngle = (float) degrees;
    }
    return bestAngle;
}

float angleBetween (float a, float b)
{
    const auto d = std::fmod (std::abs (a - b), 360.0f);
    return juce::jmin (d, 360.0f - d);
}

// Pixels of at least an eighth of full opacity: what shows of a glow over a panel.
int visiblePixels (const juce::Image& image)
{
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            count += image.getPixelAt (x, y).getAlpha() >= 32 ? 1 : 0;
    return count;
}

}

// Frame k points at 225 + 270 k / 126 degrees: lower left, up at 63, lower right at 126.
TEST (ArtworkStrips, KnobPointersTurnFrameByFrame)
{
    struct Knob
    {
        const char* path;
        float inner, outer; // the ring of the skirt where the pointer runs
    };
    for (const auto& knob : { Knob { "MX3_effects_knob.png", 0.31f, 0.39f }, Knob { "MX3-Vintage-knob-3200.png", 0.27f, 0.37f } })
    {
        const auto strip = ShippedArchive::get().image (knob.path);
        ASSERT_TRUE (strip.isValid()) << knob.path;
        for (int frame : { 0, 20, 63, 100, 126 })
        {
            const auto expected = std::fmod (225.0f + 270.0f * (float) frame / 126.0f, 360.0f);
            EXPECT_LE (angleBetween (brightestDirection (stripFrame (strip, frame, 127), knob.inner, knob.outer), expected), 4.0f)
                << knob.path << " frame " << frame;
        }
        EXPECT_FALSE (samePixels (stripFrame (strip, 0, 127), stripFrame (strip, 126, 127))) << knob.path;
    }
}

TEST (ArtworkStrips, MiddleFramePointsStraightUp)
{
    const auto frame = stripFrame (ShippedArchive::get().image ("MX3_effects_knob.png"), 63, 127);
    const auto w = (float) frame.getWidth();
    const juce::Point<float> above (w * 0.5f, w * 0.5f - w * 0.35f), right (w * 0.5f + w * 0.35f, w * 0.5f);
    EXPECT_GT (brightness (frame, above), 0.8f);
    EXPECT_LT (brightness (frame, right), 0.4f);
}

TEST (ArtworkStrips, ShadowLiesUnderTheKnob)
{
    const auto shadow = stripFrame (ShippedArchive::get().image ("MX3_effects_knob_shadow.png"), 63, 127);
    const auto w = shadow.getWidth();
    // Darkest below the middle, as light falls from above; clear at the frame's corners.
    EXPECT_GT (shadow.getPixelAt (w / 2, w * 9 / 10).getAlpha(), shadow.getPixelAt (w / 2, w / 10).getAlpha());
    EXPECT_EQ (shadow.getPixelAt (0, 0).getAlpha(), 0);
}

// The octave roller's marker runs from the top (frame 0) to the bottom (frame 98).
TEST (ArtworkStrips, OctaveMarkerTravelsDownTheStrip)
{
    const auto strip = ShippedArchive::get().image ("Octave-rocker-3D.png");
    const auto brightestRow = [&] (int frame) {
        const auto image = stripFrame (strip, frame, 99);
        int bestRow = 0;
        float best = -1.0f;
        for (int y = 0; y < image.getHeight(); ++y)
            if (const auto b = brightness (image, { image.getWidth() * 0.5f, (float) y }); b > best)
                best = b, bestRow = y;
        return bestRow;
    };
    int previous = -1;
    for (int frame : { 0, 25, 49, 74, 98 })
    {
        const auto row = brightestRow (frame);
        EXPECT_GT (row, previous) << "frame " << frame;
        previous = row;
    }
    EXPECT_LT (brightestRow (0), 205 / 4);
    EXPECT_GT (brightestRow (98), 205 * 3 / 4);
}

TEST (ArtworkStrips, KnobGlowGrowsWithItsNumber)
{
    std::vector<int> visible;
    for (int frame = 0; frame < 100; ++frame)
        visible.push_back (visiblePixels (
            ShippedArchive::get().image ("XModKnobGlowDark/XMod knob glow dark" + juce::String (frame).paddedLeft ('0', 4) + ".png")));
    EXPECT_GT (visible[0], 0);
    for (int frame = 1; frame < 100; ++frame)
        EXPECT_GE (visible[(size_t) frame], visible[(size_t) frame - 1]) << "frame " << frame;
    for (int frame = 10; frame < 100; ++frame)
        EXPECT_GT (visible[(size_t) frame], visible[(size_t) frame - 10]) << "frame " << frame;
}
