#pragma once

#include <juce_data_structures/juce_data_structures.h>

// Stores a ValueTree as a compressed binary file: one zlib stream (default level,
// 15-bit window) of the framework's binary tree serialisation, nothing else.
// Used for the metadata library, the properties file and collection files.
class KV_GzipHandler
{
public:
    // Largest decompressed tree accepted when reading; a larger stream is refused
    // before it is held in memory.
    static constexpr size_t maxTreeBytes = 128 * 1024 * 1024;

    // Replaces the file atomically (see KV_SafeFileWriter); false when nothing was replaced.
    static bool writeValueTreeToFile (const juce::ValueTree& tree, const juce::File& file);

    // Writes the compressed form of the tree; false when the stream refused it.
    static bool writeValueTreeToStream (const juce::ValueTree& tree, juce::OutputStream& out);

    // The tree held in the file, or an invalid tree when the file is missing, is
    // not one complete zlib stream, inflates beyond maxBytes or is not exactly one tree.
    static juce::ValueTree getValueTreeFromFile (const juce::File& file, size_t maxBytes = maxTreeBytes);
};
