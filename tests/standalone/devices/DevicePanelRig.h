#pragma once

#include "standalone/devices/KV_AudioDeviceSelectorComponent.h"
#include "tests/standalone/devices/ScriptedMidiInputs.h"
#include "tests/standalone/NullAudioDevice.h"

#include <functional>
#include <ostream>
#include <set>
#include <vector>

namespace juce
{
// Readable failure messages.
inline void PrintTo (const String& text, std::ostream* out) { *out << '"' << text << '"'; }
inline void PrintTo (const StringArray& texts, std::ostream* out) { *out << "{ \"" << texts.joinIntoString ("\", \"") << "\" }"; }
} // namespace juce

/** How the selector under test is built. */
struct SelectorOptions
{
    int minInputs = 0, maxInputs = 2, minOutputs = 0, maxOutputs = 2;
    bool midiInputs = true, midiOutput = false, stereoPairs = true, hideAdvanced = false;
    /** Input channels the device manager asks for, so an input device is opened. */
    int inputsNeeded = 0;
};

/** A device manager over scripted null device types only (no platform type is created) with a
    selector 600 pixels wide in a window on the desktop, so that clicks travel through the window's
    peer and the desktop's mouse source as real ones do. MIDI inputs are the rig's own. */
class DevicePanelRig
{
public:
    explicit DevicePanelRig (std::vector<NullDeviceScript> types, SelectorOptions options = {});
    ~DevicePanelRig();

    NullAudioDeviceType& type (int index) const;
    AudioDeviceSettingsPanel* panel() const;

    /** The combo box, list or button whose attached label reads text, or null. */
    juce::Component* controlLabelled (const juce::String& text) const;
    juce::ComboBox* boxLabelled (const juce::String& text) const;
    juce::TextButton* button (const juce::String& text) const;
    juce::Label* labelOf (const juce::Component&) const;

    /** Picks the item with this text as the box's popup does, then lets the change land. */
    static void choose (juce::ComboBox&, const juce::String& itemText);
    static void chooseId (juce::ComboBox&, int itemId);
    static juce::StringArray itemTexts (juce::ComboBox&);

    /** Clicks and double-clicks at a point in the target's own coordinates. */
    void click (juce::Component& target, juce::Point<int> at);
    void doubleClick (juce::Component& target, juce::Point<int> at);

    static void pump (int milliseconds);
    static bool pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds = 3000);

    /** Every component of kind T below root, depth first. */
    template <typename T>
    static std::vector<T*> all (juce::Component& root)
    {
        std::vector<T*> found;
        for (auto* child : root.getChildren())
        {
            if (auto* wanted = dynamic_cast<T*> (child))
                found.push_back (wanted);
            const auto below = all<T> (*child);
            found.insert (found.end(), below.begin(), below.end());
        }
        return found;
    }

    /** The framework's message boxes now on the desktop. */
    static std::vector<juce::AlertWindow*> alertWindows();

    ScriptedMidiInputs midiInputs;
    const ScopedMidiInputPorts midiInputsInUse { midiInputs };
    juce::AudioDeviceManager manager;
    juce::Component window;
    std::unique_ptr<KV_AudioDeviceSelectorComponent> selector;

private:
    void send (juce::Component& target, juce::Point<int> at, juce::ModifierKeys buttons);

    std::vector<NullAudioDeviceType*> types;
    juce::int64 clock = juce::Time::currentTimeMillis();
};
