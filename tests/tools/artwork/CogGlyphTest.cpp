/*
 * Checks the cog glyph as the SVG file the archive reader extracts. One test walks the parsed
 * drawable and gathers its colours, and the other renders it to a small image and samples pixels.
 */
#include "tests/tools/artwork/ShippedArchive.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
void collectFills (const juce::Drawable& drawable, std::vector<juce::Colour>& fills)
{
    if (const auto* shape = dynamic_cast<const juce::DrawableShape*> (&drawable))
    {
        fills.push_back (shape->getFill().colour);
        // A stroke of no thickness is not drawn, so its colour is left out.
        if (shape->getStrokeType().getStrokeThickness() > 0.0f)
            fills.push_back (shape->getStrokeFill().colour);
    }
    // Shapes can sit inside nested groups, so the walk goes down through every child that is
    // itself a Drawable.
    for (auto* child : drawable.getChildren())
        if (const auto* childDrawable = dynamic_cast<const juce::Drawable*> (child))
            collectFills (*childDrawable, fills);
}
}

// The settings button loads the cog from its extracted file and swaps black for its colours.
TEST (ArtworkCogGlyph, LoadsAsSvgWithOnlyBlackFills)
{
    const auto file = ShippedArchive::get().reader().GetJuceFileForPath ("cogglyph.svg");
    const auto drawable = juce::Drawable::createFromSVGFile (file);
    ASSERT_NE (drawable, nullptr);
    EXPECT_FALSE (drawable->getDrawableBounds().isEmpty());

    std::vector<juce::Colour> fills;
    collectFills (*drawable, fills);
    // With no fills found, the loop below would pass without checking a colour.
    ASSERT_FALSE (fills.empty());
    for (const auto& fill : fills)
        EXPECT_EQ (fill.getARGB(), 0xff000000u);

    // replaceColour returns true only if it changed something, so this shows that the swap finds
    // the black.
    EXPECT_TRUE (drawable->replaceColour (juce::Colours::black, juce::Colour (0xff9f9f9f)));
}

// Drawn into the 40 x 40 button, the cog is a ring of teeth around a hole.
TEST (ArtworkCogGlyph, DrawsTeethAroundAHole)
{
    const auto drawable = juce::Drawable::createFromSVGFile (ShippedArchive::get().reader().GetJuceFileForPath ("cogglyph.svg"));
    ASSERT_NE (drawable, nullptr);
    juce::Image image (juce::Image::ARGB, 40, 40, true);
    {
        juce::Graphics g (image);
        drawable->drawWithin (g, image.getBounds().toFloat(), juce::RectanglePlacement::centred, 1.0f);
    }
    EXPECT_EQ (image.getPixelAt (20, 20).getAlpha(), 0);   // the hole
    EXPECT_EQ (image.getPixelAt (20, 10).getAlpha(), 255); // the body around it
    int teeth = 0;
    bool inTooth = false;
    for (int degrees = 0; degrees <= 360; ++degrees)
    {
        // Degrees run clockwise from twelve on a circle of radius 17.5 around (20, 20). At 30
        // degrees the point is (28.75, 4.84), which samples pixel (29, 5).
        const auto a = juce::degreesToRadians ((float) degrees);
        const auto filled = image.getPixelAt (juce::roundToInt (20.0f + 17.5f * std::sin (a)),
                                              juce::roundToInt (20.0f - 17.5f * std::cos (a))).getAlpha() > 128;
        if (filled && ! inTooth && degrees < 360)
            ++teeth;
        inTooth = filled;
    }
    EXPECT_GE (teeth, 6);
}
