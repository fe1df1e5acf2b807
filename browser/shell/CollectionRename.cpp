/*
 * Carries a rename through three calls in a fixed order: the paths are copied out of the library,
 * the files are rewritten, and the library follows. The entries pass the outcome from one step to
 * the next, so the steps must not overlap.
 */
#include "browser/shell/CollectionRename.h"

#include "patches/PatchFile.h"
#include "patches/PatchIdentifiers.h"

namespace ids = Constants::PatchIdentifiers;

bool CollectionRename::isRefusedName (const juce::String& name)
{
    return name == ids::All.toString() || name == "NO TAG";
}

void CollectionRename::prepare (const juce::ValueTree& library, const juce::String& from, const juce::String& to)
{
    oldName = from;
    newName = to;
    entries.clear();
    for (const auto& node : library)
        if (node[ids::Collection].toString() == oldName)
            entries.push_back ({ node[ids::Path].toString() });
}

void CollectionRename::rewriteFiles (const std::function<bool()>& stopRequested, const std::function<void (double)>& setProgress)
{
    for (size_t k = 0; k < entries.size(); ++k)
    {
        auto& entry = entries[k];
        const juce::File file (entry.path);
        // Set before the path is checked, so a relative path counts as attempted and is reported
        // as failed.
        entry.attempted = true;
        if (juce::File::isAbsolutePath (entry.path))
        {
            auto patch = PatchFile::read (file);
            auto metadata = patch.getChildWithName (ids::Metadata);
            if (metadata.isValid())
            {
                // The metadata handle shares its data with patch, so the write below includes the
                // new name.
                metadata.setProperty (ids::Collection, newName, nullptr);
                entry.rewritten = PatchFile::write (patch, file);
            }
        }
        // With four entries the first reports 0.25; without entries the loop never runs, so
        // nothing is divided by zero.
        setProgress (static_cast<double> (k + 1) / static_cast<double> (entries.size()));
        // Asked only after a file is done, so a stop does not interrupt a rewrite halfway.
        if (stopRequested())
            break;
    }
}

juce::StringArray CollectionRename::applyToLibrary (juce::ValueTree& library) const
{
    juce::StringArray failed;
    for (const auto& entry : entries)
    {
        if (! entry.rewritten)
        {
            if (entry.attempted)
                failed.add (entry.path);
            continue;
        }
        // The old collection is checked again, so a node moved to another collection in the
        // meantime keeps it.
        for (auto node : library)
            if (node[ids::Path].toString() == entry.path && node[ids::Collection].toString() == oldName)
                node.setProperty (ids::Collection, newName, nullptr);
    }
    return failed;
}
