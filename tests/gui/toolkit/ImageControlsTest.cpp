/*
 * Checks the controls that draw from images or shapes: film strip knobs, triangular buttons, an
 * image button and the image keyboard. Their images are filled with coded colours, so that a
 * colour found in a draw log or a painted pixel names the image and frame that was used. The knob
 * tests also bind a film strip to a real parameter and MIDI mapping, and the keyboard tests check
 * both how the keys are drawn and that the picture kept between paints is renewed.
 */
#include "gui/toolkit/FilmStripImage.h"
#include "gui/toolkit/KVJuce_ImageButton.h"
#include "gui/toolkit/KVJuce_Image_Keyboard.h"
#include "gui/toolkit/Morvex_TriangleButton.h"
#include "gui/toolkit/SliderAttachment.h"
#include "tests/gui/harness/CodedArchive.h"
#include "tests/gui/harness/DesktopWindow.h"
#include "tests/gui/harness/DrawLog.h"
#include "tests/gui/harness/HeldKeys.h"
#include "tests/gui/harness/Mouse.h"
#include "tests/gui/harness/ProcessorFixture.h"
#include "tests/gui/harness/Pump.h"

#include <gtest/gtest.h>

namespace
{
using Item = DrawLog::Item;

// A strip of coded frames (image number 1), side by side or stacked.
juce::Image codedStrip(int frames, bool horizontal, int frameSize = 4)
{
    // Frames lie along one axis only: three horizontal frames of size 4 make a 12 x 4 strip, with
    // frame 2 starting at x = 8.
    juce::Image strip(juce::Image::ARGB, horizontal ? frames * frameSize : frameSize,
                      horizontal ? frameSize : frames * frameSize, true);
    juce::Graphics g(strip);
    for (int f = 0; f < frames; ++f)
    {
        g.setColour(CodedArchive::code(1, f));
        g.fillRect(horizontal ? f * frameSize : 0, horizontal ? 0 : f * frameSize, frameSize, frameSize);
    }
    return strip;
}

// The frame a film strip paints at a value of its 0..1 range.
int frameShown(FilmStripImage& knob, double value)
{
    knob.setValue(value, juce::dontSendNotification);
    DrawLog log(knob.getWidth(), knob.getHeight());
    knob.paint(log.g());
    const auto images = log.ofKind(Item::image);
    // The green channel of the code gives the frame number back. -1 means that no image was drawn,
    // which cannot be mistaken for frame 0.
    return images.empty() ? -1 : images[0].code.getGreen();
}

TEST(FilmStripTest, FramesFollowTheValueForwardAndReversed)
{
    FilmStripImage knob { codedStrip(127, false), 127, false };
    knob.setRange(0.0, 1.0);
    knob.setSize(50, 50);
    EXPECT_EQ(frameShown(knob, 0.0), 0);
    // The position is cut down, not rounded: 0.999 x 126 = 125.87 gives frame 125. The last frame,
    // 126, is left for the very end of the range.
    EXPECT_EQ(frameShown(knob, 0.999), 125);
    EXPECT_EQ(frameShown(knob, 1.0), 126);

    FilmStripImage octave { codedStrip(99, true), 99, true };
    octave.isReversed = true;
    octave.setRange(0.0, 1.0);
    octave.setSize(37, 205);
    // Reversed, the 99 frames run from 98 at the bottom of the range to 0 at the top.
    EXPECT_EQ(frameShown(octave, 0.0), 98);
    EXPECT_EQ(frameShown(octave, 1.0), 0);
}

class FilmStripKnobTest : public ::testing::Test
{
protected:
    FilmStripKnobTest()
    {
        knob.setMidiCCManager(fixture.midi());
        attachment = std::make_unique<SliderAttachment>(&fixture.parameter("VCFResonance"), knob, &fixture.undo(), false, true);
        window.place(knob, { 20, 20, 60, 60 });
    }
    // The attachment refers to the knob, the parameter and the undo manager, so it is released
    // while all three still exist.
    ~FilmStripKnobTest() override { attachment.reset(); }

    ProcessorFixture fixture;
    DesktopWindow window;
    // The strip has no image although it claims 127 frames, so painting has no frame size to work
    // from.
    FilmStripImage knob { juce::Image(), 127, false };
    std::unique_ptr<SliderAttachment> attachment;
    HeldKeys keys;
    Mouse mouse { keys };
};

TEST_F(FilmStripKnobTest, AnEmptyStripDrawsNothingButStillTurnsAndReports)
{
    DrawLog log(60, 60);
    knob.paint(log.g());
    EXPECT_TRUE(log.items().empty());

    const float before = fixture.parameter("VCFResonance").getValue();
    // Fifty pixels up must raise the parameter: turning depends on the mouse and the attachment,
    // not on there being anything to draw.
    mouse.drag(knob, { 30, 50 }, { 30, 0 });
    EXPECT_GT(fixture.parameter("VCFResonance").getValue(), before);
}

TEST_F(FilmStripKnobTest, InLearnModeADoubleClickForgetsTheControllerAndKeepsTheValue)
{
    // The mapping goes straight into the tree, with no call to the knob. The assertion after it
    // shows that the knob finds the controller number itself.
    fixture.midi().mappingTree.appendChild(
        juce::ValueTree("MAPPING", { { Constants::StateNodes::ParameterID, "VCFResonance" }, { "cc", 20 } }), nullptr);
    ASSERT_EQ(knob.getCCNumber(), 20);
    fixture.setPlain("VCFResonance", 0.3f);
    // The value is read back and not taken as 0.3, since the parameter may store it slightly
    // rounded and the later comparison is exact.
    const float value = fixture.plain("VCFResonance");

    fixture.setLearning(true);
    mouse.doubleClick(knob, { 30, 30 });
    // -1 stands for no controller. Both the manager and the knob are asked, so a number left
    // behind in either would show.
    EXPECT_EQ(fixture.midi().getCCNumberForParam("VCFResonance"), -1);
    EXPECT_EQ(knob.getCCNumber(), -1);
    EXPECT_EQ(fixture.plain("VCFResonance"), value);

    // Outside learn mode a double-click returns to the default.
    fixture.setLearning(false);
    mouse.doubleClick(knob, { 30, 30 });
    auto& resonance = fixture.parameter("VCFResonance");
    EXPECT_EQ(resonance.getValue(), resonance.getDefaultValue());
}

// Whether a button's painted white shape covers a point (its drop shadow is dark).
bool covers(juce::Button& button, juce::Point<float> point)
{
    DrawLog log(button.getWidth(), button.getHeight());
    button.paintEntireComponent(log.g(), false);
    const auto pixel = log.canvas.getPixelAt(juce::roundToInt(point.x), juce::roundToInt(point.y));
    // Edge pixels that are only partly covered fail the alpha test, and the shadow fails the
    // brightness test, so points should lie well inside or outside the shape.
    return pixel.getAlpha() > 200 && pixel.getBrightness() > 0.9f;
}

TEST(TriangleButtonsTest, TheDiagonalFitsItsHalfAtAnySizeAndFlips)
{
    KVJuce_DiagonalButton diagonal;
    // The two sizes have different proportions, 4:3 and 5:1, and one button is resized between
    // them, so a shape fixed at its first size would miss the points. At 40 x 30 they are (36, 6),
    // covered, and (4, 24), not covered.
    for (const auto& size : { juce::Point<int> { 40, 30 }, juce::Point<int> { 300, 60 } })
    {
        diagonal.setSize(size.x, size.y);
        const auto w = static_cast<float>(size.x), h = static_cast<float>(size.y);
        EXPECT_TRUE(covers(diagonal, { w * 0.9f, h * 0.2f })) << size.x;
        EXPECT_FALSE(covers(diagonal, { w * 0.1f, h * 0.8f })) << size.x;
    }
    diagonal.isFlipped = true;
    diagonal.setSize(40, 31);
    // Unflipped, the upper right is covered; flipped, it is the lower right.
    EXPECT_TRUE(covers(diagonal, { 36.0f, 25.0f }));
    EXPECT_FALSE(covers(diagonal, { 10.0f, 4.0f }));

    Morvex_TriangleButton triangle;
    EXPECT_EQ(triangle.getName(), "Triangle");
    triangle.setSize(90, 40);
    EXPECT_TRUE(covers(triangle, { 45.0f, 25.0f }));
    EXPECT_FALSE(covers(triangle, { 3.0f, 3.0f }));
}

TEST(ImageButtonTest, ShowsItsNormalImageAtRestAndItsDownImageWhilePressed)
{
    DesktopWindow window;
    HeldKeys keys;
    Mouse mouse { keys };
    juce::Image normal(juce::Image::ARGB, 8, 8, true);
    normal.clear(normal.getBounds(), CodedArchive::code(2, 0));
    // The down image comes first in the constructor and the normal image second; codes 1 and 2
    // tell them apart.
    KVJuce_ImageButton undo { codedStrip(1, false, 8), normal };
    window.place(undo, { 10, 10, 40, 40 });

    const auto shown = [&] {
        DrawLog log(40, 40);
        undo.paintEntireComponent(log.g(), false);
        const auto images = log.ofKind(Item::image);
        // The image drawn last is the one seen on top. If none was drawn, the transparent colour
        // returned matches neither code.
        return images.empty() ? juce::Colour() : images.back().code;
    };
    EXPECT_EQ(shown(), CodedArchive::code(2, 0));
    mouse.press(undo, { 20, 20 });
    EXPECT_EQ(shown(), CodedArchive::code(1, 0));
    mouse.release(undo, { 20, 20 });
    EXPECT_EQ(shown(), CodedArchive::code(2, 0));
}

class ImageKeyboardTest : public ::testing::Test
{
protected:
    ImageKeyboardTest()
    {
        // Notes 48 to 84 are three octaves and the C above, which makes 3 x 7 + 1 = 22 white keys.
        // At a width of 440 a white key is 20 pixels wide.
        keyboard.setAvailableRange(48, 84);
        keyboard.setBlackNoteLengthProportion(0.8f);
        keyboard.setScrollButtonsVisible(false);
        // The codes used throughout these tests are 1 and 2 for a white key up and down, and 3 and
        // 4 for a black key up and down.
        keyboard.whiteKeyUp = codedImage(1);
        keyboard.whiteKeyDown = codedImage(2);
        keyboard.blackKeyUp = codedImage(3);
        keyboard.blackKeyDown = codedImage(4);
        keyboard.setBounds(0, 0, 440, 100);
    }

    static juce::Image codedImage(int number)
    {
        juce::Image image(juce::Image::ARGB, 4, 4, true);
        image.clear(image.getBounds(), CodedArchive::code(number, 0));
        return image;
    }

    // The keyboard refers to this state, so it is declared first and destroyed last.
    juce::MidiKeyboardState state;
    KVJuce_Image_Keyboard keyboard { state, juce::MidiKeyboardComponent::horizontalKeyboard };
};

TEST_F(ImageKeyboardTest, TwentyTwoWhiteKeysAcrossAndANarrowKeyboardKeepsItsWidth)
{
    EXPECT_EQ(keyboard.getKeyWidth(), 20.0f);
    // 21 pixels cannot give 22 keys even one pixel each, so the earlier width of 20 is kept. At
    // 660 the width follows again: 660 / 22 = 30.
    keyboard.setSize(21, 100);
    EXPECT_EQ(keyboard.getKeyWidth(), 20.0f);
    keyboard.setSize(660, 100);
    EXPECT_EQ(keyboard.getKeyWidth(), 30.0f);
}

// The keys as the keyboard draws them into its picture.
TEST_F(ImageKeyboardTest, OnlyTheHighestKeyHasTheEdgeAndBlackKeysReachFiftyPixelsFurther)
{
    // The log is twice the keyboard's height, because a black key is 100 x 0.8 = 80 pixels long
    // and drawn 50 longer, reaching 130.
    DrawLog log(440, 200);
    // Calling the base class's paint by name goes round the keyboard's own paint and its kept
    // picture, so the log receives the separate key drawings.
    keyboard.juce::MidiKeyboardComponent::paint(log.g());

    std::vector<Item> edges;
    // The edge is recognised as a black rectangle two pixels wide. It straddles the right side of
    // key 84, which ends at x = 440, so it starts at 439.
    for (const auto& item : log.ofKind(Item::rect))
        if (item.area.getWidth() == 2.0f && item.fill.colour == juce::Colours::black)
            edges.push_back(item);
    ASSERT_EQ(edges.size(), 1u);
    const auto top = keyboard.getRectangleForKey(84);
    EXPECT_EQ(edges[0].area.getX(), top.getRight() - 1.0f);

    const auto blackArea = keyboard.getRectangleForKey(49);
    bool found = false;
    for (const auto& item : log.imagesCoded(CodedArchive::code(3, 0)))
        found = found || (item.area.getX() == static_cast<int>(blackArea.getX() + 1.0f)
                          && item.area.getHeight() == static_cast<int>(blackArea.getHeight() + 50.0f));
    EXPECT_TRUE(found);

    state.noteOn(1, 49, 1.0f);
    DrawLog pressed(440, 200);
    keyboard.juce::MidiKeyboardComponent::paint(pressed.g());
    // Only one black key is down, so a count of one also shows that the other black keys kept
    // their up image.
    EXPECT_EQ(pressed.imagesCoded(CodedArchive::code(4, 0)).size(), 1u) << "the pressed black key";
}

// The picture a paint copies is drawn again whenever a key, the size, the scale or an image changes.
TEST_F(ImageKeyboardTest, APaintShowsTheKeysAsTheyAreNow)
{
    const auto shownAt = [this](juce::Point<int> p, float scale = 1.0f)
    {
        // The screen grows with the scale and the point is scaled to match: at 2, the screen is
        // 880 x 200 and (30, 95) is read at (60, 190).
        juce::Image screen(juce::Image::ARGB, juce::roundToInt(440 * scale), juce::roundToInt(100 * scale), true);
        juce::Graphics g(screen);
        g.addTransform(juce::AffineTransform::scale(scale));
        keyboard.paint(g);
        return screen.getPixelAt(juce::roundToInt(static_cast<float>(p.x) * scale), juce::roundToInt(static_cast<float>(p.y) * scale));
    };
    const auto black = keyboard.getRectangleForKey(49).getCentre().toInt();
    // Leaving only the lowest ten pixels of the white key puts the point at y = 95, near its front
    // edge.
    const auto white = keyboard.getRectangleForKey(50).withTrimmedTop(90.0f).getCentre().toInt();

    EXPECT_EQ(shownAt(black), CodedArchive::code(3, 0));
    state.noteOn(1, 49, 1.0f);
    EXPECT_EQ(shownAt(black), CodedArchive::code(4, 0)) << "a key going down";
    state.noteOff(1, 49, 0.0f);
    EXPECT_EQ(shownAt(black), CodedArchive::code(3, 0)) << "and up again";

    state.noteOn(1, 50, 1.0f);
    EXPECT_EQ(shownAt(white, 2.0f), CodedArchive::code(2, 0)) << "at twice the pixels";
    // This assigns a plain field while the key stays down and the scale stays at 2, so the new
    // image is the only sign that the kept picture is out of date.
    keyboard.whiteKeyDown = codedImage(5);
    EXPECT_EQ(shownAt(white, 2.0f), CodedArchive::code(5, 0)) << "an image replaced";
    keyboard.setBounds(0, 0, 660, 100);
    // The key's rectangle is asked for again because wider keys move it: key 50 goes from x 20..40
    // to 30..60, and its centre from 30 to 45.
    EXPECT_EQ(shownAt(keyboard.getRectangleForKey(50).withTrimmedTop(90.0f).getCentre().toInt()), CodedArchive::code(5, 0))
        << "a new size";
}
} // namespace
