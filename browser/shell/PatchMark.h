#pragma once

#include "patches/KV_KeptMarks.h"

#include <juce_data_structures/juce_data_structures.h>

#include <vector>

// A favourite flag or alpha rank made permanent: written into the patch file at a
// row's path and into the first node of that patch's name in each library tree.
// The file is replaced whole or not at all; one that cannot take the mark (a
// read-only factory folder) keeps its bytes, and the library keeps the mark for it.
// Needs no window.
class PatchMark
{
public:
    enum class Outcome
    {
        noSuchFile,     // nothing changed
        notAPatch,      // nothing written
        keptInLibrary,  // the file kept its old contents; the trees and the kept marks have the mark
        written
    };

    static PatchMark favourite (bool isFavourite);
    // A rank below 0 removes the mark.
    static PatchMark alpha (int rank);

    // The patch file's metadata takes the mark as text, library nodes as an int.
    void applyTo (juce::ValueTree& metadata, bool asText) const;

    // Rewrites the file, or keeps the mark for it when it cannot be rewritten, then
    // marks the trees; patchName receives the file's "name".
    Outcome write (const juce::String& path, const std::vector<juce::ValueTree>& libraryTrees, KV_KeptMarks& keptMarks,
                   juce::String& patchName) const;

    const juce::Identifier property;
    const int value;

private:
    PatchMark (juce::Identifier property, int value) : property (std::move (property)), value (value) {}
    bool removes() const noexcept { return value < 0; }
};
