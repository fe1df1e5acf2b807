#pragma once

#include "engine/voice/HeldNotes.h"
#include "engine/voice/KeyboardMode.h"
#include "engine/voice/SynthVoice.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

/** The framework synthesiser with the four keyboard modes over one pool of voices: it keeps
    the held keys, chooses the voice of each note (the one reused voice of Mono, Legato and
    Duo, or a free or stolen voice within the polyphony in Poly), plays both Duo keys on one
    voice, gives the previous held key back when the newest key of Mono or Legato is
    released, and remembers the voice that received the last note. Everything runs on the
    audio thread under the synthesiser's lock, without allocating. */
class KV_Synthesiser_Base : public juce::Synthesiser
{
public:
    static constexpr int maxVoices = 16;

    KV_Synthesiser_Base() = default;

    /** Mono, Legato and Duo reuse the last allocated voice, Poly does not. */
    virtual void keyboardModeChanged (KeyboardMode mode);

    /** Lists every framework voice once, in the framework's order. Audio stopped. */
    void initVoices();

    /** The voice that received the most recent note; every voice refers to this holder. */
    juce::SynthesiserVoice*& lastAllocatedVoiceHolder() noexcept { return lastAllocatedVoice; }
    juce::SynthesiserVoice* getLastAllocatedVoice() const noexcept { return lastAllocatedVoice; }
    void setLastAllocatedVoice (juce::SynthesiserVoice* voice) noexcept { lastAllocatedVoice = voice; }

    KeyboardMode getKeyboardMode() const noexcept { return keyboardMode; }
    bool reusesVoice() const noexcept { return reuseVoice; }
    int getPolyphony() const noexcept { return polyphony; }
    const HeldNotes& getHeldNotes() const noexcept { return heldNotes; }
    const std::vector<SynthVoice*>& getVoiceList() const noexcept { return voiceList; }

protected:
    juce::SynthesiserVoice* findFreeVoice (juce::SynthesiserSound* sound, int channel, int note,
                                           bool stealIfNoneAvailable) const override;
    juce::SynthesiserVoice* findVoiceToSteal (juce::SynthesiserSound* sound, int channel, int note) const override;
    void handleMidiEvent (const juce::MidiMessage& message) override;

    /** Appends the key to the held notes and starts it by keyboard mode. */
    void dispatchNoteOn (int channel, int note, float velocity);
    /** Releases the key by keyboard mode. */
    void dispatchNoteOff (int channel, int note);

    /** The sound and voice for a note; both null when no sound applies. */
    void allocateVoice (juce::SynthesiserSound*& sound, SynthVoice*& voice, int channel, int note);
    /** The framework's start (velocity 0 .. 2), then the voice becomes the last allocated one. */
    void startAllocatedVoice (SynthVoice& voice, juce::SynthesiserSound* sound, int channel, int note,
                              float velocity);
    void handleNoteOnDuo (int channel, int note, float velocity, bool flag);
    void handleNoteOffMonoLegato (int channel, int note);
    void removeNoteFromList (int note);
    /** releasedNote, the key-down mark when asked, then the voice's release. */
    static void releaseOnVoice (SynthVoice& voice, int note, bool clearKeyDown);

    HeldNotes heldNotes;
    juce::SynthesiserVoice* lastAllocatedVoice = nullptr;
    bool reuseVoice = false;
    KeyboardMode keyboardMode = KeyboardMode::poly;
    int polyphony = maxVoices;
    std::vector<SynthVoice*> voiceList;

private:
    int allowedVoices() const noexcept { return juce::jmin (polyphony, (int) voiceList.size()); }
};
