/*
 * Measures how far the vibrato moves the pitch of the first oscillator and of the sub oscillator,
 * and checks that a rendered sound survives being written as a WAV file. The vibrato tests set
 * rate and depth, hold note 69 and pass the audio to frequencySwing, which returns the lowest and
 * highest local pitch.
 */
#include "tests/engine/voice/SynthTestRig.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace
{
namespace ID = ParameterIDs;
constexpr int polyMode = 3;
} // namespace

class SynthVibrato : public SynthTestRig
{
protected:
    // Lowest and highest local frequency of the tone near f, over windows of 960 samples.
    static std::pair<double, double> frequencySwing (const juce::AudioBuffer<float>& b, double f)
    {
        const auto x = mono (b);
        double low = 1e9, high = 0.0;
        // Windows of 1920 samples start every 960, so neighbours overlap by half. A vibrato cycle
        // of 0.5 s is 24000 samples, or 25 steps. Audio shorter than one window leaves low and
        // high at their starting values.
        for (size_t start = 0; start + 1920 <= x.size(); start += 960)
        {
            const std::vector<double> span (x.begin() + (std::ptrdiff_t) start, x.begin() + (std::ptrdiff_t) start + 1920);
            const double local = dsp_test::measure_frequency (span, 960, fs, f);
            low = std::min (low, local);
            high = std::max (high, local);
        }
        return { low, high };
    }
};

TEST_F (SynthVibrato, DepthSwingsEveryOscillatorByItsOctaveFraction)
{
    prepare (polyMode);
    h.set (ID::PPCLfoRate, 1.0f);              // one beat: 0.5 s at 120 BPM
    h.set (ID::PPCLfoDepth, 1.0f / 12.0f);     // a semitone each way
    h.render (512);
    play ({ on (69) }, 4800);

    const auto [low, high] = frequencySwing (play ({}, 96000), 440.0);
    std::printf ("vibrato of a semitone on 440 Hz: %.2f .. %.2f Hz (expected %.2f .. %.2f)\n", low, high,
                 440.0 * std::pow (2.0, -1.0 / 12.0), 440.0 * std::pow (2.0, 1.0 / 12.0));
    // A semitone up is a ratio of 1.0595. Each window averages over the crest and reads slightly
    // short of it, hence the tolerance.
    EXPECT_NEAR (high / 440.0, std::pow (2.0, 1.0 / 12.0), 0.004);
    EXPECT_NEAR (low / 440.0, std::pow (2.0, -1.0 / 12.0), 0.004);

    h.set (ID::PPCLfoDepth, 0.0f);
    h.render (4800);
    EXPECT_NEAR (fundamental (play ({}, 32768)), 440.0, 0.05);
}

TEST_F (SynthVibrato, SubOscillatorFollowsTheVibratoToo)
{
    prepare (polyMode);
    h.set (ID::VCO1Amp, 0.0f);
    h.set (ID::SubOscAmp, 1.0f);
    h.set (ID::PPCLfoRate, 1.0f);
    h.set (ID::PPCLfoDepth, 1.0f / 12.0f);
    h.render (512);
    play ({ on (69) }, 4800);

    const auto audio = play ({}, 96000);
    // The sub's pitch is measured rather than assumed, and serves as the centre for the search.
    const double sub = fundamental (play ({}, 32768));
    const auto [low, high] = frequencySwing (audio, sub);
    // A semitone each way spans two in total, a ratio of 1.122; at least one and a half, 1.091,
    // must show.
    EXPECT_GT (high / low, std::pow (2.0, 1.5 / 12.0));
}

TEST (SynthHarness, WritesWhatItRendersAsAWavFile)
{
    SynthRenderHarness h;
    h.set (ParameterIDs::KeyboardMode, 3.0f);
    h.set (ParameterIDs::VCO1Amp, 1.0f);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 57, (juce::uint8) 100), 0);
    const auto audio = h.render (midi, 9600);

    const auto file = juce::File::createTempFile (".wav");
    ASSERT_TRUE (h.writeWav (file, audio));
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->sampleRate, 48000.0);
    EXPECT_EQ (reader->numChannels, 2u);
    EXPECT_EQ (reader->lengthInSamples, 9600);
    juce::AudioBuffer<float> back (2, 9600);
    reader->read (&back, 0, 9600, 0, true, true);
    // The reader owns the file stream, so it goes first; some platforms refuse to delete an open
    // file.
    reader.reset();
    file.deleteFile();
    for (int i = 4800; i < 9600; i += 97)
        EXPECT_EQ (back.getSample (0, i), audio.getSample (0, i));
    // Keeps the comparison above from passing on silence.
    EXPECT_GT (audio.getRMSLevel (0, 4800, 4800), 0.01f);
}
