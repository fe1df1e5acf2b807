/*
 * Reads each icon pixel by pixel and checks its size, colour and coverage, then compares the
 * shapes in pairs. The first loop gathers one ink mask per icon, and the second counts the pixels
 * in which two masks differ.
 */
#include "browser/library/BrowserIcons.h"

#include <gtest/gtest.h>

// The page's image buttons tint their icons, so each is white ink on a transparent ground,
// and the four are told apart by their shapes.
TEST(BrowsePageIconsTest, EachButtonIconIsDistinctWhiteInkOnATransparentGround)
{
    const struct
    {
        const char* name;
        juce::Image image;
    } icons[] = { { "sort", BrowserIcons::getSort() },
                  { "refresh", BrowserIcons::getRefresh() },
                  { "folder", BrowserIcons::getFolder() },
                  { "delete", BrowserIcons::getDelete() } };
    std::vector<std::vector<bool>> inks;
    for (const auto& icon : icons)
    {
        SCOPED_TRACE (icon.name);
        ASSERT_TRUE (icon.image.isValid());
        EXPECT_EQ (icon.image.getBounds(), juce::Rectangle<int> (64, 64));
        int opaque = 0, transparent = 0, notWhite = 0;
        std::vector<bool> ink;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
            {
                const auto pixel = icon.image.getPixelAt (x, y);
                opaque += pixel.getAlpha() > 200 ? 1 : 0;
                transparent += pixel.getAlpha() == 0 ? 1 : 0;
                // Faint pixels are left out, because colours lose precision when stored
                // premultiplied by a low alpha.
                if (pixel.getAlpha() > 64 && juce::jmin (pixel.getRed(), pixel.getGreen(), pixel.getBlue()) < 0xf0)
                    ++notWhite;
                ink.push_back (pixel.getAlpha() > 128);
            }
        EXPECT_GT (opaque, 300);
        // At least 1366 of the 4096 pixels must be fully transparent.
        EXPECT_GT (transparent, 64 * 64 / 3);
        EXPECT_EQ (notWhite, 0);
        inks.push_back (ink);
    }
    // Starting b at a + 1 takes each of the six pairs once; every mask holds 4096 entries, so one
    // index serves both.
    for (size_t a = 0; a < inks.size(); ++a)
        for (size_t b = a + 1; b < inks.size(); ++b)
        {
            int differing = 0;
            for (size_t i = 0; i < inks[a].size(); ++i)
                differing += inks[a][i] != inks[b][i] ? 1 : 0;
            EXPECT_GT (differing, 300) << icons[a].name << " and " << icons[b].name;
        }
}
