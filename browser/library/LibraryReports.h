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
// The texts above the list of every file they are about: the invalid files
// offered to the trash, the files that could not be read at all (never offered)
// and the files the trash refused; also the files whose names are not UTF-8
// (neither listed nor offered to the trash).
juce::String invalidReport (const std::vector<juce::File>& invalid);
juce::String unreadableReport (const std::vector<juce::File>& unreadable);
juce::String refusedReport (const std::vector<juce::File>& stayed);
juce::String unusableNameReport (const std::vector<juce::File>& unusable);
// Each file's full path, in order.
juce::StringArray paths (const std::vector<juce::File>& files);

// A library write failed: what the user keeps and loses.
juce::String libraryNotStored (const juce::File& libraryFile);

// Moves each file to the trash; returns those that stayed.
std::vector<juce::File> moveToTrash (const std::vector<juce::File>& files);
} // namespace LibraryReports
