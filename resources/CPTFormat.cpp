/*
 * Turns a 32-bit seed into four key words and runs XTEA in place over one 4096-byte block per
 * call. A block is unpacked into two arrays of words, all cycles run over those arrays, and the
 * result is packed back into the same bytes. Nothing is carried from one unit or block to the
 * next, so blocks can be deciphered in any order.
 */
#include "resources/CPTFormat.h"

namespace
{
constexpr std::uint32_t delta = 0x9E3779B9u;
constexpr int cycles = 32;

// Each step can be undone (a shift-xor, or a multiplication by an odd number modulo 2^32), so
// different inputs never give the same word. Zero stays zero.
std::uint32_t mix(std::uint32_t value)
{
    value ^= value >> 16;
    value *= 0x85EBCA6Bu;
    value ^= value >> 13;
    value *= 0xC2B2AE35u;
    value ^= value >> 16;
    return value;
}

// A block's 512 units, as their two words each. Each cycle steps every unit with the same key
// word, so the compiler runs the units side by side in vector registers.
struct Units
{
    static constexpr std::uint32_t count = kvx::Format::blockSize / 8;
    std::uint32_t v0[count];
    std::uint32_t v1[count];

    explicit Units(const std::uint8_t* block)
    {
        for (std::uint32_t u = 0; u < count; ++u)
        {
            v0[u] = kvx::Format::ReadLittle32(block + 8 * u);
            v1[u] = kvx::Format::ReadLittle32(block + 8 * u + 4);
        }
    }

    void store(std::uint8_t* block) const
    {
        for (std::uint32_t u = 0; u < count; ++u)
        {
            kvx::Format::WriteLittle32(block + 8 * u, v0[u]);
            kvx::Format::WriteLittle32(block + 8 * u + 4, v1[u]);
        }
    }
};

std::uint32_t feistel(std::uint32_t v)
{
    return ((v << 4) ^ (v >> 5)) + v;
}

void encipherUnits(Units& units, const kvx::Format::Key& key)
{
    std::uint32_t sum = 0;
    for (int i = 0; i < cycles; ++i)
    {
        const auto k0 = sum + key[sum & 3];
        for (std::uint32_t u = 0; u < Units::count; ++u)
            units.v0[u] += feistel(units.v1[u]) ^ k0;
        sum += delta;
        const auto k1 = sum + key[(sum >> 11) & 3];
        for (std::uint32_t u = 0; u < Units::count; ++u)
            units.v1[u] += feistel(units.v0[u]) ^ k1;
    }
}

void decipherUnits(Units& units, const kvx::Format::Key& key)
{
    // The sum encipherUnits ends on, wrapped to 32 bits: 0x9E3779B9 * 32 leaves 0xC6EF3720.
    std::uint32_t sum = delta * static_cast<std::uint32_t>(cycles);
    for (int i = 0; i < cycles; ++i)
    {
        // The halves are undone in reverse: v1 changed last, so v0 still holds the value that was
        // mixed into it.
        const auto k1 = sum + key[(sum >> 11) & 3];
        for (std::uint32_t u = 0; u < Units::count; ++u)
            units.v1[u] -= feistel(units.v0[u]) ^ k1;
        sum -= delta;
        const auto k0 = sum + key[sum & 3];
        for (std::uint32_t u = 0; u < Units::count; ++u)
            units.v0[u] -= feistel(units.v1[u]) ^ k0;
    }
}

template <typename Transform>
void transformBlock(std::uint8_t* block, Transform transform)
{
    Units units(block);
    transform(units);
    units.store(block);
}
} // namespace

kvx::Format::Key kvx::Format::DeriveKey(std::uint32_t seed)
{
    Key key {};
    // Counting from i + 1 keeps a zero seed from feeding mix a zero. The four inputs differ, so
    // the four words do too.
    for (std::uint32_t i = 0; i < key.size(); ++i)
        key[i] = mix(seed + (i + 1) * delta);
    return key;
}

void kvx::Format::EncipherBlock(std::uint8_t* block, const Key& key)
{
    transformBlock(block, [&key](Units& units) { encipherUnits(units, key); });
}

void kvx::Format::DecipherBlock(std::uint8_t* block, const Key& key)
{
    transformBlock(block, [&key](Units& units) { decipherUnits(units, key); });
}

std::uint16_t kvx::Format::ReadLittle16(const std::uint8_t* bytes)
{
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

std::uint32_t kvx::Format::ReadLittle32(const std::uint8_t* bytes)
{
    // Widened before shifting: a top byte of 0x80 or more, shifted by 24 as an int, would not fit
    // its positive range.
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
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
}
