/*
 * Runs a table of short byte strings through Utf8Check::isValid, with the expected answer beside
 * each.
 */
#include "patches/Utf8Check.h"

#include <gtest/gtest.h>

#include <string>

TEST (Utf8Check, AcceptsOnlyStrictUtf8WithoutZeroBytes)
{
    // The valid entries sit on the edges of the encoding, such as U+D7FF and U+E000 around the
    // surrogates, and many invalid ones lie just past them. The last string needs its length of 3,
    // or it would end at the zero byte.
    const struct { std::string bytes; bool valid; } cases[] = {
        { "", true }, { "plain", true }, { "\xc2\x80", true }, { "\xdf\xbf", true }, { "\xe0\xa0\x80", true },
        { "\xed\x9f\xbf", true }, { "\xee\x80\x80", true }, { "\xf0\x90\x80\x80", true }, { "\xf4\x8f\xbf\xbf", true },
        { "\x80", false }, { "\xc0\x80", false }, { "\xc1\xbf", false }, { "\xe0\x9f\xbf", false },
        { "\xed\xa0\x80", false }, { "\xf0\x8f\xbf\xbf", false }, { "\xf4\x90\x80\x80", false }, { "\xf5\x80\x80\x80", false },
        { "\xff", false }, { "\xc3", false }, { "\xe2\x82", false }, { "\xe2\x28\xa1", false }, { std::string ("a\0b", 3), false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (Utf8Check::isValid (c.bytes.data(), c.bytes.size()), c.valid) << juce::String::toHexString (c.bytes.data(), (int) c.bytes.size());
}
