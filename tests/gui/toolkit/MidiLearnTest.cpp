/*
 * Checks how sliders and a switch learn MIDI controllers, through real clicks and the processor's
 * mapping manager. With learning on, clicking a control writes its name into the mapping tree as
 * the parameter in focus, and the next controller collected is mapped to that name. Controls
 * follow the tree, so their number and highlight change with its events, and the badge's colour is
 * read back from pixels. Learning has to be switched on after a control has its manager, because
 * that change is what gives the control its clickable overlay.
 */
#include "gui/toolkit/KVJuce_Slider.h"
#include "gui/toolkit/KV_MidiMappable_GUI_Base.h"
#include "tests/gui/harness/DesktopWindow.h"
#include "tests/gui/harness/HeldKeys.h"
#include "tests/gui/harness/Mouse.h"
#include "tests/gui/harness/ProcessorFixture.h"
#include "tests/gui/harness/Pump.h"
#include "tests/gui/harness/ReviewImages.h"

#include <gtest/gtest.h>

namespace
{
// A switch that a controller can drive, drawing its badge over itself while learning.
struct LearnableSwitch : juce::ToggleButton, KV_MidiMappable_GUI_Base
{
    // ToggleButton is the first base, so the component is already constructed when its reference
    // is handed to the second.
    LearnableSwitch() : KV_MidiMappable_GUI_Base(static_cast<juce::Component&>(*this)) {}
    // Runs after the button has painted itself, so the badge lies on top, in the bottom 16 px.
    void paintOverChildren(juce::Graphics& g) override
    {
        if (isMidiLearning())
            drawMidiCCNumber(g, getLocalBounds().toFloat().removeFromBottom(16.0f), 14.0f);
    }
};

enum class Ink
{
    none,
    white,
    blue
};

// The colour of the badge text, drawn alone over black.
Ink badgeInk(KV_MidiMappable_GUI_Base& control, juce::Rectangle<float> area = { 0, 0, 40, 20 })
{
    // The image is larger than the default area, and the inner block ends the Graphics before the
    // pixels are read, so that drawing has been finished.
    juce::Image image(juce::Image::RGB, 60, 30, true);
    {
        juce::Graphics g(image);
        g.fillAll(juce::Colours::black);
        control.drawMidiCCNumber(g, area, 14.0f);
    }
    int white = 0, blue = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = image.getPixelAt(x, y);
            // No pixel counts as both: white needs red above 0xa0, and blue then could not exceed
            // it by more than 0x60 within 0xff.
            white += c.getRed() > 0xa0 && c.getGreen() > 0xa0 && c.getBlue() > 0xa0;
            blue += c.getBlue() > c.getRed() + 0x60;
        }
    // Up to three matching pixels are ignored as strays, and blue wins over white when both are
    // present.
    return blue > 3 ? Ink::blue : white > 3 ? Ink::white : Ink::none;
}

class MidiLearn : public ::testing::Test
{
protected:
    MidiLearn()
    {
        // The name is what ties a control to its parameter, so it is set before the manager is
        // attached.
        a.setName("VCFFreq");
        b.setName("VCFResonance");
        window.place(a, { 10, 10, 40, 120 });
        window.place(b, { 60, 10, 40, 120 });
        a.setMidiCCManager(fixture.midi());
        b.setMidiCCManager(fixture.midi());
    }

    // A controller moved while learning, as the audio thread collects it.
    void moveController(int number, const juce::String& mappedTo)
    {
        // The mapping goes to whichever parameter is in focus; mappedTo is just the one expected
        // to receive it. The number reaches the tree later, hence the wait. A failed assertion
        // here leaves this helper, not the calling test.
        fixture.midi().collectLearnedController(number);
        ASSERT_TRUE(Pump::until([&] { return fixture.midi().getCCNumberForParam(mappedTo) == number; }));
    }

    juce::Point<float> centre(juce::Component& c) { return c.getLocalBounds().getCentre().toFloat(); }

    ProcessorFixture fixture;
    DesktopWindow window;
    KVJuce_Slider a, b;
    HeldKeys keys;
    Mouse mouse { keys };
};

TEST_F(MidiLearn, AClickedControlLearnsTheNextControllerAndShowsItInBlue)
{
    fixture.setLearning(true);
    mouse.click(a, centre(a));
    EXPECT_EQ(fixture.midi().mappingTree["param"].toString(), "VCFFreq");
    moveController(20, "VCFFreq");

    EXPECT_EQ(a.getCCNumber(), 20);
    EXPECT_TRUE(a.isHighlighted());
    EXPECT_EQ(badgeInk(a), Ink::blue);
    EXPECT_EQ(b.getCCNumber(), -1);

    mouse.click(b, centre(b));
    // Focus moves with the click: the first control keeps its number 20 but loses the highlight,
    // so its badge turns white.
    EXPECT_FALSE(a.isHighlighted());
    EXPECT_EQ(badgeInk(a), Ink::white);
    EXPECT_TRUE(b.isHighlighted());
    EXPECT_EQ(badgeInk(b), Ink::blue);
}

TEST_F(MidiLearn, DoubleClickingTheOverlayForgetsTheMappingAndUndoBringsItBack)
{
    fixture.setLearning(true);
    mouse.click(a, centre(a));
    moveController(20, "VCFFreq");

    const double before = a.getValue();
    // Starts a new transaction after the mapping was learnt, so that the undo below takes back the
    // removal and not the learning.
    fixture.undo().beginNewTransaction();
    mouse.doubleClick(a, centre(a));
    EXPECT_EQ(a.getCCNumber(), -1);
    EXPECT_EQ(fixture.midi().getCCNumberForParam("VCFFreq"), -1);
    EXPECT_EQ(a.getValue(), before) << "the overlay keeps the mouse from the control";

    fixture.undo().undo();
    EXPECT_EQ(a.getCCNumber(), 20);
    EXPECT_EQ(fixture.midi().getCCNumberForParam("VCFFreq"), 20);
}

TEST_F(MidiLearn, DoubleClicksForgetNothingWhenUnmappedOrNotLearning)
{
    fixture.setLearning(true);
    mouse.click(a, centre(a));
    moveController(20, "VCFFreq");
    // The mapping belongs to the other control, so a double click on this one must not touch it.
    mouse.doubleClick(b, centre(b)); // unmapped
    EXPECT_EQ(fixture.midi().getCCNumberForParam("VCFFreq"), 20);

    fixture.setLearning(false);
    mouse.doubleClick(a, centre(a));
    EXPECT_EQ(fixture.midi().getCCNumberForParam("VCFFreq"), 20);
}

TEST_F(MidiLearn, OneControllerOnTwoParametersKeepsBothMappings)
{
    fixture.setLearning(true);
    mouse.click(a, centre(a));
    moveController(20, "VCFFreq");
    mouse.click(b, centre(b));
    moveController(20, "VCFResonance");

    // Mappings are kept per parameter, so the second use of controller 20 adds a child and does
    // not replace the first.
    EXPECT_EQ(fixture.midi().mappingTree.getNumChildren(), 2);
    EXPECT_EQ(a.getCCNumber(), 20);
    EXPECT_EQ(b.getCCNumber(), 20);
}

TEST_F(MidiLearn, ARenamedControlFollowsItsNewParameterFromTheNextTreeEvent)
{
    fixture.setLearning(true);
    mouse.click(a, centre(a));
    moveController(20, "VCFFreq");

    a.setName("HPFCutoff");
    EXPECT_EQ(a.getCCNumber(), 20) << "kept until the next event";
    // Changing the focus is itself a tree event, and it makes the control look up its new name. It
    // also directs controller 31 to that name.
    fixture.midi().setFocussedParam("HPFCutoff");
    EXPECT_TRUE(a.isHighlighted());
    moveController(31, "HPFCutoff");
    EXPECT_EQ(a.getCCNumber(), 31);
    fixture.midi().removeMapping("VCFFreq");
    EXPECT_EQ(a.getCCNumber(), 31) << "the old parameter's mapping is no longer followed";
}

TEST_F(MidiLearn, OverlaysFollowLearnAndAControlBuiltWhileLearningWaitsForTheNextChange)
{
    fixture.setLearning(true);
    KVJuce_Slider late;
    late.setName("VCAGain");
    window.place(late, { 110, 10, 40, 120 });
    late.setMidiCCManager(fixture.midi());

    mouse.click(late, centre(late));
    EXPECT_NE(fixture.midi().mappingTree["param"].toString(), "VCAGain") << "no overlay yet";

    // Off and on again gives the control the change it missed by being attached while learning was
    // already on.
    fixture.setLearning(false);
    fixture.setLearning(true);
    mouse.click(late, centre(late));
    EXPECT_EQ(fixture.midi().mappingTree["param"].toString(), "VCAGain");
}

TEST_F(MidiLearn, TheBadgeShowsDashesWhenUnmappedAndEndsItsShrinkingOnAnyArea)
{
    EXPECT_EQ(a.getCCNumber(), -1);
    EXPECT_EQ(badgeInk(a), Ink::white);
    // The text is shrunk to fit its area, so a width of zero must still let the shrinking end.
    EXPECT_EQ(badgeInk(a, { 0, 0, 0, 20 }), Ink::none) << "a zero-width area draws nothing and returns";
    // Six pixels may be too narrow for visible ink, so both white and none pass.
    EXPECT_NE(badgeInk(a, { 0, 0, 6, 20 }), Ink::blue);
}

TEST_F(MidiLearn, ReviewImagesOfASliderAndASwitchInLearnMode)
{
    LearnableSwitch toggle;
    toggle.setButtonText("Switch");
    toggle.setName("VCOSync");
    window.place(toggle, { 110, 10, 90, 60 });
    toggle.setMidiCCManager(fixture.midi());
    fixture.setLearning(true);
    mouse.click(toggle, centre(toggle));
    moveController(64, "VCOSync");
    // Clicking the slider last takes the highlight from the switch, so the two images show one
    // control in focus and one not.
    mouse.click(a, centre(a));
    moveController(20, "VCFFreq");

    auto slider = snapshotOnPanel(a);
    {
        // The slider does not draw the badge in its own snapshot, so it is added by hand. The
        // block ends the Graphics before the image is written.
        juce::Graphics g(slider);
        a.drawMidiCCNumber(g, { 0, 0, 40, 16 }, 14.0f);
    }
    writeReviewImage(slider, "midi-learn-slider");
    writeReviewImage(snapshotOnPanel(toggle), "midi-learn-switch");
    EXPECT_FALSE(toggle.isHighlighted());
    EXPECT_EQ(toggle.getCCNumber(), 64);
}
} // namespace
