/*
 * Feeds BlockMidi hand-made MIDI and checks what it gives back once a block is taken in, merged
 * with a keyboard state and cut into chunks. The tests keep one order of calls: begin() takes the
 * host's events and the block length, mergeKeyboard() may add keyboard notes, then events() or
 * chunk() is read. Results are reduced to position, channel and note number, so the expected lists
 * can be written out in full.
 */
#include "processor/BlockMidi.h"
#include "tests/support/realtime/ProbeSelfCheck.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct Event
{
    int position;
    int channel;
    int note;
    bool operator==(const Event&) const = default;
};

// Skips messages other than note-ons and note-offs and drops velocity and the on/off kind, so a
// note-on and a note-off of one key at one position compare equal.
std::vector<Event> notesIn(const juce::MidiBuffer& buffer)
{
    std::vector<Event> events;
    for (const auto event : buffer)
    {
        const auto message = event.getMessage();
        if (message.isNoteOnOrOff())
            events.push_back({ event.samplePosition, message.getChannel(), message.getNoteNumber() });
    }
    return events;
}

class BlockMidiTest : public ::testing::Test
{
protected:
    BlockMidi midi;
    juce::MidiKeyboardState display;
};

TEST_F(BlockMidiTest, ChunksHoldTheirOwnEventsTimedFromTheirStart)
{
    juce::MidiBuffer incoming;
    // Notes are 40 + position % 50: 99 gives 89, while 0, 100 and 250 give 40. Position 100 lies
    // on a chunk border and must land in the second chunk, at 0.
    for (const int position : { 0, 99, 100, 250, 299 })
        incoming.addEvent(juce::MidiMessage::noteOn(1, 40 + position % 50, 0.5f), position);
    midi.begin(incoming, 300);

    EXPECT_EQ(notesIn(midi.chunk(0, 100)), (std::vector<Event> { { 0, 1, 40 }, { 99, 1, 89 } }));
    EXPECT_EQ(notesIn(midi.chunk(100, 100)), (std::vector<Event> { { 0, 1, 40 } }));
    EXPECT_EQ(notesIn(midi.chunk(200, 100)), (std::vector<Event> { { 50, 1, 40 }, { 99, 1, 89 } }));
}

TEST_F(BlockMidiTest, EventsOutsideTheBlockAreHeldAtItsEdges)
{
    juce::MidiBuffer incoming;
    incoming.addEvent(juce::MidiMessage::noteOn(1, 60, 0.5f), -20);
    incoming.addEvent(juce::MidiMessage::noteOff(1, 60), 5000);
    midi.begin(incoming, 64);
    EXPECT_EQ(notesIn(midi.events()), (std::vector<Event> { { 0, 1, 60 }, { 63, 1, 60 } }));

    // A block of no samples keeps its events at its start.
    midi.begin(incoming, 0);
    EXPECT_EQ(notesIn(midi.chunk(0, 0)).size(), 2u);
}

TEST_F(BlockMidiTest, KeyboardNotesMoveToTheActiveChannel)
{
    struct Case
    {
        int activeChannel;
        int expectedChannel;
    };
    for (const auto c : { Case { 0, 1 }, Case { 1, 1 }, Case { 7, 7 }, Case { 16, 16 } })
    {
        juce::MidiKeyboardState keyboard;
        keyboard.noteOn(1, 64, 0.5f);
        // A new block drops the note of the case before, so one note is expected each time round.
        midi.begin({}, 128);
        midi.mergeKeyboard(keyboard, c.activeChannel, false);
        const auto notes = notesIn(midi.events());
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(notes[0].channel, c.expectedChannel) << "active channel " << c.activeChannel;
        EXPECT_EQ(notes[0].note, 64);
    }
}

TEST_F(BlockMidiTest, IncomingNotesShowOnTheDisplayKeyboardAndJoinTheBlockOnce)
{
    juce::MidiBuffer incoming;
    incoming.addEvent(juce::MidiMessage::noteOn(3, 70, 0.5f), 10);
    incoming.addEvent(juce::MidiMessage::noteOn(1, 64, 0.5f), 0);
    // The keyboard's own note, identical to a host note at the same position.
    display.noteOn(1, 64, 0.5f);
    midi.begin(incoming, 64);
    midi.mergeKeyboard(display, 0, true);

    EXPECT_TRUE(display.isNoteOn(3, 70));
    EXPECT_EQ(notesIn(midi.events()), (std::vector<Event> { { 0, 1, 64 }, { 0, 1, 64 }, { 10, 3, 70 } }));

    // The first merge used up the keyboard's own note, and host notes shown on the display must
    // not come back as keyboard notes, so two events are left.
    midi.begin(incoming, 64);
    midi.mergeKeyboard(display, 0, true);
    EXPECT_EQ(notesIn(midi.events()), (std::vector<Event> { { 0, 1, 64 }, { 10, 3, 70 } }));
}

TEST_F(BlockMidiTest, AFloodOfEventsFillsTheStorageWithoutGrowingIt)
{
    juce::MidiBuffer incoming;
    constexpr int flood = 9000;
    // Spreads the events over positions 0 to 511: the last is at 8999 * 512 / 9000 = 511.
    for (int i = 0; i < flood; ++i)
        incoming.addEvent(juce::MidiMessage::controllerEvent(1, 7, i % 128), i * 512 / flood);

    MORVEX_SKIP_WITHOUT_REALTIME_PROBE();
    RealtimeProbe::Recording recording;
    midi.begin(incoming, 512);
    midi.mergeKeyboard(display, 0, true);
    const auto& first = midi.chunk(0, 256);
    // Stopped before the checks, so that memory they may take is not counted.
    recording.stop();
    EXPECT_EQ(recording.heapCalls(), 0);
    EXPECT_GT(midi.events().getNumEvents(), 1000);
    EXPECT_LT(midi.events().getNumEvents(), flood);
    EXPECT_LE(first.getNumEvents(), midi.events().getNumEvents());
}
} // namespace
