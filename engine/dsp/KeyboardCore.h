#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vaxo
{
// Bitmap of the 128 MIDI keys of one voice: key k is bit k mod 8 of byte k div 8.
class KeyboardCore
{
public:
    virtual ~KeyboardCore() = default;

    void set_key (int key);
    void clear_key (int key);
    bool is_down (int key) const;
    void clear();

    // The lowest / highest key that is down, -1 when none is.
    int get_lowest_note() const;
    int get_highest_note() const;

private:
    std::array<std::uint8_t, 16> bits{};
};
} // namespace vaxo
