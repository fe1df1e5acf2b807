#pragma once

#include "gui/toolkit/KVJuce_PopupDisplay.h"

#include <juce_data_structures/juce_data_structures.h>

class KV_MacroProcessorParameter;

// The display under a macro knob: how many parameters the macro drives (nothing for none);
// a press shows the controls of this macro with their coronas and opens a menu of the
// assignments, "ID (amount%)", each with a "Remove". Follows the macro's mapping tree.
class Morvex_Macro_Display : public KVJuce_PopupDisplay, public juce::ValueTree::Listener
{
public:
    Morvex_Macro_Display(KV_MacroProcessorParameter* macroParameter, juce::ValueTree& guiState);
    ~Morvex_Macro_Display() override;

    // Rebuilds the menu from the mapping tree and listens to it.
    void initialiseValueTreeListener();
    void appendPopupMenu(const juce::String& parameterID, const juce::String& percent);

    void mouseDown(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;

    void valueTreePropertyChanged(juce::ValueTree&, const juce::Identifier&) override {}
    void valueTreeChildAdded(juce::ValueTree& parent, juce::ValueTree& child) override;
    void valueTreeChildRemoved(juce::ValueTree& parent, juce::ValueTree& child, int index) override;
    void valueTreeRedirected(juce::ValueTree& tree) override;

    // The menu text's percent: the amount times 100, cut toward zero.
    static juce::String percentOf(const juce::ValueTree& mapping);

    int getMappingCount() const noexcept { return mappingCount; }

private:
    // The macro's number, 1 to 4, from its parameter ID; 0 for another ID.
    int macroNumber() const;

    KV_MacroProcessorParameter* const macroParameter;
    int mappingCount = 0;
    juce::ValueTree& guiState;
};
