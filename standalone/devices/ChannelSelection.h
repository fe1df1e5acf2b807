#pragma once

#include <juce_core/juce_core.h>

/** How the channel lists name stereo pairs and switch one channel (or pair) in a set that must
    keep between a minimum and a maximum of them. */
namespace ChannelSelection
{
/** "Left" and "Right" give "Left + Right", "Output 1" and "Output 2" give "Output 1 + 2": the two
    names split only at a space after what they share. */
juce::String getPairName (const juce::String& first, const juce::String& second);

/** Flips bit index: a set bit is cleared only while more than minimum are set; a clear bit is
    set, first clearing the lowest set bit (or the highest, when index lies below the lowest)
    once maximum are set already. */
void flipBit (juce::BigInteger& bits, int index, int minimum, int maximum);
} // namespace ChannelSelection
