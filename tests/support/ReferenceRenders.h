#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

/** The reference performance of the whole instrument: a factory patch plays a 16-key chord
    (under which the next factory patch loads) and then a melodic phrase with pitch wheel,
    channel pressure and the sustain pedal (under which the first patch loads again), at a
    given rate in blocks of a given size, on a fresh processor under scratch folders. The
    renders of one engine are kept as files and compared with those of a later one, so a
    change meant to keep the sound can be checked against every patch, rate and block size.
    Everything runs on the calling thread, which must be the message thread. */
class ReferenceRenders
{
public:
    struct Case
    {
        juce::File patch;
        double sampleRate;
        int blockSize;

        /** "<patch name>-<rate>-<block>.wav" */
        juce::String fileName() const;
    };

    /** Every factory patch in the folder at 44.1, 48 and 96 kHz in blocks of 64, 512 and 1000. */
    static std::vector<Case> casesFor (const juce::File& patchFolder);
    /** The patch files of a folder in name order. */
    static juce::Array<juce::File> patchesIn (const juce::File& patchFolder);

    /** The stereo output of the performance; empty when the patch cannot be read. */
    static juce::AudioBuffer<float> render (const Case& c);

    /** 32-bit float WAV, so the comparison sees every bit the engine produced. */
    static bool write (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate);
    static std::optional<juce::AudioBuffer<float>> read (const juce::File& file);

    /** The largest sample difference in dBFS (-infinity when equal); +infinity when the
        lengths or channel counts differ or either holds a non-finite sample. */
    static double peakDifferenceDb (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b);
};
