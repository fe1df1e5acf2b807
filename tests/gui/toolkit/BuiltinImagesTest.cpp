/*
 * Decodes the logo and the exit icon embedded in the program and checks their shape by sampling
 * pixels. Exact positions tell ink from transparent ground, and counts of pixels within a colour
 * range tell whether the logo's white and orange parts are there.
 */
#include <BinaryData.h>

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

namespace
{
juce::Image decode(const char* data, int size)
{
    return juce::ImageFileFormat::loadFrom(data, (size_t) size);
}

int countPixels(const juce::Image& image, std::function<bool(juce::Colour)> test)
{
    int count = 0;
    // Visits each pixel once, so the count can be compared with a share of the image area.
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            count += test(image.getPixelAt(x, y)) ? 1 : 0;
    return count;
}
} // namespace

TEST(BuiltinImages, LogoIsTheWhiteNameWithAnOrangeDotOnTransparentGround)
{
    const auto logo = decode(BinaryData::KVlogowhiteorangedot_png, BinaryData::KVlogowhiteorangedot_pngSize);
    ASSERT_TRUE(logo.isValid());
    EXPECT_EQ(logo.getWidth(), 400);
    EXPECT_EQ(logo.getHeight(), 152);
    EXPECT_TRUE(logo.hasAlphaChannel());
    // The last valid pixel is one less than the size, hence 399 and 151 for a 400 x 152 image.
    for (const auto corner : { juce::Point<int> { 0, 0 }, { 399, 0 }, { 0, 151 }, { 399, 151 } })
        EXPECT_EQ(logo.getPixelAt(corner.x, corner.y).getAlpha(), 0);

    const auto white = countPixels(logo, [](juce::Colour c) {
        return c.getAlpha() == 255 && c.getRed() > 240 && c.getGreen() > 240 && c.getBlue() > 240;
    });
    const auto orange = countPixels(logo, [](juce::Colour c) {
        return c.getAlpha() == 255 && c.getRed() > 240 && c.getGreen() > 60 && c.getGreen() < 100 && c.getBlue() < 20;
    });
    // White must cover more than a tenth of the 60800 pixels, that is over 6080.
    EXPECT_GT(white, 400 * 152 / 10);
    EXPECT_GT(orange, 200);
    EXPECT_LT(orange, white);
}

TEST(BuiltinImages, ExitIconIsAnOpaqueCrossOnTransparentGround)
{
    const auto icon = decode(BinaryData::exit_icon_png, BinaryData::exit_icon_pngSize);
    ASSERT_TRUE(icon.isValid());
    EXPECT_TRUE(icon.hasAlphaChannel());
    const int w = icon.getWidth(), h = icon.getHeight();
    EXPECT_EQ(w, h);
    // Centre and the four arms are ink; the middles of the edges, between the arms, are not.
    for (const auto ink : { juce::Point<int> { w / 2, h / 2 }, { w / 4, h / 4 }, { 3 * w / 4, h / 4 },
                            { w / 4, 3 * h / 4 }, { 3 * w / 4, 3 * h / 4 } })
        EXPECT_EQ(icon.getPixelAt(ink.x, ink.y).getAlpha(), 255) << ink.toString();
    // Points two pixels in from an edge: h - 3 is as far from the last row, h - 1, as 2 is from
    // row 0.
    for (const auto ground : { juce::Point<int> { w / 2, 2 }, { 2, h / 2 }, { w / 2, h - 3 }, { w - 3, h / 2 }, { 0, 0 } })
        EXPECT_EQ(icon.getPixelAt(ground.x, ground.y).getAlpha(), 0) << ground.toString();
}
