#pragma once

#include "engine/parameters/WorkBufferBank.h"
#include "engine/voice/SynthSound.h"
#include "engine/voice/Synthesiser.h"
#include "processor/Paths.h"
#include "processor/PluginProcessor.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>

/** Plays the synthesiser offline, as the processor would: the synthesiser with its 16 voices
    and its sound on the product's parameter tree, prepared for a rate and a block size, fed a
    MIDI buffer and rendered block by block into a stereo buffer, which a test may write to a
    WAV file. The product's folders point into a scratch folder for as long as it lives.
    For tests and benchmarks; everything runs on the calling thread. */
class SynthRenderHarness
{
public:
    static constexpr int voiceCount = 16;

    explicit SynthRenderHarness (double sampleRate = 48000.0, int blockSize = 512);
    ~SynthRenderHarness();

    /** Sets a host parameter from a value in its own units, as the editor would. */
    void set (const juce::String& id, float value);
    /** The "activeMidiChannel" user setting, as the settings dialogue changes it. */
    void setActiveMidiChannel (int channel);

    /** Renders numSamples in blocks, each MIDI event at its sample position from the start of
        this call; returns the stereo output. */
    juce::AudioBuffer<float> render (const juce::MidiBuffer& midi, int numSamples);
    juce::AudioBuffer<float> render (int numSamples) { return render ({}, numSamples); }
    /** One block into out (cleared first), with events at positions within the block; allocates nothing. */
    void renderBlock (juce::AudioBuffer<float>& out, const juce::MidiBuffer& blockMidi);

    /** Writes a buffer as a 32-bit float WAV file at the harness rate (levels above full scale
        survive for analysis); false on failure. */
    bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio) const;

    Synthesiser& synth() noexcept { return *synthesiser; }
    SynthVoice& voice (int index) noexcept { return *voices[(size_t) index]; }
    juce::AudioProcessorValueTreeState& tree() noexcept { return processor->getValueTreeState(); }
    vaxo::TimeUnit& timeUnit() noexcept { return processor->getTimeUnit(); }
    MacroManager& macroManager() noexcept { return processor->getMacroManager(); }
    double getSampleRate() const noexcept { return rate; }
    int getBlockSize() const noexcept { return block; }

private:
    const double rate;
    const int block;
    juce::File scratch;
    std::unique_ptr<Paths::ScopedRoots> roots;
    std::unique_ptr<Morvex3AudioProcessor> processor;
    std::unique_ptr<WorkBufferBank> bank;
    std::unique_ptr<Synthesiser> synthesiser;
    std::array<SynthVoice*, voiceCount> voices {};
    juce::ValueTree userSettings { "user" };
    juce::AudioBuffer<float> blockBuffer;
    juce::MidiBuffer blockMidi;
};
