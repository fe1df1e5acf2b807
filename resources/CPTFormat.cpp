/*
 * Holds the archive's byte-order helpers and its block cipher, which is XTEA. A seed is spread
 * into a four-word key, and blocks are then transformed in place, eight bytes at a time, as two
 * little-endian words. Enciphering and deciphering share the same block loop and differ in the
 * unit function passed to it.
 */
#include "resources/CPTFormat.h"

namespace
{
constexpr std::uint32_t delta = 0x9E3779B9u;
constexpr int cycles = 32;

std::uint32_t mix(std::uint32_t value)
{
    // Each step can be reversed, as the multipliers are odd, so different inputs never give the
    // same result.
    value ^= value >> 16;
    value *= 0x85EBCA6Bu;
    value ^= value >> 13;
    value *= 0xC2B2AE35u;
    value ^= value >> 16;
    return value;
}

void encipherUnit(std::uint32_t& v0, std::uint32_t& v1, const kvx::Format::Key& key)
{
    std::uint32_t sum = 0;
    for (int i = 0; i < cycles; ++i)
    {
        v0 += (((v1 << 4) ^ (v1 >> 5)) + v1) ^ (sum + key[sum & 3]);
        // The sum advances between the two halves, so they pick their key words from different
        // sums.
        sum += delta;
        v1 += (((v0 << 4) ^ (v0 >> 5)) + v0) ^ (sum + key[(sum >> 11) & 3]);
    }
}

void decipherUnit(std::uint32_t& v0, std::uint32_t& v1, const kvx::Format::Key& key)
{
    // Starts at the sum enciphering ends with, wrapped to 32 bits, and undoes the steps in reverse
    // order: v1 first, then the sum, then v0.
    std::uint32_t sum = delta * static_cast<std::uint32_t>(cycles);
    for (int i = 0; i < cycles; ++i)
    {
        v1 -= (((v0 << 4) ^ (v0 >> 5)) + v0) ^ (sum + key[(sum >> 11) & 3]);
        sum -= delta;
        v0 -= (((v1 << 4) ^ (v1 >> 5)) + v1) ^ (sum + key[sum & 3]);
    }
}

template <typename Transform>
void transformBlock(std::uint8_t* block, Transform transform)
{
    using namespace kvx::Format;
    // No unit depends on another, so a block can be deciphered without its neighbours. The block
    // size must be a multiple of 8.
    for (std::uint32_t unit = 0; unit < blockSize; unit += 8)
    {
        auto v0 = ReadLittle32(block + unit);
        auto v1 = ReadLittle32(block + unit + 4);
        transform(v0, v1);
        WriteLittle32(block + unit, v0);
        WriteLittle32(block + unit + 4, v1);
    }
}
} // namespace

kvx::Format::Key kvx::Format::DeriveKey(std::uint32_t seed)
{
    Key key {};
    // The offsets differ for the four words, so mix gives four different key words for one seed.
    for (std::uint32_t i = 0; i < key.size(); ++i)
        key[i] = mix(seed + (i + 1) * delta);
    return key;
}

void kvx::Format::EncipherBlock(std::uint8_t* block, const Key& key)
{
    transformBlock(block, [&key](auto& v0, auto& v1) { encipherUnit(v0, v1, key); });
}

void kvx::Format::DecipherBlock(std::uint8_t* block, const Key& key)
{
    transformBlock(block, [&key](auto& v0, auto& v1) { decipherUnit(v0, v1, key); });
}

std::uint16_t kvx::Format::ReadLittle16(const std::uint8_t* bytes)
{
    // Bytes 0x34 0x12 give 0x1234 on a host of either byte order.
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

std::uint32_t kvx::Format::ReadLittle32(const std::uint8_t* bytes)
{
    // Widening before the shift keeps a top byte of 0x80 or more out of an int's sign bit.
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8)
         | (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

void kvx::Format::WriteLittle16(std::uint8_t* bytes, std::uint16_t value)
{
    bytes[0] = static_cast<std::uint8_t>(value);
    bytes[1] = static_cast<std::uint8_t>(value >> 8);
}

void kvx::Format::WriteLittle32(std::uint8_t* bytes, std::uint32_t value)
{
    // The lowest byte goes first: 0x12345678 is stored as 0x78 0x56 0x34 0x12.
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
}
