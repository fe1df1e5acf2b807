#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** A bare processor that owns a parameter tree built from a layout, so engine objects can
    be built and driven without the product's processor. Used by tests and benchmarks. */
class ParameterTreeHost : public juce::AudioProcessor
{
public:
    explicit ParameterTreeHost (juce::AudioProcessorValueTreeState::ParameterLayout layout)
        : tree (*this, nullptr, "parameter_data", std::move (layout))
    {
    }

    /** Sets a host parameter from a value in its own units, notifying its listeners. */
    void set (const juce::String& id, float value)
    {
        auto* p = tree.getParameter (id);
        jassert (p != nullptr);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    const juce::String getName() const override { return "ParameterTreeHost"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    juce::AudioProcessorValueTreeState tree;
};
