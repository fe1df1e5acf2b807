#pragma once

#include "engine/parameters/MessageThreadPoll.h"

#include <juce_data_structures/juce_data_structures.h>

#include <atomic>
#include <functional>

namespace Kelvane
{
// Follows one parameter's mapping in one macro's mapping tree (children "Mapping" with "id"
// and "amount") and tells a function whether the macro maps it and by how much. On the
// message thread the function is told at once; a change made on another thread is stored in
// atomics and told at the GUI poll's next tick, coalesced to the latest state.
class MacroListener : public juce::ValueTree::Listener, private PolledDelivery
{
public:
    ~MacroListener() override;

    // Leaves the previous tree; the tree must outlive the listener. Tells the present state.
    void attachToValueTree(juce::ValueTree& tree);

    void valueTreePropertyChanged(juce::ValueTree& child, const juce::Identifier& property) override;
    void valueTreeChildAdded(juce::ValueTree& parent, juce::ValueTree& child) override;
    void valueTreeChildRemoved(juce::ValueTree& parent, juce::ValueTree& child, int index) override;
    void valueTreeChildOrderChanged(juce::ValueTree&, int, int) override {}
    void valueTreeParentChanged(juce::ValueTree&) override {}
    void valueTreeRedirected(juce::ValueTree& tree) override;

    // Message thread: tells the function the stored state.
    void handleAsyncUpdate();
    // Tells the stored state at once on the message thread, else at the poll's next tick.
    void deliverState();

    std::function<void(float amount, bool assigned)> callback;
    std::atomic<float> amount { 0.0f };
    std::atomic<bool> assigned { false };
    juce::String paramID;

private:
    bool matches(const juce::ValueTree& child) const;
    void readFromTree();
    void store(float newAmount, bool isAssigned);
    void deliver() override { handleAsyncUpdate(); }

    juce::ValueTree* tree = nullptr;
};
} // namespace Kelvane
