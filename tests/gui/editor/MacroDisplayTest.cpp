/*
 * Drives one macro display at a time in a window and checks its menu, its count and the shared
 * state it writes. The display reads its entries from the macro's mapping tree; a press writes the
 * macro's number into macroGUIState, brings the amounts in the menu up to date and opens it.
 * Sliders listening to that same state then show their coronas or not. A test that presses closes
 * the menu again before it goes on.
 */
#include "engine/parameters/StateNodes.h"
#include "gui/editor/Morvex_Macro_Display.h"
#include "gui/toolkit/KVJuce_Slider.h"
#include "tests/gui/harness/DesktopWindow.h"
#include "tests/gui/harness/DrawLog.h"
#include "tests/gui/harness/HeldKeys.h"
#include "tests/gui/harness/Mouse.h"
#include "tests/gui/harness/OpenMenus.h"
#include "tests/gui/harness/ProcessorFixture.h"
#include "tests/gui/harness/Pump.h"

#include <gtest/gtest.h>

namespace
{
// A test keeps the display it gets from displayOf as a local, so it is gone before the macro and
// the state it was built on. The keys are declared before the mouse, whose initialiser uses them.
class MacroDisplayTest : public ::testing::Test
{
protected:
    // The display of a macro in a window, as the macro panel places it.
    std::unique_ptr<Morvex_Macro_Display> displayOf(int macro)
    {
        auto display = std::make_unique<Morvex_Macro_Display>(&fixture.macro(macro), fixture.macroGUIState);
        window.place(*display, { 20, 20, 80, 40 });
        return display;
    }

    // The iterator stays on the top level, so the Remove entries in the submenus are not listed.
    static juce::StringArray entries(const Morvex_Macro_Display& display)
    {
        juce::StringArray texts;
        for (juce::PopupMenu::MenuItemIterator it(display.menu); it.next();)
            texts.add(it.getItem().text);
        return texts;
    }

    // Paints into a log first and reads the text afterwards, so a change that only a paint picks
    // up is included.
    static juce::String shownText(Morvex_Macro_Display& display)
    {
        DrawLog log(display.getWidth(), display.getHeight());
        display.paint(log.g());
        return display.text;
    }

    ProcessorFixture fixture;
    DesktopWindow window;
    HeldKeys keys;
    Mouse mouse { keys };
};

// The percentage is cut, not rounded: 0.999 gives 99.9 and shows 99%, and -0.005 gives -0.5 and
// shows 0% without a minus sign.
TEST_F(MacroDisplayTest, EntriesShowTheIdAndTheAmountInWholePercentCutTowardZero)
{
    const std::pair<double, const char*> cases[] = {
        { 0.25, "VCFFreq (25%)" }, { -0.5, "VCFFreq (-50%)" }, { 0.999, "VCFFreq (99%)" }, { -0.005, "VCFFreq (0%)" } };
    for (const auto& [amount, text] : cases)
    {
        fixture.macro(1).getMappingTree().removeAllChildren(nullptr);
        fixture.mapToMacro(1, "VCFFreq", amount);
        const auto display = displayOf(1);
        EXPECT_EQ(entries(*display), juce::StringArray(text));
    }
}

TEST_F(MacroDisplayTest, CountsItsAssignmentsAndRemoveTakesOneAway)
{
    // Made before the mappings, so the count of 3 shows that later additions reach the display.
    const auto display = displayOf(2);
    for (const char* id : { "VCFFreq", "VCFResonance", "HPFCutoff" })
        fixture.mapToMacro(2, id, 0.1);
    EXPECT_EQ(display->getMappingCount(), 3);
    EXPECT_EQ(shownText(*display), "3");

    // "Remove" in the entry of the second assignment.
    juce::PopupMenu::MenuItemIterator it(display->menu);
    ASSERT_TRUE(it.next() && it.next());
    ASSERT_NE(it.getItem().subMenu, nullptr);
    juce::PopupMenu::MenuItemIterator remove(*it.getItem().subMenu);
    ASSERT_TRUE(remove.next());
    EXPECT_EQ(remove.getItem().text, "Remove");
    // Runs the entry's action without opening the menu. The removal changes the menu that both
    // iterators walk, so they are not used after this.
    remove.getItem().action();

    EXPECT_EQ(shownText(*display), "2");
    EXPECT_EQ(entries(*display), juce::StringArray("VCFFreq (10%)", "HPFCutoff (10%)"));
    EXPECT_FALSE(fixture.macro(2).getMapping("VCFResonance").isValid());
}

TEST_F(MacroDisplayTest, AMacroWithoutAssignmentsShowsNothingAndAPressOpensAnEmptyMenu)
{
    const auto display = displayOf(4);
    EXPECT_EQ(shownText(*display), "");
    mouse.click(*display, { 40, 20 });
    EXPECT_EQ(display->menu.getNumItems(), 0);
    EXPECT_EQ(static_cast<int>(fixture.macroGUIState[Constants::StateNodes::MacroCoronas]), 4);
    OpenMenus::closeIfOneIsOpen();
}

TEST_F(MacroDisplayTest, APressShowsTheCoronasOfItsOwnMacroAndTheMenuWithPresentAmounts)
{
    for (int macro = 1; macro <= 4; ++macro)
    {
        fixture.mapToMacro(macro, "VCFFreq", 0.2);
        const auto display = displayOf(macro);
        // Written straight to the tree: the amount is now 0.4, the entry still says 20%, and the
        // press below turns it into 40%.
        fixture.macro(macro).getMappingTree().getChild(0).setProperty(Constants::StateNodes::MacroAmount, 0.4, nullptr);
        EXPECT_EQ(entries(*display), juce::StringArray("VCFFreq (20%)")) << "amounts wait for the press";

        mouse.click(*display, { 40, 20 });
        EXPECT_EQ(static_cast<int>(fixture.macroGUIState[Constants::StateNodes::MacroCoronas]), macro);
        EXPECT_EQ(entries(*display), juce::StringArray("VCFFreq (40%)"));
        EXPECT_TRUE(OpenMenus::closeIfOneIsOpen()) << macro;
        fixture.macro(macro).getMappingTree().removeAllChildren(nullptr);
    }
}

// The display writes its own macro's number: a boolean true would light macro 1's controls.
TEST_F(MacroDisplayTest, APressOnMacroThreesDisplayLightsOnlyMacroThreesControls)
{
    KVJuce_Slider onMacro1, onMacro3;
    onMacro1.isAssignedToMacro = { true, false, false, false };
    onMacro3.isAssignedToMacro = { false, false, true, false };
    for (auto* slider : { &onMacro1, &onMacro3 })
        fixture.macroGUIState.addListener(slider);

    const auto display = displayOf(3);
    mouse.click(*display, { 40, 20 });
    OpenMenus::closeIfOneIsOpen();
    EXPECT_EQ(static_cast<int>(fixture.macroGUIState[Constants::StateNodes::MacroCoronas]), 3);
    EXPECT_TRUE(onMacro3.showCoronas);
    EXPECT_FALSE(onMacro1.showCoronas);

    // The sliders are locals and die before the state, which would otherwise keep pointers to
    // them. The checks above are EXPECTs, so this also runs when one of them fails.
    for (auto* slider : { &onMacro1, &onMacro3 })
        fixture.macroGUIState.removeListener(slider);
}

TEST_F(MacroDisplayTest, ARedirectedMappingTreeIsReadAgain)
{
    const auto display = displayOf(3);
    juce::ValueTree replacement { fixture.macro(3).getMappingTree().getType() };
    // The replacement is filled before it is assigned, so the display hears of these mappings only
    // through the redirect.
    for (const char* id : { "VCFFreq", "VCFResonance" })
        replacement.appendChild(juce::ValueTree("Mapping", { { Constants::StateNodes::ParameterID, id },
                                                             { Constants::StateNodes::MacroAmount, -0.25 } }),
                                nullptr);
    fixture.macro(3).getMappingTree() = replacement;
    EXPECT_EQ(display->getMappingCount(), 2);
    EXPECT_EQ(entries(*display), juce::StringArray("VCFFreq (-25%)", "VCFResonance (-25%)"));
}
} // namespace
