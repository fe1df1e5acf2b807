/*
 * Supplies a small parameter tree, a stage with reachable queues and a log for setters, from which
 * follower tests are put together. A test sets a normalised host value on the tree, drains or
 * updates the stage, and reads from the log what the follower handed over. The tree has to outlive
 * the stage, and the log has to outlive the last call of its setter.
 */
#pragma once

#include "engine/parameters/AudioProcessorBase.h"
#include "engine/parameters/KV_ProcessorParameterBool.h"
#include "engine/parameters/KV_ProcessorParameterFloat.h"
#include "engine/parameters/KV_ProcessorParameterInt.h"
#include "engine/parameters/ScalingFunctions.h"
#include "patches/Morvex_PatchManager.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

namespace ParameterTestRig
{
/** The least a parameter tree needs: a processor that renders nothing. */
class SilentProcessor : public juce::AudioProcessor
{
public:
    const juce::String getName() const override { return "SilentProcessor"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    // Has to agree with hasEditor() returning false.
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    // One program keeps the current index 0 within range.
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};

/** "Level" 0..10 linear, "Cutoff" 20..20000 Hz on the cutoff curve, "Steps" 0..8, "Switch". */
inline juce::AudioProcessorValueTreeState::ParameterLayout makeLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<KV_ProcessorParameterFloat> (
        "Level", "Level", juce::NormalisableRange<float> (0.0f, 10.0f), 0.0f));
    // The two curve functions have the same signature, so swapping them would still compile: the
    // first turns 0..1 into Hz, the second goes back. The default is given in Hz; 1000 lies at
    // about 0.566, since 20 * 1000^0.566 is about 1000.
    layout.add (std::make_unique<KV_ProcessorParameterFloat> (
        "Cutoff", "Cutoff",
        juce::NormalisableRange<float> (20.0f, 20000.0f, ScalingFunctions::denormaliseFilterCutoff,
                                        ScalingFunctions::normaliseFilterCutoff),
        1000.0f));
    // The default 2 of 0..8 corresponds to the normalised value 0.25.
    layout.add (std::make_unique<KV_ProcessorParameterInt> ("Steps", "Steps", 0, 8, 2));
    layout.add (std::make_unique<KV_ProcessorParameterBool> ("Switch", "Switch", false));
    return layout;
}

/** A parameter tree over makeLayout(). */
struct Tree
{
    // The state registers its parameters with the processor while it is constructed, so the
    // processor must be declared first.
    SilentProcessor processor;
    juce::AudioProcessorValueTreeState state { processor, nullptr, "parameter_data", makeLayout() };

    // An unknown ID yields a null pointer, which is dereferenced here, so use only the IDs from
    // makeLayout().
    juce::RangedAudioParameter& operator[] (const juce::String& id) { return *state.getParameter (id); }

    void setHostValue (const juce::String& id, float normalised)
    {
        // Listeners are called on the calling thread before this returns, so a test chooses the
        // thread of a change by where it calls this. 0.5 on "Steps" sets 4.
        state.getParameter (id)->setValueNotifyingHost (normalised);
    }

    void lock (const juce::String& id, bool shouldLock)
    {
        // Sets the flag only; the parameter keeps its present value.
        KV_ProcessorParameterBase::of (state.getParameter (id))->locked = shouldLock;
    }
};

/** A stage whose change queues tests can reach. */
class Stage : public AudioProcessorBase
{
public:
    // The manager may be left out; the stage then gets a null pointer.
    Stage (juce::AudioProcessorValueTreeState& tree, float rate, MacroManager& registry,
           Morvex_PatchManager* manager = nullptr)
        : AudioProcessorBase (tree, rate, registry, manager)
    {
    }

    // Returned by reference, so a test counts the entries of the live queue and not of a copy.
    ParameterChangeQueue& firstQueue() { return firstChangeQueue; }
    ParameterChangeQueue& secondQueue() { return secondChangeQueue; }
    WorkBufferBank* buffers() const { return workBuffers; }
};

/** Collects what a follower hands to its owner. */
struct SetterLog
{
    std::vector<float> values;

    std::function<void (float)> setter()
    {
        // The function keeps the address of this log, so the log must not be moved or destroyed
        // while a follower can still call it.
        return [this] (float v) { values.push_back (v); };
    }

    /** The values handed over since the last call. */
    std::vector<float> take() { return std::exchange (values, {}); }
};
} // namespace ParameterTestRig
