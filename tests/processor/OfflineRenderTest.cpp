/*
 * Renders a short phrase through OfflineRenderer and checks the WAV that comes out, the inputs it
 * refuses and the command-line tool built on it. The fixture writes a MIDI file and an audible
 * patch into a scratch folder, and each test hands their paths to the renderer in a Settings
 * value. Successful renders are read back from disk; refused ones must give an error and leave no
 * output file behind. The tool's tests are compiled only when the build supplies its path.
 */
#include "engine/parameters/ParameterIDs.h"
#include "processor/OfflineRenderer.h"
#include "tests/engine/dsp/SignalAnalysis.h"
#include "tests/processor/ProcessorRig.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <iostream>
#include <vector>

namespace
{
class OfflineRender : public ::testing::Test
{
protected:
    OfflineRender()
    {
        // Half a second of middle C at 120 beats per minute, 960 ticks per beat.
        juce::MidiMessageSequence track;
        track.addEvent(juce::MidiMessage::tempoMetaEvent(500000), 0.0);
        track.addEvent(juce::MidiMessage::noteOn(1, 60, (juce::uint8) 100), 0.0);
        // 960 ticks are one beat, and a beat lasts 500000 microseconds, so the key goes up after
        // 0.5 s.
        track.addEvent(juce::MidiMessage::noteOff(1, 60), 960.0);
        // Links the note-off to its note-on, which adding the events one by one does not do.
        track.updateMatchedPairs();
        juce::MidiFile file;
        file.setTicksPerQuarterNote(960);
        file.addTrack(track);
        juce::FileOutputStream stream(midiFile);
        // A constructor cannot use the ASSERT macros, which return a value-less result, so a
        // failed write is only recorded here. The stream is closed when the constructor ends,
        // before a test reads the file.
        EXPECT_TRUE(stream.openedOk() && file.writeTo(stream));

        // An open saw through the VCA; the table's defaults are silent.
        Morvex3AudioProcessor values;
        // A patch stores normalised values, so the plain ones are converted through the
        // parameter's own range: 16000 for the filter is the top of its range and becomes 1.
        const auto normalised = [&values](const juce::String& id, float plain) {
            return (double) values.getValueTreeState().getParameter(id)->convertTo0to1(plain);
        };
        patchFile = ProcessorRig::writeFactoryPatch("Render Patch",
                                                    { { ParameterIDs::VCO1Amp, normalised(ParameterIDs::VCO1Amp, 1.0f) },
                                                      { ParameterIDs::VCFFreq, normalised(ParameterIDs::VCFFreq, 16000.0f) },
                                                      { ParameterIDs::VCAEnvDepth, normalised(ParameterIDs::VCAEnvDepth, 1.0f) },
                                                      { ParameterIDs::VCAGain, normalised(ParameterIDs::VCAGain, 0.0f) } });
    }

    // The rendered file, or an empty buffer when it cannot be read.
    juce::AudioBuffer<float> readOutput(double& rate) const
    {
        // The reader takes over the stream; the true argument has the format delete it if no
        // reader can be made.
        std::unique_ptr<juce::AudioFormatReader> reader(
            juce::WavAudioFormat().createReaderFor(outputFile.createInputStream().release(), true));
        // The caller's rate stays as it was, 0 in these tests, so a missing file also fails the
        // rate check.
        if (reader == nullptr)
            return {};
        rate = reader->sampleRate;
        juce::AudioBuffer<float> audio((int) reader->numChannels, (int) reader->lengthInSamples);
        reader->read(&audio, 0, audio.getNumSamples(), 0, true, true);
        return audio;
    }

    // Comes first because the file members below take their paths from it, and members are
    // initialised in the order they are declared.
    ProcessorScratch scratch;
    juce::File midiFile = scratch.scratch.file("phrase.mid");
    juce::File patchFile;
    juce::File outputFile = scratch.scratch.file("phrase.wav");
};

TEST_F(OfflineRender, RendersTheFileWithItsTailIntoAStereoWav)
{
    // The phrase of 0.5 s and a tail of 0.25 s make 0.75 s, or 33075 samples. In blocks of 300
    // that is 110 full blocks and 75 samples over, so the short last block is tested too.
    OfflineRenderer::Settings settings { midiFile, patchFile, outputFile, 44100.0, 300, 0.25 };
    const auto result = OfflineRenderer::render(settings);
    ASSERT_TRUE(result.succeeded()) << result.error;
    EXPECT_GT(result.realTimeFactor(), 0.0);
    EXPECT_NEAR(result.renderedSeconds, 0.75, 1e-3);

    double rate = 0.0;
    const auto audio = readOutput(rate);
    EXPECT_EQ(rate, 44100.0);
    EXPECT_EQ(audio.getNumChannels(), 2);
    EXPECT_EQ(audio.getNumSamples(), (int) std::ceil(0.75 * 44100.0));
    EXPECT_TRUE(ProcessorRig::allFinite(audio));

    // Middle C while the key is down.
    std::vector<double> held(audio.getReadPointer(0, 4096), audio.getReadPointer(0, 4096) + 16384);
    // The tolerance of 2.6 Hz is about one per cent, less than half a semitone.
    EXPECT_NEAR(dsp_test::measure_frequency(held, 8192, 44100.0, 261.63), 261.63, 2.6);
    // The pitch was measured on the left channel, so the level is taken from the right one to show
    // that both carry sound.
    EXPECT_GT(audio.getRMSLevel(1, 4096, 16384), 1e-2);
}

TEST_F(OfflineRender, UnreadableInputsAreReportedAndWriteNothing)
{
    const auto notMidi = scratch.scratch.file("not.mid");
    notMidi.replaceWithText("plain text");
    const auto notPatch = scratch.scratch.file("not.xml");
    notPatch.replaceWithText("<nothing/>");

    // One bad item at a time: the MIDI file, the patch, then a block size of 0 with both files
    // good. The cases share one output path, so a file written by any of them would be noticed.
    for (const auto& settings : { OfflineRenderer::Settings { notMidi, patchFile, outputFile },
                                  OfflineRenderer::Settings { midiFile, notPatch, outputFile },
                                  OfflineRenderer::Settings { midiFile, patchFile, outputFile, 48000.0, 0 } })
    {
        const auto result = OfflineRenderer::render(settings);
        EXPECT_FALSE(result.succeeded());
        EXPECT_FALSE(outputFile.exists());
    }
}

// A header and one track whose events are the given bytes.
juce::File writeMidiBytes(const juce::File& file, juce::uint16 division, std::initializer_list<juce::uint8> events)
{
    juce::MemoryOutputStream out;
    out.write("MThd", 4);
    // The header's length: three 16-bit fields follow, for format, number of tracks and time
    // division.
    out.writeIntBigEndian(6);
    out.writeShortBigEndian(0);
    out.writeShortBigEndian(1);
    // The cast keeps the bit pattern, so a division with its top bit set, such as 0xe700, is
    // written unchanged although the number turns negative.
    out.writeShortBigEndian((short) division);
    out.write("MTrk", 4);
    // Taken from the list itself, so the stated track length matches the bytes that follow.
    out.writeIntBigEndian((int) events.size());
    for (const auto b : events)
        out.writeByte((char) b);
    file.replaceWithData(out.getData(), out.getDataSize());
    return file;
}

TEST_F(OfflineRender, RefusesMidiFilesTooLongOrWithAnUnusableTimeDivision)
{
    // 0x0fffffff ticks at 96 a beat: about 16 days.
    const auto huge = writeMidiBytes(scratch.scratch.file("huge.mid"), 96,
                                     { 0xff, 0xff, 0xff, 0x7f, 0x90, 60, 100, 0x00, 0xff, 0x2f, 0x00 });
    const auto noFrames = writeMidiBytes(scratch.scratch.file("smpte.mid"), 0xe700, // 25 frames, no ticks
                                         { 0x00, 0x90, 60, 100, 0x10, 0x80, 60, 0, 0x00, 0xff, 0x2f, 0x00 });
    // A division of 0 leaves no number of ticks per beat to divide by, so no event could be given
    // a time.
    const auto noTicks = writeMidiBytes(scratch.scratch.file("zero.mid"), 0,
                                        { 0x00, 0x90, 60, 100, 0x10, 0x80, 60, 0, 0x00, 0xff, 0x2f, 0x00 });
    OfflineRenderer::Settings shortLimit { midiFile, patchFile, outputFile };
    shortLimit.maxMidiSeconds = 0.4; // the fixture's phrase lasts half a second

    const struct
    {
        // The message is only a part of the expected error. It tells a refusal for the right
        // reason from some other failure.
        OfflineRenderer::Settings settings;
        const char* message;
    } cases[] = {
        { { huge, patchFile, outputFile }, "more than the limit of 3600 s" },
        { { noFrames, patchFile, outputFile }, "time division is unusable" },
        { { noTicks, patchFile, outputFile }, "time division is unusable" },
        { shortLimit, "more than the limit of 0.4 s" },
    };
    for (const auto& c : cases)
    {
        const auto result = OfflineRenderer::render(c.settings);
        EXPECT_TRUE(result.error.contains(c.message)) << result.error;
        EXPECT_FALSE(outputFile.exists());
    }

    // The limit is inclusive: a phrase of exactly 0.5 s passes. This also shows that the refusal
    // at 0.4 came from the limit and not from the files.
    shortLimit.maxMidiSeconds = 0.5;
    EXPECT_TRUE(OfflineRenderer::render(shortLimit).succeeded());
}

TEST_F(OfflineRender, RendersWithoutTouchingTheUsersFolders)
{
    // The fixture's own processor left one behind.
    ASSERT_TRUE(scratch.propertiesFile().deleteFile());
    // The properties file is known to be gone at this point, so one found afterwards would have
    // been made by the render.
    ASSERT_TRUE(OfflineRenderer::render({ midiFile, patchFile, outputFile, 48000.0, 512, 0.1 }).succeeded());
    EXPECT_FALSE(scratch.propertiesFile().exists());
}

#ifdef MORVEX_RENDER_TOOL_PATH
TEST_F(OfflineRender, ToolPrintsTheRealTimeFactor)
{
    juce::ChildProcess tool;
    // Each list entry stays one argument, so paths with spaces in them reach the tool whole.
    ASSERT_TRUE(tool.start(juce::StringArray { MORVEX_RENDER_TOOL_PATH, midiFile.getFullPathName(),
                                               patchFile.getFullPathName(), outputFile.getFullPathName(), "48000",
                                               "256" }));
    // Reading goes on until the tool closes its output. Doing this before the wait keeps the tool
    // from stalling on a full pipe.
    const auto printed = tool.readAllProcessOutput();
    // Until the tool has been reaped, the framework reports exit code 0 whatever the tool returns.
    ASSERT_TRUE(tool.waitForProcessToFinish(60000));
    RecordProperty("render_tool", printed.trim().toStdString());
    std::cout << printed;
    EXPECT_EQ(tool.getExitCode(), 0u) << printed;
    EXPECT_TRUE(printed.contains("real-time factor")) << printed;
    double rate = 0.0;
    const auto audio = readOutput(rate);
    EXPECT_EQ(rate, 48000.0);
    // No tail is given on the command line, so the 0.5 s phrase is followed by the tool's own 2 s:
    // 120000 samples in all.
    EXPECT_EQ(audio.getNumSamples(), (int) std::ceil(2.5 * 48000.0));
}

TEST_F(OfflineRender, ToolRefusesALongFileUnlessTheLimitIsRaised)
{
    const auto run = [this](juce::StringArray extra) {
        juce::ChildProcess tool;
        extra.insert(0, MORVEX_RENDER_TOOL_PATH);
        // The order becomes program, options, files, whatever options the caller passes.
        extra.addArray({ midiFile.getFullPathName(), patchFile.getFullPathName(), outputFile.getFullPathName() });
        // The lambda returns a value, which rules out the ASSERT macros here.
        EXPECT_TRUE(tool.start(extra));
        const auto printed = tool.readAllProcessOutput();
        EXPECT_TRUE(tool.waitForProcessToFinish(60000));
        return std::make_pair(tool.getExitCode(), printed);
    };

    // 0.25 s is half the phrase's length. This run has to come first, as the second one creates
    // the output file whose absence is checked here.
    const auto [refusedCode, refusal] = run({ "--max-seconds", "0.25" });
    EXPECT_NE(refusedCode, 0u);
    EXPECT_TRUE(refusal.contains("more than the limit of 0.25 s")) << refusal;
    EXPECT_FALSE(outputFile.exists());

    const auto [code, printed] = run({ "--max-seconds", "7200" });
    EXPECT_EQ(code, 0u) << printed;
    EXPECT_TRUE(outputFile.existsAsFile());
}
#endif
} // namespace
