#pragma once

#include "gui/toolkit/KV_ValueTreeListener.h"
#include "gui/toolkit/UPB_StyleSheet.h"

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

// The product's browser sheet: its accent follows the editor skin held in the
// user settings, and its background is the dark background, so the browser's
// flat colours match the panels of the chosen skin.
class Morvex_UPB_StyleSheet : public UPB_StyleSheet
{
public:
    explicit Morvex_UPB_StyleSheet (std::shared_ptr<juce::ValueTree> userSettings);

    juce::Colour getMainAccentColour() const override { return skinAccentColour; }
    juce::Colour getBackgroundColour() const override { return darkBackgroundColour; }

    const std::shared_ptr<juce::ValueTree> userSettings;
    juce::Colour skinAccentColour;

private:
    void skinChanged();

    // Declared last: it leaves the tree before anything it calls goes.
    KV_ValueTreeListener settingsListener;
};
