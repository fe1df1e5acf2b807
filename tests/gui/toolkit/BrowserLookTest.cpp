/*
 * Checks the browser look by asking it for colours and fonts and by painting components into
 * images and reading single pixels. The skin tests run a real processor on scratch folders, write
 * the skin number into its user settings and expect the style sheet behind the look to follow.
 * Other tests use the default sheet and call the row drawing directly, or paint buttons, knobs and
 * focus frames. Sample points are chosen where one part alone is painted, so a change of layout
 * can fail a colour check. Looks must outlive the components and alerts that use them, which
 * explains much of the clean-up.
 */
#include "engine/parameters/StateNodes.h"
#include "gui/toolkit/KVJuce_UPB_LookAndFeel.h"
#include "gui/toolkit/KV_Alert_LF.h"
#include "gui/toolkit/Morvex_UPB_StyleSheet.h"
#include "gui/toolkit/StyleSheet.h"
#include "gui/toolkit/TextBar.h"
#include "processor/Paths.h"
#include "processor/PluginProcessor.h"
#include "tests/patches/ScratchFolder.h"
#include "tests/gui/harness/DesktopWindow.h"
#include "tests/gui/harness/Pump.h"
#include "tests/gui/toolkit/BrowserLookRig.h"

#include <gtest/gtest.h>

using namespace BrowserLookRig;

namespace
{
// Packed as alpha, red, green, blue with full alpha, so they compare directly with getARGB().
constexpr juce::uint32 orange = 0xfffe5000, duckEgg = 0xffb8d7db, gold = 0xff998a46;

struct SkinCase
{
    int skin;
    juce::uint32 accent;
};

// The browser look over the product sheet of a real processor's user settings, in each skin.
class SkinAccent : public ::testing::TestWithParam<SkinCase>
{
protected:
    SkinAccent()
    {
        window.place (host, { 0, 0, 800, 600 });
        // The button and the bar get no look of their own; as children of host they take this one.
        host.setLookAndFeel (&look);
        host.addAndMakeVisible (button);
        button.setBounds (10, 10, 200, 60);
        host.addAndMakeVisible (bar);
        bar.setBounds (10, 80, 300, 40);
    }

    ~SkinAccent() override
    {
        // The destructor body runs before the members go, so the alerts close while host and look
        // still exist.
        host.manager.alerts.clear();
        host.setLookAndFeel (nullptr);
    }

    // The look's style sheet was built on this same settings tree, so writing the property is all
    // it takes to change skin.
    void setSkin (int skin) { processor.getUserSettings()->setProperty (Constants::StateNodes::EditorSkin, skin, nullptr); }

    juce::uint32 alertOutlineColour (KVJuce_UPB_LookAndFeel* alertLook)
    {
        // With a null alertLook the alert is expected to show the host's accent; a look passed in
        // takes its place.
        host.manager.createAndShowAlert ([] (int) {}, "Title", "", alertLook, "OK", "", "", false, false);
        auto& alert = *host.manager.alerts.back();
        const auto image = snapshot (alert);
        // Reads the left edge of the box halfway down, where the outline runs and the title does
        // not reach.
        return argbAt (image, alert.boxBounds.getX(), alert.boxBounds.getCentreY());
    }

    // The button's accent outline runs two pixels wide from x = 3 to 5.
    juce::uint32 buttonOutlineColour() { return argbAt (snapshot (button), 4, 30); }

    // A processor of its own folders, so no skin stored by an earlier test is read back.
    const ScratchFolder scratch; // goes after the processor has written its settings
    // Declared before the processor so that the scratch roots are in place when it is constructed,
    // and stay in place until it has been destroyed.
    const Paths::ScopedRoots roots { { scratch.file ("user"), scratch.file ("machine") } };
    Morvex3AudioProcessor processor;
    KVJuce_UPB_LookAndFeel look { std::make_unique<Morvex_UPB_StyleSheet> (processor.getUserSettings()) };
    DesktopWindow window { { 40, 40, 800, 600 } };
    AlertHost host;
    juce::TextButton button { "Save" };
    // The progress bar keeps a reference to this value, so it must be declared before the bar and
    // outlive it.
    double progressValue = 0.0;
    juce::ProgressBar bar { progressValue };
};

TEST_P (SkinAccent, EveryAccentPartFollowsTheEditorSkin)
{
    ASSERT_EQ (look.findColour (juce::ListBox::outlineColourId).getARGB(), orange); // the default skin MKIII

    // The look already exists and has answered with orange, so the colours below must follow the
    // setting and not stay as they were at construction.
    setSkin (GetParam().skin);
    const auto accent = GetParam().accent;

    // The ids belong to separate unnamed enums, so they are cast to int to share one list.
    for (int id : { (int) juce::ListBox::outlineColourId, (int) juce::ScrollBar::thumbColourId, (int) juce::CaretComponent::caretColourId,
                     (int) juce::ProgressBar::foregroundColourId })
        EXPECT_EQ (look.findColour (id).getARGB(), accent) << std::hex << id;

    EXPECT_EQ (buttonOutlineColour(), accent);
    EXPECT_EQ (alertOutlineColour (nullptr), accent);
    // The panels' alert look keeps the orange of the default sheet.
    KV_Alert_LF panelAlertLook;
    EXPECT_EQ (alertOutlineColour (&panelAlertLook), orange);
    // The last alert uses panelAlertLook, a local that goes before the fixture's destructor runs,
    // so the alert has to be closed here.
    host.manager.alerts.clear();
}

INSTANTIATE_TEST_SUITE_P (BrowserLook, SkinAccent,
                          ::testing::Values (SkinCase { 0, duckEgg }, SkinCase { 1, gold }, SkinCase { 2, orange }));

TEST (BrowserLook, ADamagedSkinSettingKeepsTheAccentShownSoFar)
{
    const auto settings = std::make_shared<juce::ValueTree> (Constants::StateNodes::UserStateNode);
    KVJuce_UPB_LookAndFeel look { std::make_unique<Morvex_UPB_StyleSheet> (settings) };
    EXPECT_EQ (look.findColour (juce::ListBox::outlineColourId).getARGB(), duckEgg); // a missing setting reads as 0

    settings->setProperty (Constants::StateNodes::EditorSkin, 1, nullptr);
    // Skins run from 0 to 2, so 7 names none and the gold of skin 1 must remain. No colour is
    // asked for between the two writes, so the sheet has to take up skin 1 when the property
    // changes.
    settings->setProperty (Constants::StateNodes::EditorSkin, 7, nullptr);
    EXPECT_EQ (look.findColour (juce::ListBox::outlineColourId).getARGB(), gold);
    // The product sheet paints its background dark.
    EXPECT_EQ (look.findColour (juce::ProgressBar::backgroundColourId).getARGB(), 0xff2b2b2bu);
}

TEST (BrowserLook, TheDefaultColourTableIsTheFlatDarkLook)
{
    // An alpha of 00, as in 0x00ffffff for the list background, means fully transparent. The
    // progress bar background is 0xff383838 here, unlike the 0xff2b2b2b of the product sheet
    // above.
    const std::pair<int, juce::uint32> table[] {
        { juce::ListBox::textColourId, 0xffffffff },
        { juce::ListBox::outlineColourId, 0xfffe5000 },
        { juce::ListBox::backgroundColourId, 0x00ffffff },
        { juce::Label::textColourId, 0xffffffff },
        { juce::TextButton::textColourOnId, 0xffffffff },
        { juce::TextButton::textColourOffId, 0xffffffff },
        { juce::TextButton::buttonColourId, 0xff2b2b2b },
        { juce::ScrollBar::thumbColourId, 0xfffe5000 },
        { juce::ScrollBar::backgroundColourId, 0xff2b2b2b },
        { juce::ResizableWindow::backgroundColourId, 0xff2b2b2b },
        { juce::TextEditor::backgroundColourId, 0xff676767 },
        { juce::TextEditor::textColourId, 0xffffffff },
        { juce::PopupMenu::backgroundColourId, 0xff2b2b2b },
        { juce::PopupMenu::highlightedBackgroundColourId, 0xff858585 },
        { juce::PopupMenu::textColourId, 0xffffffff },
        { juce::PopupMenu::highlightedTextColourId, 0xffffffff },
        { juce::PopupMenu::headerTextColourId, 0xffffffff },
        { juce::Slider::textBoxOutlineColourId, 0x00ffffff },
        { juce::ProgressBar::backgroundColourId, 0xff383838 },
        { juce::ProgressBar::foregroundColourId, 0xfffe5000 },
        { juce::CaretComponent::caretColourId, 0xfffe5000 },
        { juce::DirectoryContentsDisplayComponent::highlightColourId, 0xff858585 },
        { juce::DirectoryContentsDisplayComponent::textColourId, 0xffffffff },
        { juce::DirectoryContentsDisplayComponent::highlightedTextColourId, 0xffffffff },
    };
    KVJuce_UPB_LookAndFeel look;

    for (const auto& [id, argb] : table)
        EXPECT_EQ (look.findColour (id).getARGB(), argb) << std::hex << id;
}

TEST (BrowserLook, TheFontSizeMultiplierScalesFontsAndTheAlertBox)
{
    // The multiplier is a static shared by later tests, so the guard puts it back to 1 on leaving
    // the scope. At 1.5 the regular font is 29 * 1.5 = 43.5 high and the Oswald one 39 * 1.5 =
    // 58.5.
    const ScopedFontSizeMultiplier larger (1.5f);
    EXPECT_FLOAT_EQ (UPB_StyleSheet::getRegularFont().getHeight(), 43.5f);
    EXPECT_FLOAT_EQ (UPB_StyleSheet::getOswaldFont().getHeight(), 58.5f);
    EXPECT_EQ (UPB_StyleSheet::getRegularFont().getTypefaceName(), "Sintony");
    EXPECT_EQ (UPB_StyleSheet::getOswaldFont().getTypefaceName(), "Oswald");

    KVJuce_UPB_LookAndFeel look;
    juce::Label label;
    label.setFont (juce::Font (12.0f)); // a label's own font is not used
    EXPECT_FLOAT_EQ (look.getLabelFont (label).getHeight(), 43.5f);
    EXPECT_FLOAT_EQ (look.getPopupMenuFont().getHeight(), 43.5f);
    juce::TextButton button;
    // The button font takes 0.8 of the button height before scaling, so a height of 40 gives 32
    // and then 48.
    EXPECT_FLOAT_EQ (look.getTextButtonFont (button, 40).getHeight(), 40 * 0.8f * 1.5f);

    AlertHost host;
    host.setLookAndFeel (&look);
    host.setBounds (0, 0, 800, 600);
    host.manager.createAndShowAlert ([] (int) {}, "T", "M", "OK", "", "", false, false);
    // The box is centred in the 800 x 600 host: (800 - 600) / 2 = 100 and (600 - 450) / 2 = 75.
    // Its size is 1.5 times 400 x 300.
    EXPECT_EQ (host.manager.alerts.back()->boxBounds, juce::Rectangle<int> (100, 75, 600, 450));
    host.manager.alerts.clear();
    host.setLookAndFeel (nullptr);
}

struct RowCase
{
    int row;
    bool selected;
    juce::uint32 fill;
};

class PlainRow : public ::testing::TestWithParam<RowCase>
{
};

TEST_P (PlainRow, RowsAlternateAndSelectionBrightens)
{
    KVJuce_UPB_LookAndFeel look;
    juce::Image image (juce::Image::ARGB, 1000, 35, true);
    juce::Graphics g (image);
    look.drawListboxRow (GetParam().row, g, 1000, 35, "Pads", GetParam().selected);

    // At x = 600 the short text has ended and the right-hand strip has not begun, so the pixel
    // shows the row fill alone.
    EXPECT_EQ (argbAt (image, 600, 17), GetParam().fill);
    EXPECT_EQ (argbAt (image, 990, 17), 0xff2b2b2bu); // the strip down the right edge
}

// Even rows are the lighter grey and odd rows the darker one. Selected rows keep that order, with
// 0x8d for row 2 against 0x85 for row 3.
INSTANTIATE_TEST_SUITE_P (BrowserLook, PlainRow,
                          ::testing::Values (RowCase { 0, false, 0xff383838 }, RowCase { 1, false, 0xff2b2b2b },
                                             RowCase { 2, true, 0xff8d8d8d }, RowCase { 3, true, 0xff858585 }));

TEST (BrowserLook, ASelectedPatchRowIsWhiteWithBlackText)
{
    KVJuce_UPB_LookAndFeel look;

    for (const bool selected : { false, true })
    {
        juce::Image image (juce::Image::ARGB, 1000, 35, true);
        juce::Graphics g (image);
        look.drawPatchListboxRow (1, g, 1000, 35, "WWWWWWWW", selected);

        // Eight letters end well before x = 600, so this pixel is the fill and not the text.
        const auto fill = image.getPixelAt (600, 17);
        EXPECT_EQ (fill == juce::Colours::white, selected);

        // The darkest pixel of the text tells its colour.
        auto darkest = 1.0f;
        // Scans the area around the start of the text. The search begins at full brightness, so
        // any darker pixel lowers it. A result under 0.05 means black text, while a merely dark
        // grey fill stays above that limit.
        for (int x = 15; x < 200; ++x)
            for (int y = 6; y < 29; ++y)
                darkest = std::min (darkest, image.getPixelAt (x, y).getBrightness());

        EXPECT_EQ (darkest < 0.05f, selected) << darkest;
    }
}

struct OverlayCase
{
    // The overlay colour handed to the button and the colour expected at the icon's centre.
    juce::uint32 overlay, drawn;
};

class ImageButtonOverlay : public ::testing::TestWithParam<OverlayCase>
{
};

TEST_P (ImageButtonOverlay, TheThreeCodeColoursDrawTheButtonStates)
{
    KVJuce_UPB_LookAndFeel look;
    // An accent that appears nowhere else in the cases, so a pixel of this colour can only have
    // come from the style sheet.
    look.styleSheet->mainAccentColour = juce::Colour (0xff123456);
    juce::Image icon (juce::Image::ARGB, 20, 20, true);
    // An opaque black icon has no colour of its own to show, so what is drawn must come from the
    // overlay.
    icon.clear (icon.getBounds(), juce::Colours::black);

    juce::ImageButton button;
    button.setLookAndFeel (&look);
    // The overlay is given to the normal image alone; the hover and pressed images get a
    // transparent one. The first argument keeps the button from resizing to the icon, as its
    // bounds are set next.
    button.setImages (false, true, true, icon, 1.0f, juce::Colour (GetParam().overlay), icon, 1.0f, {}, icon, 1.0f, {});
    button.setBounds (0, 0, 40, 40);

    EXPECT_EQ (argbAt (snapshot (button), 20, 20), GetParam().drawn);
    button.setLookAndFeel (nullptr);
}

// Red is drawn white, the half-bright green 0xff008000 light grey and blue in the accent. The last
// two cases show that other colours, even full green 0xff00ff00, pass through unchanged.
INSTANTIATE_TEST_SUITE_P (BrowserLook, ImageButtonOverlay,
                          ::testing::Values (OverlayCase { 0xffff0000, 0xffffffff }, OverlayCase { 0xff008000, 0xffcccccc },
                                             OverlayCase { 0xff0000ff, 0xff123456 }, OverlayCase { 0xff00ff00, 0xff00ff00 },
                                             OverlayCase { 0xff4080c0, 0xff4080c0 }));

// Pixels of the knob's grey track: neither black outline, accent nor empty.
int trackPixels (const juce::Image& image, juce::Colour accent)
{
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            // Equal red, green and blue mark a grey, and the 0x20 limit leaves out black and
            // near-black. The accent is compared separately because an accent could itself be
            // grey.
            if (c.getAlpha() > 0 && c.getRed() == c.getGreen() && c.getGreen() == c.getBlue() && c.getRed() > 0x20
                && c != accent)
                ++count;
        }
    return count;
}

class RotaryKnob : public ::testing::Test
{
protected:
    RotaryKnob()
    {
        knob.setLookAndFeel (&look);
        knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        // Without a text box the knob gets the component's full area, which the sizes and sample
        // points below rely on.
        knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        knob.setRange (0.0, 1.0);
        knob.setValue (0.0);
    }

    ~RotaryKnob() override { knob.setLookAndFeel (nullptr); }

    KVJuce_UPB_LookAndFeel look;
    juce::Slider knob;
};

TEST_F (RotaryKnob, AKnobUnder26PixelsWideDrawsNoTrack)
{
    // Tests both sides of the limit: 25 pixels must give no track, and 26 pixels proves that the
    // count does find one when it is drawn.
    knob.setBounds (0, 0, 25, 25);
    EXPECT_EQ (trackPixels (snapshot (knob), look.styleSheet->getMainAccentColour()), 0);
    knob.setBounds (0, 0, 26, 26);
    EXPECT_GT (trackPixels (snapshot (knob), look.styleSheet->getMainAccentColour()), 0);
}

TEST_F (RotaryKnob, ThePointerRunsFromBottomLeftOverTheTopToBottomRight)
{
    knob.setBounds (0, 0, 200, 200);
    // Centre 100, 100; pointer radius 72.5.
    const juce::Point<int> bottomLeft { 49, 151 }, top { 100, 28 }, bottomRight { 151, 151 };
    // At 45 degrees the pointer reaches 72.5 * 0.707, about 51 pixels, along both axes, which
    // gives 100 - 51 = 49 and 100 + 51 = 151. Straight up it ends at 100 - 72.5 = 27.5, rounded to
    // 28.
    const std::pair<double, juce::Point<int>> cases[] { { 0.0, bottomLeft }, { 0.5, top }, { 1.0, bottomRight } };

    for (const auto& [value, expected] : cases)
    {
        knob.setValue (value);
        const auto image = snapshot (knob);

        // All three points are read for each value, so the pointer must show up at the expected
        // end and also be absent from the other two.
        for (const auto& point : { bottomLeft, top, bottomRight })
            EXPECT_EQ (argbAt (image, point.x, point.y) == orange, point == expected) << value << " at " << point.toString();
    }
}

// Focus frames are drawn by a sibling that the framework adds next to the focused component.
juce::Image focusFrameOf (DesktopWindow& window, juce::Component& field)
{
    field.setHasFocusOutline (true);
    field.grabKeyboardFocus();
    juce::Component* frame = nullptr;
    Pump::until ([&] {
        const auto index = window.getIndexOfChildComponent (&field);
        // The frame is looked for one place above the field in the window's child order. An index
        // past the end gives null, so the pump goes on until the frame has been added.
        frame = window.getChildComponent (index + 1);
        return frame != nullptr;
    });
    // If no frame came, the invalid image lets the caller's assertion stop the test.
    return frame != nullptr ? snapshot (*frame) : juce::Image();
}

TEST (BrowserLook, OnlyAFieldNamedTextbarGetsTheRoundedFocusFrame)
{
    KVJuce_UPB_LookAndFeel look;
    DesktopWindow window;
    window.setLookAndFeel (&look);

    for (const juce::String name : { "textbar", "search" })
    {
        TextBar field (false);
        field.setName (name);
        window.place (field, { 20, 20, 300, 60 });
        const auto frame = focusFrameOf (window, field);
        ASSERT_TRUE (frame.isValid()) << name;
        ASSERT_EQ (frame.getWidth(), 300);

        // Each name is tested for its own frame and for the absence of the other's, so a field
        // painted with both frames would fail. The middle must stay fully transparent or the frame
        // would cover the field.
        const auto rounded = name == "textbar";
        // The rounded frame's top edge lies 3 px in; the plain line along the top, 5 px thick.
        EXPECT_EQ (argbAt (frame, 150, 3) == 0xffcccccc, rounded) << name;
        EXPECT_EQ (argbAt (frame, 150, 0) == 0xffffffff, ! rounded) << name;
        EXPECT_EQ (argbAt (frame, 150, 30), 0u) << name;
        window.unfocusAllComponents();
    }

    window.setLookAndFeel (nullptr);
}
} // namespace
