/*
 * Counts the direct children of a tree by type name, so a lookup costs one hash search. The first
 * count is taken before listening starts, and the child callbacks then adjust it.
 */
#include "browser/library/RowTextIndex.h"

namespace
{
const void* keyOf (const juce::Identifier& text)
{
    return text.getCharPointer().getAddress();
}
} // namespace

RowTextIndex::RowTextIndex (juce::ValueTree treeToFollow) : tree (std::move (treeToFollow))
{
    rebuild();
    tree.addListener (this);
}

RowTextIndex::~RowTextIndex()
{
    tree.removeListener (this);
}

bool RowTextIndex::contains (const juce::Identifier& text) const
{
    return counts.find (keyOf (text)) != counts.end();
}

void RowTextIndex::valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child)
{
    // Changes deeper in the tree reach this listener too, but only direct children are rows.
    if (parent == tree)
        ++counts[keyOf (child.getType())];
}

void RowTextIndex::valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree& child, int)
{
    if (parent != tree)
        return;
    const auto found = counts.find (keyOf (child.getType()));
    // The lookup tests for an entry, not its number, so the entry goes with its last row: two
    // equal rows count 2, then 1, then none.
    if (found != counts.end() && --found->second <= 0)
        counts.erase (found);
}

void RowTextIndex::valueTreeRedirected (juce::ValueTree&)
{
    rebuild();
}

void RowTextIndex::rebuild()
{
    counts.clear();
    for (const auto& child : tree)
        ++counts[keyOf (child.getType())];
}
