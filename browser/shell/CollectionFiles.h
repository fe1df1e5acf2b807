#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <optional>
#include <vector>

class BrowserPlatform;
class KVJuce_UPB_MDL_Manager;
class KVJuce_UniversalPatchManager;

// The work behind the collection panel, without a window: gathering a
// collection's patch files from the stored library, writing them as one
// compressed collection file, checking and importing such a file into the user
// folder without replacing anything, and moving a collection to the trash.
// Collection files are outside input: the reader's limits apply, every patch is
// checked before it is written and names become paths only as legal file names.
namespace CollectionFiles
{
inline const juce::Identifier rootType { "KELVANE_COLLECTION" };
inline const juce::String instrumentName { "Morvex3" };

// "." + the plug-in code in lower case + "Col".
juce::String fileExtension();

// The patch files of a collection in the stored library's order: nodes of the
// library file whose "collection" is exactly the name, that the live library
// still holds and whose "path" is an existing file.
juce::Array<juce::File> gatherPatchFiles (const KVJuce_UPB_MDL_Manager& library, const juce::String& collection);

struct ExportResult
{
    int patchesRead = 0;
    juce::StringArray leftOut; // patch files that did not read as patches
    bool written = false;      // false also when no patch could be read: then no file is made
};

// Writes the patches into target, named after its file name without extension;
// an existing target is replaced only by a complete file.
ExportResult writeCollection (const juce::Array<juce::File>& patchFiles, const juce::File& target);

// Why a collection file cannot be imported; the values are the alert numbers.
enum class ImportRefusal
{
    otherInstrument = 0,
    corrupted = 1,
    noUserFolder = 2,
    collectionExists = 3
};

struct ImportCheck
{
    juce::ValueTree root;
    std::optional<ImportRefusal> refusal;
    juce::String detail; // the file's instrument or its collection name
};

// Reads a collection file and checks it in order: root type, instrument, a
// library collection of the file's name, the user folder.
ImportCheck checkForImport (const juce::File& file, const KVJuce_UPB_MDL_Manager& library, const juce::File& userFolder);

struct ImportCounts
{
    int imported = 0, invalid = 0, duplicates = 0;
    juce::StringArray notWritten; // names of valid patches whose file could not be written
};

// Writes every valid patch of a checked root into the user folder under a free
// file name. A patch of a name the library holds, or one imported earlier in the
// same run, is a duplicate; one without the parts of a patch, or whose name
// gives no legal file name, is invalid.
ImportCounts importPatches (const juce::ValueTree& root, KVJuce_UniversalPatchManager& manager, const juce::File& userFolder);

// The patches a collection delete moves to the trash: the live library's nodes of
// exactly that collection whose file exists, never the "Init" patch; those in the
// factory folder are named, for the question that must name them.
struct DeletionPlan
{
    juce::String collection;
    std::vector<juce::ValueTree> nodes;
    juce::StringArray factoryPatches;
};

DeletionPlan planDeletion (const KVJuce_UniversalPatchManager& manager, const juce::String& collection);

struct DeletionResult
{
    juce::StringArray stayed; // files the trash refused; their patches stay listed
    juce::ValueTree lastNode; // the last node removed, for nodeRemoved; invalid when none went
};

// Moves the planned files to the trash and removes the library node of each file
// that moved; a node that left the library or its collection meanwhile is skipped.
DeletionResult trashCollection (KVJuce_UniversalPatchManager& manager, const DeletionPlan& plan, BrowserPlatform& platform);
} // namespace CollectionFiles
