#pragma once

#include "patches/KV_InflatingBuffer.h"

#include <juce_data_structures/juce_data_structures.h>

// Reads the framework's binary form of one ValueTree from a zlib stream, within limits
// on what it may unpack to. The framework's own reader trusts the counts it reads,
// builds whatever they describe (a small file can ask for millions of nodes) and loops
// on names that are not UTF-8, so files are read here instead.
// A first pass checks the structure and the limits while the stream inflates, stopping
// at the first byte past them; only then is the tree built. A property whose name or
// value cannot be read, or a node whose type cannot be, is left out alone; damage to
// the structure itself (counts, sizes, a cut stream) rejects the whole tree.
class KV_TreeReader
{
public:
    struct Limits
    {
        size_t maxBytes = 128 * 1024 * 1024; // unpacked
        int maxNodes = 4 * 1024 * 1024;
        int maxDepth = 32; // the root is at depth 0; items of an array lie one deeper
    };

    enum class Outcome
    {
        read,
        damaged,
        tooLarge,
        tooManyNodes,
        tooDeep
    };

    struct Result
    {
        juce::ValueTree tree; // invalid unless the outcome is read
        Outcome outcome = Outcome::damaged;
        int numLeftOut = 0;   // properties and nodes left out of the tree
        size_t bytesInflated = 0;
    };

    static Result read (KV_InflatingBuffer& stream, const Limits& limits);

    static const char* describe (Outcome outcome);
};
