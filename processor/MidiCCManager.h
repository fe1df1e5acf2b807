#pragma once

#include "engine/parameters/SnapshotPublisher.h"
#include "engine/voice/LearnedControllers.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <vector>

// Learns MIDI controllers for host parameters and keeps the learned mappings in the
// "MIDICC" tree ("learn", "param", one "MAPPING" child with "id" and "cc" per
// parameter). While learning, the audio thread hands controller numbers over through
// a lock-free queue that a 1 ms timer drains on the message thread. Outside learning,
// the audio thread applies controllers through an immutable list of the mappings,
// published anew whenever the tree changes, so edits, undo and redo never meet an
// audio-thread read.
class MidiCCManager : public LearnedControllers,
                      private juce::Timer,
                      public juce::ValueTree::Listener
{
public:
    // Takes a deep copy of a stored "MIDICC" tree, or the default state when it is
    // invalid; learning is off either way.
    MidiCCManager(juce::AudioProcessorValueTreeState& parameters, const juce::ValueTree& storedMappings);
    ~MidiCCManager() override;

    // Message thread. "learn" off, "param" "VCO1FreqCoarse"; mappings stay.
    void setDefaultState();
    // Message thread: the parameter the next learned controller maps to.
    void setFocussedParam(const juce::String& parameterID);
    // Message thread: forgets the parameter's mapping, undoably.
    void removeMapping(const juce::String& parameterID);
    // The parameter's controller number, or -1.
    int getCCNumberForParam(const juce::String& parameterID) const;

    // Audio thread.
    bool isLearning() const noexcept override { return learning.load(std::memory_order_acquire); }
    // Queues a controller number for learning; dropped when not learning or the queue is full.
    void collectLearnedController(int controllerNumber) noexcept;
    // Sends a controller value to every parameter mapped to that controller: a switch
    // turns on above 63, the mod wheel on "PPCLfoDepth" is scaled by the mod wheel
    // sensitivity, others take value / 127. Nothing while learning. A parameter listener
    // that runs here must not edit the mapping tree: the edit would wait for this read.
    void applyController(int controllerNumber, int value) noexcept override;
    float getModWheelScale() const noexcept { return modWheelScale.load(std::memory_order_relaxed); }

    // The editor writes "learn" directly.
    juce::ValueTree mappingTree;

    // Mapping tree and user settings ("modWheelSensitivity").
    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;
    void valueTreeChildAdded(juce::ValueTree& parent, juce::ValueTree& child) override;
    void valueTreeChildRemoved(juce::ValueTree& parent, juce::ValueTree& child, int index) override;
    void valueTreeChildOrderChanged(juce::ValueTree& parent, int oldIndex, int newIndex) override;
    void valueTreeRedirected(juce::ValueTree& tree) override;

private:
    struct Mapping
    {
        juce::RangedAudioParameter* parameter;
        int controllerNumber;
        bool isSwitch;
        bool isModWheelDepth;
    };
    using MappingList = std::vector<Mapping>;

    void timerCallback() override;
    void learningSwitched();
    void learn(int controllerNumber);
    void discardQueuedControllers();
    void publishMappings();
    juce::ValueTree findMapping(const juce::String& parameterID) const;

    juce::AudioProcessorValueTreeState& parameters;
    std::atomic<bool> learning { false };
    std::atomic<float> modWheelScale { 1.0f };

    static constexpr int queueSize = 256;
    juce::AbstractFifo learnQueue { queueSize };
    std::array<int, queueSize> learnSlots {};

    SnapshotPublisher<MappingList> mappings;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MidiCCManager)
};
