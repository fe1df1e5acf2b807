/*
 * Packs a ValueTree into one zlib stream and unpacks it again. Writing takes a readable copy of
 * the tree, serialises it in the framework's binary form and compresses the result; the file
 * variant runs that chain as the body of a KV_SafeFileWriter replacement. Reading goes the other
 * way, with a limit on both compressed and inflated size and a structure check before the
 * framework parses the bytes.
 */
#include "patches/KV_GzipHandler.h"

#include "patches/KV_ReadableTree.h"
#include "patches/KV_SafeFileWriter.h"
#include "patches/RegularFile.h"
#include "patches/KV_TreeDataCheck.h"

#include <zlib.h>

namespace
{
constexpr int windowBits = 15; // zlib wrapper, 32 KiB window
constexpr int memoryLevel = 8;

bool compress (const void* input, size_t inputSize, juce::MemoryBlock& output)
{
    // The zeroed allocator fields make zlib use its own allocation functions.
    z_stream stream {};

    if (deflateInit2 (&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, memoryLevel, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;

    // The worst-case size lets the single deflate call below finish; with less room it would stop
    // before Z_STREAM_END and count as a failure.
    output.setSize (deflateBound (&stream, (uLong) inputSize));
    stream.next_in = static_cast<Bytef*> (const_cast<void*> (input));
    stream.avail_in = (uInt) inputSize;
    stream.next_out = static_cast<Bytef*> (output.getData());
    stream.avail_out = (uInt) output.getSize();

    const bool finished = deflate (&stream, Z_FINISH) == Z_STREAM_END;
    output.setSize (stream.total_out);
    deflateEnd (&stream);
    return finished;
}

// Inflates one whole zlib stream that must fill the input exactly.
bool decompress (const juce::MemoryBlock& input, size_t maxBytes, juce::MemoryBlock& output)
{
    z_stream stream {};

    if (inflateInit2 (&stream, windowBits) != Z_OK)
        return false;

    stream.next_in = static_cast<Bytef*> (const_cast<void*> (input.getData()));
    stream.avail_in = (uInt) input.getSize();

    constexpr size_t chunk = 64 * 1024;
    size_t produced = 0;
    int status = Z_OK;

    while (status == Z_OK)
    {
        // One byte beyond the limit may be produced, so that an oversized stream shows itself.
        // With maxBytes 100 the first room is 101, and a 101st byte fails the stream.
        const auto room = std::min (chunk, maxBytes + 1 - produced);

        if (room == 0)
            break;

        // Doubling keeps the number of reallocations low, and the cap keeps the buffer within
        // maxBytes + 1.
        if (output.getSize() < produced + room)
            output.setSize (std::min (std::max (produced + room, output.getSize() * 2), maxBytes + 1));

        stream.next_out = static_cast<Bytef*> (output.getData()) + produced;
        stream.avail_out = (uInt) room;
        // A truncated stream ends the loop too: without further input inflate reports Z_BUF_ERROR
        // instead of Z_OK.
        status = inflate (&stream, Z_NO_FLUSH);
        produced += room - stream.avail_out;

        if (produced > maxBytes)
            status = Z_MEM_ERROR;
    }

    inflateEnd (&stream);
    output.setSize (produced);
    // Leftover input means bytes after the stream's end, which are refused.
    return status == Z_STREAM_END && stream.avail_in == 0;
}
} // namespace

bool KV_GzipHandler::writeValueTreeToStream (const juce::ValueTree& tree, juce::OutputStream& out)
{
    const auto readable = KV_ReadableTree::copyOf (tree);

    if (! readable.isValid())
        return false;

    juce::MemoryOutputStream serialised;
    readable.writeToStream (serialised);

    juce::MemoryBlock compressed;
    return compress (serialised.getData(), serialised.getDataSize(), compressed)
        && out.write (compressed.getData(), compressed.getSize());
}

bool KV_GzipHandler::writeValueTreeToFile (const juce::ValueTree& tree, const juce::File& file)
{
    return KV_SafeFileWriter::replace (file, [&tree] (juce::OutputStream& out)
    {
        return writeValueTreeToStream (tree, out);
    });
}

juce::ValueTree KV_GzipHandler::getValueTreeFromFile (const juce::File& file, size_t maxBytes)
{
    // A zlib stream is never much larger than its content.
    const auto compressed = RegularFile::read (file, (juce::int64) (maxBytes + maxBytes / 64 + 1024));

    if (! compressed || compressed->isEmpty())
        return {};

    juce::MemoryBlock serialised;

    // The check must come before readFromData, which then only meets data already known to be one
    // whole tree.
    if (! decompress (*compressed, maxBytes, serialised)
        || ! KV_TreeDataCheck::isWellFormed (serialised.getData(), serialised.getSize()))
        return {};

    auto tree = juce::ValueTree::readFromData (serialised.getData(), serialised.getSize());
    return tree.isValid() ? tree : juce::ValueTree();
}
