#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <variant>

// Renders a standard MIDI file through a complete processor playing a given patch file
// into a stereo WAV file, and times the processing: the whole instrument offline, for
// listening and as its benchmark. The processor runs under its own scratch folders, so a
// render never reads or writes the user's settings, library or patches.
class OfflineRenderer
{
public:
    struct Settings
    {
        juce::File midiFile;
        juce::File patchFile;
        juce::File outputFile;
        double sampleRate = 48000.0;
        int blockSize = 512;
        // Rendered after the last MIDI event, for release and effect tails.
        double tailSeconds = 2.0;
        // A MIDI file lasting longer is refused: a damaged delta time can ask for days.
        double maxMidiSeconds = 3600.0;
    };

    struct Result
    {
        juce::String error; // empty on success
        double renderedSeconds = 0.0;
        double processingSeconds = 0.0;

        bool succeeded() const { return error.isEmpty(); }
        // Seconds of audio per second of processing.
        double realTimeFactor() const { return processingSeconds > 0.0 ? renderedSeconds / processingSeconds : 0.0; }
    };

    // Message thread.
    static Result render(const Settings& settings);

    // Every track of a MIDI file merged into one sequence timed in seconds, or why the
    // file cannot be used: unreadable, a time division with a zero field, or longer
    // than maxSeconds.
    static std::variant<juce::MidiMessageSequence, juce::String> readMidiFile(const juce::File& file, double maxSeconds);
};
