#pragma once

#include "patches/KV_KeptMarks.h"
#include "patches/KV_LibraryScanner.h"
#include "patches/KV_TaskProgress.h"
#include "patches/KV_TreeReader.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <functional>
#include <vector>

// The metadata library: an in-memory "MD_LIB" tree with one "Patch" node per
// patch file (its metadata, "path", tags as numbered properties, macro labels),
// the current selection, the library's listeners, the compressed library file
// and what the last rescan turned away. Selecting a node is how a patch is
// loaded: listeners hear nodeSelected. Lives on the message thread; only the
// scanning part of a rescan may run on a worker.
class KVJuce_UPB_MDL_Manager : public juce::ValueTree::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void nodeSelected (juce::ValueTree&) {}
        virtual void nodeAdded (juce::ValueTree&) {}
        virtual void nodeRemoved (juce::ValueTree&) {}
    };

    // The undo manager (may be null) records selection changes.
    KVJuce_UPB_MDL_Manager (juce::UndoManager* undoManagerToUse, juce::File libraryFileToUse);
    ~KVJuce_UPB_MDL_Manager() override;

    // Clears the selected node and marks the first node of that name selected;
    // with notify, listeners hear nodeSelected (and the patch is loaded) and the change is one undo
    // step; without, it is only marked, outside the undo history.
    void selectPatch (const juce::String& name, bool notify);

    // A new "Patch" node from a patch tree and the path of its file.
    static juce::ValueTree parsePatchMetadata (const juce::ValueTree& patch, const juce::String& path);

    // Replaces a comma-separated list property by one property per non-empty
    // item, named after the list and the item's index.
    static void convertList (juce::ValueTree& node, const juce::String& list, const juce::Identifier& property);

    // True when a node of the library has the metadata's "name" (exact, case-sensitive).
    bool testForDuplicatePatch (const juce::ValueTree& metadata) const;

    // Stores the library without selection marks; false when the file was not replaced,
    // which lastWriteFailed then also says until the next write.
    bool writeToFile();

    // Stores the library and reads it back; when the write fails the library stays
    // as it is in memory, so nothing of it is lost, and false is returned.
    bool storeAndReload();

    // What the library file may unpack to: far more than the largest library
    // (100 000 patches take about 100 000 nodes and 40 MB).
    static constexpr KV_TreeReader::Limits libraryLimits { 128 * 1024 * 1024, 1000000, 32 };

    // Replaces the library by the content of the library file, dropping nodes whose
    // patch file has gone (and then storing the library). A missing or damaged file,
    // one over the limits or one holding a node that is no patch entry (a "Patch" with a
    // name and a full path) gives an empty library and false.
    bool populateVTFromFile();

    // Moves a damaged library file aside as "<name>.damaged", replacing an older one,
    // so that a rescan rebuilds it; false when it could not be moved.
    bool keepDamagedFile();

    // Rebuilds the library from the patch files of the folders, then stores it.
    // May run on a worker thread: the new library is built aside and swapped in on
    // the message thread (at once when called there), where tree listeners hear
    // the old nodes leave and the new ones arrive and the result lists change. A
    // stop request swaps in and stores what was found until then.
    void rescanFromPatchFiles (KV_TaskProgress* progress,
                               const juce::Array<juce::File>& folders,
                               juce::Array<juce::File>& files,
                               const std::function<bool (juce::File)>& isLegacy);

    static bool testForInvalidPatch (const juce::ValueTree& patch, const juce::File& file)
    {
        return KV_LibraryScanner::testForInvalidPatch (patch, file);
    }

    // The library file this library was built with, for readers of the stored library.
    const juce::File& getLibraryFile() const noexcept { return libraryFile; }

    // Reports a node that became selected; other property changes, a favourite
    // mark among them, select nothing.
    void valueTreePropertyChanged (juce::ValueTree& node, const juce::Identifier& property) override;

    juce::ValueTree libraryTree;
    juce::ValueTree selectedNode;
    juce::ListenerList<Listener> listeners; // called from the last registered to the first
    std::vector<juce::File> invalidPatchFiles;
    std::vector<juce::File> unreadablePatchFiles;
    std::vector<juce::File> legacyPatchFiles;
    std::vector<juce::File> duplicatePatchFiles;
    std::vector<juce::File> unusableNameFiles; // see KV_LibraryScanResult
    juce::File keptDamagedFile; // where the last damaged library file was kept, if any
    bool lastWriteFailed = false;
    // Marks of patches whose files could not take them; a rescan lays them over its nodes.
    KV_KeptMarks keptMarks;

private:
    void adopt (KV_LibraryScanResult&& scan);

    juce::UndoManager* undoManager;
    juce::File libraryFile;
    int removedNodeCount = 0;

    JUCE_DECLARE_WEAK_REFERENCEABLE (KVJuce_UPB_MDL_Manager)
    JUCE_DECLARE_NON_COPYABLE (KVJuce_UPB_MDL_Manager)
};
