#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The one place the product's controls read the keys and mouse buttons held right now.
// A test holds keys by giving other modifiers for a scope; message thread only.
class RealtimeModifiers
{
public:
    static juce::ModifierKeys get()
    {
        return held != nullptr ? *held : juce::ModifierKeys::getCurrentModifiersRealtime();
    }

    // While alive, get() answers these modifiers instead of the desktop's.
    class ScopedHold
    {
    public:
        explicit ScopedHold(juce::ModifierKeys modifiers) : previous(held), mine(modifiers) { held = &mine; }
        ~ScopedHold() { held = previous; }
        ScopedHold(const ScopedHold&) = delete;
        ScopedHold& operator=(const ScopedHold&) = delete;

        void set(juce::ModifierKeys modifiers) { mine = modifiers; }

    private:
        const juce::ModifierKeys* previous;
        juce::ModifierKeys mine;
    };

private:
    static inline const juce::ModifierKeys* held = nullptr;
};
