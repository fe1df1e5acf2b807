/*
 * Checks what the slider and switch looks draw by recording it in a DrawLog and comparing the
 * recorded rectangles, opacities and image codes. The artwork comes from a coded archive, where
 * each picture is known by a colour, so a drawn image can be traced back to its path. The slider
 * tests either paint a whole slider or call one draw method with a position of their own, and the
 * switch tests call drawToggleButton() directly. The archive is in use only while its ScopedImages
 * object lives, so fixtures and tests keep one alive while they draw.
 */
#include "gui/toolkit/KVJuce_ImageSwitch.h"
#include "gui/toolkit/Morvex_Slider_LookAndFeels.h"
#include "gui/toolkit/SwitchLookAndFeels.h"
#include "resources/ImageFetch.h"
#include "tests/gui/harness/DrawLog.h"
#include "tests/gui/harness/LookArchive.h"
#include "tests/gui/harness/SliderRig.h"

#include <gtest/gtest.h>

namespace
{
using Item = DrawLog::Item;

// Members are built in the order they stand and destroyed in reverse. The archive is therefore in
// use before the rig and the looks exist, and the looks are gone before the slider is, so a look
// set on the slider has to be taken off before the test ends.
class SliderLookTest : public ::testing::Test
{
protected:
    // A framework paint of the slider, so the look gets the framework's slider positions.
    std::unique_ptr<DrawLog> paint()
    {
        // The log has the size of the slider, and only the slider's own paint() runs, so nothing
        // drawn by a parent or child component gets in.
        auto log = std::make_unique<DrawLog>(rig.slider.getWidth(), rig.slider.getHeight());
        rig.slider.paint(log->g());
        return log;
    }

    const CodedArchive& archive = lookArchive();
    std::unique_ptr<Paths::ScopedImages> images = archive.use();
    SliderRig rig { "VCFResonance", { 20, 20, 73, 200 } };
    Morvex_Slider_LookAndFeel look;
    Morvex_XMod_Slider_LookAndFeel xmodLook;
};

TEST_F(SliderLookTest, GlowAndHighlightRectanglesOfATwoHundredPixelSlider)
{
    rig.slider.setLookAndFeel(&look);
    rig.slider.setGlowAmount(0.5f);
    rig.slider.isAssignedToMacro = { true, false, false, false };
    rig.slider.showCoronas = true;
    const auto log = paint();

    const juce::Rectangle<float> glowArea { 19, 30, 73 - 36, 136 };
    const auto staticGlow = log->imagesCoded(archive.codeOf("xmod slider static glow new.png"));
    const auto glow = log->imagesCoded(archive.codeOf("xmod slider glow new.png"));
    ASSERT_EQ(staticGlow.size(), 1u);
    ASSERT_EQ(glow.size(), 1u);
    EXPECT_EQ(staticGlow[0].area, glowArea);
    EXPECT_EQ(glow[0].area, glowArea);
    // The opacity starts from 0.3 and grows with the glow amount: 0.3 + 0.7 * 0.5 = 0.65 here.
    EXPECT_FLOAT_EQ(glow[0].opacity, 0.3f + 0.7f * 0.5f);

    const auto grading = log->imagesCoded(archive.codeOf("channel grading green (GR).png"));
    ASSERT_EQ(grading.size(), 1u);
    EXPECT_EQ(grading[0].area, juce::Rectangle<float>(10, 27, 55, 141));

    // This look's grading starts five pixels lower but ends at the same row: 27 + 141 and 32 + 136
    // are both 168.
    rig.slider.setLookAndFeel(&xmodLook);
    const auto xmodGrading = paint()->imagesCoded(archive.codeOf("channel grading green (GR).png"));
    ASSERT_EQ(xmodGrading.size(), 1u);
    EXPECT_EQ(xmodGrading[0].area, juce::Rectangle<float>(10, 32, 55, 136));
    // The looks are destroyed before the rig's slider, and the framework asserts in debug builds
    // when a look goes while a component still uses it.
    rig.slider.setLookAndFeel(nullptr);
}

TEST_F(SliderLookTest, ThumbIsDrawnAtFifteenAndItsBoundsStored)
{
    KVJuce_Slider withThumb { Paths::fetchImage("Slider Tops/White slider top.png") };
    withThumb.setBounds(0, 0, 73, 200);
    DrawLog log(73, 200);
    // Called directly so that the slider position, 100, is the test's own. The thumb is centred on
    // it: 100 - 20 / 2 = 90.
    look.drawLinearSliderThumb(log.g(), 0, 10, 73, 180, 100.0f, 0, 0, juce::Slider::LinearVertical, withThumb);
    EXPECT_EQ(withThumb.thumbBounds, juce::Rectangle<float>(15, 90, 40, 20));
    const auto thumb = log.imagesCoded(archive.codeOf("Slider Tops/White slider top.png"));
    ASSERT_EQ(thumb.size(), 1u);
    EXPECT_EQ(thumb[0].area, juce::Rectangle<float>(15, 90, 40, 20));
    EXPECT_EQ(look.getSliderThumbRadius(withThumb), 13);

    // Without a thumb image the bounds shrink to the thumb's position.
    EXPECT_EQ(look.getSliderThumbRadius(rig.slider), 0);
    // With a thumb height of zero there is no half to subtract, so the bounds start at the
    // position itself, 77.
    look.drawLinearSliderThumb(log.g(), 0, 10, 73, 180, 77.0f, 0, 0, juce::Slider::LinearVertical, rig.slider);
    EXPECT_EQ(rig.slider.thumbBounds, juce::Rectangle<float>(15, 77, 0, 0));
}

// Only the first macro amount is set, so it is the total. The bar starts at the slider position,
// 100, and reaches up for a positive total and down for a negative one. A total of 2.0 asks for
// more than the track offers, which is what puts the upper limit of 33 to the test.
TEST_F(SliderLookTest, CoronaBarRunsUpForAPositiveTotalWithinTheTrack)
{
    rig.slider.showCoronas = true;
    for (float total : { 0.4f, -0.4f, 2.0f })
    {
        rig.slider.macroAmounts = { total, 0, 0, 0 };
        DrawLog log(73, 200);
        look.drawLinearSliderBackground(log.g(), 0, 0, 73, 200, 100.0f, 0, 0, juce::Slider::LinearVertical, rig.slider);
        const auto bars = log.ofKind(Item::rect);
        ASSERT_EQ(bars.size(), 1u) << total;
        EXPECT_EQ(bars[0].area.getWidth(), 6.0f);
        // Integer division: 73 / 4 is 18, so the bar starts at 20.
        EXPECT_EQ(bars[0].area.getX(), 73 / 4 + 2);
        EXPECT_GE(bars[0].area.getY(), 33.0f);
        EXPECT_LE(bars[0].area.getBottom(), 163.0f);
        // The end that stays at the slider position is the bottom edge when the bar runs up and
        // the top edge when it runs down.
        EXPECT_EQ(total > 0 ? bars[0].area.getBottom() : bars[0].area.getY(), 100.0f) << total;
    }
}

// No skin is set on either look, so these are the colours they hold from construction, and the two
// grading colours already differ.
TEST(LookSkinTest, FreshLooksAnswerMKIColoursTheSliderLookMKIIIs)
{
    const Morvex_Slider_LookAndFeel slider;
    const FXOnOffSwitchLookAndFeel onOff;
    EXPECT_EQ(const_cast<Morvex_Slider_LookAndFeel&>(slider).getGradingColour(), juce::Colour(0xffc9c9c9));
    EXPECT_EQ(const_cast<FXOnOffSwitchLookAndFeel&>(onOff).getGradingColour(), juce::Colour(0xff000000));
    EXPECT_EQ(const_cast<FXOnOffSwitchLookAndFeel&>(onOff).getMacroColour(), juce::Colour(0xff7843fa));
}

// A switch's look drawn over the coded archive: which face shows.
class SwitchLookTest : public ::testing::Test
{
protected:
    // Sets the state without notifying listeners, draws into a log of the button's size and
    // returns the code of the first image. A look that draws nothing gives the default colour, not
    // an access past the end of the list.
    juce::Colour shown(SwitchLookAndFeelBase& look, bool on)
    {
        button.setToggleState(on, juce::dontSendNotification);
        DrawLog log(41, 61);
        look.drawToggleButton(log.g(), button, false, false);
        const auto images = log.ofKind(Item::image);
        return images.empty() ? juce::Colour() : images[0].code;
    }
    juce::Colour code(const char* path) { return archive.codeOf(path); }

    const CodedArchive& archive = lookArchive();
    std::unique_ptr<Paths::ScopedImages> images = archive.use();
    KVJuce_ImageSwitch button { {}, {} };

    void SetUp() override { button.setBounds(0, 0, 41, 61); }
};

TEST_F(SwitchLookTest, InvertedRockerShowsTheUpFaceWhenOnInEverySkin)
{
    Morvex_RockerSwitchLookAndFeel rocker;
    // Called once only, so the checks after setSkin() also show that a change of skin leaves the
    // inversion in place.
    rocker.invert();
    EXPECT_EQ(shown(rocker, true), code("White switch BLACK-UP.png"));
    EXPECT_EQ(shown(rocker, false), code("White switch BLACK-DWN.png"));
    rocker.setSkin(StyleSheet2::MKII);
    EXPECT_EQ(shown(rocker, true), code("Grey switch BLACK-UP.png"));
    rocker.setSkin(StyleSheet2::MKIII);
    EXPECT_EQ(shown(rocker, true), code("White switch BLACK-UP.png"));
}

TEST_F(SwitchLookTest, OnOffRockerLightsBySkin)
{
    Morvex_OnOffRockerSwitchLookAndFeel rocker;
    const std::pair<StyleSheet2::Skin, const char*> cases[] = { { StyleSheet2::MKI, "Blue switch-on-41x61.png" },
                                                                { StyleSheet2::MKII, "Grey switch-on-41x61.png" },
                                                                { StyleSheet2::MKIII, "White switch-on-41x61.png" } };
    for (const auto& [skin, on] : cases)
    {
        rocker.setSkin(skin);
        EXPECT_EQ(shown(rocker, true), code(on)) << skin;
    }
    // The loop leaves the look in MKIII, so this is the off face of that skin.
    EXPECT_EQ(shown(rocker, false), code("White switch BLACK-UP.png"));
}

TEST_F(SwitchLookTest, DelayLinkKeepsItsLitIconInEverySkin)
{
    DelayTimeLinkButtonLookAndFeel link;
    const std::pair<StyleSheet2::Skin, const char*> cases[] = {
        { StyleSheet2::MKI, "Delay Switch Icons/White/Delay-link-icon-off.png" },
        { StyleSheet2::MKII, "Delay Switch Icons/Black/Delay-link-icon-off.png" },
        { StyleSheet2::MKIII, "Delay Switch Icons/Orange/Delay-link-icon-off.png" } };
    for (const auto& [skin, off] : cases)
    {
        link.setSkin(skin);
        // The lit icon comes from one folder for the three skins; only the off icon changes
        // folder.
        EXPECT_EQ(shown(link, true), code("Delay Switch Icons/On/Delay-link-icon-on.png")) << skin;
        EXPECT_EQ(shown(link, false), code(off)) << skin;
    }
}

TEST_F(SwitchLookTest, WaveformTypeTwoShowsArtworkSeven)
{
    WaveformToggleButtonLookAndFeel square { dsp::LfoModule::square };
    EXPECT_EQ(shown(square, true), code("Waveforms/On (Dark)/Waveform-7-on.png"));
    EXPECT_EQ(shown(square, false), code("Waveforms/Orange/Waveform-7-off.png"));
    square.setSkin(StyleSheet2::MKII);
    EXPECT_EQ(shown(square, false), code("Waveforms/Gold/Waveform-7-off.png"));
    // The order matters: Gold is the folder MKII chose just before, and a skin value outside the
    // known ones leaves it as it was.
    square.setSkin(static_cast<StyleSheet2::Skin>(7));
    EXPECT_EQ(shown(square, false), code("Waveforms/Gold/Waveform-7-off.png")) << "an unknown skin keeps the folder";

    // Indexed by type. Type 2 uses artwork 7, type 3 uses 3 and type 5 uses 4, so a picture number
    // can't be had by adding one to the type.
    const int numbers[] = { 1, 2, 7, 3, 5, 4, 6, 8, 9, 10 };
    for (int type = 0; type < 10; ++type)
        EXPECT_EQ(WaveformToggleButtonLookAndFeel::artworkNumber(static_cast<dsp::LfoModule::Type>(type)), numbers[type]);
}

TEST_F(SwitchLookTest, LearnModeBadgeOfASixtyPixelSwitch)
{
    ProcessorFixture fixture;
    KVJuce_ImageSwitch learnable { {}, {} }; // made after the manager it follows, so it goes first
    learnable.setName("VCOSync");
    learnable.setMidiCCManager(fixture.midi());
    fixture.setLearning(true);
    learnable.setBounds(0, 0, 60, 60);
    FXOnOffSwitchLookAndFeel look;
    DrawLog log(60, 60);
    look.drawToggleButton(log.g(), learnable, false, false);

    // The badge is inset by a tenth of the switch at each edge: 60 * 0.1 = 6, which leaves 60 - 12
    // = 48. Other rectangles may be drawn too, so one match among them is enough.
    bool badge = false;
    for (const auto& item : log.ofKind(Item::rect))
        badge = badge || item.area == juce::Rectangle<float>(6, 6, 48, 48);
    EXPECT_TRUE(badge);
    float largestFont = 0.0f;
    for (const auto& item : log.ofKind(Item::font))
        largestFont = juce::jmax(largestFont, item.fontHeight);
    // 43.2 is nine tenths of the badge's 48 pixels.
    EXPECT_NEAR(largestFont, 43.2f, 0.001f);
}

TEST(SwitchLookMissingArchiveTest, SwitchesStayBlankEvenInLearnMode)
{
    const juce::File nowhere = juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("no-such-archive.cpt4");
    // Declared first, so it is destroyed last and the lookup has no archive for the whole test.
    Paths::ScopedImages missing(nowhere, nowhere.getSiblingFile("no-such-cache"));
    ProcessorFixture fixture;
    KVJuce_ImageSwitch button { {}, {} };
    button.setName("VCOSync");
    button.setBounds(0, 0, 60, 60);
    button.setMidiCCManager(fixture.midi());
    fixture.setLearning(true);

    Morvex_RockerSwitchLookAndFeel rocker;
    FXLockSwitchLookAndFeel lock;
    // The casts give both entries one pointer type, without which the braced list would not
    // compile.
    for (auto* look : { static_cast<SwitchLookAndFeelBase*>(&rocker), static_cast<SwitchLookAndFeelBase*>(&lock) })
    {
        DrawLog log(60, 60);
        look->drawToggleButton(log.g(), button, false, false);
        // Learn mode is on, so an empty log means that the badge is left out as well as the face.
        EXPECT_TRUE(log.items().empty());
    }
}

TEST(SwitchLookOtherButtonTest, DrawsNothingForAPlainToggleButton)
{
    // Keeps the archive in use, so an empty log is down to the kind of button and not to absent
    // artwork.
    const auto images = lookArchive().use();
    Morvex_RockerSwitchLookAndFeel rocker;
    juce::ToggleButton plain;
    plain.setBounds(0, 0, 41, 61);
    DrawLog log(41, 61);
    rocker.drawToggleButton(log.g(), plain, false, false);
    EXPECT_TRUE(log.items().empty());
}
} // namespace
