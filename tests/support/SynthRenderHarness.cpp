/*
 * Plays a synthesiser of its own on the parameter tree, time unit and macro manager of a complete
 * processor, which itself is not asked to process audio. The constructor sets up folders,
 * processor, buffers, synthesiser and voices in that order, since each needs what came before, and
 * the destructor takes them down in reverse. Rendering cuts a MIDI buffer into blocks and passes
 * them on one at a time; voices keep their state between calls, so a note can be started in one
 * call and released in another.
 */
#include "tests/support/SynthRenderHarness.h"

#include "engine/parameters/StateNodes.h"
#include "tests/support/UniqueTempFolder.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace
{
// The processor's voice tuning and its default sub-block limit.
const Tuning voiceTuning {};
constexpr int defaultSubBlock = 32;
} // namespace

SynthRenderHarness::SynthRenderHarness (double sampleRate, int blockSize)
    : rate (sampleRate), block (blockSize), scratch (createUniqueTempFolder ("synth-harness-"))
{
    // Set before the processor is built, so that its folders already lie in the scratch folder.
    roots = std::make_unique<Paths::ScopedRoots> (
        Paths::Roots { scratch.getChildFile ("user"), scratch.getChildFile ("machine") });
    processor = std::make_unique<Morvex3AudioProcessor>();
    bank = std::make_unique<WorkBufferBank>();
    for (auto& slot : *bank)
        slot.fill (0.0f);

    synthesiser = std::make_unique<Synthesiser> (tree(), 44100.0f, timeUnit(), processor->getMacroManager());
    for (int i = 0; i < voiceCount; ++i)
    {
        // The synthesiser owns its voices once they are added; the array only keeps pointers for
        // access by index, so the destructor does not delete them.
        auto* v = new SynthVoice (i, *bank, tree(), timeUnit(), processor->getMacroManager(),
                                  synthesiser->lastAllocatedVoiceHolder());
        voices[(size_t) i] = v;
        synthesiser->addVoice (v);
    }
    synthesiser->addSound (new SynthSound());
    // Set before the listener is attached, so this first value sends no notice; later channel
    // changes do reach the synthesiser.
    userSettings.setProperty (Constants::StateNodes::ActiveMIDIChannel, 0, nullptr);
    userSettings.addListener (synthesiser.get());

    // The processor's preparation, in its order.
    for (auto* v : voices)
        v->setTuning (voiceTuning);
    synthesiser->initVoices();
    synthesiser->setLastAllocatedVoice (voices[0]);
    synthesiser->setCurrentPlaybackSampleRate (rate);
    for (auto* v : voices)
    {
        // The synthesiser was built at 44100, so the real rate must reach each voice as well as
        // the synthesiser.
        v->sampleRate = (float) rate;
        v->voice.setSampleRate ((float) rate);
        v->voice.subBlockSize.store (defaultSubBlock);
    }

    // Sized in advance so that rendering a block of at most this length can reuse the memory.
    blockBuffer.setSize (2, block);
    blockMidi.ensureSize (4096);
}

SynthRenderHarness::~SynthRenderHarness()
{
    // The tree holds a plain pointer to its listener, so this must happen before the synthesiser
    // is destroyed.
    userSettings.removeListener (synthesiser.get());
    synthesiser.reset();
    processor.reset();
    roots.reset();
    scratch.deleteRecursively();
}

void SynthRenderHarness::set (const juce::String& id, float value)
{
    auto* p = tree().getParameter (id);
    jassert (p != nullptr);
    p->setValueNotifyingHost (p->convertTo0to1 (value));
}

void SynthRenderHarness::setActiveMidiChannel (int channel)
{
    userSettings.setProperty (Constants::StateNodes::ActiveMIDIChannel, channel, nullptr);
}

juce::AudioBuffer<float> SynthRenderHarness::render (const juce::MidiBuffer& midi, int numSamples)
{
    juce::AudioBuffer<float> out (2, numSamples);
    out.clear();
    for (int start = 0; start < numSamples; start += block)
    {
        const int n = juce::jmin (block, numSamples - start);
        blockMidi.clear();
        // The range excludes its end: with blocks of 512, an event at 512 lands at position 0 of
        // the second block. Events at or beyond the requested length are not played.
        for (const auto event : midi)
            if (event.samplePosition >= start && event.samplePosition < start + n)
                blockMidi.addEvent (event.getMessage(), event.samplePosition - start);

        blockBuffer.setSize (2, n, false, false, true);
        renderBlock (blockBuffer, blockMidi);
        for (int c = 0; c < 2; ++c)
            out.copyFrom (c, start, blockBuffer, c, 0, n);
    }
    return out;
}

void SynthRenderHarness::renderBlock (juce::AudioBuffer<float>& out, const juce::MidiBuffer& midi)
{
    out.clear();
    synthesiser->renderNextBlock (out, midi, 0, out.getNumSamples());
}

bool SynthRenderHarness::writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio) const
{
    // An existing file would otherwise be written on from its end.
    file.deleteFile();
    auto stream = std::make_unique<juce::FileOutputStream> (file);
    if (! stream->openedOk())
        return false;

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), rate, (unsigned int) audio.getNumChannels(), 32, {}, 0));
    if (writer == nullptr)
        return false;
    stream.release(); // the writer owns the stream now
    return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}
