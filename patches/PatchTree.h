#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The patch as a tree: "patch" with "metadata", "parameter_data" and "macro_data".
// Builds the empty skeleton every new patch starts from and copies the metadata
// that the user entered into a patch.
class PatchTree
{
public:
    static constexpr int maxTagsPerList = 10;

    // "metadata" with its nine properties, an empty "parameter_data" and the four
    // macros with default names and no mappings.
    static juce::ValueTree createPatchTemplate();

    // Copies the text properties of a save page or library node ("types0".."types9"
    // and "timbres0".."timbres9" as tags) into the patch's metadata. Changes the
    // user tree it is given: callers pass a copy.
    static void parseUserInputtedMetadata (juce::ValueTree& patch, juce::ValueTree userMetadata);

    // A tag list as stored: every tag followed by a comma, the last one too.
    static juce::String joinTags (const juce::StringArray& tags);
};
