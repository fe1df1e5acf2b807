#include "processor/BlockMidi.h"

#include <algorithm>

namespace
{
// A MidiBuffer entry: sample position, byte count, then the bytes.
constexpr int entryHeaderBytes = (int) (sizeof(int32_t) + sizeof(uint16_t));
} // namespace

BlockMidi::BlockMidi()
{
    block.ensureSize((size_t) capacityBytes);
    keyboardNotes.ensureSize((size_t) capacityBytes);
    chunkEvents.ensureSize((size_t) capacityBytes);
}

int BlockMidi::clampToBlock(int position) const noexcept
{
    return std::clamp(position, 0, std::max(0, numSamples - 1));
}

void BlockMidi::add(juce::MidiBuffer& target, const juce::MidiMessageMetadata& event, int position) noexcept
{
    if (target.data.size() + entryHeaderBytes + event.numBytes > capacityBytes)
        return;
    target.addEvent(event.data, event.numBytes, position);
}

void BlockMidi::begin(const juce::MidiBuffer& incoming, int length, juce::MidiKeyboardState& display) noexcept
{
    numSamples = std::max(0, length);
    block.clear();
    for (const auto event : incoming)
    {
        // Only short messages concern the keyboard, and only they copy without allocating.
        if (event.numBytes <= 3)
            display.processNextMidiEvent(event.getMessage());
        add(block, event, clampToBlock(event.samplePosition));
    }
}

void BlockMidi::mergeKeyboard(juce::MidiKeyboardState& keyboard, int channel) noexcept
{
    keyboardNotes.clear();
    keyboard.processNextMidiBuffer(keyboardNotes, 0, std::max(1, numSamples), true);

    for (const auto event : keyboardNotes)
    {
        // Short messages are held inline, so this copy never allocates.
        auto message = event.getMessage();
        if (channel >= 1 && channel <= 16 && message.getChannel() > 0)
            message.setChannel(channel);
        add(block, { message.getRawData(), message.getRawDataSize(), event.samplePosition },
            clampToBlock(event.samplePosition));
    }
}

const juce::MidiBuffer& BlockMidi::chunk(int start, int length) noexcept
{
    chunkEvents.clear();
    const int end = start + length;
    for (auto it = block.findNextSamplePosition(start); it != block.cend(); ++it)
    {
        const auto event = *it;
        // A zero-length chunk takes the events at its start.
        if (event.samplePosition >= end && ! (length == 0 && event.samplePosition == start))
            break;
        add(chunkEvents, event, event.samplePosition - start);
    }
    return chunkEvents;
}
