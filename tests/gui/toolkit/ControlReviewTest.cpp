/*
 * Builds the knob and switch looks on the shipped image archive and checks that the images they
 * ask for can be found, then writes a sheet of the controls for viewing. Both tests run for skins
 * 0, 1 and 2. Each test unpacks into its own temporary folder, which is deleted when it ends.
 */
#include "gui/toolkit/Morvex_Knob_LookAndFeels.h"
#include "gui/toolkit/SwitchLookAndFeels.h"
#include "resources/ImageFetch.h"
#include "resources/ImageHandler.h"
#include "tests/gui/harness/ReviewImages.h"
#include "tests/support/UniqueTempFolder.h"
#include "tools/snapshot/ControlSheet.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// The controls drawn from the shipped archive in one skin, as a musician sees them on a panel:
// knobs at their first, middle and last frames with glow and corona, sliders with thumb, glow
// and corona, the rocker family on and off, the ten waveform buttons and the value displays.
class ControlReview : public ::testing::TestWithParam<int>
{
protected:
    ControlReview() : images(juce::File(MORVEX_BUILT_ARCHIVE), cache.getChildFile("cache")) {}
    ~ControlReview() override { cache.deleteRecursively(); }

    StyleSheet2::Skin skin() const { return static_cast<StyleSheet2::Skin>(GetParam()); }

    // Declared before images, whose constructor is given a folder inside it.
    const juce::File cache = createUniqueTempFolder("morvex-control-review-");
    Paths::ScopedImages images;
};

TEST_P(ControlReview, EveryLookFindsItsImagesInTheShippedArchive)
{
    Morvex_SmallKnob_LookAndFeel small;
    // The knob image is a vertical strip of 127 frames, so its height must be exactly 127 times
    // one frame's height.
    EXPECT_EQ(small.frameHeight * 127, small.knobImage.getHeight());
    EXPECT_TRUE(small.shadowImage.isValid());
    // The glow level picks a numbered file, with the product cut down to an integer: 0.01 * 99
    // gives 0000, 0.5 * 99 gives 0049 and 1.0 * 99 gives 0099. The samples therefore reach the
    // first, a middle and the last of these numbers.
    for (float glow : { 0.01f, 0.5f, 1.0f })
        EXPECT_TRUE(Paths::fetchImage("XModKnobGlowDark/XMod knob glow dark" + juce::String(static_cast<int>(glow * 99)).paddedLeft('0', 4) + ".png").isValid());

    Morvex_RockerSwitchLookAndFeel rocker;
    Morvex_OnOffRockerSwitchLookAndFeel onOff;
    DelayTimeLinkButtonLookAndFeel link;
    DelayCrossoverButtonLookAndFeel crossover;
    FXOnOffSwitchLookAndFeel fxOnOff;
    FXLockSwitchLookAndFeel fxLock;
    std::vector<SwitchLookAndFeelBase*> looks { &rocker, &onOff, &link, &crossover, &fxOnOff, &fxLock };
    // Held by pointer so that the looks stay at the same address when the vector grows, because
    // looks keeps raw pointers to them.
    std::vector<std::unique_ptr<WaveformToggleButtonLookAndFeel>> waves;
    for (int type = 0; type < 10; ++type)
    {
        waves.push_back(std::make_unique<WaveformToggleButtonLookAndFeel>(static_cast<dsp::LfoModule::Type>(type)));
        looks.push_back(waves.back().get());
    }
    for (auto* look : looks)
    {
        // The skin is set before the images are checked, so each look is tested with the pair for
        // the skin under test.
        look->setSkin(skin());
        EXPECT_TRUE(look->onImage.isValid() && look->offImage.isValid());
    }
    for (const char* path : { "xmod-focus-corner-1.png", "xmod-focus-corner-4.png", "xmod slider static glow new.png",
                              "xmod slider glow new.png", "channel grading purple (GR).png",
                              "channel grading green (GR).png", "MX3-Vintage-knob-3200.png", "CF button-on.png",
                              "Undo-btn-off.png", "Grey switch-on-41x61.png", "Grey switch-off-41x61.png" })
        EXPECT_TRUE(Paths::fetchImage(path).isValid()) << path;
}

TEST_P(ControlReview, ControlsAreWrittenForReview)
{
    const char* names[] = { "MKI", "MKII", "MKIII" };
    // The skin number indexes names, so their order must match 0, 1, 2.
    writeReviewImage(drawControlSheet(GetParam()), juce::String("controls-") + names[GetParam()]);
}

INSTANTIATE_TEST_SUITE_P(Skins, ControlReview, ::testing::Values(0, 1, 2));
} // namespace
