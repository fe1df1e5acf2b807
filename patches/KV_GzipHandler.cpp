/*
 * Turns trees into zlib streams and back, holding the compressed bytes whole in memory both ways.
 * Writing copies the tree without unreadable strings, serialises it, compresses it in one call and
 * only then touches the output stream. Reading loads the file up to a size limit and lets the tree
 * reader pull inflated bytes on demand.
 */
#include "patches/KV_GzipHandler.h"

#include "patches/KV_InflatingBuffer.h"
#include "patches/KV_ReadableTree.h"
#include "patches/KV_SafeFileWriter.h"
#include "patches/RegularFile.h"

#include <zlib.h>

namespace
{
constexpr int memoryLevel = 8;

bool compress (const void* input, size_t inputSize, juce::MemoryBlock& output)
{
    // Zeroed fields make zlib use its own allocator.
    z_stream stream {};

    if (deflateInit2 (&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, KV_InflatingBuffer::windowBits, memoryLevel, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;

    // deflateBound gives room for the worst case, so a single Z_FINISH call can complete the
    // stream; the block is cut to the real length afterwards.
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
    // A false from the body makes replace delete its temporary file and leave the old one in
    // place.
    return KV_SafeFileWriter::replace (file, [&tree] (juce::OutputStream& out)
    {
        return writeValueTreeToStream (tree, out);
    });
}

KV_TreeReader::Result KV_GzipHandler::readFile (const juce::File& file, const Limits& limits)
{
    // A zlib stream is never much larger than its content.
    const auto compressed = RegularFile::read (file, (juce::int64) (limits.maxBytes + limits.maxBytes / 64 + 1024));

    if (! compressed || compressed->isEmpty())
        return {};

    // The buffer reads straight from these bytes without copying them, so compressed must outlive
    // stream.
    KV_InflatingBuffer stream (*compressed);
    return KV_TreeReader::read (stream, limits);
}

juce::ValueTree KV_GzipHandler::getValueTreeFromFile (const juce::File& file, const Limits& limits)
{
    return readFile (file, limits).tree;
}
