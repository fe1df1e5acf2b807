#pragma once

#include "engine/parameters/MessageThreadPoll.h"

#include <juce_data_structures/juce_data_structures.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

// Follows some properties of the processor's "processor_data" tree for a panel and tells a
// function each new value as a number, always on the message thread: at once for a change made
// there, else at the GUI poll's next tick with the latest value (the processor may write the
// tree while processing audio). A replacement of the whole tree counts as a change of every
// followed property.
class ProcessorDataFollower : public juce::ValueTree::Listener, private PolledDelivery
{
public:
    using Callback = std::function<void(const juce::Identifier& property, double value)>;

    ProcessorDataFollower(juce::ValueTree& tree, std::vector<juce::Identifier> properties, Callback callback);
    ~ProcessorDataFollower() override;

    // Message thread: tells every followed property's present value.
    void tellAll();

    void valueTreePropertyChanged(juce::ValueTree& changed, const juce::Identifier& property) override;
    void valueTreeRedirected(juce::ValueTree& changed) override;

private:
    struct Slot
    {
        juce::Identifier property;
        std::atomic<double> value { 0.0 };
        std::atomic<bool> changed { false };
    };

    void take(const juce::ValueTree& changed, Slot& slot);
    void deliver() override;

    juce::ValueTree& tree;
    // Fixed at construction; unique_ptr because the atomics cannot move.
    std::vector<std::unique_ptr<Slot>> slots;
    const Callback callback;

    JUCE_DECLARE_NON_COPYABLE(ProcessorDataFollower)
};
