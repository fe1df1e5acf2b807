#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

// How every GUI site turns an archive path into an image or a file, through Paths::Images.
namespace Paths
{
// The entry's image, decoded once per file by the framework's image cache; an empty image when
// the archive is missing, has no such entry or can no longer be read.
juce::Image fetchImage(const juce::String& archivePath);

// The entry's cached file (for the SVG loader); an empty File in the same cases.
juce::File fetchSvgFile(const juce::String& archivePath);

// Told every path asked for, before the fetch; empty unless a test watches what the GUI asks.
inline std::function<void(const juce::String&)> onFetch;
} // namespace Paths
