/*
 * Sorts the patch files of several folders into a new library tree and lists of rejected files. A
 * first pass counts the files so that progress can be given as a fraction; a second lists each
 * folder again and classifies its files one by one. One Scan object carries the result, the
 * progress count and the patch names already met across all folders, so folder order decides which
 * of two patches with the same name is kept.
 */
#include "patches/KV_LibraryScanner.h"

#include "patches/KVJuce_UPB_MDL_Manager.h"
#include "patches/KV_FolderListing.h"
#include "patches/PatchFile.h"
#include "patches/PatchIdentifiers.h"
#include "patches/RegularFile.h"

#include <unordered_set>

namespace ids = Constants::PatchIdentifiers;

namespace
{
KV_FolderListing::Found findMatchingFiles (const juce::File& folder)
{
    // Split once, on the first call; the language makes this initialisation safe between threads.
    static const auto patterns = juce::StringArray::fromTokens (KV_LibraryScanner::filePatterns, ";", "");
    return KV_FolderListing::find (folder, patterns);
}

bool isScannable (const juce::File& folder)
{
    return folder != juce::File() && folder.isDirectory();
}

class Scan
{
public:
    Scan (KV_TaskProgress* progressToReport, const std::function<bool (juce::File)>& legacyTest)
        : progress (progressToReport), isLegacy (legacyTest) {}

    void countFiles (const juce::Array<juce::File>& folders)
    {
        for (auto& folder : folders)
            if (isScannable (folder))
                total += findMatchingFiles (folder).files.size();
    }

    // False once a stop request ended the scan.
    bool processFolder (const juce::File& folder, juce::Array<juce::File>& files)
    {
        // Cleared first, so a folder that cannot be scanned leaves an empty list, not the previous
        // folder's files.
        files.clearQuick();

        if (isScannable (folder))
        {
            auto found = findMatchingFiles (folder);
            files = std::move (found.files);
            auto& unusable = result.unusableNameFiles;
            unusable.insert (unusable.end(), found.unusableNames.begin(), found.unusableNames.end());
        }

        for (auto& file : files)
        {
            if (progress != nullptr)
            {
                if (progress->isStopRequested())
                    return false;

                // Both counts are doubles, so the division keeps its fraction: with folders of 3
                // and 1 files, the second file reports 2 / 4 = 0.5.
                progress->setProgress (++looked / total);
            }

            classify (file);
        }

        return true;
    }

    // The library needs its type from the start, because an invalid ValueTree cannot take
    // children.
    KV_LibraryScanResult result { juce::ValueTree (ids::Library), {}, {}, {}, {}, {} };

private:
    void classify (const juce::File& file)
    {
        // An empty std::function throws when called, so it is tested first. A legacy file is never
        // parsed as a patch.
        if (isLegacy && isLegacy (file))
        {
            result.legacyPatchFiles.push_back (file);
            return;
        }

        // Validity and the library node never look at parameter values.
        const auto patch = PatchFile::read (file, PatchFile::Parts::withoutParameterValues);

        if (! patch.isValid())
        {
            // Only a file whose content was read is known not to be a patch.
            (RegularFile::opens (file, PatchFile::maxFileBytes) ? result.invalidPatchFiles : result.unreadablePatchFiles).push_back (file);
            return;
        }

        const auto metadata = patch.getChildWithName (ids::Metadata);

        // A readable tree without metadata is passed over and enters none of the lists.
        if (! metadata.isValid())
            return;

        // Validity is tested before the name is inserted, so an invalid patch cannot claim a name
        // and turn a later good one into a duplicate.
        if (KV_LibraryScanner::testForInvalidPatch (patch, file))
            result.invalidPatchFiles.push_back (file);
        else if (! names.insert (metadata[ids::Name].toString()).second)
            result.duplicatePatchFiles.push_back (file);
        else
            result.library.appendChild (KVJuce_UPB_MDL_Manager::parsePatchMetadata (patch, file.getFullPathName()), nullptr);
    }

    KV_TaskProgress* progress;
    // Held by reference: the caller's function must outlive the Scan.
    const std::function<bool (juce::File)>& isLegacy;
    double total = 0.0;
    double looked = 0.0;
    std::unordered_set<juce::String> names; // exact, case-sensitive: the first file met keeps a name
};
} // namespace

KV_LibraryScanResult KV_LibraryScanner::scan (KV_TaskProgress* progress,
                                              const juce::Array<juce::File>& folders,
                                              juce::Array<juce::File>& files,
                                              const std::function<bool (juce::File)>& isLegacy)
{
    Scan scan (progress, isLegacy);

    if (! folders.isEmpty())
    {
        scan.countFiles (folders);

        // An empty File is skipped without touching files. After a stop, files still holds the
        // listing of the folder being scanned.
        for (auto& folder : folders)
            if (folder != juce::File() && ! scan.processFolder (folder, files))
                break;
    }

    return std::move (scan.result);
}

bool KV_LibraryScanner::testForInvalidPatch (const juce::ValueTree& patch, const juce::File& file)
{
    if (! patch.isValid())
        return true;

    for (auto& part : { ids::Metadata, ids::ParameterData, ids::MacroData })
        if (! patch.getChildWithName (part).isValid())
            return true;

    const auto metadata = patch.getChildWithName (ids::Metadata);

    // Only presence is asked for here, so an empty name or author passes; the collection must also
    // have text.
    for (auto& property : { ids::Name, ids::Author, ids::Collection })
        if (! metadata.hasProperty (property))
            return true;

    if (metadata[ids::Collection].toString().isEmpty())
        return true;

    for (auto& property : { ids::Notes, ids::Category, ids::Favourite, ids::Instrument, ids::Types, ids::Timbres })
        if (! metadata.hasProperty (property))
            return true;

    // A default File has an empty name and skips the disk test, so a tree can be checked without a
    // file.
    return file.getFileName().isNotEmpty() && ! file.existsAsFile();
}
