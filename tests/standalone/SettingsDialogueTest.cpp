// The settings dialogue inside the application's own window, opened by the editor's cog over the
// test-only null device type, so the dialogue finds the device host as the program does.
#include "engine/parameters/StateNodes.h"
#include "gui/editor/WebPages.h"
#include "gui/toolkit/UPB_StyleSheet.h"
#include "tests/gui/harness/OpenMenus.h"
#include "tests/gui/harness/Pump.h"
#include "tests/standalone/SettingsDialogueRig.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
namespace Nodes = Constants::StateNodes;

// One expected row of the options: the label is compared whole, trailing space included, and shown
// is the box's text before any choice is made.
struct StoredChoice
{
    juce::Identifier setting;
    const char* label;
    const char* shown;
};

// On screen in this order.
const StoredChoice defaults[] {
    { Nodes::EditorSkin, "Skin: ", "MKIII" },
    { Nodes::TailOffOnTransportStop, "Allow tail-off on host transport stop: ", "On" },
    { Nodes::SubBlockProcessingSize, "Maximum internal buffer size: ", "32" },
    { Nodes::UPBFontSize, "Patch browser font scale: ", "100%" },
    { Nodes::ModWheelSensitivity, "Mod wheel PPC sensitivity: ", "Low" },
    { Nodes::ParameterDisplayTimerLength, "Parameter display timer (seconds): ", "4" },
    { Nodes::MacroAmountModifier, "Macro amount adjustment modifier: ", "Right-click" },
    { Nodes::SteppedVCOTuneModifier, "Stepped VCO tune adjustment modifier: ", "Cmd/Ctrl" },
};

// Finds the label by its attachment to the box rather than by position or text, so the test can
// then check both of those; null if no label is attached.
juce::Label* labelOf (juce::ComboBox& box)
{
    for (auto* label : DevicePanelRig::all<juce::Label> (*box.getParentComponent()))
        if (label->getAttachedComponent() == &box)
            return label;
    return nullptr;
}

// The loudest absolute sample of channels 0 and 1; the buffer must have at least two channels.
float peakOf (const juce::AudioBuffer<float>& buffer)
{
    return juce::jmax (buffer.getMagnitude (0, 0, buffer.getNumSamples()), buffer.getMagnitude (1, 0, buffer.getNumSamples()));
}
} // namespace

TEST (SettingsDialogue, TheCogOpensTheDeviceBlockAndTheStoredChoicesInOrder)
{
    SettingsDialogueRig rig;
    auto& dialogue = rig.openByCog();

    auto* block = dialogue.getSettingsWindow().getAudioMidiWindow();
    ASSERT_NE (block, nullptr) << "no audio/MIDI block inside the application";
    // Asserted before the next line uses the result, since the lookup answers null for an unknown
    // label.
    ASSERT_NE (rig.deviceBoxLabelled ("Output:"), nullptr);
    EXPECT_EQ (rig.deviceBoxLabelled ("Output:")->getText(), "Null Output");
    EXPECT_EQ (rig.activeMidiChannelBox().getText(), "ALL");
    EXPECT_EQ (block->getHeight(), block->selector.getHeight());

    auto& options = dialogue.getSettingsWindow().getOptions();
    EXPECT_EQ (options.getY(), block->getBottom() + 24);
    // Starts below zero so that a first box at y 0 still passes the strictly greater check.
    int previousY = -1;
    for (const auto& choice : defaults)
    {
        SCOPED_TRACE (choice.setting.toString());
        auto& box = rig.box (choice.setting);
        EXPECT_EQ (box.getText(), choice.shown);
        EXPECT_GT (box.getY(), previousY);
        previousY = box.getY();
        EXPECT_EQ (box.getX(), 276);
        EXPECT_EQ (box.getWidth(), 248);
        auto* label = labelOf (box);
        ASSERT_NE (label, nullptr);
        EXPECT_EQ (label->getText(), choice.label);
        // The label ends exactly where its box begins, at x 276.
        EXPECT_EQ (label->getRight(), box.getX());
        EXPECT_EQ (label->getY(), box.getY());
    }
    // Checks the last row, so the options component is tall enough for all rows above it too.
    EXPECT_LE (rig.box (Nodes::SteppedVCOTuneModifier).getBottom(), options.getHeight());
}

TEST (SettingsDialogue, EachChoiceIsStoredAsItsIndexAndReachesItsReader)
{
    // A choice by its text, the index expected in the settings, and a check that the part of the
    // program using the setting took it over. A null check means only the stored index and the
    // box's text are tested.
    struct Case
    {
        juce::Identifier setting;
        const char* item;
        int index;
        std::function<bool (SettingsDialogueRig&)> readerFollowed;
    };
    // The stored number is the item's position, not its value: "64 (Better performance)" is stored
    // as 3 and read back as 64, and "15" is stored as 13 and read as 15000 ms. The modifier case
    // picks Alt, index 2, which differs from the other modifier's Right-click, index 1, and so is
    // kept.
    const Case cases[] {
        { Nodes::EditorSkin, "MKI", 0, [] (auto& rig) { return rig.mainSection().styleSheet.skin == StyleSheet2::MKI; } },
        { Nodes::TailOffOnTransportStop, "Off", 0, nullptr },
        { Nodes::SubBlockProcessingSize, "16", 1, [] (auto& rig) { return rig.stage.getProcessor().getEffectSubBlockSize() == 16; } },
        { Nodes::SubBlockProcessingSize, "64 (Better performance)", 3,
          [] (auto& rig) { return rig.stage.getProcessor().getEffectSubBlockSize() == 64; } },
        { Nodes::UPBFontSize, "130%", 3, [] (auto&) { return juce::approximatelyEqual (UPB_StyleSheet::fontSizeMultiplier, 1.3f); } },
        { Nodes::ModWheelSensitivity, "High", 2,
          [] (auto& rig) { return rig.stage.getProcessor().getMidiCCManager().getModWheelScale() == 1.0f; } },
        { Nodes::ParameterDisplayTimerLength, "15", 13,
          [] (auto& rig) { return rig.mainSection().getParameterDisplay().getHideDelay() == 15000; } },
        { Nodes::SteppedVCOTuneModifier, "Alt", 2, nullptr },
    };

    // One rig serves all cases, so choices add up: the second buffer size case starts from 16, not
    // from the default 32.
    SettingsDialogueRig rig;
    rig.openByCog();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.setting.toString() + " " + c.item);
        rig.choose (rig.box (c.setting), c.item);
        // A fatal assertion inside choose() only returns from choose(), so the test must stop here
        // itself.
        ASSERT_FALSE (testing::Test::HasFatalFailure());
        EXPECT_EQ (static_cast<int> (rig.stage.settings()[c.setting]), c.index);
        EXPECT_EQ (rig.box (c.setting).getText(), c.item);
        if (c.readerFollowed)
        {
            EXPECT_TRUE (c.readerFollowed (rig));
        }
    }
}

TEST (SettingsDialogue, AStoredValueOutsideItsItemsLeavesTheBoxEmptyUntilAChoiceRepairsIt)
{
    SettingsDialogueRig rig;
    // Set before the dialogue opens, so the box is built from a value that matches none of its
    // items; High, for one, is 2.
    rig.stage.settings().setProperty (Nodes::ModWheelSensitivity, 7, nullptr);
    rig.openByCog();
    auto& box = rig.box (Nodes::ModWheelSensitivity);
    EXPECT_EQ (box.getText(), "");
    rig.choose (box, "Medium");
    // Medium replaces the stray 7 with its own index 1, and the mod wheel scale follows to 0.25.
    EXPECT_EQ (static_cast<int> (rig.stage.settings()[Nodes::ModWheelSensitivity]), 1);
    EXPECT_EQ (rig.stage.getProcessor().getMidiCCManager().getModWheelScale(), 0.25f);
}

// Both modifiers on one key would make a macro drag and a stepped drag the same gesture.
TEST (SettingsDialogue, TheTwoModifiersNeverStayEqual)
{
    SettingsDialogueRig rig;
    rig.openByCog();
    auto& settings = rig.stage.settings();
    // Gives the message loop time to put a refused value back before the settings are read.
    const auto settle = [] { Pump::forMilliseconds (50); };

    // Moves this modifier to index 2 first, so that choosing Alt for the other one below makes
    // them meet.
    rig.choose (rig.box (Nodes::SteppedVCOTuneModifier), "Alt");
    rig.choose (rig.box (Nodes::MacroAmountModifier), "Alt");
    settle();
    // The refused choice falls back to the value held before it, 1, and the box text goes back
    // with it; the other modifier keeps its 2.
    EXPECT_EQ (static_cast<int> (settings[Nodes::MacroAmountModifier]), 1) << "a choice equal to the other stayed";
    EXPECT_EQ (rig.box (Nodes::MacroAmountModifier).getText(), "Right-click");
    EXPECT_EQ (static_cast<int> (settings[Nodes::SteppedVCOTuneModifier]), 2);

    // From elsewhere, on a box that still shows the previous value.
    settings.setProperty (Nodes::SteppedVCOTuneModifier, 1, nullptr);
    // The stepped modifier was set to 1, which the macro modifier holds, so it returns to 2.
    settle();
    EXPECT_EQ (static_cast<int> (settings[Nodes::SteppedVCOTuneModifier]), 2);
    EXPECT_EQ (static_cast<int> (settings[Nodes::MacroAmountModifier]), 1);

    // An accepted change from elsewhere, then another that meets it.
    settings.setProperty (Nodes::MacroAmountModifier, 0, nullptr);
    // 0 differs from the stepped modifier's 2, so this change stays and becomes the value the next
    // one must not meet.
    settle();
    EXPECT_EQ (static_cast<int> (settings[Nodes::MacroAmountModifier]), 0);
    settings.setProperty (Nodes::SteppedVCOTuneModifier, 0, nullptr);
    settle();
    // The modifier changed last gives way: it returns to 2 while the other keeps 0. Comparing with
    // the macro modifier's earlier 1 instead of its current 0 would have let the two end equal.
    EXPECT_EQ (static_cast<int> (settings[Nodes::SteppedVCOTuneModifier]), 2) << "the two modifiers ended equal";
    EXPECT_EQ (static_cast<int> (settings[Nodes::MacroAmountModifier]), 0);
}

// Shows the difference between the two kinds of box: a skin set elsewhere is stored while its box
// goes on showing the old choice, but the channel box updates its text.
TEST (SettingsDialogue, OnlyTheActiveMidiChannelBoxFollowsChangesMadeElsewhere)
{
    SettingsDialogueRig rig;
    rig.openByCog();
    auto& settings = rig.stage.settings();

    settings.setProperty (Nodes::EditorSkin, 0, nullptr); // as the skin command does
    Pump::forMilliseconds (20);
    // The stored skin is now 0, yet the box still reads as it did when the dialogue opened.
    EXPECT_EQ (rig.box (Nodes::EditorSkin).getText(), "MKIII");
    settings.setProperty (Nodes::ActiveMIDIChannel, 5, nullptr);
    Pump::forMilliseconds (20);
    EXPECT_EQ (rig.activeMidiChannelBox().getText(), "5");

    rig.choose (rig.activeMidiChannelBox(), "16");
    // Unlike the option boxes, the channel is stored as its own number, with 0 standing for ALL.
    EXPECT_EQ (static_cast<int> (settings[Nodes::ActiveMIDIChannel]), 16);
    rig.choose (rig.activeMidiChannelBox(), "ALL");
    EXPECT_EQ (static_cast<int> (settings[Nodes::ActiveMIDIChannel]), 0);
}

TEST (SettingsDialogue, ChannelOneLetsOnlyNotesOnChannelOneThrough)
{
    SettingsDialogueRig rig;
    rig.openByCog();
    rig.choose (rig.activeMidiChannelBox(), "1");
    // The notes below prove nothing unless the choice was really stored, so the test ends here if
    // it was not.
    ASSERT_EQ (static_cast<int> (rig.stage.settings()[Nodes::ActiveMIDIChannel]), 1);

    // The device thread stops playing the processor, so the test thread alone runs its blocks.
    auto& processor = rig.stage.getProcessor();
    // Must come before prepareToPlay and processBlock, which would otherwise run here while the
    // device thread is using the same processor.
    rig.stage.getHost().stopPlaying();
    auto* level = processor.getValueTreeState().getParameter ("VCO1Amp");
    // Gives one oscillator a level, so that a note which gets through can be heard; the value is
    // the normalised 0 to 1 one.
    level->setValueNotifyingHost (0.5f);
    processor.prepareToPlay (48000.0, 512);
    // Plays one note for 20 blocks of 512 samples, 10240 in all or about 213 ms at 48 kHz, and
    // returns the peak. The note starts on the first sample and is ended on the last, so every
    // block can contribute.
    const auto play = [&] (int channel)
    {
        juce::AudioBuffer<float> buffer (2, 512);
        float peak = 0.0f;
        for (int block = 0; block < 20; ++block)
        {
            juce::MidiBuffer midi;
            if (block == 0)
                midi.addEvent (juce::MidiMessage::noteOn (channel, 57, (juce::uint8) 100), 0);
            if (block == 19)
                midi.addEvent (juce::MidiMessage::allNotesOff (channel), 511);
            // The buffer is reused, so the previous block's output would otherwise be handed in as
            // input.
            buffer.clear();
            processor.processBlock (buffer, midi);
            peak = juce::jmax (peak, peakOf (buffer));
        }
        return peak;
    };
    // The channel expected to be silent goes first, since the tail of a sounding note could
    // otherwise be counted against it.
    EXPECT_LT (play (2), 1.0e-5f) << "a note on channel 2 sounded";
    EXPECT_GT (play (1), 1.0e-3f) << "a note on channel 1 stayed silent";
}

TEST (SettingsDialogue, HeaderAndScrolledContentAt600By700)
{
    SettingsDialogueRig rig;
    auto& dialogue = rig.openByCog();

    EXPECT_EQ (dialogue.getBounds().getWidth(), 600);
    EXPECT_EQ (dialogue.getHeight(), 700);
    // The right edges line up 24 short of the 600 width: 218 + 358 for the title, 487 + 89 for the
    // button and 24 + 552 for the viewport all give 576. The viewport's bottom, 134 + 542 = 676,
    // leaves 24 of the 700 height.
    EXPECT_EQ (dialogue.getTitleLabel().getBounds(), juce::Rectangle<int> (218, 24, 358, 30));
    EXPECT_EQ (dialogue.getTitleLabel().getText(), "Morvex3 (Standalone) - v1.0.1");
    EXPECT_EQ (dialogue.getManualButton().getBounds(), juce::Rectangle<int> (487, 54, 89, 28));
    EXPECT_EQ (dialogue.getViewport().getBounds(), juce::Rectangle<int> (24, 134, 552, 542));
    EXPECT_EQ (dialogue.getViewport().getName(), "viewport");
    auto& content = dialogue.getSettingsWindow();
    // As wide as the viewport, so there is nothing to scroll sideways and the horizontal bar stays
    // hidden.
    EXPECT_EQ (content.getWidth(), 552);
    // Eight option rows of 36, that is 288, plus the device block and 12 more.
    EXPECT_EQ (content.getHeight(), 8 * 36 + content.getAudioMidiWindow()->getHeight() + 12);
    EXPECT_FALSE (dialogue.getViewport().getHorizontalScrollBar().isVisible());
    EXPECT_EQ (rig.mainSection().getSettingsWindow()->getName(), "Settings");
}

TEST (SettingsDialogue, OpeningAgainReplacesTheFirstWindowAndEscapeOnlyHidesIt)
{
    SettingsDialogueRig rig;
    rig.openByCog();
    // The safe pointer turns null when the window is deleted, which tells a window that was only
    // hidden from one that was replaced.
    juce::Component::SafePointer<juce::DialogWindow> first (rig.mainSection().getSettingsWindow());
    ASSERT_TRUE (first->isVisible());

    rig.pressKey (juce::KeyPress (juce::KeyPress::escapeKey), *first);
    // Still existing but invisible: Escape must not delete the window.
    ASSERT_NE (first.getComponent(), nullptr);
    EXPECT_FALSE (first->isVisible());

    // The command key, from the editor once it has the keyboard focus.
    auto& root = rig.stage.getEditor().getRootComponent();
    rig.mouse.click (root, { 200.0f, static_cast<float> (rig.mainSection().getY()) + 1150.0f });
    rig.pressKey (juce::KeyPress (',', juce::ModifierKeys::commandModifier, 0), rig.stage.getWindow());
    EXPECT_EQ (first.getComponent(), nullptr) << "the first window was kept";
    auto* second = rig.mainSection().getSettingsWindow();
    ASSERT_NE (second, nullptr);
    EXPECT_TRUE (second->isVisible());
    int dialogueWindows = 0;
    // Counts dialogue windows only, so another kind of window that happens to be open does not
    // upset the result.
    for (auto* window : OpenMenus::windowsBesides (rig.stage.getWindow()))
        dialogueWindows += dynamic_cast<juce::DialogWindow*> (window) != nullptr ? 1 : 0;
    EXPECT_EQ (dialogueWindows, 1);
}

TEST (SettingsDialogue, ManualOpensTheManualsAddress)
{
    SettingsDialogueRig rig;
    // Declared before the recorder, whose callback refers to it, so that it outlives the recorder.
    std::vector<juce::URL> opened;
    const WebPages::ScopedOpener recorder ([&] (const juce::URL& page) { opened.push_back (page); });
    auto& dialogue = rig.openByCog();
    rig.click (dialogue.getManualButton());
    ASSERT_EQ (opened.size(), 1u);
    // Both addresses are written out with their query parameters, so a difference there would fail
    // as well.
    EXPECT_EQ (opened.front().toString (true), WebPages::manual.toString (true));
}

// New MIDI inputs lengthen the input list, no device shortens the panel: the options move with
// the block and stay inside the scrolled content.
TEST (SettingsDialogue, TheOptionsFollowTheDeviceBlockWhenDevicesChange)
{
    SettingsDialogueRig rig;
    auto& dialogue = rig.openByCog();
    auto& content = dialogue.getSettingsWindow();
    auto* block = content.getAudioMidiWindow();
    // What must hold after each change of devices: the block is as tall as its selector, the
    // options start 24 below it, and the content is tall enough for the last option box, whose
    // position is first shifted by the options' own y.
    const auto expectInPlace = [&]
    {
        EXPECT_EQ (block->getHeight(), block->selector.getHeight());
        EXPECT_EQ (content.getOptions().getY(), block->getBottom() + 24);
        EXPECT_EQ (content.getHeight(), content.getContentHeight());
        EXPECT_LE (content.getOptions().getY() + rig.box (Nodes::SteppedVCOTuneModifier).getBottom(), content.getHeight());
    };
    const auto startHeight = block->getHeight();

    for (const auto* name : { "Keys A", "Keys B", "Keys C", "Keys D", "Keys E" })
        rig.midiInputs.plug (name);
    // The new inputs reach the panel through the message loop, so the test waits for the growth
    // instead of expecting it at once.
    ASSERT_TRUE (Pump::until ([&] { return block->getHeight() > startHeight; }, 1500)) << "the block did not grow";
    expectInPlace();

    const auto grownHeight = block->getHeight();
    rig.choose (*rig.deviceBoxLabelled ("Output:"), "<< none >>");
    // Compared with the grown height, not the first one, because the five inputs are still plugged
    // in.
    ASSERT_TRUE (Pump::until ([&] { return block->getHeight() < grownHeight; }, 1500)) << "the block did not shrink";
    EXPECT_EQ (rig.stage.getHost().deviceManager.getCurrentAudioDevice(), nullptr);
    expectInPlace();
}

TEST (SettingsDialogue, ABufferSizeChosenInTheDeviceBlockIsAppliedAtOnce)
{
    SettingsDialogueRig rig;
    rig.openByCog();
    auto* bufferBox = rig.deviceBoxLabelled ("Audio buffer size:");
    ASSERT_NE (bufferBox, nullptr);
    // Pins the starting size, so that the 256 below can only come from the choice.
    ASSERT_EQ (rig.stage.getHost().deviceManager.getCurrentAudioDevice()->getCurrentBufferSizeSamples(), 512);
    // The first of the null device's sizes, 256 and 512. Its text is taken from the box itself, so
    // the test does not depend on how sizes are written.
    rig.choose (*bufferBox, bufferBox->getItemText (0));
    EXPECT_EQ (rig.stage.getHost().deviceManager.getCurrentAudioDevice()->getCurrentBufferSizeSamples(), 256);
}
