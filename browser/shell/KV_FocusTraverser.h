#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// The save page's Tab order: the four add-tag fields, then the name, author,
// notes and macro fields. Tab from an add-tag field skips its own add button;
// the walk stops at both ends instead of wrapping.
class KV_FocusTraverser : public juce::ComponentTraverser
{
public:
    explicit KV_FocusTraverser (std::vector<juce::Component*> order);

    // The component that has the keyboard focus now.
    juce::Component* getDefaultComponent (juce::Component* parent) override;
    juce::Component* getNextComponent (juce::Component* current) override;
    juce::Component* getPreviousComponent (juce::Component* current) override;
    std::vector<juce::Component*> getAllComponents (juce::Component* parent) override;

    // The entries up to this index are the add-tag fields and their buttons.
    static constexpr int lastAddRowEntry = 6;

private:
    juce::Component* step (juce::Component* current, int direction) const;

    const std::vector<juce::Component*> order;
};
