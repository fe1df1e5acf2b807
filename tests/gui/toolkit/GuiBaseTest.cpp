/*
 * Checks how the panel base classes bind controls to parameters, locks, undo and skins. Each test
 * initialises controls through a panel, then changes either the control or the state behind it and
 * looks at the other side. Changes that travel from a parameter to a control are awaited with
 * Pump::until, while the results of clicks are mostly read at once. The later tests put coded
 * images in place of the artwork, so that one pixel tells which image a look holds, and count
 * image fetches to show that panels share them.
 */
#include "engine/parameters/KV_ProcessorParameterBase.h"
#include "tests/gui/harness/GuiBaseRig.h"
#include "tests/gui/harness/Pump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace
{
class GuiBaseTest : public ::testing::Test, protected GuiBaseRig
{
protected:
    // The rig is a base class, so its fixture, editor and XMod panel exist before this member is
    // built from them and outlast it.
    ModdedPanel panel { fixture.tree(), editor, xmodPanel };

    void SetUp() override { window.place(panel, { 0, 0, 400, 300 }); }
};

TEST_F(GuiBaseTest, ModulatableKnobDragsAsASmallKnobAndFocusesTheXModPanel)
{
    panel.initialiseModulatableKnob(panel.knob, "VCFResonance");
    panel.knob.slider.setBounds(10, 10, 91, 91);
    auto& knob = panel.knob.slider;

    EXPECT_EQ(knob.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
    EXPECT_EQ(&knob.getLookAndFeel(), &panel.smallKnobLookAndFeel);
    // Counting, rather than searching, also catches a knob that was registered twice.
    EXPECT_EQ(std::count(panel.initialisedSliders.begin(), panel.initialisedSliders.end(), &knob), 1);
    EXPECT_TRUE(knob.isModulatable);
    EXPECT_EQ(knob.getName(), "VCFResonance");
    // Initialising a knob must not move the focus; only the drag below does.
    EXPECT_EQ(xmodPanel.getFocusedParamID(), "VCFFreq") << "the clipboard's first target";

    fixture.setPlain("VCFResonance", 0.5f);
    const float before = fixture.plain("VCFResonance");
    // Dragging 40 pixels down must lower the value. The same gesture moves both the panel's focus
    // and the clipboard's paste target to this parameter, and the two must agree.
    mouse.drag(knob, { 45.0f, 45.0f }, { 45.0f, 85.0f });
    EXPECT_EQ(xmodPanel.getFocusedParamID(), "VCFResonance");
    EXPECT_EQ(fixture.processor.getXModClipboard().getPasteTarget(), &fixture.parameter("VCFResonance"));
    EXPECT_LT(fixture.plain("VCFResonance"), before);
}

TEST_F(GuiBaseTest, FilmStripKnobIsNamedByItsParameterAndCarriesNoMacroOrXModState)
{
    // The parameter is mapped to a macro before the knob is initialised, so the knob is set up
    // with macro state present that it must not take on.
    fixture.mapToMacro(1, "VCFResonance", 0.5);
    panel.initialiseKnob(panel.filmStrip, "VCFResonance");
    EXPECT_EQ(panel.filmStrip.knob.getName(), "VCFResonance");
    EXPECT_EQ(&panel.filmStrip.knob.getLookAndFeel(), &panel.smallKnobLookAndFeel);
    EXPECT_TRUE(panel.initialisedSliders.empty());

    // The knob follows its parameter both ways.
    fixture.setPlain("VCFResonance", 0.25f);
    // 0.25 is exact in both float and double, so the equality can hold; a value such as 0.3 would
    // differ between the two types.
    EXPECT_TRUE(Pump::until([&] { return panel.filmStrip.knob.getValue() == 0.25; }));
}
} // namespace

#include "processor/PluginProcessor.h"
#include "tests/gui/harness/LookArchive.h"
#include "tests/gui/harness/UndoSteps.h"

namespace
{
// Counts the clicks a button reports.
struct ClickCount : juce::Button::Listener
{
    void buttonClicked(juce::Button*) override { ++clicks; }
    int clicks = 0;
};

class EffectPanelBaseTest : public ::testing::Test, protected GuiBaseRig
{
protected:
    juce::ValueTree& processorData() { return fixture.processor.getProcessorData(); }
    // The lock is read from one of the delay's parameters, which shows that it got past the
    // panel's own state.
    bool delayLocked() { return KV_ProcessorParameterBase::isLocked(&fixture.parameter(ParameterIDs::DelayAmount)); }
};

TEST_F(EffectPanelBaseTest, ALockClickIsOneUndoStepAndUndoTurnsSwitchAndOverlayBackWithoutAClick)
{
    LockingPanel panel { fixture.tree(), editor, xmodPanel, processorData() };
    window.place(panel, { 0, 0, 300, 300 });
    ASSERT_FALSE(panel.lockOverlay.isVisible());

    mouse.click(panel.lockSwitch.button, { 20, 20 });
    // One click must reach four places: the stored property, the switch, the overlay and the
    // parameter's lock. The undo below has to bring all four back in a single step.
    EXPECT_TRUE(static_cast<bool>(processorData()[Constants::StateNodes::DelayLock]));
    EXPECT_TRUE(panel.lockSwitch.button.getToggleState());
    EXPECT_TRUE(panel.lockOverlay.isVisible());
    EXPECT_TRUE(delayLocked());

    ClickCount count;
    // The listener joins after the real click, so it counts only clicks that the undo and redo
    // might cause.
    panel.lockSwitch.button.addListener(&count);
    ASSERT_TRUE(fixture.undo().undo());
    EXPECT_FALSE(static_cast<bool>(processorData()[Constants::StateNodes::DelayLock]));
    EXPECT_FALSE(panel.lockSwitch.button.getToggleState());
    EXPECT_FALSE(panel.lockOverlay.isVisible());
    EXPECT_FALSE(delayLocked());
    EXPECT_EQ(count.clicks, 0);
    // JUCE's UndoManager drops its redo steps when a new action is performed, so a switch that
    // wrote the property again while following the undo would leave nothing to redo.
    EXPECT_TRUE(fixture.undo().canRedo()) << "no click wrote the lock again";

    ASSERT_TRUE(fixture.undo().redo());
    EXPECT_TRUE(panel.lockOverlay.isVisible());
    // count is declared after the panel and is destroyed first, so it must leave the button while
    // both still exist.
    panel.lockSwitch.button.removeListener(&count);
}

TEST_F(EffectPanelBaseTest, AStoredLockShowsAtConstructionAndReachesTheParameters)
{
    // The property is set before the panel exists and without an undo manager, as with a loaded
    // state. No change message will follow, so the constructor itself has to read it.
    processorData().setProperty(Constants::StateNodes::DelayLock, true, nullptr);
    LockingPanel panel { fixture.tree(), editor, xmodPanel, processorData() };
    EXPECT_TRUE(panel.lockSwitch.button.getToggleState());
    EXPECT_TRUE(panel.lockOverlay.isVisible());
    EXPECT_TRUE(delayLocked());
    EXPECT_EQ(&panel.onOffSwitch.button.getLookAndFeel(), &panel.onOffSwitchLookAndFeel);
    EXPECT_EQ(&panel.lockSwitch.button.getLookAndFeel(), &panel.lockSwitchLookAndFeel);
}

TEST_F(EffectPanelBaseTest, TheOnOffSwitchIsBoundBothWays)
{
    LockingPanel panel { fixture.tree(), editor, xmodPanel, processorData() };
    window.place(panel, { 0, 0, 300, 300 });
    auto& state = fixture.parameter(ParameterIDs::DelayState);
    // A switch parameter is on from the middle of its 0..1 range upwards. The starting state is
    // read and not assumed, and the test works from either.
    const bool before = state.getValue() >= 0.5f;

    mouse.click(panel.onOffSwitch.button, { 15, 15 });
    EXPECT_EQ(state.getValue() >= 0.5f, ! before);
    // This returns the parameter to its first state from the outside, so the button has to flip
    // back without being clicked.
    fixture.setPlain(ParameterIDs::DelayState, before ? 1.0f : 0.0f);
    EXPECT_TRUE(Pump::until([&] { return panel.onOffSwitch.button.getToggleState() == before; }));
}

TEST_F(GuiBaseTest, SwitchesAndDisplaysAreBoundBothWays)
{
    const auto& archive = lookArchive();
    // The coded images stay in use as long as this object lives, so it is held to the end of the
    // test.
    const auto images = archive.use();
    KV_SwitchWrapper sync;
    panel.initialiseSwitch(sync, "VCOSync", true);
    sync.button.setBounds(200, 10, 41, 61);
    EXPECT_EQ(sync.button.getName(), "VCOSync");
    EXPECT_EQ(sync.button.onImage.getPixelAt(0, 0), archive.codeOf("Grey switch BLACK-UP.png")) << "images swapped";
    EXPECT_EQ(sync.button.offImage.getPixelAt(0, 0), archive.codeOf("Grey switch BLACK-DWN.png"));

    const bool before = fixture.parameter("VCOSync").getValue() >= 0.5f;
    EXPECT_TRUE(UndoSteps::beginsNewTransaction(fixture.undo(), [&] { mouse.click(sync.button, { 20, 30 }); }));
    EXPECT_NE(fixture.parameter("VCOSync").getValue() >= 0.5f, before);

    KVJuce_Display bend;
    // Declared after the display, so it is destroyed first and lets go of a slider that still
    // exists.
    std::unique_ptr<SliderAttachment> bendAttachment;
    panel.initialiseDisplay(&bend, bendAttachment, ParameterIDs::BendRange);
    bend.setBounds(250, 100, 77, 61);
    EXPECT_EQ(bend.getName(), ParameterIDs::BendRange);
    fixture.setPlain(ParameterIDs::BendRange, 2.0f);
    // The display must show 2 before the drag, as a drag counts from the value shown. Twenty
    // pixels up at ten a unit then make 4.
    EXPECT_TRUE(Pump::until([&] { return bend.getValue() == 2.0; }));
    mouse.drag(bend, { 38, 40 }, { 38, 20 });
    EXPECT_TRUE(Pump::until([&] { return fixture.plain(ParameterIDs::BendRange) == 4.0f; }));
    // Both controls are locals while the panel belongs to the fixture, so they are taken out of it
    // before they go.
    panel.removeChildComponent(&sync.button);
    panel.removeChildComponent(&bend);
}

TEST_F(GuiBaseTest, ASkinChangeReachesEveryLookAndTheRockersReloadKeepingInversion)
{
    struct Recorder : ModdedPanel
    {
        using ModdedPanel::ModdedPanel;
        // Skins are recorded in order, so the check below also fails if one applySkin reports
        // twice.
        void skinChanged(StyleSheet2::Skin skin) override { seen.push_back(skin); }
        std::vector<StyleSheet2::Skin> seen;
    } recorder { fixture.tree(), editor, xmodPanel };

    recorder.applySkin(StyleSheet2::MKII);
    EXPECT_EQ(recorder.seen, std::vector<StyleSheet2::Skin> { StyleSheet2::MKII });
    EXPECT_EQ(recorder.styleSheet.skin, StyleSheet2::MKII);
    EXPECT_EQ(recorder.sliderLookAndFeel.skin, StyleSheet2::MKII);
    EXPECT_EQ(recorder.smallKnobLookAndFeel.getGradingColour(), juce::Colour(0xff998a46));
    // The reload for the new skin replaces the rocker's images; the inversion must survive it, or
    // switches would show on for off.
    EXPECT_TRUE(recorder.invertedRockerLookAndFeel.inverted);
    EXPECT_EQ(recorder.invertedRockerLookAndFeel.skin, StyleSheet2::MKII);
}
} // namespace

#include "resources/ImageFetch.h"

namespace
{
// The bases share their knob, rocker and toggle images: a second base and skins already seen
// fetch none of them again, and the shared faces are the skin's own.
TEST_F(GuiBaseTest, AnotherBaseAndASkinSeenBeforeFetchNoSharedImageAgain)
{
    const auto& archive = lookArchive();
    const auto images = archive.use();
    ModdedPanel first { fixture.tree(), editor, xmodPanel };
    // The first panel is built and changed to MKII before counting begins, so the fetches that
    // fill the shared images are not counted.
    first.applySkin(StyleSheet2::MKII);

    std::map<juce::String, int> fetches;
    {
        // The setter puts the previous hook back at the end of the block. The map is declared
        // outside it, so it outlives the hook that refers to it.
        const juce::ScopedValueSetter<std::function<void(const juce::String&)>> watch(
            Paths::onFetch, [&fetches](const juce::String& path) { ++fetches[path]; });
        ModdedPanel second { fixture.tree(), editor, xmodPanel };
        // Both panels go through both skins and return to the first one, so an image kept only for
        // the current skin would be fetched again and counted.
        for (auto skin : { StyleSheet2::MKII, StyleSheet2::MKI, StyleSheet2::MKII })
        {
            first.applySkin(skin);
            second.applySkin(skin);
        }
        EXPECT_EQ(second.invertedRockerLookAndFeel.onImage.getPixelAt(0, 0), archive.codeOf("Grey switch BLACK-UP.png"));
        EXPECT_EQ(second.onOffRockerLookAndFeel.onImage.getPixelAt(0, 0), archive.codeOf("Grey switch-on-41x61.png"));
        EXPECT_EQ(second.largeKnobLookAndFeel.knobImage.getPixelAt(0, 0), archive.codeOf("MX3-Vintage-knob-3200.png"));
    }
    // Images that are not shared may be fetched while the second panel is built or changes skin,
    // but no path twice.
    for (const auto& [path, count] : fetches)
        EXPECT_LE(count, 1) << path;
    // The hook makes a map entry on the first fetch of a path, so a missing key means it was not
    // fetched at all.
    for (const auto* path : { "MX3_effects_knob.png", "MX3-Vintage-knob-3200.png", "Grey switch BLACK-UP.png" })
        EXPECT_EQ(fetches.count(path), 0u) << path;
}
} // namespace
