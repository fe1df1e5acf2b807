/*
 * Builds a parameter tree and a set of voices around it, so that a macro's effect on its mapped
 * parameters can be followed from host value to setter. A change made through the tree reaches the
 * followers of the voices, which hold it in their change queues until a settle call drains them.
 * The macro followers find the other followers through one shared registry, so that registry and
 * the tree must outlive every stage built on them.
 */
#pragma once

#include "engine/parameters/AudioProcessorBase.h"
#include "engine/parameters/KV_MacroProcessorParameter.h"
#include "engine/parameters/KV_ProcessorParameterFloat.h"
#include "engine/parameters/KV_ProcessorParameterInt.h"
#include "engine/parameters/MacroParameter.h"
#include "tests/support/ParameterTreeHost.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

namespace MacroTestRig
{
// "Level" and "Shared" 0..10 linear, "Steps" 0..4 in whole steps (a float), "Choice" an int, "macro1".
struct Tree
{
    static juce::AudioProcessorValueTreeState::ParameterLayout makeLayout (juce::UndoManager& undo)
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        layout.add (std::make_unique<KV_ProcessorParameterFloat> ("Level", "Level",
                                                                  juce::NormalisableRange<float> (0.0f, 10.0f), 0.0f));
        layout.add (std::make_unique<KV_ProcessorParameterFloat> ("Shared", "Shared",
                                                                  juce::NormalisableRange<float> (0.0f, 10.0f), 0.0f));
        layout.add (std::make_unique<KV_ProcessorParameterFloat> (
            "Steps", "Steps", juce::NormalisableRange<float> (0.0f, 4.0f, 1.0f), 0.0f));
        layout.add (std::make_unique<KV_ProcessorParameterInt> ("Choice", "Choice", 0, 4, 0));
        layout.add (std::make_unique<KV_MacroProcessorParameter> (
            "macro1", "Macro 1", juce::NormalisableRange<float> (0.0f, 1.0f), 0.0f, &undo));
        return layout;
    }

    // The macro parameter is created inside the layout, before any tree exists, so it can be given
    // the tree only here.
    Tree() { macro().setParameterTree (&state); }

    KV_MacroProcessorParameter& macro()
    {
        // The result is dereferenced unchecked, which relies on makeLayout adding "macro1" with
        // exactly this type.
        return *dynamic_cast<KV_MacroProcessorParameter*> (state.getParameter ("macro1"));
    }
    // Takes a position from 0 to 1, not a value in the parameter's range: 0.8 on "Level" means 8.
    void set (const juce::String& id, float normalised) { state.getParameter (id)->setValueNotifyingHost (normalised); }

    // Adds a mapping the way the GUI does: the child first, with amount 0.
    void map (const juce::String& id, float amount)
    {
        juce::ValueTree mapping ("Mapping");
        // The properties are set without the undo manager because the node is not attached yet;
        // only appending it is recorded.
        mapping.setProperty ("id", id, nullptr);
        mapping.setProperty ("amount", 0, nullptr);
        macro().getMappingTree().appendChild (mapping, &undo);
        macro().setMappingAmount (id, amount);
    }

    // Declaration order matters: the layout hands the address of undo to the macro parameter, so
    // undo is built before host and destroyed after it, and state refers into host.
    juce::UndoManager undo;
    ParameterTreeHost host { makeLayout (undo) };
    juce::AudioProcessorValueTreeState& state = host.tree;
};

// A voice's stage: a ramped follower of "Level" entered in the registry, and its macro follower.
class VoiceStage : public AudioProcessorBase
{
public:
    VoiceStage (Tree& tree, MacroManager& registry, int voiceIndex)
        : AudioProcessorBase (tree.state, 48000.0f, registry, nullptr)
        , macro (registry, voiceIndex, tree.state)
    {
        initialiseParameter (
            level, [this] (float v) { levelValue = v; }, "Level");
        registry.addParameter (&level);
        tree.macro().getMappingTree().addListener (&macro);
        initialiseParameter (
            macro, [this] (float v) { macro.applyMacroValue (v); }, "macro1");
        // A ValueTree keeps its listeners per object, so the destructor must call the very object
        // that was listened to; a copy sharing the same data would not do.
        mappingTree = &tree.macro().getMappingTree();
    }
    ~VoiceStage() override { mappingTree->removeListener (&macro); }

    // Drains until every ramp has landed.
    void settle()
    {
        // A four-step ramp takes three drains, so eight leave room for a ramp that the macro
        // follower starts during an earlier one.
        for (int i = 0; i < 8; ++i)
            processParameterChangeQueue (32);
    }

    RampedQueueableParameter level;
    MacroParameter macro;
    // Lies outside 0..10, so a test can tell that the setter has not run yet.
    float levelValue = -1.0f;

private:
    juce::ValueTree* mappingTree = nullptr;
};

// Sixteen voices sharing one registry, plus one global stage whose "Shared" follower all voices reach.
struct Voices
{
    explicit Voices (Tree& t)
        : tree (t)
    {
        for (int i = 0; i < 16; ++i)
            voices[(size_t)i] = std::make_unique<VoiceStage> (tree, registry, i);
        global.initialiseParameter (
            shared, [this] (float v) { sharedValue = v; }, "Shared");
        registry.addParameter (&shared);
    }

    void settle()
    {
        for (auto& voice : voices)
            voice->settle();
        // The global stage is drained last, because the voices' macro followers can still change
        // "Shared" while they settle.
        for (int i = 0; i < 8; ++i)
            global.processParameterChangeQueue (32);
    }

    Tree& tree;
    // Declared before the stages, which keep using it until they are destroyed.
    MacroManager registry;
    std::array<std::unique_ptr<VoiceStage>, 16> voices;
    AudioProcessorBase global{ tree.state, 48000.0f, registry, nullptr };
    RampedQueueableParameter shared;
    float sharedValue = -1.0f;
};
} // namespace MacroTestRig
