#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <functional>

// A tree listener that forwards property changes and child additions and removals to
// functions, so a class can follow a tree without deriving from the listener itself.
// The owner sets `tree` when it adds the listener to that tree; the destructor leaves it.
class KV_ValueTreeListener : public juce::ValueTree::Listener
{
public:
    KV_ValueTreeListener() = default;
    ~KV_ValueTreeListener() override
    {
        if (tree != nullptr)
            tree->removeListener(this);
    }

    void valueTreePropertyChanged(juce::ValueTree& changed, const juce::Identifier& property) override
    {
        if (propertyChanged)
            propertyChanged(changed, property);
    }

    void valueTreeChildAdded(juce::ValueTree& parent, juce::ValueTree& child) override
    {
        if (childAdded)
            childAdded(parent, child);
    }

    void valueTreeChildRemoved(juce::ValueTree& parent, juce::ValueTree& child, int formerIndex) override
    {
        if (childRemoved)
            childRemoved(parent, child, formerIndex);
    }

    void valueTreeChildOrderChanged(juce::ValueTree&, int, int) override {}
    void valueTreeParentChanged(juce::ValueTree&) override {}
    void valueTreeRedirected(juce::ValueTree&) override {}

    std::function<void(juce::ValueTree&, const juce::Identifier&)> propertyChanged;
    std::function<void(juce::ValueTree&, juce::ValueTree&)> childAdded;
    std::function<void(juce::ValueTree&, juce::ValueTree&, int)> childRemoved;
    juce::ValueTree* tree = nullptr;

    JUCE_DECLARE_NON_COPYABLE(KV_ValueTreeListener)
};
