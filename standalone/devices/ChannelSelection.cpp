/*
 * Names a stereo pair from the shared start of its channel names, and flips one channel or pair
 * within set limits.
 */
#include "standalone/devices/ChannelSelection.h"

juce::String ChannelSelection::getPairName (const juce::String& first, const juce::String& second)
{
    juce::String shared;
    for (int length = 0; length < first.length(); ++length)
        if (first.substring (0, length).equalsIgnoreCase (second.substring (0, length)))
            shared = first.substring (0, length);

    // Cuts back to a space: "Output 11" and "Output 12" share "Output 1", which must shrink to
    // "Output ".
    while (shared.isNotEmpty() && ! juce::CharacterFunctions::isWhitespace (shared.getLastCharacter()))
        shared = shared.dropLastCharacters (1);

    return first.trim() + " + " + second.substring (shared.length()).trim();
}

void ChannelSelection::flipBit (juce::BigInteger& bits, int index, int minimum, int maximum)
{
    const auto setCount = bits.countNumberOfSetBits();
    if (bits[index])
    {
        if (setCount > minimum)
            bits.clearBit (index);
        return;
    }

    if (setCount >= maximum && setCount > 0)
    {
        const auto lowest = bits.findNextSetBit (0);
        // With maximum 2 and bits 1 and 2 set, index 3 evicts 1 and index 0 evicts 2.
        bits.clearBit (index > lowest ? lowest : bits.getHighestBit());
    }
    bits.setBit (index);
}
