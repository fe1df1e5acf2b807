#include "browser/library/BrowserIcons.h"

#include <gtest/gtest.h>

// The image buttons tint opaque pixels, so the icons must be white ink on a
// transparent ground; the plus differs from the minus by its upright stroke.
TEST(AddRemoveIcons, ARingedPlusAndMinusInWhiteOnTransparent)
{
    const auto plus = BrowserIcons::getPlus();
    const auto minus = BrowserIcons::getMinus();

    for (const auto& icon : { plus, minus })
    {
        ASSERT_TRUE (icon.isValid());
        EXPECT_EQ (icon.getBounds(), juce::Rectangle<int> (64, 64));
        int ink = 0, notWhite = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
            {
                const auto pixel = icon.getPixelAt (x, y);
                ink += pixel.getAlpha() > 200 ? 1 : 0;
                notWhite += pixel.getAlpha() > 64 && juce::jmin (pixel.getRed(), pixel.getGreen(), pixel.getBlue()) < 0xf0 ? 1 : 0;
            }
        EXPECT_GT (ink, 600);
        EXPECT_EQ (notWhite, 0);
        EXPECT_EQ (icon.getPixelAt (1, 1).getAlpha(), 0) << "the corners stay clear";
        EXPECT_GT (icon.getPixelAt (32, 5).getAlpha(), 200) << "the ring";
        EXPECT_GT (icon.getPixelAt (24, 32).getAlpha(), 200) << "the bar";
    }
    EXPECT_GT (plus.getPixelAt (32, 24).getAlpha(), 200);
    EXPECT_EQ (minus.getPixelAt (32, 24).getAlpha(), 0);
}
