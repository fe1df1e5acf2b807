#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The texts the browse page shows after a library rescan, and the moving of
// invalid patch files to the trash that one of them offers.
namespace LibraryReports
{
// Up to 11 names without extension, each followed by ", ", then "..." when more follow.
juce::String nameList (const std::vector<juce::File>& files);

juce::String legacyQuestion (int legacyFileCount);
juce::String duplicateReport (const std::vector<juce::File>& duplicates);
juce::String invalidReport (const std::vector<juce::File>& invalid);
// Names the files the trash refused.
juce::String refusedReport (const std::vector<juce::File>& stayed);

// Moves each file to the trash; returns those that stayed.
std::vector<juce::File> moveToTrash (const std::vector<juce::File>& files);
} // namespace LibraryReports
