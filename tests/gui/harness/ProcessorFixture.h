#pragma once

#include "engine/parameters/KV_MacroProcessorParameter.h"
#include "engine/parameters/StateNodes.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

// The real processor with what the controls bind to (parameter tree, undo manager, MIDI
// controller manager, the four macros) and the editor's shared "MacroGUIState" tree.
class ProcessorFixture
{
public:
    ProcessorFixture() { processor.getUndoManager().clearUndoHistory(); }

    juce::AudioProcessorValueTreeState& tree() { return processor.getValueTreeState(); }
    juce::UndoManager& undo() { return processor.getUndoManager(); }
    MidiCCManager& midi() { return processor.getMidiCCManager(); }

    juce::RangedAudioParameter& parameter(const juce::String& id)
    {
        auto* p = tree().getParameter(id);
        EXPECT_NE(p, nullptr) << id;
        return *p;
    }

    // Macro 1 to 4.
    KV_MacroProcessorParameter& macro(int number)
    {
        const auto& ids = processor.getMacroManager().getMacroIDs();
        return *dynamic_cast<KV_MacroProcessorParameter*>(tree().getParameter(ids[number - 1]));
    }

    // Maps a parameter to a macro as a loaded patch would, outside any undo step.
    void mapToMacro(int number, const juce::String& id, double amount)
    {
        macro(number).getMappingTree().appendChild(
            juce::ValueTree("Mapping", { { Constants::StateNodes::ParameterID, id },
                                         { Constants::StateNodes::MacroAmount, amount } }),
            nullptr);
    }

    float plain(const juce::String& id) { return parameter(id).convertFrom0to1(parameter(id).getValue()); }
    void setPlain(const juce::String& id, float value)
    {
        parameter(id).setValueNotifyingHost(parameter(id).convertTo0to1(value));
    }

    void setLearning(bool on) { midi().mappingTree.setProperty(Constants::StateNodes::MidiLearn, on, nullptr); }

    Morvex3AudioProcessor processor;
    juce::ValueTree macroGUIState { "MacroGUIState" };
};
