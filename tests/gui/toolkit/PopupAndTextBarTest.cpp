/*
 * Checks the popup menu and the text field with real windows, focus, keys and mouse clicks. The
 * popup tests open a menu over an owner component and collect the chosen ids; the field tests
 * type, paste or click and then read the text, the focus or the pixels. Much of this takes effect
 * through the message loop, so the tests pump it until a condition holds before they compare.
 */
#include "gui/toolkit/KVJuce_UPB_LookAndFeel.h"
#include "gui/toolkit/TextBar.h"
#include "gui/toolkit/TransformablePopup.h"
#include "tests/gui/harness/DesktopWindow.h"
#include "tests/gui/harness/HeldKeys.h"
#include "tests/gui/harness/Mouse.h"
#include "tests/gui/harness/OpenMenus.h"
#include "tests/gui/harness/Pump.h"
#include "tests/gui/toolkit/BrowserLookRig.h"

#include <gtest/gtest.h>

#include <optional>

using namespace BrowserLookRig;

namespace
{
// Maps item ids to their ticks, sub-menus included. Entries with the id 0, such as the one that
// opens a sub-menu, are left out.
std::map<int, bool> ticks (const juce::PopupMenu& menu)
{
    std::map<int, bool> result;
    for (juce::PopupMenu::MenuItemIterator items (menu, true); items.next();)
        if (items.getItem().itemID != 0)
            result[items.getItem().itemID] = items.getItem().isTicked;
    return result;
}

class Popup : public ::testing::Test
{
protected:
    Popup()
    {
        window.setLookAndFeel (&look);
        window.place (owner, { 10, 10, 200, 40 });
        mouse.moveTo (owner, { 20, 20 });

        // Held in an optional, so that a test can destroy the popup while its menu is open.
        popup.emplace();
        popup->addItem (1, "One");
        popup->addItem (2, "Two", true, true);
        juce::PopupMenu sub;
        sub.addItem (3, "Three");
        sub.addItem (4, "Four", true, true);
        popup->addSubMenu ("More", sub);
    }

    ~Popup() override
    {
        // The popup goes first, and the pump lets its menu close while the window still has the
        // look.
        popup.reset();
        Pump::forMilliseconds (20);
        window.setLookAndFeel (nullptr);
    }

    // Opens the menu and waits for its window. A failed ASSERT leaves just this function, not the
    // test that called it.
    void show()
    {
        popup->showPopupMenu ([this] (int id) { chosen.push_back (id); }, &owner);
        ASSERT_TRUE (Pump::until ([this] { return ! OpenMenus::windowsBesides (window).empty(); }));
    }

    KVJuce_UPB_LookAndFeel look;
    DesktopWindow window;
    juce::Component owner;
    HeldKeys keys;
    Mouse mouse { keys };
    std::optional<TransformablePopup> popup;
    std::vector<int> chosen;
};

TEST_F (Popup, TheCurrentItemIsTheOnlyTickAlsoInASubMenu)
{
    popup->currentItemId = 3;
    show();
    // Items 2 and 4 were added with a tick and lose it, so the current id replaces the ticks
    // instead of adding one.
    EXPECT_EQ (ticks (*popup), (std::map<int, bool> { { 1, false }, { 2, false }, { 3, true }, { 4, false } }));
}

TEST_F (Popup, NoCurrentItemLeavesTheTicks)
{
    popup->currentItemId = 0;
    show();
    EXPECT_EQ (ticks (*popup), (std::map<int, bool> { { 1, false }, { 2, true }, { 3, false }, { 4, true } }));
}

TEST_F (Popup, TheMenuHasTheOwnersRowHeightAndLook)
{
    EXPECT_FLOAT_EQ (popup->standardItemHeight, 30.0f);
    popup->standardItemHeight = 42.7f;
    show();

    auto* menu = OpenMenus::windowsBesides (window).front();
    EXPECT_EQ (&menu->getLookAndFeel(), &look);
    // Without this the loop below would also pass for a menu without rows. One, Two and More make
    // three.
    ASSERT_GE (menu->getNumChildComponents(), 3);
    // The height of 42.7 is cut to 42, not rounded to 43.
    for (auto* row : menu->getChildren())
        EXPECT_EQ (row->getHeight(), 42);

}

TEST_F (Popup, DestroyingTheOwnerClosesTheOpenMenu)
{
    show();
    // Destroys the popup object that opened the menu; the component called owner stays.
    popup.reset();
    EXPECT_TRUE (Pump::until ([this] { return OpenMenus::windowsBesides (window).empty(); }));
    // Gives a late second callback time to arrive. One call with the id 0, for nothing chosen, is
    // expected.
    Pump::forMilliseconds (100);
    EXPECT_EQ (chosen, std::vector<int> { 0 });
}

class TextField : public ::testing::Test
{
protected:
    TextField()
    {
        window.setLookAndFeel (&look);
        window.place (field, { 20, 20, 400, 50 });
        field.placeholderText = "Search patches";
        window.place (other, { 20, 100, 100, 30 });
        other.setWantsKeyboardFocus (true);
        field.grabKeyboardFocus();
    }

    ~TextField() override { window.setLookAndFeel (nullptr); }

    // The brightest pixel where the placeholder's later words lie, right of any typed letter.
    int brightestRightOfTheStart()
    {
        const auto image = snapshot (field);
        int brightest = 0;
        // The area lies right of x 80, past a single narrow letter, and clear of the field's
        // edges. Red alone is enough, since the text is white on grey.
        for (int x = 80; x < 200; ++x)
            for (int y = 5; y < 45; ++y)
                brightest = std::max (brightest, (int) image.getPixelAt (x, y).getRed());
        return brightest;
    }

    KVJuce_UPB_LookAndFeel look;
    DesktopWindow window;
    TextBar field { true };
    juce::Component other;
    HeldKeys keys;
    Mouse mouse { keys };
};

TEST_F (TextField, ThePlaceholderShowsAtHalfAlphaUntilTextIsTyped)
{
    ASSERT_TRUE (field.hasKeyboardFocus (false));
    // Half-alpha white over the field's ff676767 is about b3.
    EXPECT_NEAR (brightestRightOfTheStart(), (0x67 + 0xff) / 2, 6);

    type (field, "i");
    ASSERT_TRUE (Pump::until ([this] { return ! field.isEmpty; }));
    // Exactly the background: even a faint rest of the placeholder would raise the maximum.
    EXPECT_EQ (brightestRightOfTheStart(), 0x67);
}

TEST_F (TextField, ReturnAndEscapeLeaveTheFieldWithoutALineBreak)
{
    for (const int key : { juce::KeyPress::returnKey, juce::KeyPress::escapeKey })
    {
        field.grabKeyboardFocus();
        ASSERT_TRUE (field.hasKeyboardFocus (false));
        type (field, "ab");
        type (field, juce::KeyPress (key));
        EXPECT_TRUE (Pump::until ([this] { return ! field.hasKeyboardFocus (false); })) << key;
        // The text of the first pass stays in the field, so the second pass adds to it. This also
        // shows that regaining the focus doesn't select the old text, or typing would replace it.
        EXPECT_EQ (field.getText(), key == juce::KeyPress::returnKey ? "ab" : "abab");
    }
}

TEST_F (TextField, PastedTextInAnotherFontShowsInTheRegularFont)
{
    // Gives the width that the same words have in the regular font, as a measure for the pasted
    // ones.
    TextBar reference (false);
    reference.setBounds (field.getBounds());
    reference.setText ("Hello Pads");
    reference.refresh();

    // A font far from the regular one, so that text left in it would be much wider.
    field.setFont (juce::Font (60.0f, juce::Font::bold));
    juce::SystemClipboard::copyTextToClipboard ("Hello Pads");
    type (field, juce::KeyPress ('v', juce::ModifierKeys::commandModifier, 0));
    ASSERT_EQ (field.getText(), "Hello Pads");

    ASSERT_TRUE (Pump::until ([&] { return field.getTextWidth() == reference.getTextWidth(); }))
        << field.getTextWidth() << " against " << reference.getTextWidth();
    EXPECT_FLOAT_EQ (field.getFont().getHeight(), UPB_StyleSheet::getRegularFont().getHeight());
}

TEST_F (TextField, TheClearButtonEmptiesTheFieldAndThePlaceholderReturns)
{
    type (field, "Bass");
    ASSERT_TRUE (Pump::until ([this] { return ! field.isEmpty; }));
    ASSERT_TRUE (field.clearButton.isVisible());
    // In a field of 400 x 50 this leaves 20 px on the right and 10 above and below.
    EXPECT_EQ (field.clearButton.getBounds(), juce::Rectangle<int> (340, 10, 40, 30));

    mouse.click (field.clearButton, { 5, 5 });
    ASSERT_TRUE (Pump::until ([this] { return field.isEmpty; }));
    EXPECT_EQ (field.getText(), "");
    // Between the bare background, 0x67, and the placeholder's brightness of about 0xb3.
    EXPECT_GT (brightestRightOfTheStart(), 0x90);
}

TEST_F (TextField, ARightClickOpensNoContextMenu)
{
    mouse.click (field, { 50, 20 }, juce::ModifierKeys::rightButtonModifier);
    // A menu may open with a delay, so the absence of one counts only after some time.
    Pump::forMilliseconds (50);
    EXPECT_TRUE (OpenMenus::windowsBesides (window).empty());
    // A field built with false shows no clear button.
    EXPECT_FALSE (TextBar (false).clearButton.isVisible());
}
} // namespace
