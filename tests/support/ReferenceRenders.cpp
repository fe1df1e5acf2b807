/*
 * Plays one fixed performance of a patch through a complete processor and measures how far two
 * such renders differ. A case fixes patch, rate and block size; rendering loads the patch,
 * prepares the processor, turns the timed events into sample positions and gathers the output
 * block by block, loading patches between blocks on the way. Renders go to and from WAV files, and
 * the comparison reduces a pair of them to a single level. The processor is new for each render,
 * so no state passes from one case to the next.
 */
#include "tests/support/ReferenceRenders.h"

#include "processor/Paths.h"
#include "processor/PluginProcessor.h"
#include "tests/support/UniqueTempFolder.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <limits>

namespace
{
constexpr double settleSeconds = 0.2; // the patch's ramps reach their values before the chord
constexpr double chordSeconds = 0.8;
constexpr double phraseStart = 1.2;
constexpr double noteSeconds = 0.17;
// The last note is released at about 2.59 s and the pedal at 2.9 s, which leaves 0.3 s for the
// sound to die away.
constexpr double totalSeconds = 3.2;
constexpr int chordKeys = 16;
constexpr int phrase[] { 60, 62, 64, 67, 65, 64, 62, 60 };
// Patch loads while keys sound: the next factory patch under the held chord, then the
// performance's own patch again while the pedal holds the phrase.
constexpr double secondPatchLoad = settleSeconds + 0.4;
// This is 2.1 s, within the pedal's hold from 1.8 to 2.9 s. The load before it falls at 0.6 s,
// within the chord from 0.2 to 1.0 s.
constexpr double ownPatchReload = phraseStart + 0.9;

// The performance as timed messages.
juce::MidiMessageSequence performance()
{
    juce::MidiMessageSequence s;
    const auto add = [&s] (juce::MidiMessage m, double t) { s.addEvent (m.withTimeStamp (t)); };
    for (int k = 0; k < chordKeys; ++k)
    {
        // The keys run from 36 to 81 in steps of three and the velocities from 70 to 85, so each
        // key has a level of its own.
        add (juce::MidiMessage::noteOn (1, 36 + 3 * k, (juce::uint8) (70 + k)), settleSeconds);
        add (juce::MidiMessage::noteOff (1, 36 + 3 * k), settleSeconds + chordSeconds);
    }
    for (size_t n = 0; n < std::size (phrase); ++n)
    {
        const double t = phraseStart + noteSeconds * (double) n;
        add (juce::MidiMessage::noteOn (1, phrase[n], (juce::uint8) (90 + 4 * (int) n)), t);
        // A note lasts 0.204 s and the next starts after 0.17 s, so neighbours overlap by 0.034 s.
        // Equal keys in the phrase are at least three notes apart, so no note-off can cut a later
        // note of the same key.
        add (juce::MidiMessage::noteOff (1, phrase[n]), t + 1.2 * noteSeconds); // a little legato
    }
    // Wheel up, down past the centre and back; pressure swells and fades; the pedal holds
    // the second half of the phrase.
    for (int step = 0; step <= 80; ++step)
    {
        const double t = phraseStart + 0.01 * step;
        // One full sine over 0.8 s: step 20 gives 8192 + 6000 = 14192, step 60 gives 2192, and
        // step 80 is back at the centre. The pressure follows half a sine, so it peaks at 127 on
        // step 40 and never goes below zero.
        const double shape = std::sin (2.0 * M_PI * step / 80.0);
        add (juce::MidiMessage::pitchWheel (1, juce::jlimit (0, 16383, 8192 + (int) std::lround (6000.0 * shape))), t);
        add (juce::MidiMessage::channelPressureChange (1, (int) std::lround (127.0 * std::sin (M_PI * step / 80.0))),
             t + 0.2);
    }
    add (juce::MidiMessage::controllerEvent (1, 64, 127), phraseStart + 0.6);
    add (juce::MidiMessage::controllerEvent (1, 64, 0), phraseStart + 1.7);
    // The render loop walks the events once and stops at the first one beyond its block, so they
    // must be in time order.
    s.sort();
    return s;
}

// The factory patch after this one in name order, the first after the last.
juce::File nextPatchAfter (const juce::File& patch)
{
    const auto patches = ReferenceRenders::patchesIn (patch.getParentDirectory());
    // A patch that is not in the list has index -1 and so yields the first one; a patch alone in
    // its folder is followed by itself.
    const int index = patches.indexOf (patch);
    return patches[(index + 1) % patches.size()];
}

// A patch load as the browser makes it, its change notice delivered at once.
void load (Morvex3AudioProcessor& processor, const juce::File& patch)
{
    auto* manager = processor.getPatchManager();
    manager->loadPatch (patch.getFullPathName());
    // The render does not return to the message loop between blocks, so a notice left pending
    // would not arrive at its place in the performance.
    manager->handleUpdateNowIfNeeded();
}

// Stands in for the user's and the machine's folders while it lives.
class ScratchRoots
{
public:
    ScratchRoots() : folder (createUniqueTempFolder ("reference-render-")), roots ({ folder.getChildFile ("user"), folder.getChildFile ("machine") }) {}
    ~ScratchRoots() { folder.deleteRecursively(); }

private:
    // Declared before the roots, which are built from its children.
    juce::File folder;
    Paths::ScopedRoots roots;
};
} // namespace

juce::String ReferenceRenders::Case::fileName() const
{
    return patch.getFileNameWithoutExtension() + "-" + juce::String ((int) sampleRate) + "-" + juce::String (blockSize)
           + ".wav";
}

juce::Array<juce::File> ReferenceRenders::patchesIn (const juce::File& patchFolder)
{
    auto files = patchFolder.findChildFiles (juce::File::findFiles, false, "*.xml");
    // The order in which a folder is searched is not fixed, and both the list of cases and the
    // choice of the next patch depend on it.
    files.sort();
    return files;
}

std::vector<ReferenceRenders::Case> ReferenceRenders::casesFor (const juce::File& patchFolder)
{
    std::vector<Case> cases;
    // Nine cases for each patch: three rates times three block sizes.
    for (const auto& patch : patchesIn (patchFolder))
        for (double rate : { 44100.0, 48000.0, 96000.0 })
            for (int block : { 64, 512, 1000 })
                cases.push_back ({ patch, rate, block });
    return cases;
}

juce::AudioBuffer<float> ReferenceRenders::render (const Case& c)
{
    // Must come before the processor, so that the scratch folders are in place when it is built
    // and remain until it is gone.
    const ScratchRoots scratch;
    Morvex3AudioProcessor processor;
    const auto path = c.patch.getFullPathName();
    processor.getPatchManager()->loadPatch (path);
    // The manager's current path shows whether the load took effect. The next patch is checked as
    // well, since the performance cannot be played without it.
    if (processor.getPatchManager()->currentPatchPath != path || ! nextPatchAfter (c.patch).existsAsFile())
        return {};
    processor.setRateAndBufferSizeDetails (c.sampleRate, c.blockSize);
    processor.prepareToPlay (c.sampleRate, c.blockSize);

    const auto events = performance();
    // At 44100 this is 141120 samples; in blocks of 512 that makes 275 full blocks and a last one
    // of 320.
    const int total = (int) std::lround (totalSeconds * c.sampleRate);
    juce::AudioBuffer<float> out (2, total);
    juce::AudioBuffer<float> block (2, c.blockSize);
    juce::MidiBuffer midi;
    int next = 0;
    struct Load
    {
        int position;
        juce::File patch;
    };
    const Load loads[] { { (int) std::lround (secondPatchLoad * c.sampleRate), nextPatchAfter (c.patch) },
                         { (int) std::lround (ownPatchReload * c.sampleRate), c.patch } };
    for (int start = 0; start < total; start += c.blockSize)
    {
        const int length = std::min (c.blockSize, total - start);
        // A load happens before the block that contains its position, so its exact moment depends
        // on the block size. At 48000 the first load is due at 28800: blocks of 64 start exactly
        // there, while blocks of 1000 load at 28000.
        for (const auto& l : loads)
            if (l.position >= start && l.position < start + length)
                load (processor, l.patch);
        midi.clear();
        // The index carries over from block to block, so each event is delivered once, and one at
        // or past the end of this block waits for a later one.
        for (; next < events.getNumEvents(); ++next)
        {
            const auto& m = events.getEventPointer (next)->message;
            const int position = (int) std::lround (m.getTimeStamp() * c.sampleRate);
            if (position >= start + length)
                break;
            midi.addEvent (m, position - start);
        }
        // Only the last block can be shorter; the final argument keeps the memory already
        // allocated.
        block.setSize (2, length, false, false, true);
        processor.processBlock (block, midi);
        for (int ch = 0; ch < 2; ++ch)
            out.copyFrom (ch, start, block, ch, 0, length);
    }
    return out;
}

bool ReferenceRenders::write (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate)
{
    // A file stream on an existing file starts at its end, so an older render has to go first.
    file.deleteFile();
    auto stream = file.createOutputStream();
    if (stream == nullptr)
        return false;
    // The stream stays with its smart pointer until a writer exists, so it is still freed when
    // none can be made.
    std::unique_ptr<juce::AudioFormatWriter> writer (
        juce::WavAudioFormat().createWriterFor (stream.get(), sampleRate, (unsigned int) audio.getNumChannels(), 32, {}, 0));
    if (writer == nullptr)
        return false;
    stream.release(); // the writer owns it now
    return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}

std::optional<juce::AudioBuffer<float>> ReferenceRenders::read (const juce::File& file)
{
    // The reader takes over the stream; the flag has it deleted if the format cannot be opened.
    std::unique_ptr<juce::AudioFormatReader> reader (juce::WavAudioFormat().createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr)
        return std::nullopt;
    juce::AudioBuffer<float> audio ((int) reader->numChannels, (int) reader->lengthInSamples);
    if (! reader->read (&audio, 0, audio.getNumSamples(), 0, true, true))
        return std::nullopt;
    return audio;
}

double ReferenceRenders::peakDifferenceDb (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    constexpr double infinity = std::numeric_limits<double>::infinity();
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return infinity;
    double peak = 0.0;
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        for (int i = 0; i < a.getNumSamples(); ++i)
        {
            const double x = a.getSample (ch, i), y = b.getSample (ch, i);
            // Checked before the maximum is taken, because std::max would keep the old peak when
            // compared with a NaN and so hide it.
            if (! std::isfinite (x) || ! std::isfinite (y))
                return infinity;
            peak = std::max (peak, std::abs (x - y));
        }
    // Relative to 1.0: a peak difference of 0.001 gives -60. Zero is handled apart because it has
    // no logarithm.
    return peak > 0.0 ? 20.0 * std::log10 (peak) : -infinity;
}
