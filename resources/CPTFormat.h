#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The archive's fixed layout and its cipher, shared by the reader and the project's writer so the
// two cannot drift apart. The seed is stored in the archive: the cipher hides the artwork from
// casual browsing, it is not a secret.
namespace kvx::Format
{
inline constexpr std::uint32_t blockSize = 4096;

// Block 0: the enciphered flag, then the key seed.
inline constexpr std::size_t flagOffset = 0;
inline constexpr std::size_t seedOffset = 1;
inline constexpr std::uint8_t encipheredFlag = 1;

// Block 1: tag, version, reserved word, then the chunks.
inline constexpr std::uint32_t headerOffset = blockSize;
inline constexpr std::uint32_t versionMajorOffset = headerOffset + 4;
inline constexpr std::uint32_t versionMinorOffset = headerOffset + 6;
inline constexpr std::uint32_t reservedOffset = headerOffset + 8;
inline constexpr std::uint32_t firstChunkOffset = headerOffset + 12;
inline constexpr std::uint32_t chunkHeaderSize = 8;

// The bytes "CPT4" read as a little-endian word.
inline constexpr std::uint32_t formatTag = 0x34545043u;
inline constexpr std::uint16_t versionMajor = 4;
inline constexpr std::uint16_t versionMinor = 0;

// An entry record: kind, name length, name, data offset, size, id, parent id.
inline constexpr std::uint32_t recordHeadSize = 2 + 4;
inline constexpr std::uint32_t recordTailSize = 4 + 4 + 4 + 4;
inline constexpr std::uint32_t recordSizeWithoutName = recordHeadSize + recordTailSize;
inline constexpr std::uint16_t folderKind = 1;
inline constexpr std::uint16_t fileKind = 0;
// No archive path comes near this; a longer name means a damaged index.
inline constexpr std::uint32_t maxNameLength = 4096;

using Key = std::array<std::uint32_t, 4>;

// The four key words from the seed through a fixed integer mixer.
Key DeriveKey(std::uint32_t seed);

// XTEA, 32 cycles, on each 8-byte unit of a whole block on its own; words little-endian.
void EncipherBlock(std::uint8_t* block, const Key& key);
void DecipherBlock(std::uint8_t* block, const Key& key);

std::uint16_t ReadLittle16(const std::uint8_t* bytes);
std::uint32_t ReadLittle32(const std::uint8_t* bytes);
void WriteLittle16(std::uint8_t* bytes, std::uint16_t value);
void WriteLittle32(std::uint8_t* bytes, std::uint32_t value);
} // namespace kvx::Format
