/*
 * Turns a collection into one file and back, and moves a collection's patches to the trash. Export
 * takes the gathered files through writeCollection; import needs a root that checkForImport did
 * not refuse before importPatches writes from it. Deletion has two steps, so that a question can
 * be asked in between: planDeletion picks library nodes, and trashCollection tests each one again
 * before acting. Failures of single patches are collected in the results and do not stop the run.
 */
#include "browser/shell/CollectionFiles.h"

#include "browser/library/BrowserPlatform.h"
#include "browser/library/FactoryContent.h"
#include "patches/KVJuce_UPB_MDL_Manager.h"
#include "patches/KVJuce_UniversalPatchManager.h"
#include "patches/KV_GzipHandler.h"
#include "patches/KV_PatchFileName.h"
#include "patches/PatchFile.h"
#include "patches/PatchIdentifiers.h"

namespace ids = Constants::PatchIdentifiers;

namespace
{
constexpr juce::uint32 pluginCode = ('M' << 24) | ('v' << 16) | ('x' << 8) | '3';

// The live node of that name, or an invalid tree.
juce::ValueTree liveNode (const KVJuce_UPB_MDL_Manager& library, const juce::String& name)
{
    return library.libraryTree.getChildWithProperty (ids::Name, name);
}

// Answers an empty File when the path is missing, relative or names no existing file, so callers
// need only one test. The absolute check comes first because juce::File expects a full path.
juce::File existingFileOf (const juce::ValueTree& node)
{
    const auto path = node[ids::Path].toString();
    if (! juce::File::isAbsolutePath (path))
        return {};
    const juce::File file (path);
    return file.existsAsFile() ? file : juce::File();
}
} // namespace

juce::String CollectionFiles::fileExtension()
{
    juce::String code;
    // Takes the code's bytes from the highest down: M, v, x, 3, which gives ".mvx3Col".
    for (int shift = 24; shift >= 0; shift -= 8)
        code += juce::String::charToString ((juce::juce_wchar) ((pluginCode >> shift) & 0xff));
    return "." + code.toLowerCase() + "Col";
}

juce::Array<juce::File> CollectionFiles::gatherPatchFiles (const KVJuce_UPB_MDL_Manager& library, const juce::String& collection)
{
    juce::Array<juce::File> files;
    for (const auto& stored : KV_GzipHandler::getValueTreeFromFile (library.getLibraryFile()))
    {
        // Collection and path come from the stored file; the live library is only asked whether a
        // patch of that name still exists.
        if (stored[ids::Collection].toString() != collection || ! liveNode (library, stored[ids::Name].toString()).isValid())
            continue;
        if (const auto file = existingFileOf (stored); file != juce::File())
            files.add (file);
    }
    return files;
}

CollectionFiles::ExportResult CollectionFiles::writeCollection (const juce::Array<juce::File>& patchFiles, const juce::File& target)
{
    ExportResult result;
    juce::ValueTree root (rootType);
    // The collection is named after the file, so saving to "Pads.mvx3Col" stores "Pads", the name
    // checkForImport later looks up in the library.
    root.setProperty (ids::Name, target.getFileNameWithoutExtension(), nullptr);
    root.setProperty (ids::Instrument, instrumentName, nullptr);

    for (const auto& file : patchFiles)
    {
        auto patch = PatchFile::read (file);
        if (patch.isValid())
            root.appendChild (patch, nullptr);
        else
            result.leftOut.add (file.getFullPathName());
    }

    result.patchesRead = root.getNumChildren();
    // With no readable patch the && stops before the write, so an existing target stays untouched.
    // Of 5 files with 2 unreadable, 3 are written and 2 are listed in leftOut.
    result.written = result.patchesRead > 0 && KV_GzipHandler::writeValueTreeToFile (root, target);
    return result;
}

CollectionFiles::ImportCheck CollectionFiles::checkForImport (const juce::File& file, const KVJuce_UPB_MDL_Manager& library,
                                                              const juce::File& userFolder)
{
    ImportCheck check;
    check.root = KV_GzipHandler::getValueTreeFromFile (file);

    // An invalid tree has no type, so it ends here as corrupted. Only the first failing check is
    // reported, and detail stays empty for the corrupted and missing-folder refusals.
    if (! check.root.hasType (rootType))
        check.refusal = ImportRefusal::corrupted;
    else if (const auto instrument = check.root[ids::Instrument].toString(); instrument != instrumentName)
    {
        check.refusal = ImportRefusal::otherInstrument;
        check.detail = instrument;
    }
    else if (const auto name = check.root[ids::Name].toString();
             library.libraryTree.getChildWithProperty (ids::Collection, name).isValid())
    {
        check.refusal = ImportRefusal::collectionExists;
        check.detail = name;
    }
    else if (! userFolder.isDirectory())
        check.refusal = ImportRefusal::noUserFolder;

    return check;
}

CollectionFiles::ImportCounts CollectionFiles::importPatches (const juce::ValueTree& root, KVJuce_UniversalPatchManager& manager,
                                                              const juce::File& userFolder)
{
    ImportCounts counts;
    juce::StringArray importedNames;

    for (const auto& child : root)
    {
        const auto metadata = child.getChildWithName (ids::Metadata);
        const auto name = metadata[ids::Name].toString();

        // Validity is tested before duplication, so a broken patch with a known name counts as
        // invalid. A child without metadata yields an empty name here, since reading from an
        // invalid tree is harmless.
        if (! child.hasType (ids::Patch) || KVJuce_UPB_MDL_Manager::testForInvalidPatch (child, juce::File())
            || ! KV_PatchFileName::patchFileIn (userFolder, name))
            ++counts.invalid;
        else if (manager.mdlManager.testForDuplicatePatch (metadata) || importedNames.contains (name))
            ++counts.duplicates;
        else
        {
            // The root is only read; writeFile gets a separate copy to work on.
            auto patch = child.createCopy();
            if (manager.writeFile (patch, userFolder))
            {
                ++counts.imported;
                // Only written names are remembered: A, A, B with none in the library gives 2
                // imported and 1 duplicate, but if the first A fails to write, the second is still
                // tried.
                importedNames.add (name);
            }
            else
                counts.notWritten.add (name);
        }
    }
    return counts;
}

CollectionFiles::DeletionPlan CollectionFiles::planDeletion (const KVJuce_UniversalPatchManager& manager, const juce::String& collection)
{
    DeletionPlan plan;
    plan.collection = collection;
    for (const auto& node : manager.mdlManager.libraryTree)
    {
        if (node[ids::Collection].toString() != collection || FactoryContent::isInitPatch (node))
            continue;
        const auto file = existingFileOf (node);
        if (file == juce::File())
            continue;
        // A ValueTree is a handle to shared data, so the plan holds the library's own nodes, and
        // later changes to them show when trashCollection looks again.
        plan.nodes.push_back (node);
        // Factory patches are named but remain in the plan, so carrying it out moves them as well.
        if (FactoryContent::isFactoryFile (file, manager))
            plan.factoryPatches.add (node[ids::Name].toString());
    }
    return plan;
}

CollectionFiles::DeletionResult CollectionFiles::trashCollection (KVJuce_UniversalPatchManager& manager, const DeletionPlan& plan,
                                                                  BrowserPlatform& platform)
{
    auto& library = manager.mdlManager;
    DeletionResult result;

    // The removals below pass no undo manager and cannot be undone; the history is cleared first,
    // even if no file moves in the end.
    if (manager.undoManager != nullptr)
        manager.undoManager->clearUndoHistory();

    // Walks the plan and not the library tree, so removing children does not disturb the loop.
    for (auto node : plan.nodes)
    {
        // The library may have changed while the question was open.
        const auto file = existingFileOf (node);
        // Nodes skipped here appear in neither stayed nor lastNode.
        if (node.getParent() != library.libraryTree || node[ids::Collection].toString() != plan.collection || file == juce::File())
            continue;
        if (platform.moveToTrash (file))
        {
            // The node goes only after its file has moved, so a refused file keeps its library
            // entry. The local handle keeps the removed node alive for lastNode.
            library.libraryTree.removeChild (node, nullptr);
            result.lastNode = node;
        }
        else
            result.stayed.add (file.getFullPathName());
    }
    return result;
}
