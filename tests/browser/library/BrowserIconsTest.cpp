#include "browser/library/BrowserIcons.h"

#include <gtest/gtest.h>

namespace
{
struct Ink
{
    int opaque = 0, transparent = 0, notWhite = 0;
};

Ink inkOf (const juce::Image& image)
{
    Ink ink;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto pixel = image.getPixelAt (x, y);
            if (pixel.getAlpha() == 0)
                ++ink.transparent;
            else if (pixel.getAlpha() > 200)
                ++ink.opaque;
            // Edge pixels lose a little to premultiplication; mostly covered ones must read white.
            if (pixel.getAlpha() > 64 && juce::jmin (pixel.getRed(), pixel.getGreen(), pixel.getBlue()) < 0xf0)
                ++ink.notWhite;
        }
    return ink;
}
} // namespace

// The image buttons tint the icons' opaque pixels, so each is one colour on a transparent ground.
TEST(BrowserIconsTest, EachIconIsWhiteInkOnATransparentGround)
{
    const struct
    {
        const char* name;
        juce::Image image;
    } icons[] = { { "heart outline", BrowserIcons::getHeartOutline() },
                  { "heart", BrowserIcons::getHeart() },
                  { "alpha", BrowserIcons::getAlpha() } };
    for (const auto& icon : icons)
    {
        SCOPED_TRACE (icon.name);
        ASSERT_TRUE (icon.image.isValid());
        EXPECT_EQ (icon.image.getBounds(), juce::Rectangle<int> (64, 64));
        const auto ink = inkOf (icon.image);
        EXPECT_GT (ink.opaque, 200);
        EXPECT_GT (ink.transparent, 64 * 64 / 3);
        EXPECT_EQ (ink.notWhite, 0);
    }
    EXPECT_GT (inkOf (BrowserIcons::getHeart()).opaque, 2 * inkOf (BrowserIcons::getHeartOutline()).opaque);
}
