#pragma once

#include <juce_data_structures/juce_data_structures.h>

// What a writer may store of a tree: strings its readers refuse (names and text
// values that are not valid UTF-8, as a file name from a damaged disk can give)
// would make the whole file unreadable, so they are left out of the copy written,
// and each is reported.
class KV_ReadableTree
{
public:
    // A deep copy without the properties whose name or value is not valid UTF-8
    // and without the nodes whose type is not; what was left out is logged and
    // named in leftOut.
    static juce::ValueTree copyOf (const juce::ValueTree& tree, juce::StringArray& leftOut);
    static juce::ValueTree copyOf (const juce::ValueTree& tree);
};
