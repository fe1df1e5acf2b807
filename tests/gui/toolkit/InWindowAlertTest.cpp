/*
 * Drives in-window alerts through their manager on a host component and checks the layout of the
 * box, the answer index passed to the callback, modality, the host's visibility and the drawing. A
 * test raises an alert, waits until it is modal and clicks where a button lies; the answers
 * collect in one string list that is then compared. The manager's list owns the alerts and drops
 * one once it is answered, so a reference to an alert ends with that click. Expected places are
 * the box's corner plus an offset that scales with the box.
 */
#include "gui/toolkit/KVJuce_UPB_AlertManager.h"
#include "gui/toolkit/KVJuce_UPB_LookAndFeel.h"
#include "gui/toolkit/TextBar.h"
#include "tests/gui/harness/DesktopWindow.h"
#include "tests/gui/harness/HeldKeys.h"
#include "tests/gui/harness/Mouse.h"
#include "tests/gui/harness/Pump.h"
#include "tests/gui/toolkit/BrowserLookRig.h"

#include <gtest/gtest.h>

using namespace BrowserLookRig;

namespace
{
// An 800 x 600 host, so every alert box is 400 x 300 at (200, 150).
class InWindowAlert : public ::testing::Test, protected AlertStage
{
protected:
    // Raises an alert and returns it once it is modal. An index past the end of the button list
    // gives an empty text, so one or two names are enough. The reference holds until the alert is
    // answered. EXPECT stands here because ASSERT can't be used in a function that returns a
    // value.
    KVJuce_UPB_Alert& show (const juce::String& title, const juce::StringArray& buttons, bool progress = false,
                            bool text = false)
    {
        // The title is captured by value, since the answer comes after this function has returned.
        // The second button of "Q" is recorded as "Q 1".
        host.manager.createAndShowAlert ([this, title] (int index) { results.add (title + " " + juce::String (index)); },
                                         title, "Message", buttons[0], buttons[1], buttons[2], progress, text);
        auto& alert = *host.manager.alerts.back();
        EXPECT_TRUE (Pump::until ([&] { return alert.isCurrentlyModal(); }));
        return alert;
    }

    void click (juce::Button& button) { mouse.click (button, button.getLocalBounds().getCentre().toFloat()); }

    // Must stay ahead of the mouse, which is built from it: members are initialised in the order
    // of their declaration.
    HeldKeys keys;
    Mouse mouse { keys };
    juce::StringArray results;
};

TEST_F (InWindowAlert, TwoButtonsSitAtTheirPlacesFittedToTheirTexts)
{
    // The browser's own size: the box is 592 x 375 at (296, 188).
    window.setSize (1185, 751);
    host.setSize (1185, 751);
    // An answer removes the alert, so each button is tried on an alert of its own, and the results
    // are cleared between the passes.
    for (const auto& [pressed, expected] : { std::pair { 0, "Q 0" }, std::pair { 1, "Q 1" } })
    {
        auto& alert = show ("Q", { "Yes", "Cancel" });
        EXPECT_FALSE (alert.button3.isVisible());
        EXPECT_EQ (alert.button1.getName(), "b1");
        for (auto* button : { &alert.button1, &alert.button2 })
        {
            // The row's offset grows with the box: 295 of 375 here and 236 of 300 in the smaller
            // box, both about 0.787.
            EXPECT_EQ (button->getY(), 188 + 295);
            // An eighth of the box's height: 375 / 8 = 46.9, cut to 46.
            EXPECT_EQ (button->getHeight(), 46);
            EXPECT_EQ (button->getWidth(), look.getTextButtonWidthToFitText (*button, 46));
        }
        EXPECT_EQ (alert.button1.getX(), 296 + 199);
        EXPECT_EQ (alert.button2.getX(), 296 + 318);
        // The two texts differ in length, so equal widths would mean that they weren't measured.
        EXPECT_NE (alert.button1.getWidth(), alert.button2.getWidth());

        click (pressed == 0 ? alert.button1 : alert.button2);
        EXPECT_EQ (results.joinIntoString (","), expected);
        EXPECT_TRUE (host.manager.alerts.empty());
        results.clear();
    }
}

TEST_F (InWindowAlert, ALongFirstTextStopsShortOfTheSecondButton)
{
    auto& alert = show ("RENAME", { "Replace All", "Cancel" });
    // The left edges of the two buttons are a fifth of the box apart, 400 / 5 = 80, so at its full
    // width this button would run into the second one.
    EXPECT_GT (look.getTextButtonWidthToFitText (alert.button1, 37), 80);
    EXPECT_EQ (alert.button1.getX(), 200 + 135);
    // The second button keeps its place and its full width, and the first gives way: it ends at
    // 415 - 8 = 407, which leaves it 72 wide.
    EXPECT_EQ (alert.button1.getRight(), alert.button2.getX() - 8);
    EXPECT_EQ (alert.button2.getWidth(), look.getTextButtonWidthToFitText (alert.button2, 37));
}

TEST_F (InWindowAlert, ThreeButtonsWhoseTextsFitAreAnEighthWideAtEvenSteps)
{
    auto& alert = show ("Q", { "A", "B", "C" });
    // Steps of 80. The last button ends at 255 + 50 = 305, which leaves 95 px on the right, as
    // many as on the left.
    const int expectedX[] { 200 + 95, 200 + 175, 200 + 255 };
    const juce::TextButton* buttons[] { &alert.button1, &alert.button2, &alert.button3 };
    for (int i = 0; i < 3; ++i)
    {
        // Each product is cut toward zero, so 400 x 0.6375 may land a pixel short.
        EXPECT_NEAR (buttons[i]->getX(), expectedX[i], 1) << i;
        // x was checked with a tolerance above and is taken out here. The rest is exact: 150 + 236
        // = 386, 400 / 8 = 50, and 300 / 8 = 37.5 cut to 37.
        EXPECT_EQ (buttons[i]->getBounds().withX (0), juce::Rectangle<int> (0, 386, 50, 37)) << i;
    }

    click (alert.button3);
    EXPECT_EQ (results, juce::StringArray { "Q 2" });
}

TEST_F (InWindowAlert, AThreeButtonTextTooWideForAnEighthWidensItsButtonAndTheRowStaysCentred)
{
    // The browser's own size, as the quick-save question shows it.
    window.setSize (1185, 751);
    host.setSize (1185, 751);
    auto& alert = show ("Q", { "OK", "OK & Hide", "Cancel" });
    const juce::TextButton* buttons[] { &alert.button1, &alert.button2, &alert.button3 };
    for (auto* button : buttons)
    {
        // The framework breaks a text that is wider than the button less its two indents.
        const auto font = look.getTextButtonFont (const_cast<juce::TextButton&> (*button), button->getHeight());
        // At a height of 46 the indent is at most 2 + 11 = 13, so a button of 74 px keeps at least
        // 48 for its text.
        const auto indent = juce::jmin (juce::roundToInt (font.getHeight() * 0.6f), 2 + button->getHeight() / 4);
        EXPECT_LE (font.getStringWidthFloat (button->getButtonText()), (float) (button->getWidth() - 2 * indent))
            << button->getButtonText();
        EXPECT_GE (button->getWidth(), 592 / 8) << "never narrower than an eighth";
    }
    EXPECT_LT (alert.button1.getRight(), alert.button2.getX());
    EXPECT_LT (alert.button2.getRight(), alert.button3.getX());
    // Compares the free space left of the row with that right of it; the 2 px allow for rounding.
    EXPECT_NEAR (alert.button1.getX() - 296, 296 + 592 - alert.button3.getRight(), 2) << "centred in the box";
}

TEST_F (InWindowAlert, AProgressAlertPlacesTheBarAndNoButtons)
{
    auto& alert = show ("WORKING", { "OK", "Cancel" }, true);
    double progress = 0.5;
    alert.progressComponent = std::make_unique<juce::ProgressBar> (progress);
    alert.addAndMakeVisible (*alert.progressComponent);
    // Emptied first, so that bounds still empty after resized() show that it placed neither
    // button.
    alert.button1.setBounds ({});
    alert.button2.setBounds ({});
    alert.resized();

    // 95 px stay free on either side, 400 - 190 = 210, and the height is that of a button, 37.
    EXPECT_EQ (alert.progressComponent->getBounds(), juce::Rectangle<int> (200 + 95, 150 + 131, 210, 37));
    EXPECT_TRUE (alert.button1.getBounds().isEmpty());
    EXPECT_TRUE (alert.button2.getBounds().isEmpty());
}

TEST_F (InWindowAlert, TheTextFieldSitsAboveTheButtonsAndItsTextArrivesFirst)
{
    auto& alert = show ("RENAME", { "Confirm", "Cancel" }, false, true);
    alert.textField = std::make_unique<TextBar> (false);
    alert.addAndMakeVisible (*alert.textField);
    alert.onTextEntered = [this] (juce::String text) { results.add ("text " + text); };
    alert.resized();
    // The field ends at 326 + 37 = 363, which is 23 px above the button row at 386.
    EXPECT_EQ (alert.textField->getBounds(), juce::Rectangle<int> (295, 150 + 176, 210, 37));

    alert.textField->grabKeyboardFocus();
    type (*alert.textField, "Leads");
    click (alert.button1);
    // One click calls both callbacks, and the text has to come first so that it is known when the
    // index arrives. The extra parentheses keep the commas inside one macro argument.
    EXPECT_EQ (results, (juce::StringArray { "text Leads", "RENAME 0" }));
}

TEST_F (InWindowAlert, ASecondAlertCoversTheFirstAndAnsweringItGivesModalityBack)
{
    auto& first = show ("First", { "OK" });
    auto& second = show ("Second", { "OK" });
    // A higher child index means further in front.
    EXPECT_GT (host.getIndexOfChildComponent (&second), host.getIndexOfChildComponent (&first));
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), &second);

    // Both cover the same area; the click lands on the newest.
    click (first.button1);
    EXPECT_EQ (results, juce::StringArray { "Second 0" });
    EXPECT_EQ (host.manager.alerts.size(), 1u);
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), &first);

    // The same point as before now reaches the first alert, as nothing covers it any more.
    click (first.button1);
    EXPECT_EQ (results, (juce::StringArray { "Second 0", "First 0" }));
    EXPECT_TRUE (host.manager.alerts.empty());
}

TEST_F (InWindowAlert, AnAlertOverAHiddenHostShowsItUntilAnswered)
{
    host.setVisible (false);
    auto& alert = show ("WARNING", { "OK" });
    EXPECT_TRUE (host.isVisible());
    // isShowing() also needs the parents to be visible, so an alert can't show over a host that
    // stays hidden.
    EXPECT_TRUE (alert.isShowing());

    click (alert.button1);
    EXPECT_EQ (results, juce::StringArray { "WARNING 0" });
    EXPECT_FALSE (host.isVisible());

    // A visible host stays visible.
    host.setVisible (true);
    click (show ("NOTE", { "OK" }).button1);
    EXPECT_TRUE (host.isVisible());
}

TEST_F (InWindowAlert, AReportRaisedByAnAnswerOverAHiddenHostStaysVisibleUntilAnswered)
{
    host.setVisible (false);
    host.manager.createAndShowAlert (
        [this] (int index)
        {
            results.add ("confirm " + juce::String (index));
            // Raised from inside the first alert's callback, so the manager takes a new entry
            // while it is still dealing with an answer. It must not hide the host on behalf of the
            // finished alert.
            host.manager.createAndShowAlert ([this] (int i) { results.add ("report " + juce::String (i)); }, "DONE",
                                             "Deleted.", "OK", "", "", false, false);
        },
        "DELETE?", "Delete the collection?", "Yes", "Cancel", "", false, false);
    auto* confirm = host.manager.alerts.back().get();
    ASSERT_TRUE (Pump::until ([&] { return confirm->isCurrentlyModal(); }));

    click (confirm->button1);
    ASSERT_EQ (host.manager.alerts.size(), 1u);
    auto& report = *host.manager.alerts.back();
    ASSERT_TRUE (Pump::until ([&] { return report.isCurrentlyModal(); }));
    EXPECT_TRUE (host.isVisible());
    EXPECT_TRUE (report.isShowing());

    click (report.button1);
    EXPECT_EQ (results, (juce::StringArray { "confirm 0", "report 0" }));
    EXPECT_TRUE (host.manager.alerts.empty());
    // The host was hidden before the first alert, and that has to be remembered across the change
    // from one alert to the next.
    EXPECT_FALSE (host.isVisible());
}

// The framework never shrinks a text with line breaks: a long one ran over the title and the button.
TEST_F (InWindowAlert, AMessageTooLongForItsPlaceIsDrawnSmallerAndLeavesTheTitleAndTheButtonAlone)
{
    window.setSize (1185, 751);
    host.setSize (1185, 751);
    // Returns the picture and the box of an alert with the given message. Both are taken before
    // the list is cleared, because that destroys the alert.
    const auto shoot = [this] (const juce::String& message)
    {
        host.manager.createAndShowAlert ([] (int) {}, "WARNING", message, "OK", "", "", false, false);
        auto& alert = *host.manager.alerts.back();
        EXPECT_TRUE (Pump::until ([&] { return alert.isCurrentlyModal(); }));
        auto image = snapshot (alert);
        const auto box = alert.boxBounds;
        // Not clicked away: the pointer would leave the second alert's button lit.
        host.manager.alerts.clear();
        return std::pair { image, box };
    };
    const auto [bare, box] = shoot ("");
    const auto [long_, sameBox] = shoot ("The patch could not be saved as\n'/home/ann/.config/Audio/Presets/Kelvane/Morvex3/"
                                         "A rather long patch name.xml'.\nIn the file dialog a name that starts with \"~\" names a home folder.");
    // The pictures are compared pixel by pixel, which means something only if the box is the same
    // in both.
    ASSERT_EQ (box, sameBox);

    // The message's place: the middle of the box, from three tenths to two thirds of its height.
    const int messageTop = box.getY() + box.getHeight() * 3 / 10;
    // With a box at y 188 that is 375 high, the rows run from 188 + 112 = 300 up to, but not
    // including, 188 + 250 = 438.
    const int messageBottom = box.getY() + box.getHeight() * 2 / 3;
    int differingOutside = 0, differingInside = 0;
    for (int y = box.getY(); y < box.getBottom(); ++y)
        for (int x = box.getX(); x < box.getRight(); ++x)
            if (argbAt (bare, x, y) != argbAt (long_, x, y))
                ++(y >= messageTop && y < messageBottom ? differingInside : differingOutside);
    // Title and button are the same in both pictures, so a pixel that differs out here was painted
    // by the message.
    EXPECT_EQ (differingOutside, 0);
    EXPECT_GT (differingInside, 1000) << "the message is drawn";
}

TEST_F (InWindowAlert, AnAlertInItsOwnLookDrawsWithIt)
{
    KVJuce_UPB_LookAndFeel other;
    other.styleSheet->mainAccentColour = juce::Colour (0xff00ff00);
    // Runs after the accent was changed, so that the colours set up from the style sheet take it
    // in.
    other.initColours();
    host.manager.createAndShowAlert ([] (int) {}, "T", "M", &other, "OK", "", "", false, false);
    auto& alert = *host.manager.alerts.back();
    EXPECT_EQ (&alert.getLookAndFeel(), &other);
    // A pixel on the box's left edge, halfway down, where the accent colour shows.
    EXPECT_EQ (argbAt (snapshot (alert), alert.boxBounds.getX(), alert.boxBounds.getCentreY()), 0xff00ff00u);
    // The box is opaque, the rest of the alert lets the host show through.
    EXPECT_EQ (argbAt (snapshot (alert), 10, 10), 0u);
}
} // namespace
