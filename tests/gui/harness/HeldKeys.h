#pragma once

#include "gui/toolkit/RealtimeModifiers.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The modifier seam of the tests: while alive, the held keys and mouse buttons are what the
// controls read in real time and what the mouse events of the harness carry.
class HeldKeys
{
public:
    explicit HeldKeys(juce::ModifierKeys keys = {}) : keys(keys.withoutMouseButtons()), hold(current())
    {
        juce::ModifierKeys::currentModifiers = current();
    }

    ~HeldKeys()
    {
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
        announce();
    }

    HeldKeys(const HeldKeys&) = delete;
    HeldKeys& operator=(const HeldKeys&) = delete;

    // Changes the held keys and tells the components, as pressing or releasing a key would.
    void change(juce::ModifierKeys newKeys)
    {
        keys = newKeys.withoutMouseButtons();
        apply();
        announce();
    }

    // The mouse buttons held with the keys; the harness's mouse sets them for a press.
    void setButtons(juce::ModifierKeys newButtons)
    {
        buttons = newButtons.withOnlyMouseButtons();
        apply();
    }

    juce::ModifierKeys current() const { return keys.withFlags(buttons.getRawFlags()); }

private:
    void apply()
    {
        hold.set(current());
        juce::ModifierKeys::currentModifiers = current();
    }

    static void announce()
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* peer = desktop.getComponent(i)->getPeer())
                peer->handleModifierKeysChange();
    }

    juce::ModifierKeys keys;
    juce::ModifierKeys buttons;
    RealtimeModifiers::ScopedHold hold;
};
