#pragma once

#include "engine/dsp/TimeUnit.h"
#include "engine/parameters/PendingFlag.h"

#include <atomic>

/** Carries tempo requests (made on any thread) to the tempo service on the audio thread,
    which applies the latest one at the start of its next block; and sets the time mode
    from the "DontTrackHostTempo" value. */
class TempoHandOver
{
public:
    explicit TempoHandOver (vaxo::TimeUnit& tempoService) : timeUnit (tempoService) {}

    /** Any thread: stores the tempo and flags it. */
    void requestTempo (float beatsPerMinute) noexcept
    {
        pendingTempo.store (beatsPerMinute, std::memory_order_relaxed);
        pending.store (true, std::memory_order_release);
    }

    /** Audio thread, start of a block: applies a flagged tempo, telling every tempo
        listener, last registered first. True when a tempo was applied. */
    bool applyPendingTempo()
    {
        if (! takePending (pending))
            return false;
        timeUnit.set_tempo ((double) pendingTempo.load (std::memory_order_relaxed));
        return true;
    }

    /** Value 0 shows and reads times as beat fractions, any other value as milliseconds. */
    void setTimeMode (float dontTrackHostTempo) noexcept
    {
        timeUnit.set_time_mode (dontTrackHostTempo == 0.0f ? vaxo::TimeUnit::beatsMode
                                                           : vaxo::TimeUnit::millisecondsMode);
    }

private:
    vaxo::TimeUnit& timeUnit;
    std::atomic<float> pendingTempo { 120.0f };
    std::atomic<bool> pending { false };
};
