#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

// Strict UTF-8 as the standard defines it: no overlong forms, no surrogates, nothing
// above U+10FFFF, and no zero byte. The framework's string and XML code assume valid
// text and can read past a buffer or loop on anything else, so bytes from outside are
// checked here before they become strings.
class Utf8Check
{
public:
    static bool isValid (const void* data, size_t numBytes) noexcept;

    // The string's own bytes: a string made from damaged bytes may hold invalid ones.
    static bool isValid (const juce::String& text) noexcept;

    // The bytes as text that can be shown: each byte that begins no valid sequence
    // (and a zero byte) becomes U+FFFD.
    static juce::String displayable (const void* data, size_t numBytes);
};
