/*
 * Collects drawn files in memory and then writes them to a folder or packs them into an archive.
 * Both entry points end in add, which refuses a repeated path, so the outputs can rely on distinct
 * paths. Errors while collecting are thrown; errors while writing are returned.
 */
#include "tools/artwork/ArtCollection.h"

#include "tools/cpt/CPTWriter.h"

#include <stdexcept>

void ArtCollection::addImage (const juce::String& archivePath, const juce::Image& image)
{
    juce::MemoryOutputStream png;
    // Validity is tested first, so an empty image never reaches the encoder. Throwing here leaves
    // the collection as it was.
    if (! image.isValid() || ! juce::PNGImageFormat().writeImageToStream (image, png))
        throw std::runtime_error ("cannot encode " + archivePath.toStdString());
    add ({ archivePath, png.getMemoryBlock() });
}

void ArtCollection::addFile (const juce::String& archivePath, const juce::MemoryBlock& bytes)
{
    add ({ archivePath, bytes });
}

void ArtCollection::add (Entry entry)
{
    // One drawing per path: a second one would silently shadow the first in the archive.
    if (find (entry.path) != nullptr)
        throw std::runtime_error ("drawn twice: " + entry.path.toStdString());
    items.push_back (std::move (entry));
}

// A linear search, returning nullptr when the path is absent. The pointer leads into the vector,
// so a later add may invalidate it.
const ArtCollection::Entry* ArtCollection::find (const juce::String& archivePath) const
{
    for (const auto& entry : items)
        if (entry.path == archivePath)
            return &entry;
    return nullptr;
}

bool ArtCollection::writeTo (const juce::File& folder) const
{
    for (const auto& entry : items)
    {
        const auto file = folder.getChildFile (entry.path);
        // Paths contain subfolders, so the parent must exist before the file is written. The first
        // failure ends the loop and leaves earlier files in place.
        if (! file.getParentDirectory().createDirectory() || ! file.replaceWithData (entry.bytes.getData(), entry.bytes.getSize()))
            return false;
    }
    return true;
}

juce::Result ArtCollection::packInto (const juce::File& archive) const
{
    kvx::CPTWriter writer;
    for (const auto& entry : items)
        if (const auto added = writer.Add (entry.path, entry.bytes); added.failed())
            return added;
    // Reached only after the writer has accepted each entry, so a refused one returns before the
    // folder is made.
    if (! archive.getParentDirectory().createDirectory())
        return juce::Result::fail ("cannot create " + archive.getParentDirectory().getFullPathName());
    return writer.Write (archive, kvx::CPTWriter::Form::enciphered);
}
