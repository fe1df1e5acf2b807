#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <unordered_map>

// Which row texts a list tree holds, kept up to date by following the tree's
// child changes, so that filling a list of thousands of rows can skip a text it
// already shows without walking all rows for every new one.
class RowTextIndex : private juce::ValueTree::Listener
{
public:
    explicit RowTextIndex (juce::ValueTree tree);
    ~RowTextIndex() override;

    bool contains (const juce::Identifier& text) const;

private:
    void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child) override;
    void valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree& child, int) override;
    void valueTreeRedirected (juce::ValueTree&) override;
    void rebuild();

    juce::ValueTree tree;
    // Identifiers are pooled, so their text pointer names them; the count allows repeated rows.
    std::unordered_map<const void*, int> counts;

    JUCE_DECLARE_NON_COPYABLE (RowTextIndex)
};
