#pragma once

#include <array>
#include <cstddef>

/** Chooses the sounding voice that a new note takes over when no allowed voice is free. The
    lowest and the highest note still held (key down or sustained) are protected, the highest
    given up before the lowest; otherwise the oldest voice already playing the note goes
    first, then the oldest released voice, the oldest voice without a key down, and the
    oldest unprotected voice. Fixed storage for the synthesiser's voices, no allocation.

    Voice is any type with the framework voice's wasStartedBefore, getCurrentlyPlayingNote,
    isPlayingButReleased and isKeyDown. */
template <typename Voice, size_t maxVoices = 16>
class VoiceStealPicker
{
public:
    /** Adds a voice that can play the note, keeping the candidates sorted oldest first.
        Candidates beyond the capacity are ignored. */
    void add (const Voice* voice) noexcept
    {
        if (count == maxVoices)
            return;

        size_t i = count++;
        for (; i > 0 && voice->wasStartedBefore (*byAge[i - 1]); --i)
            byAge[i] = byAge[i - 1];
        byAge[i] = voice;

        if (voice->isPlayingButReleased())
            return;

        const int note = voice->getCurrentlyPlayingNote();
        if (low == nullptr || note < low->getCurrentlyPlayingNote())
            low = voice;
        if (top == nullptr || note > top->getCurrentlyPlayingNote())
            top = voice;
    }

    /** The voice to steal for the note; null only when no candidate was added. */
    const Voice* pick (int note) const noexcept
    {
        // A single protected voice counts as the lowest note.
        const Voice* highest = (top == low) ? nullptr : top;
        const auto unprotected = [this, highest] (const Voice* v) { return v != low && v != highest; };

        if (auto* v = oldest ([note] (const Voice* c) { return c->getCurrentlyPlayingNote() == note; }))
            return v;
        if (auto* v = oldest ([&] (const Voice* c) { return unprotected (c) && c->isPlayingButReleased(); }))
            return v;
        if (auto* v = oldest ([&] (const Voice* c) { return unprotected (c) && ! c->isKeyDown(); }))
            return v;
        if (auto* v = oldest (unprotected))
            return v;
        return highest != nullptr ? highest : low;
    }

private:
    template <typename Predicate>
    const Voice* oldest (Predicate&& matches) const noexcept
    {
        for (size_t i = 0; i < count; ++i)
            if (matches (byAge[i]))
                return byAge[i];
        return nullptr;
    }

    std::array<const Voice*, maxVoices> byAge {};
    size_t count = 0;
    const Voice* low = nullptr;
    const Voice* top = nullptr;
};
