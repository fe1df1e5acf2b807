#pragma once

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

// Writes a review image into the test output folder of the build tree ("test-output/gui"),
// where people and the snapshot tool look at them.
// The component drawn over a dark panel colour, as it sits in the editor.
inline juce::Image snapshotOnPanel(juce::Component& component)
{
    juce::Image image(juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g(image);
    g.fillAll(juce::Colour(0xff1f201f));
    component.paintEntireComponent(g, false);
    return image;
}

inline void writeReviewImage(const juce::Image& image, const juce::String& name)
{
    const auto folder = juce::File(MORVEX_TEST_OUTPUT_DIR).getChildFile("gui");
    ASSERT_TRUE(folder.createDirectory());
    const auto file = folder.getChildFile(name + ".png");
    file.deleteFile();
    juce::FileOutputStream out(file);
    ASSERT_TRUE(out.openedOk()) << file.getFullPathName();
    EXPECT_TRUE(juce::PNGImageFormat().writeImageToStream(image, out));
}
