#pragma once

#include <juce_core/juce_core.h>

#include <sys/stat.h>

#include <string>

// Inputs found damaging the readers, built the way the broken files were: the framework's
// binary tree form written byte by byte (so names and values can hold any bytes), zlib
// streams of it, and the XML texts that once got past the checks.
namespace DamagedInputs
{
inline std::string compressedInt(int value)
{
    std::string bytes(1, '\0');
    for (auto magnitude = (unsigned) value; magnitude > 0; magnitude >>= 8)
        bytes += (char) (magnitude & 0xff);
    bytes[0] = (char) (bytes.size() - 1);
    return bytes;
}

inline std::string name(const std::string& bytes) { return bytes + '\0'; }

inline std::string stringValue(const std::string& bytes)
{
    return compressedInt((int) bytes.size() + 2) + '\x05' + bytes + '\0';
}

// One node: its type, (name, serialised value) pairs and serialised children.
inline std::string node(const std::string& type, std::initializer_list<std::pair<std::string, std::string>> properties,
                        std::initializer_list<std::string> children = {})
{
    auto bytes = name(type) + compressedInt((int) properties.size());
    for (const auto& [n, v] : properties)
        bytes += name(n) + v;
    bytes += compressedInt((int) children.size());
    for (const auto& child : children)
        bytes += child;
    return bytes;
}

inline juce::MemoryBlock zlib(const std::string& bytes)
{
    juce::MemoryOutputStream out;
    {
        juce::GZIPCompressorOutputStream compressor(out); // a zlib stream, 15-bit window
        compressor.write(bytes.data(), bytes.size());
    }
    return out.getMemoryBlock();
}

// A library that unpacks to a root of `count` empty nodes (4 bytes each) from a stream
// about a thousandth of that size: thirty million nodes take 117 KB.
inline juce::MemoryBlock emptyNodesBomb(int count)
{
    juce::MemoryOutputStream out;
    {
        juce::GZIPCompressorOutputStream compressor(out);
        const auto head = name("MD_LIB") + compressedInt(0) + compressedInt(count);
        compressor.write(head.data(), head.size());
        std::string nodes;
        for (int i = 0; i < 1 << 18; ++i)
            nodes += std::string("P\0\0\0", 4);
        for (int written = 0; written < count; written += 1 << 18)
            compressor.write(nodes.data(), (size_t) std::min(1 << 18, count - written) * 4);
    }
    return out.getMemoryBlock();
}

inline juce::ValueTree readUnchecked(const std::string& bytes)
{
    return juce::ValueTree::readFromData(bytes.data(), bytes.size());
}

// The XML texts.
inline std::string commentHidingDeepNesting(int depth)
{
    std::string text = "<!--> <? --> ";
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    return text + " ?>";
}

inline const std::string instructionBeforeText = "<patch><?pi?>t</patch>";
inline const std::string shortestInstructionHang = std::string("<h><?") + "?>t";
inline const std::string notUtf8Patch = "<patch><metadata name=\"\xff\xfe\x80\"/></patch>";

// A FIFO where a file is expected; true when it was made.
inline bool makeFifo(const juce::File& file)
{
    return ::mkfifo(file.getFullPathName().toRawUTF8(), 0600) == 0;
}
} // namespace DamagedInputs
