/*
 * Carries one property and its number from a patch file to the library trees in memory. The path
 * and the parsed patch are checked before anything changes. The file is then rewritten, the kept
 * marks are brought into line with the result, and the nodes are found by the name read from the
 * file, even when the rewrite failed.
 */
#include "browser/shell/PatchMark.h"

#include "patches/PatchFile.h"
#include "patches/PatchIdentifiers.h"

namespace ids = Constants::PatchIdentifiers;

PatchMark PatchMark::favourite (bool isFavourite)
{
    return { ids::Favourite, isFavourite ? 1 : 0 };
}

PatchMark PatchMark::alpha (int rank)
{
    // Ranks -7 and -1 both become -1, which removes the property, while 0 is stored like any other
    // rank.
    return { ids::Alpha, juce::jmax (rank, -1) };
}

void PatchMark::applyTo (juce::ValueTree& metadata, bool asText) const
{
    if (removes())
        metadata.removeProperty (property, nullptr);
    else
        metadata.setProperty (property, asText ? juce::var (juce::String (value)) : juce::var (value), nullptr);
}

PatchMark::Outcome PatchMark::write (const juce::String& path, const std::vector<juce::ValueTree>& libraryTrees,
                                     KV_KeptMarks& keptMarks, juce::String& patchName) const
{
    const juce::File file (path);
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path) || ! file.existsAsFile())
        return Outcome::noSuchFile;

    auto patch = PatchFile::read (file);
    if (! patch.isValid())
        return Outcome::notAPatch;

    auto metadata = patch.getChildWithName (ids::Metadata);
    if (metadata.isValid())
        applyTo (metadata, true);
    const auto inFile = PatchFile::write (patch, file);
    if (inFile)
        keptMarks.forget (path, property);
    else
        keptMarks.keep (path, property, value);

    patchName = metadata[ids::Name].toString();
    if (metadata.isValid())
        for (auto tree : libraryTrees)
            if (auto node = tree.getChildWithProperty (ids::Name, patchName); node.isValid())
                applyTo (node, false);
    return inFile ? Outcome::written : Outcome::keptInLibrary;
}
