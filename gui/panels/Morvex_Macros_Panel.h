#pragma once

#include "gui/toolkit/Morvex_Panel_With_Modded_Params.h"

class KVJuce_UPB_AlertManager;

// The four macros, pan spread, output level, pan mode and the MIDI-learn and clear buttons.
// It owns the GUI-only "MacroGUIState" tree whose "coronasAreVisible" lights the coronas of
// the controls assigned to a macro (1 to 4) or to any (5). So far its frame and captions come
// from the section background; its controls are yet to come.
class Morvex_Macros_Panel : public Morvex_Panel_With_Modded_Params
{
public:
    Morvex_Macros_Panel(juce::AudioProcessorValueTreeState& state, juce::AudioProcessorEditor& editor,
                        Morvex_XMod_Panel& xmodPanel, KVJuce_UPB_AlertManager& alertManager)
        : Morvex_Panel_With_Modded_Params(state, editor, xmodPanel), alertManager(alertManager)
    {
    }

    juce::ValueTree& getMacroGUIState() noexcept { return macroGUIState; }

    KVJuce_UPB_AlertManager& alertManager;

private:
    juce::ValueTree macroGUIState { "MacroGUIState", { { "coronasAreVisible", 0 } } };
};
