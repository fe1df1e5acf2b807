#pragma once

#include "gui/toolkit/KVJuce_Display.h"

#include <functional>

// A value display that can also open a popup menu of values.
class KVJuce_PopupDisplay : public KVJuce_Display
{
public:
    // Shows `menu` asynchronously; the chosen item's ID (0 when dismissed) goes to callback.
    void showPopupMenu(std::function<void(int)> callback);

    juce::PopupMenu menu;
    float menuItemHeight = 30.0f;
};

// A choice parameter shown by short names with chevrons for the neighbours, and a menu of
// long names on a Cmd/Ctrl- or right-click. In click mode the upper half steps back.
class KVJuce_ChoiceDisplay : public KVJuce_PopupDisplay
{
public:
    KVJuce_ChoiceDisplay(juce::StringArray shortNames, juce::StringArray longNames);

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;
    float getFontHeight() override;

    const juce::StringArray shortNames;
    const juce::StringArray longNames;
};

// The reverb preset 1 to 5: a click steps round, a Cmd/Ctrl- or right-click opens the menu.
class KVJuce_ReverbPresetDisplay : public KVJuce_PopupDisplay
{
public:
    KVJuce_ReverbPresetDisplay();

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;

    std::function<void()> onPresetChange;

private:
    void presetChosen(double preset);
};
