#pragma once

#include <juce_core/juce_core.h>
#include <atomic>

namespace vaxo
{
/** The processor's one tempo service: holds the tempo, tells its listeners when it
    changes, and turns times into texts (milliseconds or beat fractions) and back.
    The tempo and both modes are atomics: the audio thread writes the tempo while the
    message and host threads format and parse texts with it. */
class TimeUnit
{
public:
    /** Time modes; any other value means seconds. */
    static constexpr int beatsMode = 1;
    static constexpr int millisecondsMode = 2;

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void tempoChanged (float tempo) = 0;
    };

    TimeUnit() = default;

    /** Appended unless already listed. */
    void add_listener (Listener* listener) { listeners.add (listener); }
    void remove_listener (Listener* listener) { listeners.remove (listener); }
    bool has_listener (Listener* listener) const { return listeners.contains (listener); }

    /** Stores the tempo, then calls every listener, last registered first. */
    void set_tempo (double beatsPerMinute);
    double get_tempo() const noexcept { return tempo.load (std::memory_order_relaxed); }

    /** Sets the parse and the display mode together. */
    void set_time_mode (int mode) noexcept;
    int get_display_mode() const noexcept { return displayMode.load (std::memory_order_relaxed); }
    int get_parse_mode() const noexcept { return parseMode.load (std::memory_order_relaxed); }

    /** Writes at most maxChars characters plus a terminating zero (buffer of maxChars + 1). */
    void print_time (char* buffer, double seconds, int maxChars) const;
    /** Seconds described by a zero-terminated text; ok tells whether the text was valid. */
    double scan_time (const char* text, bool& ok) const;

private:
    void print_beats (char* text, size_t size, double seconds, int maxChars) const;
    double scan_beats (const char* text, bool& ok) const;

    std::atomic<int> parseMode { millisecondsMode };
    std::atomic<int> displayMode { millisecondsMode };
    std::atomic<double> tempo { 120.0 };
    juce::ListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE (TimeUnit)
};
} // namespace vaxo
