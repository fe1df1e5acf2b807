#include "processor/BlockMidi.h"

#include <algorithm>
#include <cstring>

namespace
{
// A MidiBuffer entry: sample position, byte count, then the bytes.
constexpr int entryHeaderBytes = (int) (sizeof(int32_t) + sizeof(uint16_t));

// The messages a keyboard state follows: note on, note off, all notes off.
bool concernsKeyboard(const juce::MidiMessageMetadata& event) noexcept
{
    if (event.numBytes != 3)
        return false;
    const int status = event.data[0] & 0xf0;
    return status == 0x80 || status == 0x90 || (status == 0xb0 && event.data[1] == 123);
}

bool sameEvent(const juce::MidiMessageMetadata& a, const juce::MidiMessageMetadata& b) noexcept
{
    return a.samplePosition == b.samplePosition && a.numBytes == b.numBytes
           && std::memcmp(a.data, b.data, (size_t) a.numBytes) == 0;
}
} // namespace

BlockMidi::BlockMidi()
{
    for (auto* buffer : { &block, &shownNotes, &keyboardNotes, &chunkEvents })
        buffer->ensureSize((size_t) capacityBytes);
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

void BlockMidi::begin(const juce::MidiBuffer& incoming, int length) noexcept
{
    numSamples = std::max(0, length);
    block.clear();
    for (const auto event : incoming)
        add(block, event, clampToBlock(event.samplePosition));
}

void BlockMidi::mergeKeyboard(juce::MidiKeyboardState& keyboard, int channel, bool showsIncomingNotes) noexcept
{
    shownNotes.clear();
    if (showsIncomingNotes)
        for (const auto event : block)
            if (concernsKeyboard(event))
                add(shownNotes, event, event.samplePosition);

    keyboardNotes.clear();
    keyboardNotes.addEvents(shownNotes, 0, -1, 0);
    keyboard.processNextMidiBuffer(keyboardNotes, 0, std::max(1, numSamples), true);

    // The keyboard inserts its notes after the host's at the same position, so walking
    // both in order tells them apart.
    auto shown = shownNotes.cbegin();
    for (const auto event : keyboardNotes)
    {
        if (shown != shownNotes.cend() && sameEvent(event, *shown))
        {
            ++shown;
            continue;
        }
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
