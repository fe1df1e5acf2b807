/*
 * Plays a MIDI file through a processor of its own, block by block as a host would, and writes the
 * sound to a 24-bit stereo WAV file. Settings and MIDI are checked first; then the scratch
 * folders, the processor with its patch and the writer are set up in that order, so a bad input is
 * reported before the output file is touched. Each event lands at its rounded sample position, and
 * the measured time covers the processBlock calls alone.
 */
#include "processor/OfflineRenderer.h"

#include "processor/Paths.h"
#include "processor/PluginProcessor.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>

namespace
{
constexpr int outputBits = 24;

// A folder of its own under the temporary folder, removed afterwards.
class ScratchRoots
{
public:
    ScratchRoots()
        : folder(juce::File::getSpecialLocation(juce::File::tempDirectory)
                     .getChildFile("morvex-render-" + juce::Uuid().toString())),
          roots({ folder.getChildFile("user"), folder.getChildFile("machine") })
    {
    }
    // The body runs before the members are destroyed, so the folder is deleted while roots still
    // exists.
    ~ScratchRoots() { folder.deleteRecursively(); }

private:
    // Declared before roots, whose initialiser reads it.
    juce::File folder;
    Paths::ScopedRoots roots;
};

std::unique_ptr<juce::AudioFormatWriter> openWavWriter(const juce::File& file, double sampleRate)
{
    // A JUCE output stream opens an existing file at its end, so without this the new WAV would be
    // appended to the old one.
    file.deleteFile();
    auto stream = file.createOutputStream();
    if (stream == nullptr)
        return {};
    std::unique_ptr<juce::AudioFormatWriter> writer(
        juce::WavAudioFormat().createWriterFor(stream.get(), sampleRate, 2, outputBits, {}, 0));
    if (writer != nullptr)
        stream.release(); // the writer owns it now
    return writer;
}
} // namespace

std::variant<juce::MidiMessageSequence, juce::String> OfflineRenderer::readMidiFile(const juce::File& file,
                                                                                    double maxSeconds)
{
    juce::FileInputStream stream(file);
    juce::MidiFile midi;
    if (! stream.openedOk() || ! midi.readFrom(stream))
        return "cannot read the MIDI file " + file.getFullPathName();

    // Ticks per quarter note, or frames per second (negated) and ticks per frame.
    const auto division = midi.getTimeFormat();
    // Either zero would become a divisor in the conversion to seconds. In the frame form the low
    // byte holds the ticks: 0xE728 is 25 frames of 40 ticks, and 0xE700 is refused.
    if (division == 0 || (division < 0 && (division & 0xff) == 0))
        return "the MIDI file's time division is unusable";

    // Converted before merging, while the file still has its tracks, because tempo events may sit
    // in another track than the notes they time.
    midi.convertTimestampTicksToSeconds();
    juce::MidiMessageSequence merged;
    for (int track = 0; track < midi.getNumTracks(); ++track)
        merged.addSequence(*midi.getTrack(track), 0.0);
    merged.sort();

    const double length = merged.getNumEvents() > 0 ? merged.getEndTime() : 0.0;
    if (! std::isfinite(length) || length > maxSeconds)
        return "the MIDI file lasts " + juce::String(length) + " s, more than the limit of " + juce::String(maxSeconds)
               + " s";
    return merged;
}

OfflineRenderer::Result OfflineRenderer::render(const Settings& settings)
{
    Result result;
    if (settings.sampleRate < 8000.0 || settings.sampleRate > 384000.0 || settings.blockSize < 1
        || settings.blockSize > 65536 || ! (settings.tailSeconds >= 0.0 && settings.tailSeconds <= 3600.0)
        || ! (settings.maxMidiSeconds >= 0.0 && std::isfinite(settings.maxMidiSeconds)))
    {
        result.error = "sample rate, block size, tail or length limit out of range";
        return result;
    }

    const auto read = readMidiFile(settings.midiFile, settings.maxMidiSeconds);
    if (const auto* error = std::get_if<juce::String>(&read))
    {
        result.error = *error;
        return result;
    }
    const auto* sequence = &std::get<juce::MidiMessageSequence>(read);

    // Declared before the processor, so the scratch roots exist when it is constructed and outlast
    // its destruction.
    const ScratchRoots scratch;
    Morvex3AudioProcessor processor;
    const auto patchPath = settings.patchFile.getFullPathName();
    processor.getPatchManager()->loadPatch(patchPath);
    if (processor.getPatchManager()->currentPatchPath != patchPath)
    {
        result.error = "cannot read the patch file " + patchPath;
        return result;
    }

    auto writer = openWavWriter(settings.outputFile, settings.sampleRate);
    if (writer == nullptr)
    {
        result.error = "cannot write " + settings.outputFile.getFullPathName();
        return result;
    }

    // Sets the rate and block size the processor reports about itself, which calling prepareToPlay
    // directly does not do.
    processor.setRateAndBufferSizeDetails(settings.sampleRate, settings.blockSize);
    processor.prepareToPlay(settings.sampleRate, settings.blockSize);

    const double lastEvent = sequence->getNumEvents() > 0 ? sequence->getEndTime() : 0.0;
    // An end at 1.5 s plus a 2 s tail at 48000 Hz gives 168000 samples: 328 blocks of 512 and a
    // last one of 64.
    const auto totalSamples = (juce::int64) std::ceil((lastEvent + settings.tailSeconds) * settings.sampleRate);
    juce::AudioBuffer<float> buffer(2, settings.blockSize);
    juce::MidiBuffer midi;
    int nextEvent = 0;
    juce::int64 processingTicks = 0;

    for (juce::int64 start = 0; start < totalSamples; start += settings.blockSize)
    {
        const int length = (int) std::min<juce::int64>(settings.blockSize, totalSamples - start);
        midi.clear();
        // nextEvent carries over between blocks. At 48000 Hz and 512 samples, an event at 0.02 s
        // is sample 960: the first block stops at it, the second adds it at offset 448.
        for (; nextEvent < sequence->getNumEvents(); ++nextEvent)
        {
            const auto& message = sequence->getEventPointer(nextEvent)->message;
            const auto position = (juce::int64) std::llround(message.getTimeStamp() * settings.sampleRate);
            if (position >= start + length)
                break;
            // Meta events (tempo, names, end of track) are the file's, not the instrument's.
            if (! message.isMetaEvent())
                midi.addEvent(message, (int) std::max<juce::int64>(0, position - start));
        }

        buffer.setSize(2, length, false, false, true);
        const auto before = juce::Time::getHighResolutionTicks();
        processor.processBlock(buffer, midi);
        processingTicks += juce::Time::getHighResolutionTicks() - before;

        if (! writer->writeFromAudioSampleBuffer(buffer, 0, length))
        {
            result.error = "cannot write " + settings.outputFile.getFullPathName();
            return result;
        }
    }

    result.renderedSeconds = (double) totalSamples / settings.sampleRate;
    result.processingSeconds = juce::Time::highResolutionTicksToSeconds(processingTicks);
    return result;
}
