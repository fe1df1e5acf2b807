/*
 * Builds a menu of distinct metadata values and maps a chosen item back to its text. Item IDs are
 * positions in the value list plus 1, so they hold only until the next fill.
 */
#include "browser/shell/AutoFillComponent.h"

#include <unordered_set>

AutoFillComponent::AutoFillComponent()
{
    const auto& r = button.triangleArea;
    juce::Path downward;
    downward.addTriangle (r.getX(), r.getY(), r.getCentreX(), r.getBottom(), r.getRight(), r.getY());
    button.setShape (downward, true, true, false);
    popup.standardItemHeight = 30.0f;
}

void AutoFillComponent::fillFrom (const juce::ValueTree& library, const juce::Identifier& key)
{
    values.clear();
    popup.clear();
    std::unordered_set<juce::String> offered;
    // The set keeps the first of equal values: Bass, empty, Lead, Bass gives item 1 Bass and item
    // 2 Lead.
    for (const auto& node : library)
        if (auto value = node[key].toString(); value.isNotEmpty() && offered.insert (value).second)
            values.push_back (std::move (value));
    for (size_t i = 0; i < values.size(); ++i)
        popup.addItem ((int) i + 1, values[i], true, false);
}

juce::String AutoFillComponent::valueFor (int itemId) const
{
    return itemId > 0 && (size_t) itemId <= values.size() ? values[(size_t) itemId - 1] : juce::String();
}
