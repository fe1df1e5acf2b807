/*
 * Renders audio through the whole processor and judges it by measurement: pitch from the spectrum,
 * loudness as a level in dB, and likeness as the level of the difference between two runs. The
 * ProcessorSound tests start from one simple open sound set up by the fixture and vary notes,
 * modes, block lengths and MIDI routing. The effect tests describe each run as a TailRun, which
 * renders on a processor of its own, so two runs differ in nothing but their fields. Measurements
 * of a sounding note start some way into the audio, past its onset.
 */
#include "engine/parameters/ParameterIDs.h"
#include "engine/parameters/StateNodes.h"
#include "tests/engine/dsp/SignalAnalysis.h"
#include "tests/processor/ProcessorRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
namespace Nodes = Constants::StateNodes;
namespace ID = ParameterIDs;

// The sample counts below rest on this rate: 48000 samples are one second and 4800 a tenth.
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

juce::MidiBuffer noteOn(int note, int channel = 1, int position = 0)
{
    juce::MidiBuffer midi;
    // The cast picks the overload that takes velocity as 0 to 127; the other one takes a float
    // from 0 to 1.
    midi.addEvent(juce::MidiMessage::noteOn(channel, note, (juce::uint8) 100), position);
    return midi;
}

juce::MidiBuffer noteOff(int note, int channel = 1)
{
    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::noteOff(channel, note), 0);
    return midi;
}

std::vector<double> channel(const juce::AudioBuffer<float>& audio, int c, int start, int length)
{
    // The two pointers form an iterator range, which widens the floats to double. The range start
    // to start + length must lie inside the buffer.
    return { audio.getReadPointer(c, start), audio.getReadPointer(c, start) + length };
}

// The frequency of the strongest spectral peak between 60 Hz and 2 kHz.
double strongestFrequency(const std::vector<double>& x)
{
    const auto spectrum = dsp_test::magnitude_spectrum(x);
    // The answer is a whole multiple of this width. For 16384 samples it is 48000 / 16384, about
    // 2.93 Hz, so middle C at 261.63 Hz comes out as bin 89, about 260.7 Hz.
    const double binWidth = rate / (double) x.size();
    size_t best = 0;
    for (size_t bin = (size_t) (60.0 / binWidth); bin < (size_t) (2000.0 / binWidth); ++bin)
        if (spectrum[bin] > spectrum[best])
            best = bin;
    return (double) best * binWidth;
}

double levelDb(const juce::AudioBuffer<float>& audio, int start, int length)
{
    // Averages the channels' RMS values before converting to dB. One silent channel therefore only
    // halves the figure, 0.1 and 0 giving 0.05, and a test that needs both sides has to check them
    // separately.
    double sum = 0.0;
    for (int c = 0; c < audio.getNumChannels(); ++c)
        sum += audio.getRMSLevel(c, start, length);
    return dsp_test::to_db(sum / audio.getNumChannels());
}

// A processor playing an open saw through the VCA, its table defaults otherwise.
class ProcessorSound : public ::testing::Test
{
protected:
    ProcessorSound()
    {
        set(ID::VCO1Amp, 1.0f);
        set(ID::VCFFreq, 16000.0f);
        set(ID::VCAEnvDepth, 1.0f);
        set(ID::VCAGain, 0.0f);
    }

    void set(const juce::String& id, float plainValue) { rig.setPlain(id, plainValue); }

    // Plays blocks of blockSize; the first block starts with the given MIDI.
    juce::AudioBuffer<float> play(int samples, juce::MidiBuffer first = {})
    {
        // Rounds up to whole blocks, so the result can be longer than asked for: 48000 samples
        // become 94 blocks, or 48128 samples.
        return rig.playMany((samples + blockSize - 1) / blockSize, blockSize, std::move(first));
    }

    ProcessorRig rig { rate, blockSize };
};

TEST_F(ProcessorSound, MiddleCSoundsAtItsPitchInBothChannels)
{
    const auto audio = play(48000, noteOn(60));
    ASSERT_TRUE(ProcessorRig::allFinite(audio));
    const auto left = channel(audio, 0, 16384, 16384);
    const double found = strongestFrequency(left);
    // A spectral bin is wider than the 2.6 Hz allowed below, so the peak serves only as the
    // starting point for a finer measurement.
    const double measured = dsp_test::measure_frequency(left, 8192, rate, found);
    EXPECT_NEAR(measured, 261.63, 261.63 * 0.01);
    EXPECT_GT(levelDb(audio, 16384, 16384), -40.0);
    // Looks at the right channel by itself, since the averaged level above could pass with that
    // side silent.
    EXPECT_GT(audio.getRMSLevel(1, 16384, 16384), 1e-3);
}
TEST_F(ProcessorSound, EveryKeyboardModeAndFilterModelSoundsThroughTheWholeChain)
{
    set(ID::DistortionState, 1.0f);
    set(ID::DelayState, 1.0f);
    set(ID::ReverbState, 1.0f);
    // All twelve combinations run on the same processor, so each one also has to cope with the
    // switch from the one before.
    for (int mode = 0; mode < 4; ++mode)
        for (int filter = 0; filter < 3; ++filter)
        {
            set(ID::KeyboardMode, (float) mode);
            set(ID::VCFType, (float) filter);
            set(ID::VCFFreq, 2000.0f);
            juce::MidiBuffer chord = noteOn(48);
            chord.addEvent(juce::MidiMessage::noteOn(1, 55, (juce::uint8) 90), 3);
            // The returned buffer is a copy, so the release blocks played next leave it untouched.
            const auto audio = play(12288, chord);
            play(512, noteOff(48));
            // Half a second for the notes to fade before the mode and filter change.
            play(24000, noteOff(55));
            EXPECT_TRUE(ProcessorRig::allFinite(audio)) << "mode " << mode << " filter " << filter;
            EXPECT_GT(levelDb(audio, 4096, 8192), -40.0) << "mode " << mode << " filter " << filter;
        }
}

TEST_F(ProcessorSound, LongBlocksSoundLikeShortOnes)
{
    // The reference has to be rendered first, because the loop replaces the fixture's processor.
    const double shortBlocks = levelDb(play(32768, noteOn(60)), 8192, 16384);
    for (const int length : { 8192, 16384 })
    {
        // Builds a new processor with default parameters, which is why the fixture's four settings
        // are made again.
        rig.prepareProcessor(length);
        set(ID::VCO1Amp, 1.0f);
        set(ID::VCFFreq, 16000.0f);
        set(ID::VCAEnvDepth, 1.0f);
        set(ID::VCAGain, 0.0f);
        // Goes to the rig directly, as the fixture's play would cut the audio into blocks of 512.
        // Both lengths fill the same 32768 samples, in four blocks or in two.
        const auto audio = rig.playMany(32768 / length, length, noteOn(60));
        EXPECT_TRUE(ProcessorRig::allFinite(audio)) << length;
        EXPECT_NEAR(levelDb(audio, 8192, 16384), shortBlocks, 0.5) << length;
        EXPECT_NEAR(dsp_test::measure_frequency(channel(audio, 0, 8192, 16384), 8192, rate, 261.63), 261.63, 2.6)
            << length;
    }
}

TEST_F(ProcessorSound, KeyboardNotesPlayOnTheActiveMidiChannel)
{
    rig->getUserSettings()->setProperty(Nodes::ActiveMIDIChannel, 5, nullptr);

    // The host's notes on another channel are not for this instrument.
    EXPECT_LT(levelDb(play(8192, noteOn(60, 1)), 0, 8192), -120.0);
    play(24000, noteOff(60, 1));

    // The key is pressed on channel 1 although the instrument listens to 5; notes from the
    // on-screen keyboards have to sound all the same.
    rig->getKeyboardState().noteOn(1, 62, 0.8f);
    EXPECT_GT(levelDb(play(8192), 2048, 6144), -40.0);
    rig->getKeyboardState().noteOff(1, 62, 0.0f);
    // A second of release, so that the audition note below is not credited with what is left of
    // this one.
    play(48000);

    rig->getPatchManager()->auditionKeyboardState.noteOn(1, 60, 0.5f);
    EXPECT_GT(levelDb(play(8192), 2048, 6144), -40.0);
}

TEST_F(ProcessorSound, LearnedControllerSetsItsParameterUntilCleared)
{
    auto& learn = rig->getMidiCCManager();
    learn.setFocussedParam(ID::VCFFreq);
    learn.mappingTree.setProperty(Nodes::MidiLearn, true, nullptr);
    juce::MidiBuffer learning;
    learning.addEvent(juce::MidiMessage::controllerEvent(1, 74, 10), 0);
    play(512, learning);
    // The mapping is made on the message thread, so it has to be pumped before learning is
    // switched off.
    ProcessorRig::pumpMessages(20);
    learn.mappingTree.setProperty(Nodes::MidiLearn, false, nullptr);
    // Moves the parameter away from the top, so that the jump to 1.0 can only come from the
    // controller.
    rig.setNormalised(ID::VCFFreq, 0.25f);

    juce::MidiBuffer fullyOpen;
    fullyOpen.addEvent(juce::MidiMessage::controllerEvent(1, 74, 127), 100);
    // No pumping here: a learned controller takes effect within the block, and 127 maps to 127 /
    // 127 = 1.0.
    play(512, fullyOpen);
    EXPECT_FLOAT_EQ(rig.normalised(ID::VCFFreq), 1.0f);

    learn.removeMapping(ID::VCFFreq);
    rig.setNormalised(ID::VCFFreq, 0.25f);
    play(512, fullyOpen);
    EXPECT_FLOAT_EQ(rig.normalised(ID::VCFFreq), 0.25f);
}

// A short note into the delay or the reverb, then what follows, with or without a patch
// load at the note's release, and with or without another key held then; each run on a fresh
// processor, so runs can be compared sample by sample.
struct TailRun
{
    // Callers fill these fields by position, as in TailRun { true, true, false, true } for a held
    // key without a load, so their order must stay.
    bool delay = false;
    bool reverb = false;
    bool loadPatch = false;
    bool holdKey = false;
    int controllerAtRelease = -1; // sent with the note-off when set

    juce::AudioBuffer<float> play() const
    {
        // The patch lists no parameter values and is written before the processor is built.
        ProcessorRig rig { rate, blockSize, [] { ProcessorRig::writeFactoryPatch("Same Sound", {}); } };
        const auto set = [&rig](const juce::String& id, float plainValue) { rig.setPlain(id, plainValue); };
        set(ID::VCO1Amp, 1.0f);
        set(ID::VCFFreq, 16000.0f);
        set(ID::VCAEnvDepth, 1.0f);
        set(ID::VCAGain, 0.0f);
        set(ID::ADSRRelease, 0.01f);
        set(ID::DistortionState, 0.0f);
        set(ID::DelayState, delay ? 1.0f : 0.0f);
        rig.setNormalised(ID::DelayAmount, 0.8f);
        set(ID::DelayFeedback, 0.5f);
        set(ID::DelayTimeL, 0.5f);
        set(ID::DelayTimeR, 0.5f);
        set(ID::ReverbState, reverb ? 1.0f : 0.0f);
        set(ID::ReverbMix, 0.5f);

        // Ten blocks are 5120 samples, so the key is down for about 107 ms and the effects have
        // something to repeat.
        rig.playMany(10, blockSize, noteOn(60));
        auto release = noteOff(60);
        // Goes in behind the note-off at the same position. The new key is thus already down when
        // the patch load follows this block.
        if (holdKey)
            release.addEvent(juce::MidiMessage::noteOn(1, 72, (juce::uint8) 100), 0);
        if (controllerAtRelease >= 0)
            release.addEvent(juce::MidiMessage::controllerEvent(1, controllerAtRelease, 0), 0);
        rig.play(blockSize, release);
        if (loadPatch)
            rig->getPatchManager()->loadPatch(
                juce::File(Paths::getPathToPresetsFolder()).getChildFile("Same Sound.xml").getFullPathName());
        // Only what comes after the release block is returned: 51200 samples, a little over a
        // second.
        return rig.playMany(100, blockSize);
    }
};

double tailLevelDb(const juce::AudioBuffer<float>& audio)
{
    // From a tenth of a second on, when the voice has died away.
    return levelDb(audio, 4800, audio.getNumSamples() - 4800);
}

double differenceDb(const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    // Subtracts b from a copy of a, so equal runs leave silence. Both need two channels and the
    // same length.
    juce::AudioBuffer<float> difference(a);
    for (int c = 0; c < 2; ++c)
        difference.addFrom(c, 0, b, c, 0, b.getNumSamples(), -1.0f);
    return levelDb(difference, 0, difference.getNumSamples());
}

TEST(ProcessorEffectTails, DelayAndReverbAreHeardOnlyWhenOn)
{
    struct Case
    {
        bool delay, reverb, heard;
    };
    for (const auto c : { Case { false, false, false }, Case { true, false, true }, Case { false, true, true },
                          Case { true, true, true } })
    {
        // The fields not named stay at their defaults, so there is no patch load, held key or
        // controller.
        const double level = tailLevelDb(TailRun { c.delay, c.reverb }.play());
        if (c.heard)
            EXPECT_GT(level, -40.0) << "delay " << c.delay << ", reverb " << c.reverb;
        else
            EXPECT_LT(level, -120.0);
    }
}

TEST(ProcessorEffectTails, PatchChangeClearsTheTailsOnlyWhenNoKeyIsHeld)
{
    const auto ringing = TailRun { true, true }.play();
    const auto cleared = TailRun { true, true, true }.play();
    // 60 dB is a factor of a thousand in amplitude, far more than a slightly weaker tail could
    // explain.
    EXPECT_LT(tailLevelDb(cleared), tailLevelDb(ringing) - 60.0);

    // With a key down the load changes nothing of what is heard.
    const auto held = TailRun { true, true, false, true }.play();
    const auto heldThroughLoad = TailRun { true, true, true, true }.play();
    // The held run must be audible first, or the small difference required below would prove
    // nothing.
    EXPECT_GT(tailLevelDb(held), -40.0);
    EXPECT_LT(differenceDb(held, heldThroughLoad), tailLevelDb(held) - 60.0);
}

TEST(ProcessorEffectTails, AllSoundOffClearsTheTailsAtTheNextBlockAndAllNotesOffKeepsThem)
{
    const auto ringing = TailRun { true, true }.play();
    // Controllers 120 and 123 are MIDI's all sound off and all notes off. They go out with the
    // note-off, one block before the returned audio begins.
    const auto soundOff = TailRun { true, true, false, false, 120 }.play();
    const auto notesOff = TailRun { true, true, false, false, 123 }.play();
    EXPECT_GT(tailLevelDb(ringing), -40.0);
    EXPECT_LT(tailLevelDb(soundOff), tailLevelDb(ringing) - 60.0);
    // Compares the signals and not just their levels, so all notes off has to leave the tail as it
    // was, sample for sample, to within a thousandth of its amplitude.
    EXPECT_LT(differenceDb(ringing, notesOff), tailLevelDb(ringing) - 60.0);
}
} // namespace
