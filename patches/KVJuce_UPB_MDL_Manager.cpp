/*
 * The library tree is emptied and refilled in place, never replaced by another tree. Selecting is
 * a property write on a node: selectPatch clears the old mark and sets the new one, and the
 * property callback turns a set mark into nodeSelected. The nodes come either from the library
 * file, which is accepted or refused as a whole, or from a scan of the patch files, which adopt
 * swaps in and stores. Selection marks are stripped on the way to disk, so a library just read has
 * none.
 */
#include "patches/KVJuce_UPB_MDL_Manager.h"

#include "patches/KV_GzipHandler.h"
#include "patches/MacroData.h"
#include "patches/PatchIdentifiers.h"

namespace ids = Constants::PatchIdentifiers;

// keptMarks is declared before libraryFile and is therefore built first, so it reads the
// parameter's name before the move empties it. A library file "lib.dat" gets the marks file
// "lib_marks.dat" beside it.
KVJuce_UPB_MDL_Manager::KVJuce_UPB_MDL_Manager (juce::UndoManager* undoManagerToUse, juce::File libraryFileToUse)
    : libraryTree (ids::Library),
      keptMarks (libraryFileToUse.getSiblingFile (libraryFileToUse.getFileNameWithoutExtension() + "_marks"
                                                  + libraryFileToUse.getFileExtension())),
      undoManager (undoManagerToUse),
      libraryFile (std::move (libraryFileToUse))
{
    libraryTree.addListener (this);

    // Created now, on the constructing thread, so that a worker only copies it.
    juce::WeakReference<KVJuce_UPB_MDL_Manager> { this };
}

KVJuce_UPB_MDL_Manager::~KVJuce_UPB_MDL_Manager()
{
    libraryTree.removeListener (this);
}

void KVJuce_UPB_MDL_Manager::selectPatch (const juce::String& name, bool notify)
{
    // Only a selection that loads a patch is an edit to undo; a mark of the patch already
    // sounding (the browser's start) is not.
    auto* const undoSteps = notify ? undoManager : nullptr;
    // Both mark changes below fall into this transaction, so one undo clears the new mark and sets
    // the old one again, which calls nodeSelected for the previous patch.
    if (undoSteps != nullptr)
        undoSteps->beginNewTransaction ({});

    // The old mark goes first even when the same patch is chosen again: the tree reports only a
    // changed value, so true set over true would not load the patch. A name that no node has
    // leaves nothing selected.
    for (auto node : libraryTree)
    {
        if ((bool) node[ids::Selected])
        {
            node.setProperty (ids::Selected, false, undoSteps);
            break;
        }
    }

    for (auto node : libraryTree)
    {
        if (node[ids::Name].toString() == name)
        {
            // Leaving this manager out of the callback keeps nodeSelected silent and selectedNode
            // as it was; other listeners of the tree still hear the change.
            if (notify)
                node.setProperty (ids::Selected, true, undoSteps);
            else
                node.setPropertyExcludingListener (this, ids::Selected, true, undoSteps);

            break;
        }
    }
}

void KVJuce_UPB_MDL_Manager::valueTreePropertyChanged (juce::ValueTree& node, const juce::Identifier& property)
{
    if (property != ids::Selected || ! (bool) node[property])
        return;

    selectedNode = node;

    // The framework's listener iterator links itself into the list during the call,
    // which GCC takes for a dangling pointer.
   #if JUCE_GCC
    #pragma GCC diagnostic push
    #pragma GCC diagnostic ignored "-Wdangling-pointer"
   #endif
    listeners.call ([&node] (Listener& l) { l.nodeSelected (node); });
   #if JUCE_GCC
    #pragma GCC diagnostic pop
   #endif
}

juce::ValueTree KVJuce_UPB_MDL_Manager::parsePatchMetadata (const juce::ValueTree& patch, const juce::String& path)
{
    juce::ValueTree node (ids::LibraryNode);
    const auto metadata = patch.getChildWithName (ids::Metadata);

    if (metadata.isValid())
        node.copyPropertiesAndChildrenFrom (metadata, nullptr);

    // The copy above replaces all properties of the node, so the path can only be added after it.
    // Without metadata the node still gets its path and macro labels.
    node.setProperty (ids::Path, path, nullptr);
    convertList (node, metadata[ids::Timbres].toString(), ids::Timbres);
    convertList (node, metadata[ids::Types].toString(), ids::Types);

    const auto macros = patch.getChildWithName (ids::MacroData);
    const juce::Identifier labels[] = { ids::MacroLabel1, ids::MacroLabel2, ids::MacroLabel3, ids::MacroLabel4 };

    for (int i = 0; i < MacroData::numMacros; ++i)
        node.setProperty (labels[i], macros.getChildWithName (MacroData::macroID (i))[ids::Name], nullptr);

    return node;
}

// For a property "tag", the list "Warm,, Dark," gives tag0 "Warm" and tag1 "Dark". An item made of
// spaces is not empty before trimming, so it sets nothing but uses up an index: "Warm, ,Dark"
// gives tag0 and tag2.
void KVJuce_UPB_MDL_Manager::convertList (juce::ValueTree& node, const juce::String& list, const juce::Identifier& property)
{
    auto items = juce::StringArray::fromTokens (list.trim(), ",", "");

    for (int i = 0, index = 0; i < items.size(); ++i)
    {
        // Empty items (a trailing comma, two commas in a row) take no index.
        if (items[i].isEmpty())
            continue;

        const auto text = items[i].trim();

        if (text.isNotEmpty())
            node.setProperty (property.toString() + juce::String (index), text, nullptr);

        ++index;
    }

    node.removeProperty (property, nullptr);
}

bool KVJuce_UPB_MDL_Manager::testForDuplicatePatch (const juce::ValueTree& metadata) const
{
    const auto name = metadata[ids::Name].toString();
    return std::any_of (libraryTree.begin(), libraryTree.end(),
                        [&name] (const juce::ValueTree& node) { return node[ids::Name].toString() == name; });
}

bool KVJuce_UPB_MDL_Manager::writeToFile()
{
    // The marks are removed from a deep copy; removing them from libraryTree would clear the live
    // selection and call the tree's listeners.
    auto copy = libraryTree.createCopy();

    for (auto node : copy)
        node.removeProperty (ids::Selected, nullptr);

    lastWriteFailed = ! KV_GzipHandler::writeValueTreeToFile (copy, libraryFile);
    return ! lastWriteFailed;
}

bool KVJuce_UPB_MDL_Manager::storeAndReload()
{
    // Reading empties the tree first, so the write must have succeeded by then. Afterwards the
    // nodes are new ones, and a handle taken before, such as selectedNode, refers to a node
    // outside the library.
    if (! writeToFile())
        return false;
    populateVTFromFile();
    return true;
}

namespace
{
// A node the library file can hold: a patch's name and the full path of its file.
bool isPatchEntry (const juce::ValueTree& node)
{
    return node.hasType (ids::LibraryNode) && node.hasProperty (ids::Name)
        && juce::File::isAbsolutePath (node[ids::Path].toString());
}
} // namespace

bool KVJuce_UPB_MDL_Manager::populateVTFromFile()
{
    libraryTree.removeAllChildren (nullptr);
    libraryTree.removeAllProperties (nullptr);

    // The file is only an index of the patch files: anything not read whole is rebuilt.
    const auto read = KV_GzipHandler::readFile (libraryFile, libraryLimits);
    const auto& stored = read.tree;

    // One unfit node or one part left out refuses the whole file. A library without nodes passes,
    // since there is no entry to fail the test.
    if (read.numLeftOut > 0 || ! stored.hasType (ids::Library)
        || ! std::all_of (stored.begin(), stored.end(), isPatchEntry))
    {
        juce::Logger::writeToLog ("The library file " + libraryFile.getFullPathName() + " "
                                  + (read.outcome == KV_TreeReader::Outcome::read ? "is not a library of patch entries"
                                                                                : KV_TreeReader::describe (read.outcome)));
        return false;
    }

    for (int i = 0; i < stored.getNumProperties(); ++i)
        libraryTree.setProperty (stored.getPropertyName (i), stored[stored.getPropertyName (i)], nullptr);

    // A copy is appended because adding the stored node itself would take it out of its parent
    // while the loop walks it.
    for (const auto& node : stored)
    {
        // A node whose patch file has gone is dropped.
        if (juce::File (node[ids::Path].toString()).existsAsFile())
            libraryTree.appendChild (node.createCopy(), nullptr);
        else
            ++removedNodeCount;
    }

    // With 100 entries and 3 patch files gone, 97 nodes stay, and storing them here spares the
    // next read the same 3. If that write fails, the result is still true and lastWriteFailed
    // tells.
    if (removedNodeCount > 0)
    {
        writeToFile();
        removedNodeCount = 0;
    }

    return true;
}

bool KVJuce_UPB_MDL_Manager::keepDamagedFile()
{
    const auto kept = libraryFile.getSiblingFile (libraryFile.getFileName() + ".damaged");
    keptDamagedFile = juce::File();

    // deleteRecursively also succeeds when there is nothing to delete. keptDamagedFile was cleared
    // before, so after a failure it does not name an older file.
    if (! kept.deleteRecursively() || ! libraryFile.moveFileTo (kept))
        return false;

    keptDamagedFile = kept;
    return true;
}

void KVJuce_UPB_MDL_Manager::rescanFromPatchFiles (KV_TaskProgress* progress,
                                                   const juce::Array<juce::File>& folders,
                                                   juce::Array<juce::File>& files,
                                                   const std::function<bool (juce::File)>& isLegacy)
{
    auto scan = KV_LibraryScanner::scan (progress, folders, files, isLegacy);
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();

    if (messageManager == nullptr || messageManager->isThisTheMessageThread())
    {
        adopt (std::move (scan));
        return;
    }

    // The manager may be destroyed before the message arrives, so the message holds a weak
    // reference and tests it on the message thread. The shared pointer keeps the posted function
    // copyable without copying the scan result. The caller returns before the library changes.
    juce::MessageManager::callAsync ([self = juce::WeakReference<KVJuce_UPB_MDL_Manager> (this),
                                      result = std::make_shared<KV_LibraryScanResult> (std::move (scan))]
    {
        if (auto* manager = self.get())
            manager->adopt (std::move (*result));
    });
}

void KVJuce_UPB_MDL_Manager::adopt (KV_LibraryScanResult&& scan)
{
    keptMarks.applyTo (scan.library);
    // A node can have only one parent. The vector keeps the nodes alive while they leave
    // scan.library, so that they can join libraryTree.
    std::vector<juce::ValueTree> nodes (scan.library.begin(), scan.library.end());
    scan.library.removeAllChildren (nullptr);

    libraryTree.removeAllChildren (nullptr);

    for (auto& node : nodes)
        libraryTree.appendChild (node, nullptr);

    // The lists change after the tree, so a tree listener called during the swap still sees those
    // of the previous scan.
    invalidPatchFiles = std::move (scan.invalidPatchFiles);
    unreadablePatchFiles = std::move (scan.unreadablePatchFiles);
    unusableNameFiles = std::move (scan.unusableNameFiles);
    legacyPatchFiles = std::move (scan.legacyPatchFiles);
    duplicatePatchFiles = std::move (scan.duplicatePatchFiles);

    writeToFile();
}
