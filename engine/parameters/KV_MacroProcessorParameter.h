#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// A macro host parameter ("macro1".."macro4"): a 0..1 float that also owns the mapping
// tree of the host parameters it moves, each with a signed amount. Every mapping edit
// runs on the message thread and goes through the processor's undo manager.
class KV_MacroProcessorParameter : public juce::AudioParameterFloat, private juce::ValueTree::Listener
{
public:
    KV_MacroProcessorParameter (const juce::String& id, const juce::String& name, juce::NormalisableRange<float> range,
                                float defaultValue, juce::UndoManager* undoManager);
    ~KV_MacroProcessorParameter() override;

    // Set by the processor right after it has built the tree; mapped parameters are looked up there.
    void setParameterTree (juce::AudioProcessorValueTreeState* tree) { parameterTree = tree; }

    // The tree itself, so a patch load can replace it as a whole and its listeners see a redirect.
    juce::ValueTree& getMappingTree() { return mappingTree; }

    juce::ValueTree getMapping (const juce::String& id) const;
    float getMappingAmount (const juce::String& id) const;
    // Limits the amount so the mapped parameter stays inside its range at full macro; never adds a mapping.
    void setMappingAmount (const juce::String& id, float amount);
    void incrementMappingAmount (const juce::String& id, float delta);
    // The amount snapped to whole steps of the mapped parameter; unchanged when id is not mappable.
    float snapToDiscreteAmount (const juce::String& id, float amount) const;
    void removeMapping (const juce::String& id);

    bool isMetaParameter() const override { return true; }

private:
    // The mapped parameter, when id names a float host parameter of the tree.
    juce::RangedAudioParameter* findMappableParameter (const juce::String& id) const;
    void announceValueAgain();

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child) override;

    juce::UndoManager* undoManager;
    juce::ValueTree mappingTree;
    juce::AudioProcessorValueTreeState* parameterTree = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KV_MacroProcessorParameter)
};
