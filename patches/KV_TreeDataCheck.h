#pragma once

#include <cstddef>

// Checks that a block of bytes is exactly the framework's binary form of one
// ValueTree, with every count and size inside the block, the nesting bounded and
// every name and string value valid UTF-8 (the framework's string code can loop
// for ever on anything else).
// The framework's reader trusts counts it reads and reserves memory for them, so
// data from a file is checked here before it is handed to that reader.
class KV_TreeDataCheck
{
public:
    static constexpr int maxDepth = 32;

    static bool isWellFormed (const void* data, size_t numBytes);
};
