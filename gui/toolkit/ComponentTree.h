#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Depth-first walks over a component tree: each component before its descendants, siblings
// in child order; the parent itself is never visited.

// Calls f on every descendant of parent that is a T.
template <typename T>
void callOnAllChildren(juce::Component& parent, std::function<void(T*)> f)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* match = dynamic_cast<T*>(child))
            f(match);
        callOnAllChildren<T>(*child, f);
    }
}

// The first descendant of parent that is a T and satisfies the predicate, or null.
template <typename T>
T* getChildComponentOfClassWithCondition(juce::Component& parent, std::function<bool(T*)> predicate)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* match = dynamic_cast<T*>(child); match != nullptr && predicate(match))
            return match;
        if (auto* found = getChildComponentOfClassWithCondition<T>(*child, predicate))
            return found;
    }
    return nullptr;
}
