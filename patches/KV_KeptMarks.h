#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The favourite and alpha marks of patches whose files could not take them, such
// as those of a read-only factory folder: kept by patch file path in a compressed
// tree file beside the library file, and laid over the library's nodes whenever a
// rescan builds them anew from the files. A mark the file itself takes later is
// forgotten here.
class KV_KeptMarks
{
public:
    // Reads what the file holds; a missing or damaged file keeps nothing.
    explicit KV_KeptMarks (juce::File marksFile);

    // Keeps the value of "favourite" or "alpha" (an alpha below 0 stands for no
    // rank) for the file at path; false when the marks file could not be written.
    bool keep (const juce::String& path, const juce::Identifier& property, int value);
    // Drops a kept value, when there is one; false when the marks file could not be written.
    bool forget (const juce::String& path, const juce::Identifier& property);

    // Gives each "Patch" node of the library whose file has a kept value that value,
    // as an int; an alpha below 0 removes the node's rank.
    void applyTo (juce::ValueTree& library) const;

private:
    bool store() const;

    juce::File file;
    juce::ValueTree marks;
};
