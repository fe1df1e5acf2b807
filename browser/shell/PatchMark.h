#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <vector>

// A favourite flag or alpha rank made permanent: written into the patch file at a
// row's path and into the first node of that patch's name in each library tree.
// The file is replaced whole or not at all, so a failed write keeps its old bytes.
// Needs no window.
class PatchMark
{
public:
    enum class Outcome
    {
        noSuchFile,     // nothing changed
        notAPatch,      // nothing written
        writeFailed,    // the file kept its old contents; no tree changed
        written
    };

    static PatchMark favourite (bool isFavourite);
    // A rank below 0 removes the mark.
    static PatchMark alpha (int rank);

    // The patch file's metadata takes the mark as text, library nodes as an int.
    void applyTo (juce::ValueTree& metadata, bool asText) const;

    // Rewrites the file, then marks the trees; patchName receives the file's "name".
    Outcome write (const juce::String& path, const std::vector<juce::ValueTree>& libraryTrees,
                   juce::String& patchName) const;

    const juce::Identifier property;
    const int value;

private:
    PatchMark (juce::Identifier property, int value) : property (std::move (property)), value (value) {}
    bool removes() const noexcept { return value < 0; }
};
