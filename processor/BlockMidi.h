#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The MIDI of one audio block as the engine plays it: the host's events with their
// positions held inside the block, joined by the notes of the on-screen and audition
// keyboards moved to the active MIDI channel, and cut into the chunks the block is
// rendered in. The storage is sized at construction; an event that would not fit is
// dropped, so the audio thread never grows it.
class BlockMidi
{
public:
    static constexpr int capacityBytes = 1 << 16;

    BlockMidi();

    // Audio thread: starts a block of numSamples with the host's events.
    void begin(const juce::MidiBuffer& incoming, int numSamples) noexcept;

    // Audio thread: the keyboard's notes waiting since the last block join it. A channel
    // of 1 to 16 moves them there; 0 (every channel) leaves them as played. A keyboard
    // that shows incoming notes is told of the host's note messages in the same locked
    // call of the keyboard, so nothing played on it meanwhile is lost.
    void mergeKeyboard(juce::MidiKeyboardState& keyboard, int channel, bool showsIncomingNotes) noexcept;

    const juce::MidiBuffer& events() const noexcept { return block; }

    // Audio thread: the block's events in [start, start + length), timed from start.
    const juce::MidiBuffer& chunk(int start, int length) noexcept;

private:
    // Adds the event unless the target's storage is full.
    static void add(juce::MidiBuffer& target, const juce::MidiMessageMetadata& event, int position) noexcept;
    int clampToBlock(int position) const noexcept;

    juce::MidiBuffer block;
    juce::MidiBuffer shownNotes;    // the host's note messages handed to a keyboard
    juce::MidiBuffer keyboardNotes; // the same plus the keyboard's own notes
    juce::MidiBuffer chunkEvents;
    int numSamples = 0;
};
