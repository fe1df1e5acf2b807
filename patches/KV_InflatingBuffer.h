#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>

// One zlib stream held in memory, inflated only as far as its reader has asked, into a
// block that grows with it. A reader of a hostile file (a small stream that unpacks to
// gigabytes) thus stops at the first byte that breaks its limits without inflating the rest.
class KV_InflatingBuffer
{
public:
    static constexpr int windowBits = 15; // zlib wrapper, 32 KiB window

    explicit KV_InflatingBuffer (const juce::MemoryBlock& compressed);
    ~KV_InflatingBuffer();

    // Makes at least the first numBytes bytes available; false when the stream is damaged
    // or ends before them.
    bool ensure (size_t numBytes);

    // True when the stream is whole (its checksum too), fills the input exactly and
    // unpacks to exactly numBytes bytes.
    bool endsAt (size_t numBytes);

    const uint8_t* data() const noexcept { return static_cast<const uint8_t*> (output.getData()); }
    size_t size() const noexcept { return produced; }

private:
    struct Stream;
    std::unique_ptr<Stream> stream;
    juce::MemoryBlock output;
    size_t produced = 0;

    JUCE_DECLARE_NON_COPYABLE (KV_InflatingBuffer)
};
