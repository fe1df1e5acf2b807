/*
 * Presents one archive entry as a stream that starts at 0 and ends at the entry's size. Read
 * limits requests to that size and passes them to the block source, whose base is the entry's data
 * offset.
 */
#include "resources/CPTFileInput.h"

#include "resources/CPTException.h"

#include <algorithm>

kvx::CPTFileInput::CPTFileInput(const juce::String& archivePath, std::uint64_t dataOffset,
                                std::uint32_t size_, const Format::Key& key, bool enciphered)
    : blocks(archivePath, dataOffset), size(size_)
{
    if (enciphered)
        blocks.SetKey(key);
}

std::uint32_t kvx::CPTFileInput::Read(void* buffer, std::uint32_t count)
{
    if (position >= size)
        return 0;
    // With size 10 and position 8, a request for 5 bytes returns 2. The test above keeps this
    // subtraction from wrapping.
    const auto run = std::min(count, size - position);
    blocks.Copy(position, static_cast<std::uint8_t*>(buffer), run);
    position += run;
    return run;
}

void kvx::CPTFileInput::ReadLine(char* buffer, std::uint32_t capacity)
{
    std::uint32_t stored = 0;
    while (stored < capacity)
    {
        char byte = 0;
        if (Read(&byte, 1) == 0)
            break;
        buffer[stored++] = byte;
        if (byte == '\n')
            break;
    }
    if (stored < capacity)
        buffer[stored] = 0;
    // Needs a capacity of at least 1.
    buffer[capacity - 1] = 0;
}

float kvx::CPTFileInput::ReadFloat(ENDIANNESS)
{
    Throw("Unimplemented", ErrorCodes::badArchive);
}

void kvx::CPTFileInput::Seek(std::int64_t offset, POS origin)
{
    // Positions wrap as unsigned 32-bit values; one before the start lands far past the end.
    switch (origin)
    {
        case START: position = static_cast<std::uint32_t>(offset); break;
        case CURRENT: position = static_cast<std::uint32_t>(position + offset); break;
        // The offset counts back from the end: size 100 and offset 4 give 96.
        case END: position = static_cast<std::uint32_t>(size - offset); break;
    }
}

void kvx::CPTFileInput::Close()
{
    if (blocks.IsOpen())
    {
        // A second Close does nothing. Reading a non-empty entry after Close throws, because the
        // block source has no handle to load from.
        blocks.Close();
        position = 0;
    }
}
