/*
 * Reads the file entries of the built archive into memory once, then decodes images from those
 * bytes on request.
 */
#include "tests/tools/artwork/ShippedArchive.h"

ShippedArchive::ShippedArchive()
{
    // The scratch folder is declared before the reader, so it already exists when passed in here.
    file = std::make_unique<kvx::CPTFile> (MORVEX_BUILT_ARCHIVE, cache);
    for (const auto& entry : file->GetEntries())
    {
        if (entry.isFolder)
            continue;
        auto input = file->CreateInputStreamForPath (entry.path);
        juce::MemoryBlock bytes (entry.size);
        input->Read (bytes.getData(), entry.size);
        contents[entry.path] = std::move (bytes);
    }
}

juce::Image ShippedArchive::image (const juce::String& path) const
{
    const auto found = contents.find (path);
    // A missing path gives a null image, which callers see as 0 x 0.
    if (found == contents.end())
        return {};
    return juce::ImageFileFormat::loadFrom (found->second.getData(), found->second.getSize());
}

juce::Image stripFrame (const juce::Image& strip, int frame, int frameCount)
{
    // Rows left over by the integer division belong to no frame.
    const auto height = strip.getHeight() / frameCount;
    return strip.getClippedImage ({ 0, frame * height, strip.getWidth(), height }).createCopy();
}
