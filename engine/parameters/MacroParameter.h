#pragma once

#include "engine/parameters/MacroManager.h"
#include "engine/parameters/RampedQueueableParameter.h"
#include "engine/parameters/SnapshotPublisher.h"

#include <vector>

// One voice's follower of a macro host parameter. It writes, into this voice's follower of
// every mapped parameter, the offset (pressure amount x pressure + macro value + velocity
// amount x velocity term) x mapping amount. The message thread resolves the mapping tree
// into followers and amounts and publishes them as an immutable list; the audio thread
// reads only that list, so it touches no tree, string or allocation.
class MacroParameter : public RampedQueueableParameter, public juce::ValueTree::Listener
{
public:
    MacroParameter (MacroManager& registry, int voiceIndex, juce::AudioProcessorValueTreeState& tree);

    void attachToValueTreeParameter (juce::AudioProcessorValueTreeState& tree, const juce::String& id) override;
    void parameterValueChanged (int parameterIndex, float newValue) override;

    // The owner's setter hands every value here: a new macro value, or a pending mapping change.
    void applyMacroValue (float value);

    // Inputs of the voice's pressure and velocity mappers (audio thread); each is followed by updateOffsets.
    void setPressureAmount (float amount) { pressureAmount = amount; }
    void setPressure (float newPressure) { pressure = newPressure; }
    void setVelocityAmount (float amount) { velocityAmount = amount; }
    void setVelocity (float velocity) { velocityTerm = velocity * 0.5f; }
    float getPressureAmount() const noexcept { return pressureAmount; }
    float getVelocityAmount() const noexcept { return velocityAmount; }

    // Audio thread: writes the offsets of every published mapping.
    void updateOffsets();

    // Message thread: writes one offset into this voice's follower of id.
    void setMacroOffset (const juce::String& id, float offset);

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child) override;
    void valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree& child, int index) override;
    void valueTreeRedirected (juce::ValueTree& tree) override;

private:
    struct Mapping
    {
        RampedParameter* follower;
        float amount;
    };
    using Mappings = std::vector<Mapping>;

    // This voice's follower of id that takes offsets, or null.
    RampedParameter* findFollower (const juce::String& id) const;
    std::unique_ptr<const Mappings> resolve (const juce::ValueTree& mappingTree) const;
    void publish (const juce::ValueTree& mappingTree);
    static void applyOffset (RampedParameter& follower, float offset);

    MacroManager& registry;
    juce::AudioProcessorValueTreeState& parameterTree;
    const int voiceIndex;
    float pressureAmount = 0.0f;
    float pressure = 0.0f;
    float velocityAmount = 0.0f;
    float velocityTerm = 0.0f;
    float macroValue = 0.0f;
    std::atomic<bool> mappingsChanged{ false };
    SnapshotPublisher<Mappings> mappings;
};
