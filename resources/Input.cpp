/*
 * Builds big-endian integers from bytes fetched through the virtual Read.
 */
#include "resources/Input.h"

int kvx::Input::ReadShort(ENDIANNESS)
{
    // Zeroed, so bytes that Read does not fill count as zero.
    std::uint8_t bytes[2] {};
    Read(bytes, sizeof(bytes));
    // The signed cast turns FF FE into -2.
    return static_cast<std::int16_t>((bytes[0] << 8) | bytes[1]);
}

std::uint32_t kvx::Input::ReadLong(ENDIANNESS)
{
    std::uint8_t bytes[4] {};
    Read(bytes, sizeof(bytes));
    return (static_cast<std::uint32_t>(bytes[0]) << 24) | (static_cast<std::uint32_t>(bytes[1]) << 16)
         | (static_cast<std::uint32_t>(bytes[2]) << 8) | bytes[3];
}

std::uint8_t kvx::Input::ReadByte()
{
    std::uint8_t byte = 0;
    Read(&byte, 1);
    return byte;
}
