/*
 * Moves the keyboard focus through a fixed list of components; both directions share step(), which
 * returns the current component when there is nowhere to go.
 */
#include "browser/shell/KV_FocusTraverser.h"

#include "gui/toolkit/TextBar.h"

KV_FocusTraverser::KV_FocusTraverser (std::vector<juce::Component*> entries) : order (std::move (entries))
{
}

juce::Component* KV_FocusTraverser::getDefaultComponent (juce::Component*)
{
    return juce::Component::getCurrentlyFocusedComponent();
}

juce::Component* KV_FocusTraverser::step (juce::Component* current, int direction) const
{
    const auto found = std::find (order.begin(), order.end(), current);
    const auto position = (int) std::distance (order.begin(), found);
    // A component outside the list counts as -1, so a forward step lands on the first entry and a
    // backward step stays put.
    const auto index = found == order.end() ? -1 : position;

    auto candidate = index + direction;
    // From field 0 the next stop is 2, passing the button at 1; a button itself moves by one.
    if (position <= lastAddRowEntry && dynamic_cast<TextBar*> (current) != nullptr)
        candidate = index + 2 * direction;

    return candidate >= 0 && candidate < (int) order.size() ? order[(size_t) candidate] : current;
}

juce::Component* KV_FocusTraverser::getNextComponent (juce::Component* current)
{
    return step (current, 1);
}

juce::Component* KV_FocusTraverser::getPreviousComponent (juce::Component* current)
{
    return step (current, -1);
}

std::vector<juce::Component*> KV_FocusTraverser::getAllComponents (juce::Component*)
{
    return order;
}
