/*
 * Keeps one bit per key and finds the outermost held keys by scanning bytes from either end, so
 * the cost does not depend on how many are held.
 */
#include "engine/dsp/KeyboardCore.h"

namespace vaxo
{
namespace
{
// Keeps the index inside the 16 bytes; other keys are ignored and read as up.
bool isValidKey (int key)
{
    return key >= 0 && key < 128;
}
} // namespace

void KeyboardCore::set_key (int key)
{
    if (isValidKey (key))
        bits[(std::size_t) (key >> 3)] |= (std::uint8_t) (1u << (key & 7));
}

void KeyboardCore::clear_key (int key)
{
    if (isValidKey (key))
        bits[(std::size_t) (key >> 3)] &= (std::uint8_t) ~(1u << (key & 7));
}

bool KeyboardCore::is_down (int key) const
{
    return isValidKey (key) && (bits[(std::size_t) (key >> 3)] & (1u << (key & 7))) != 0;
}

void KeyboardCore::clear()
{
    bits.fill (0);
}

// Ascending bytes, then ascending bits: key 60 is found at byte 7, bit 4, as 7 * 8 + 4.
int KeyboardCore::get_lowest_note() const
{
    for (int byte = 0; byte < 16; ++byte)
        if (const auto b = bits[(std::size_t)byte]; b != 0)
            for (int bit = 0; bit < 8; ++bit)
                if (b & (1u << bit))
                    return byte * 8 + bit;
    return -1;
}

int KeyboardCore::get_highest_note() const
{
    for (int byte = 15; byte >= 0; --byte)
        if (const auto b = bits[(std::size_t)byte]; b != 0)
            for (int bit = 7; bit >= 0; --bit)
                if (b & (1u << bit))
                    return byte * 8 + bit;
    return -1;
}
} // namespace vaxo
