/*
 * Checks how header strips lay out their search field and paint their title. Each test places
 * strips in one desktop window, and the painting tests take snapshots and count or locate the
 * pixels that differ from the colour background() works out. That colour must match exactly, as
 * the comparisons allow no tolerance.
 */
#include "browser/library/KVJuce_UPB_ListHeader.h"
#include "gui/toolkit/KVJuce_UPB_LookAndFeel.h"
#include "tests/gui/toolkit/BrowserLookRig.h"

#include <gtest/gtest.h>

namespace
{
class ListHeader : public ::testing::Test
{
protected:
    ListHeader() { window.setLookAndFeel (&look); }
    // Leaves the window without children or look-and-feel before the members are destroyed, window
    // first and look last.
    ~ListHeader() override
    {
        window.removeAllChildren();
        window.setLookAndFeel (nullptr);
    }

    // Scales each colour channel by 0.8 and cuts off the fraction, so 51 becomes 40. Alpha is left
    // alone.
    juce::Colour background() const
    {
        const auto c = look.findColour (juce::ResizableWindow::backgroundColourId);
        return juce::Colour ((juce::uint8) (c.getRed() * 0.8), (juce::uint8) (c.getGreen() * 0.8),
                             (juce::uint8) (c.getBlue() * 0.8), c.getAlpha());
    }

    KVJuce_UPB_LookAndFeel look;
    DesktopWindow window { { 40, 40, 600, 200 } };
};
} // namespace

TEST_F(ListHeader, TheSearchFieldTakesTheMiddleHalfOnlyWhenShown)
{
    KVJuce_UPB_ListHeader plain ("Types"), patch ("Patch");
    patch.showsSearchField = true;
    window.place (plain, { 0, 0, 400, 50 });
    window.place (patch, { 0, 60, 400, 50 });

    // In a strip of 400 by 50 the field starts a quarter in, at 100, is 200 wide, and keeps 10
    // free above and below.
    EXPECT_EQ (patch.searchField.getBounds(), juce::Rectangle<int> (100, 10, 200, 30));
    EXPECT_TRUE (plain.searchField.isVisible());
    // A plain strip's field is still visible by its flag; its empty bounds are what keep it off
    // the screen.
    EXPECT_TRUE (plain.searchField.getBounds().isEmpty());
    EXPECT_EQ (patch.searchField.placeholderText, " Search...");
    EXPECT_TRUE (patch.searchField.isEmpty);
}

TEST_F(ListHeader, AnEmptyTitlePaintsOnlyTheBackgroundAndATitleDrawsText)
{
    KVJuce_UPB_ListHeader footer (""), titled ("Collection");
    window.place (footer, { 0, 0, 400, 50 });
    window.place (titled, { 0, 60, 400, 50 });

    const auto expected = background().getARGB();
    const auto countOthers = [expected] (const juce::Image& image) {
        int others = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                others += BrowserLookRig::argbAt (image, x, y) != expected ? 1 : 0;
        return others;
    };
    EXPECT_EQ (countOthers (BrowserLookRig::snapshot (footer)), 0) << juce::String::toHexString ((int) expected);
    EXPECT_GT (countOthers (BrowserLookRig::snapshot (titled)), 100);
}

TEST_F(ListHeader, ThePatchStripDrawsItsTitleAtTheLeftAPlainStripCentresIt)
{
    KVJuce_UPB_ListHeader plain ("Patch"), patch ("Patch");
    patch.showsSearchField = true;
    window.place (plain, { 0, 0, 400, 50 });
    window.place (patch, { 0, 60, 400, 50 });
    patch.searchField.setVisible (false); // only the title's ink is counted

    // Scans column by column from the left and returns the first one with a pixel unlike the
    // background. A blank strip gives -1, which fails the lower bounds below.
    const auto firstInkColumn = [this] (juce::Component& strip) {
        const auto image = BrowserLookRig::snapshot (strip);
        const auto ground = background().getARGB();
        for (int x = 0; x < image.getWidth(); ++x)
            for (int y = 0; y < image.getHeight(); ++y)
                if (BrowserLookRig::argbAt (image, x, y) != ground)
                    return x;
        return -1;
    };
    EXPECT_GT (firstInkColumn (plain), 150);
    EXPECT_GT (firstInkColumn (patch), 0);
    EXPECT_LT (firstInkColumn (patch), 40);
}
