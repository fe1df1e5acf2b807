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

    // Audio thread: starts a block of numSamples with the host's events; the on-screen
    // keyboard is told of every incoming event so it shows notes played from outside.
    void begin(const juce::MidiBuffer& incoming, int numSamples, juce::MidiKeyboardState& display) noexcept;

    // Audio thread: the keyboard's notes waiting since the last block join it. A channel
    // of 1 to 16 moves them there; 0 (every channel) leaves them as played.
    void mergeKeyboard(juce::MidiKeyboardState& keyboard, int channel) noexcept;

    const juce::MidiBuffer& events() const noexcept { return block; }

    // Audio thread: the block's events in [start, start + length), timed from start.
    const juce::MidiBuffer& chunk(int start, int length) noexcept;

private:
    // Adds the event unless the block's storage is full.
    void add(juce::MidiBuffer& target, const juce::MidiMessageMetadata& event, int position) noexcept;
    int clampToBlock(int position) const noexcept;

    juce::MidiBuffer block;
    juce::MidiBuffer keyboardNotes;
    juce::MidiBuffer chunkEvents;
    int numSamples = 0;
};
