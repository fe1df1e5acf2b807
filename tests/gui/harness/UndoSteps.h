#pragma once

#include "tests/gui/harness/Pump.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace UndoSteps
{
// Whether the edit began a new undo transaction: an action made before it and one made
// after it land in different undo steps.
inline bool beginsNewTransaction(juce::UndoManager& undo, const std::function<void()>& edit)
{
    juce::ValueTree scratch { "scratch" };
    undo.beginNewTransaction();
    scratch.setProperty("before", 1, &undo);
    edit();
    scratch.setProperty("after", 1, &undo);
    undo.undo();
    const bool apart = scratch.hasProperty("before") && ! scratch.hasProperty("after");
    undo.clearUndoHistory();
    return apart;
}

// Pumps until the parameter tree has written the parameter's present value into its state,
// which is where its undo steps come from.
inline bool stateFlushed(juce::AudioProcessorValueTreeState& tree, const juce::String& id)
{
    auto* parameter = tree.getParameter(id);
    return Pump::until([&] {
        const auto node = tree.state.getChildWithProperty("id", id);
        const float stored = node["value"];
        return juce::approximatelyEqual(stored, parameter->convertFrom0to1(parameter->getValue()));
    });
}
} // namespace UndoSteps
