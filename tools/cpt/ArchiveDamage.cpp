/*
 * Repacks an archive entry by entry, spoiling the content of the named one before the writer packs
 * it. The damage is done in place on the entry's bytes, and the target is written only after the
 * whole source has been gathered and the name found.
 */
#include "tools/cpt/ArchiveDamage.h"

#include "resources/CPTFile.h"
#include "tools/cpt/CPTWriter.h"

#include <cstring>

namespace
{
// Signature (8), IHDR length and tag (8), IHDR data (13): the checksum's last byte.
constexpr size_t ihdrChecksumLastByte = 8 + 8 + 13 + 3;

juce::MemoryBlock contentOf(kvx::CPTFile& archive, const juce::String& path)
{
    auto input = archive.CreateInputStreamForPath(path);
    juce::MemoryBlock bytes(input->GetSize());
    // The block shrinks to the count Read returns, so a short read leaves no unread tail.
    if (! bytes.isEmpty())
        bytes.setSize(input->Read(bytes.getData(), static_cast<std::uint32_t>(bytes.getSize())));
    return bytes;
}
} // namespace

void kvx::ArchiveDamage::Apply(Kind kind, juce::MemoryBlock& bytes)
{
    if (kind == Kind::pngHeaderChecksumBit)
    {
        // The index is 32, so content of 32 bytes or fewer stays as it is.
        if (bytes.getSize() > ihdrChecksumLastByte)
            bytes[ihdrChecksumLastByte] ^= 0x01;
        return;
    }
    // Cut inside the root element's content, where the framework's parser reads the bytes whole.
    const auto* text = static_cast<const char*>(bytes.getData());
    const auto* tagEnd = static_cast<const char*>(std::memchr(text, '>', bytes.getSize()));
    // For "<a>text" the tag ends at index 2, so 3 bytes stay and the result is 5 long. Without a
    // '>' the first half is kept.
    bytes.setSize(tagEnd != nullptr ? static_cast<size_t>(tagEnd - text) + 1 : bytes.getSize() / 2);
    bytes.append("\xf0\x9f", 2);
}

juce::Result kvx::ArchiveDamage::WriteCopy(const juce::File& source, const juce::File& target, const juce::String& entry,
                                          Kind kind)
{
    try
    {
        CPTFile archive(source.getFullPathName());
        CPTWriter writer;
        bool found = false;
        for (const auto& e : archive.GetEntries())
        {
            if (e.isFolder)
                continue;
            auto bytes = contentOf(archive, e.path);
            if (e.path == entry)
            {
                Apply(kind, bytes);
                found = true;
            }
            if (const auto added = writer.Add(e.path, std::move(bytes)); added.failed())
                return added;
        }
        if (! found)
            return juce::Result::fail("no entry " + entry);
        // The copy keeps the source's form, enciphered or plain.
        return writer.Write(target, archive.IsEnciphered() ? CPTWriter::Form::enciphered : CPTWriter::Form::plain);
    }
    catch (const Exception& e)
    {
        return juce::Result::fail(e.GetMessage());
    }
}
