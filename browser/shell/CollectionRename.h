#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <functional>
#include <vector>

// Renames one collection: its patch files are rewritten in place on a worker thread,
// touching no tree, and only then do the library nodes of the files that took the new
// name follow, on the message thread. Collections compare exactly, case included.
class CollectionRename
{
public:
    // Names no collection may take: the list's "ALL" row and the save page's "NO TAG".
    static bool isRefusedName (const juce::String& name);

    // Message thread: the new name and the files of the library's nodes in the old collection.
    void prepare (const juce::ValueTree& library, const juce::String& oldName, const juce::String& newName);

    // Worker thread: each file read, its collection set and written back at its path.
    void rewriteFiles (const std::function<bool()>& stopRequested, const std::function<void (double)>& setProgress);

    // Message thread: the nodes of the rewritten files take the new name. Answers the
    // paths whose rewrite failed; files a stop left out are not among them.
    juce::StringArray applyToLibrary (juce::ValueTree& library) const;

    juce::String oldName, newName;

private:
    struct Entry
    {
        juce::String path;
        bool attempted = false, rewritten = false;
    };
    std::vector<Entry> entries;
};
