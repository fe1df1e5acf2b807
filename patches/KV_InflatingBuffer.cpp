#include "patches/KV_InflatingBuffer.h"

#include <zlib.h>

namespace
{
constexpr size_t chunk = 64 * 1024;
} // namespace

struct KV_InflatingBuffer::Stream
{
    explicit Stream (const juce::MemoryBlock& compressed)
    {
        opened = inflateInit2 (&z, windowBits) == Z_OK;
        z.next_in = static_cast<Bytef*> (const_cast<void*> (compressed.getData()));
        z.avail_in = (uInt) compressed.getSize();
    }

    ~Stream()
    {
        if (opened)
            inflateEnd (&z);
    }

    z_stream z {};
    bool opened = false;
    int status = Z_OK;
};

KV_InflatingBuffer::KV_InflatingBuffer (const juce::MemoryBlock& compressed)
    : stream (std::make_unique<Stream> (compressed))
{
    if (! stream->opened)
        stream->status = Z_STREAM_ERROR;
}

KV_InflatingBuffer::~KV_InflatingBuffer() = default;

bool KV_InflatingBuffer::ensure (size_t numBytes)
{
    while (produced < numBytes && stream->status == Z_OK)
    {
        // Grown with what the stream really holds, never with what a count claims.
        if (output.getSize() - produced < chunk)
            output.setSize (std::max (output.getSize() * 2, produced + chunk));

        // Inflates little beyond what was asked for, a chunk at most.
        const auto room = std::min (output.getSize() - produced, numBytes - produced + chunk);
        stream->z.next_out = static_cast<Bytef*> (output.getData()) + produced;
        stream->z.avail_out = (uInt) std::min<size_t> (room, 1u << 30);
        const auto before = stream->z.avail_out;
        stream->status = inflate (&stream->z, Z_NO_FLUSH);
        produced += before - stream->z.avail_out;

        // No progress with room to write into: the stream is cut short.
        if (stream->status == Z_BUF_ERROR)
            stream->status = Z_DATA_ERROR;
    }

    return produced >= numBytes;
}

bool KV_InflatingBuffer::endsAt (size_t numBytes)
{
    ensure (numBytes + 1);
    return produced == numBytes && stream->status == Z_STREAM_END && stream->z.avail_in == 0;
}
