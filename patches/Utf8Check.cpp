/*
 * Steps through the bytes one sequence at a time, with sequenceLength judging the sequence at the
 * front and both scans moving on by the length it returns. A length of 0 makes isValid give up at
 * once, while displayable puts a mark in place of that byte and carries on.
 */
#include "patches/Utf8Check.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace
{
bool isContinuation (uint8_t b) { return (b & 0xc0) == 0x80; }

// Length of the valid sequence at p (at most `left` bytes), or 0.
size_t sequenceLength (const uint8_t* p, size_t left)
{
    const auto b = p[0];

    if (b == 0)
        return 0;

    if (b < 0x80)
        return 1;

    size_t length = 0;
    uint8_t low = 0x80, high = 0xbf; // allowed range of the second byte

    // 0xc0 and 0xc1 could only begin overlong forms, so they fall through to the last branch.
    // After 0xe0 the second byte starts at 0xa0 because e0 9f bf would spell U+07FF, which fits in
    // two bytes.
    if (b >= 0xc2 && b <= 0xdf)      length = 2;
    else if (b == 0xe0)              { length = 3; low = 0xa0; }
    else if (b == 0xed)              { length = 3; high = 0x9f; } // no surrogates
    else if (b >= 0xe1 && b <= 0xef) length = 3;
    else if (b == 0xf0)              { length = 4; low = 0x90; }
    else if (b >= 0xf1 && b <= 0xf3) length = 4;
    else if (b == 0xf4)              { length = 4; high = 0x8f; }
    else                             return 0;

    // The length is tested first, so a sequence cut short at the end never has its second byte
    // read past the buffer.
    if (length > left || p[1] < low || p[1] > high)
        return 0;

    for (size_t i = 2; i < length; ++i)
        if (! isContinuation (p[i]))
            return 0;

    return length;
}
} // namespace

bool Utf8Check::isValid (const void* data, size_t numBytes) noexcept
{
    const auto* p = static_cast<const uint8_t*> (data);

    while (numBytes > 0)
    {
        const auto length = sequenceLength (p, numBytes);

        if (length == 0)
            return false;

        p += length;
        numBytes -= length;
    }

    return true;
}

bool Utf8Check::isValid (const juce::String& text) noexcept
{
    const auto* bytes = text.toRawUTF8();
    return isValid (bytes, std::strlen (bytes));
}

juce::String Utf8Check::displayable (const void* data, size_t numBytes)
{
    static constexpr char replacement[] = "\xef\xbf\xbd";
    const auto* p = static_cast<const uint8_t*> (data);
    std::string text;

    while (numBytes > 0)
    {
        const auto length = sequenceLength (p, numBytes);

        if (length == 0)
            text += replacement;
        else
            text.append (reinterpret_cast<const char*> (p), length);

        // A rejected byte advances the scan by one, so a cut-off e2 82 at the end yields two
        // marks.
        p += std::max<size_t> (length, 1);
        numBytes -= std::max<size_t> (length, 1);
    }

    return juce::String::fromUTF8 (text.data(), (int) text.size());
}
