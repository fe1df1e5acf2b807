#pragma once

#include "gui/editor/KV_PluginSettingsDialogue.h"
#include "tests/gui/harness/HeldKeys.h"
#include "tests/gui/harness/Mouse.h"
#include "tests/standalone/X11Client.h"
#include "tests/standalone/devices/DevicePanelRig.h"
#include "tools/snapshot/StandaloneStage.h"

#include <vector>

/** The application's main window over the built archive and the test-only null device type, with
    MIDI inputs the rig plugs: the settings dialogue is opened by clicking the editor's real cog, so
    it finds the device host as in the program. Choices are made through the boxes' own menus. */
class SettingsDialogueRig
{
public:
    explicit SettingsDialogueRig (NullDeviceScript script = {});
    ~SettingsDialogueRig();

    Morvex_Main_Section& mainSection() { return stage.getEditor().getRootComponent().getMainSection(); }

    /** Clicks the cog and answers the dialogue of the window it opened. */
    KV_PluginSettingsDialogue& openByCog();
    KV_PluginSettingsDialogue* dialogue();

    /** The option box of a user setting, and the device selector's active MIDI channel box. */
    juce::ComboBox& box (const juce::Identifier& setting);
    juce::ComboBox& activeMidiChannelBox();
    /** The box in the device block whose label reads text, or null. */
    juce::ComboBox* deviceBoxLabelled (const juce::String& text);

    /** Opens the box's menu with a click and clicks the item with this text. */
    void choose (juce::ComboBox& box, const juce::String& itemText);
    void click (juce::Component& target);
    /** Turns the mouse wheel over the viewport holding the target until all of it shows. */
    void scrollIntoView (juce::Component& target);
    void pressKey (const juce::KeyPress& key, juce::Component& inWindowOf);

    ScriptedMidiInputs midiInputs;
    const ScopedMidiInputPorts midiInputsInUse { midiInputs };
    StandaloneStage stage;
    X11Client x11;
    HeldKeys keys;
    Mouse mouse { keys };

private:
    juce::int64 wheelClock = juce::Time::currentTimeMillis();
};
