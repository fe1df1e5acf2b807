#pragma once

#include "patches/KV_TreeReader.h"

#include <juce_data_structures/juce_data_structures.h>

// Stores a ValueTree as a compressed binary file: one zlib stream (default level,
// 15-bit window) of the framework's binary tree serialisation, nothing else.
// Used for the metadata library, the properties file and collection files.
class KV_GzipHandler
{
public:
    using Limits = KV_TreeReader::Limits;

    // Largest decompressed tree accepted when reading by default.
    static constexpr size_t maxTreeBytes = Limits {}.maxBytes;

    // Replaces the file atomically (see KV_SafeFileWriter); false when nothing was replaced.
    static bool writeValueTreeToFile (const juce::ValueTree& tree, const juce::File& file);

    // Writes the compressed form of the tree; false when the stream refused it.
    static bool writeValueTreeToStream (const juce::ValueTree& tree, juce::OutputStream& out);

    // The tree held in the file, without the properties and nodes that could not be read
    // (counted in the result). An invalid tree when the file is missing, is not one
    // complete zlib stream, breaks the limits or is not exactly one tree.
    static KV_TreeReader::Result readFile (const juce::File& file, const Limits& limits = {});

    // The tree readFile gives.
    static juce::ValueTree getValueTreeFromFile (const juce::File& file, const Limits& limits = {});
};
