#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// Reads files from folders the user fills, where a name such as "x.xml" may belong
// to a FIFO, a device or a socket: only a regular file (a symbolic link is followed)
// is read, and opening never waits for a writer.
class RegularFile
{
public:
    // The whole content, or nothing when the file is not a regular file, is larger
    // than maxBytes or cannot be read.
    static std::optional<juce::MemoryBlock> read (const juce::File& file, juce::int64 maxBytes);

    // Whether read would get past opening: a regular file that opens for reading and
    // holds no more than maxBytes.
    static bool opens (const juce::File& file, juce::int64 maxBytes);
};
