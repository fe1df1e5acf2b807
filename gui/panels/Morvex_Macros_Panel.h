#pragma once

#include "gui/editor/Morvex_Macro_Display.h"
#include "gui/panels/MacroDraggable.h"
#include "gui/toolkit/KVJuce_ImageButton.h"
#include "gui/toolkit/KV_Alert_LF.h"
#include "gui/toolkit/Morvex_Panel_With_Modded_Params.h"
#include "patches/KVJuce_UniversalPatchManager.h"

#include <array>

class KVJuce_UPB_AlertManager;
class Morvex_XMod_Panel;

// The four macros, pan spread, output level, pan mode and the MIDI-learn and clear buttons.
// It owns the GUI-only "MacroGUIState" tree whose "coronasAreVisible" lights the coronas of
// the controls assigned to a macro (1 to 4) or to any (5): raised when a macro is touched or
// moved and after a patch load, lowered 10 s after the last change of it or of an amount.
class Morvex_Macros_Panel : public Morvex_Panel_With_Modded_Params,
                            public juce::ValueTree::Listener,
                            public juce::Timer,
                            public KVJuce_UniversalPatchManager::Listener
{
public:
    // One macro: its knob, drag handle and name display, and the area whose presses show it.
    class Macro
    {
    public:
        Macro(juce::AudioProcessorValueTreeState& state, juce::ValueTree& macroGUIState, int index);

        const juce::String parameterID;
        KV_FilmStripComponentWrapper knob;
        MacroDraggable handle;
        Morvex_Macro_Display nameDisplay;
        juce::Rectangle<int> area;
        Kelvane::AsyncAudioParameterListener valueListener;
    };

    static constexpr int coronaMilliseconds = 10000;

    Morvex_Macros_Panel(juce::AudioProcessorValueTreeState& state, juce::AudioProcessorEditor& editor,
                        Morvex_XMod_Panel& xmodPanel, KVJuce_UPB_AlertManager& alertManager);
    ~Morvex_Macros_Panel() override;

    juce::ValueTree& getMacroGUIState() noexcept { return macroGUIState; }

    void mouseDown(const juce::MouseEvent& e) override;
    void resized() override;
    void skinChanged(StyleSheet2::Skin skin) override;
    void transformChanged(juce::AffineTransform transform) override;
    void timerCallback() override;
    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;
    void prePatchChange(KVJuce_UniversalPatchManager*) override {}
    void patchChanged(KVJuce_UniversalPatchManager*) override;

    juce::ValueTree macroGUIState;
    std::array<Macro, 4> macros;
    KV_ModdedComponentWrapper panSpread;
    Morvex_PanSpreadKnob_LookAndFeel panSpreadLookAndFeel;
    KV_SwitchWrapper panMode;
    KV_ModdedComponentWrapper outputLevel;
    KVJuce_ImageSwitch learnSwitch;
    KVJuce_ImageButton clearButton;
    juce::ImageComponent clearLabel;
    juce::ValueTree& midiCCTree;
    KV_Alert_LF alertLookAndFeel;
    KVJuce_UPB_AlertManager& alertManager;
    // The corona period; tests shorten it.
    int coronaPeriod = coronaMilliseconds;

private:
    void showCoronas(int value);
    void initialiseValueTreeListeners();
    void initialiseMidiCCCallbacks();
    void toggleLearning();
    void askToClearMappings();
    void clearMappings();
    void showLearning(bool learning);
    KVJuce_UniversalPatchManager* patchManager() const;
};
