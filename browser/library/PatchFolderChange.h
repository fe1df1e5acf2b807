#pragma once

#include <juce_core/juce_core.h>

// Whether the patch folder list differs from the one the directories page was
// opened with, so that closing the page must rescan the library. The list is
// the same when it has as many entries and each path matches the one at its
// index without regard to letter case; a new order is a change.
namespace PatchFolderChange
{
bool needsRescan (const juce::Array<juce::File>& snapshot, const juce::Array<juce::File>& present);
} // namespace PatchFolderChange
