#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The orders of the browser's lists. Rows are tree children whose type is the
// row text; each comparator is handed to juce::ValueTree::sort and answers
// negative when the first row goes before the second.
namespace ListboxSorter
{
// Both texts in lower case, digit runs compared by value: "Pad 2" before "Pad 10".
int compareNames (const juce::ValueTree& first, const juce::ValueTree& second);

// "ALL" goes first. Two "ALL" rows (a tag "ALL" read from a patch file) are equal,
// so the order stays consistent and the sort stays inside the rows.
// Answers 0 when neither row is "ALL", else the order.
int compareAllFirst (const juce::ValueTree& first, const juce::ValueTree& second);

// Rows carrying the numeric property go first, lowest first (equal values answer
// 1 both ways); rows without it follow by name.
int compareNumberFirst (const juce::ValueTree& first, const juce::ValueTree& second, const juce::Identifier& property);

struct AtoZ
{
    static int compareElements (const juce::ValueTree& first, const juce::ValueTree& second);
};

struct ZtoA
{
    static int compareElements (const juce::ValueTree& first, const juce::ValueTree& second);
};

// "ALL", then the factory collections by their "colOrder", then the rest by name.
struct Collection
{
    static int compareElements (const juce::ValueTree& first, const juce::ValueTree& second);
};

// Patches with an "alpha" rank first, lowest rank first, then the rest by name.
struct Alpha
{
    static int compareElements (const juce::ValueTree& first, const juce::ValueTree& second);
};

// Favourites ("favourite" reads true, int or bool) first, each group by name.
struct Fav
{
    static int compareElements (const juce::ValueTree& first, const juce::ValueTree& second);
};
} // namespace ListboxSorter
