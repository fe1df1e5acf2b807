#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

// How every GUI site turns an archive path into an image or a file, through Paths::Images.
namespace Paths
{
// The entry's image, decoded once per file by the framework's image cache; an empty image when
// the archive is missing, has no such entry or can no longer be read.
juce::Image fetchImage(const juce::String& archivePath);

// Decodes the entries' images side by side on worker threads and puts them in the image cache
// that fetchImage reads, so the fetches that follow find them decoded. An entry that does not
// decode is left to fetchImage, which extracts it again and lists it as damaged as ever. Waits
// for its workers: message thread only.
void prefetchImages(const juce::StringArray& archivePaths);

// The entry's cached file (for the SVG loader); an empty File in the same cases.
juce::File fetchSvgFile(const juce::String& archivePath);

// Told every path asked for, before the fetch; empty unless a test watches what the GUI asks.
inline std::function<void(const juce::String&)> onFetch;
} // namespace Paths
