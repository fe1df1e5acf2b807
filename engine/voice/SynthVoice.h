#pragma once

#include "engine/dsp/LargePageMemory.h"
#include "engine/stages/Filter.h"
#include "engine/voice/KeyboardMode.h"
#include "engine/voice/MorvexVoice.h"

#include <juce_audio_basics/juce_audio_basics.h>

/** Presents one MorvexVoice to the framework synthesiser: starts and releases its notes,
    reports whether it sounds, hands the pitch wheel to the voice's bend follower,
    hands key pressure to the voice, takes the voice tuning and renders the voice into the
    host buffer. Everything but setTuning runs on the audio thread under the synthesiser's
    lock. */
class SynthVoice : public juce::SynthesiserVoice
{
public:
    SynthVoice (int voiceIndex, WorkBufferBank& bank, juce::AudioProcessorValueTreeState& tree,
                vaxo::TimeUnit& timeUnit, MacroManager& macroManager, juce::SynthesiserVoice*& lastAllocatedVoice);

    bool canPlaySound (juce::SynthesiserSound* sound) override { return sound != nullptr; }
    /** Velocity 0 .. 2; the pitch-wheel position is not used. */
    void startNote (int note, float velocity, juce::SynthesiserSound*, int) override;
    /** Releases releasedNote; both arguments are ignored. */
    void stopNote (float velocity, bool allowTailOff) override;
    bool isVoiceActive() const override { return voice.isActive; }
    void pitchWheelMoved (int value) override;
    void controllerMoved (int, int) override {}
    void aftertouchChanged (int value) override;
    void channelPressureChanged (int value) override;
    void renderNextBlock (juce::AudioBuffer<float>& buffer, int startSample, int numSamples) override;
    using juce::SynthesiserVoice::renderNextBlock;
    /** After the voice's renderFront and its ladder job: the rest of the block into the buffer. */
    void addRecordedBlock (juce::AudioBuffer<float>& buffer, int startSample, int numSamples);

    /** Glide threshold and the mixer's two-pole filter settings. Audio stopped. */
    void setTuning (const Tuning& tuning);

    /** Forgets the framework's note, channel and sound, so a following start does not stop
        the voice first (Duo) and the voice counts as free. */
    void forgetNote() { clearCurrentNote(); }
    /** Puts the voice to rest at once and clears its envelopes and filters. The shared work
        buffers stay as they are: every voice writes a slot before it reads it. */
    void silence();
    /** True when the voice's own keyboard stack holds the note. */
    bool keyboardHolds (int note) const noexcept;

    // A patch change reaches all over each voice: voices live in large pages.
    static void* operator new (std::size_t size) { return LargePageMemory::allocate (size); }
    static void operator delete (void* block, std::size_t size) noexcept { LargePageMemory::release (block, size); }

    MorvexVoice voice;
    float sampleRate = 48000.0f;
    int releasedNote = 0;
    KeyboardMode keyboardMode = KeyboardMode::poly;

private:
    WorkBufferBank& buffers;

    JUCE_DECLARE_NON_COPYABLE (SynthVoice)
};
