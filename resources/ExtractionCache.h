#pragma once

#include "resources/Input.h"

#include <juce_core/juce_core.h>

#include <optional>

namespace kvx::ExtractionCache
{
// Where an entry is cached: the path up to and including its last ".", then ".kelvane", below the
// cache folder. None for a path that would leave the folder (a leading "/", or an empty, "." or
// ".." segment), since archive names come from a file we merely read.
std::optional<juce::File> CachedFileFor(const juce::File& cacheFolder, const juce::String& entryPath);

// Copies the rest of the input into the target. The bytes go to a temporary sibling that is
// renamed into place only once complete, so neither a crash nor a second instance mid-copy can
// leave a partial file that later runs would serve as the image. A failed write leaves no target.
void Extract(Input& input, const juce::File& target);
} // namespace kvx::ExtractionCache
