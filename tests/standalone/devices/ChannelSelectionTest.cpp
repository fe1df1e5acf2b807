#include "standalone/devices/ChannelSelection.h"

#include <gtest/gtest.h>

namespace
{
struct PairCase
{
    const char* first;
    const char* second;
    const char* expected;
};

juce::BigInteger bitsOf (std::initializer_list<int> set)
{
    juce::BigInteger bits;
    for (auto bit : set)
        bits.setBit (bit);
    return bits;
}

juce::String listed (const juce::BigInteger& bits)
{
    juce::StringArray set;
    for (int bit = bits.findNextSetBit (0); bit >= 0; bit = bits.findNextSetBit (bit + 1))
        set.add (juce::String (bit));
    return set.joinIntoString (",");
}

struct FlipCase
{
    std::initializer_list<int> before;
    int index, minimum, maximum;
    const char* after;
};
} // namespace

TEST (ChannelPairNames, JoinAtTheLastSpaceTheNamesShare)
{
    const PairCase cases[] = {
        { "Left", "Right", "Left + Right" },
        { "Output 1", "Output 2", "Output 1 + 2" },
        { "input 11", "input 12", "input 11 + 12" },
        { "Out 1", "Out 2", "Out 1 + 2" },
        { "OUT 3", "out 4", "OUT 3 + 4" },     // the shared start ignores case
        { " Line A ", " Line B ", "Line A + B" }, // both are trimmed
        { "Mic", "Mic", "Mic + Mic" },         // the whole of the first name never counts
    };
    for (const auto& c : cases)
        EXPECT_EQ (ChannelSelection::getPairName (c.first, c.second), c.expected) << c.first << " / " << c.second;
}

TEST (ChannelFlipRule, KeepsBetweenTheMinimumAndTheMaximum)
{
    const FlipCase cases[] = {
        { { 0, 1 }, 1, 0, 4, "0" },        // a set bit clears above the minimum
        { { 0, 1 }, 1, 2, 4, "0,1" },      // but not at it
        { { 0 }, 0, 1, 4, "0" },
        { { 0 }, 2, 0, 4, "0,2" },         // below the maximum a clear bit just sets
        { { 0, 1 }, 3, 0, 2, "1,3" },      // at the maximum the lowest set bit goes first
        { { 2, 3 }, 0, 0, 2, "0,2" },      // unless the index lies below it: then the highest
        { { 1 }, 0, 0, 1, "0" },
        { {}, 0, 0, 0, "0" },              // nothing to clear first
    };
    for (const auto& c : cases)
    {
        auto bits = bitsOf (c.before);
        ChannelSelection::flipBit (bits, c.index, c.minimum, c.maximum);
        EXPECT_EQ (listed (bits), c.after) << "flip " << c.index << " of {" << listed (bitsOf (c.before)) << "} min "
                                           << c.minimum << " max " << c.maximum;
    }
}
