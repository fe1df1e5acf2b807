/*
 * Keeps one accent colour in step with the editor skin held in a shared settings tree. The
 * constructor and each change of that property lead to skinChanged, which picks the colour and
 * then calls onColoursChanged if it is set.
 */
#include "gui/toolkit/Morvex_UPB_StyleSheet.h"

#include "engine/parameters/StateNodes.h"
#include "gui/toolkit/StyleSheet.h"

Morvex_UPB_StyleSheet::Morvex_UPB_StyleSheet (std::shared_ptr<juce::ValueTree> settings)
    : userSettings (std::move (settings)), skinAccentColour (StyleSheet::Orange)
{
    settingsListener.propertyChanged = [this] (juce::ValueTree&, const juce::Identifier& property)
    {
        if (property == Constants::StateNodes::EditorSkin)
            skinChanged();
    };
    settingsListener.tree = userSettings.get();
    userSettings->addListener (&settingsListener);
    skinChanged();
}

void Morvex_UPB_StyleSheet::skinChanged()
{
    // A damaged setting outside the three skins keeps the accent shown so far.
    static const juce::Colour accents[] { StyleSheet::DuckEgg, StyleSheet::Gold, StyleSheet::Orange };
    // A missing property reads as 0 and gives DuckEgg. A stored 7 fails the range test below, so
    // the constructor's Orange stays if no valid skin came before.
    const auto skin = (int) userSettings->getProperty (Constants::StateNodes::EditorSkin, 0);

    if (skin >= 0 && skin <= 2)
        skinAccentColour = accents[skin];

    if (onColoursChanged)
        onColoursChanged();
}
