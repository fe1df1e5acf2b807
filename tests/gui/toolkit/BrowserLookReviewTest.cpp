/*
 * Paints the alerts and the list rows in each of the three skins and saves them as PNG files for a
 * person to look at. The checks cover just the writing and that each image reads back at the
 * component's size.
 */
#include "tools/snapshot/AlertSheet.h"

#include <gtest/gtest.h>

namespace
{
const juce::File reviewFolder = juce::File (MORVEX_TEST_OUTPUT_DIR).getChildFile ("browser-look");

class BrowserLookReview : public ::testing::TestWithParam<int>
{
protected:
    BrowserLookReview() { reviewFolder.createDirectory(); }

    void write (juce::Component& c, const juce::String& what)
    {
        const auto file = reviewFolder.getChildFile (what + "-" + skinNames[GetParam()] + ".png");
        // FileOutputStream appends to an existing file, so an earlier image has to go first.
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (c.createComponentSnapshot (c.getLocalBounds()), out));
        // The image is loaded again while the stream is still open, so buffered bytes must reach
        // the file now.
        out.flush();
        EXPECT_EQ (juce::ImageFileFormat::loadFrom (file).getBounds(), c.getLocalBounds()) << file.getFullPathName();
    }

    const juce::StringArray skinNames { "MKI", "MKII", "MKIII" };
    AlertSheet host { GetParam() };
};

TEST_P (BrowserLookReview, AlertsAndRowsAreWrittenForReview)
{
    host.showEachAlert ([&] (const juce::String& name) { write (host, name); });
    write (host, "list-rows");
}

INSTANTIATE_TEST_SUITE_P (Skins, BrowserLookReview, ::testing::Values (0, 1, 2));
} // namespace
