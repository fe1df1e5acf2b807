#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

/** The keys held on the synthesiser's keyboard, oldest first, one entry per note number. A
    repeated note-on of a held note moves it to the newest place with its new velocity and
    channel; a release removes it. Fixed storage, so the audio thread never allocates. */
class HeldNotes
{
public:
    static constexpr int capacity = 128;

    struct Note
    {
        int channel = 0;
        int note = 0;
        float velocity = 0.0f; // MIDI velocity / 127
    };

    HeldNotes() noexcept;

    /** Notes outside 0 .. 127 are ignored. */
    void press (int channel, int note, float velocity) noexcept;
    void release (int note) noexcept;
    void clear() noexcept;

    bool contains (int note) const noexcept;
    int size() const noexcept { return count; }
    bool isEmpty() const noexcept { return count == 0; }
    /** The most recent held note; only while not empty. */
    const Note& newest() const noexcept { return entries[(std::size_t) newestIndex]; }

    /** Calls f (const Note&) for every held note, oldest first. */
    template <typename Function>
    void forEachOldestFirst (Function&& f) const
    {
        for (int i = oldestIndex; i != none; i = entries[(std::size_t) i].newer)
            f (static_cast<const Note&> (entries[(std::size_t) i]));
    }

private:
    static constexpr int16_t none = -1;

    // A doubly linked list threaded through the slots, one slot per note number.
    struct Entry : Note
    {
        int16_t older = none;
        int16_t newer = none;
        bool held = false;
    };

    void unlink (int note) noexcept;

    std::array<Entry, capacity> entries {};
    int16_t oldestIndex = none;
    int16_t newestIndex = none;
    int count = 0;
};
