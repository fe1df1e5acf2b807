/*
 * Turns MIDI key events into voice starts and releases. A note-on enters heldNotes first, then
 * allocateVoice picks sound and voice, and startAllocatedVoice starts the voice and records it as
 * the last allocated. A note-off releases the voices that play or hold the key and then drops it
 * from heldNotes. initVoices has to run before notes arrive, for the searches see only voiceList.
 */
#include "engine/voice/KV_Synthesiser_Base.h"

#include "engine/voice/VoiceStealPicker.h"

void KV_Synthesiser_Base::keyboardModeChanged (KeyboardMode mode)
{
    keyboardMode = mode;
    // The mode is stored even when it lies outside 0 .. 3; reuseVoice then keeps its former value,
    // and dispatchNoteOn records the key but starts nothing.
    if ((int) mode >= 0 && (int) mode <= 3)
        reuseVoice = mode != KeyboardMode::poly;
}

void KV_Synthesiser_Base::initVoices()
{
    voiceList.clear();
    voiceList.reserve ((size_t) voices.size());
    for (auto* v : voices)
        if (auto* synthVoice = dynamic_cast<SynthVoice*> (v))
            voiceList.push_back (synthVoice);
}

// Takes the first idle voice in list order. The flag that asks for stealing is ignored, because
// allocateVoice makes that step itself.
juce::SynthesiserVoice* KV_Synthesiser_Base::findFreeVoice (juce::SynthesiserSound* sound, int, int, bool) const
{
    const juce::ScopedLock sl (lock);

    for (int i = 0; i < allowedVoices(); ++i)
    {
        auto* v = voiceList[(size_t) i];
        if (! v->isVoiceActive() && v->canPlaySound (sound))
            return v;
    }
    return nullptr;
}

juce::SynthesiserVoice* KV_Synthesiser_Base::findVoiceToSteal (juce::SynthesiserSound* sound, int, int note) const
{
    VoiceStealPicker<juce::SynthesiserVoice, maxVoices> picker;
    for (int i = 0; i < allowedVoices(); ++i)
        if (voiceList[(size_t) i]->canPlaySound (sound))
            picker.add (voiceList[(size_t) i]);

    return const_cast<juce::SynthesiserVoice*> (picker.pick (note));
}

void KV_Synthesiser_Base::handleMidiEvent (const juce::MidiMessage& message)
{
    // JUCE reports a note-on with velocity 0 as a note-off, so such a message reaches
    // dispatchNoteOff.
    if (message.isNoteOn())
        dispatchNoteOn (message.getChannel(), message.getNoteNumber(), message.getFloatVelocity());
    else if (message.isNoteOff())
        dispatchNoteOff (message.getChannel(), message.getNoteNumber());
    else
        juce::Synthesiser::handleMidiEvent (message);
}

void KV_Synthesiser_Base::dispatchNoteOn (int channel, int note, float velocity)
{
    // The key is pressed first, so the legato test counts it: one key alone gives size 1 and a
    // fresh note, a second held key gives 2 and a legato one.
    heldNotes.press (channel, note, velocity);

    bool legato = false;
    switch (keyboardMode)
    {
        case KeyboardMode::legato: legato = heldNotes.size() > 1; break;
        case KeyboardMode::mono:
        case KeyboardMode::poly: break;
        case KeyboardMode::duo: handleNoteOnDuo (channel, note, velocity, false); return;
        default: return;
    }

    juce::SynthesiserSound* sound = nullptr;
    SynthVoice* voice = nullptr;
    allocateVoice (sound, voice, channel, note);
    if (voice == nullptr)
        return;

    voice->voice.legatoNote = legato;
    startAllocatedVoice (*voice, sound, channel, note, 2.0f * velocity);
}

void KV_Synthesiser_Base::dispatchNoteOff (int channel, int note)
{
    if (keyboardMode != KeyboardMode::poly)
    {
        handleNoteOffMonoLegato (channel, note);
        return;
    }

    // A key that a voice holds without playing it as its current note is released without clearing
    // the key-down mark, which belongs to the current note.
    for (auto* v : voiceList)
    {
        if (v->getCurrentlyPlayingNote() == note && v->isPlayingChannel (channel))
            releaseOnVoice (*v, note, true);
        else if (v->keyboardHolds (note))
            releaseOnVoice (*v, note, false);
    }
    removeNoteFromList (note);
}

void KV_Synthesiser_Base::allocateVoice (juce::SynthesiserSound*& sound, SynthVoice*& voice, int channel, int note)
{
    sound = nullptr;
    voice = nullptr;
    for (auto* s : sounds)
    {
        if (s->appliesToNote (note) && s->appliesToChannel (channel))
        {
            sound = s;
            break;
        }
    }
    if (sound == nullptr)
        return;

    // The reused voice is neither checked for being idle nor matched to the sound. A failed cast
    // leaves it null, and the callers then drop the note.
    if (reuseVoice && lastAllocatedVoice != nullptr)
    {
        voice = dynamic_cast<SynthVoice*> (lastAllocatedVoice);
        if (voice != nullptr)
            voice->voice.retriggerMark = true;
        return;
    }

    if (auto* free = findFreeVoice (sound, channel, note, false))
    {
        voice = static_cast<SynthVoice*> (free);
        return;
    }

    voice = static_cast<SynthVoice*> (findVoiceToSteal (sound, channel, note));
    if (voice != nullptr)
        voice->voice.retriggerMark = true;
}

void KV_Synthesiser_Base::startAllocatedVoice (SynthVoice& voice, juce::SynthesiserSound* sound, int channel,
                                               int note, float velocity)
{
    startVoice (&voice, sound, channel, note, velocity);
    lastAllocatedVoice = &voice;
}

void KV_Synthesiser_Base::handleNoteOnDuo (int channel, int note, float velocity, bool flag)
{
    juce::SynthesiserSound* sound = nullptr;
    SynthVoice* voice = nullptr;
    allocateVoice (sound, voice, channel, note);
    if (voice == nullptr)
        return;

    voice->voice.legatoNote = ! flag;
    // The start must not stop the voice: its keyboard keeps the other Duo key.
    voice->forgetNote();
    startAllocatedVoice (*voice, sound, channel, note, 2.0f * velocity);
}

void KV_Synthesiser_Base::handleNoteOffMonoLegato (int channel, int note)
{
    for (auto* v : voiceList)
        if ((v->getCurrentlyPlayingNote() == note && v->isPlayingChannel (channel)) || v->keyboardHolds (note))
            releaseOnVoice (*v, note, true);

    // Only the release of the newest key gives the voice back to the previous one.
    const bool newestReleased = heldNotes.size() >= 2 && heldNotes.newest().note == note;
    // The newest key must be compared before this removal: with 60 then 64 held, releasing 64
    // leaves 60 to start again, while releasing 60 starts nothing.
    removeNoteFromList (note);
    if (! newestReleased || heldNotes.isEmpty())
        return;

    const auto previous = heldNotes.newest();
    juce::SynthesiserSound* sound = nullptr;
    SynthVoice* voice = nullptr;
    allocateVoice (sound, voice, previous.channel, previous.note);
    if (voice == nullptr)
        return;

    voice->voice.legatoNote = keyboardMode == KeyboardMode::legato;
    startAllocatedVoice (*voice, sound, previous.channel, previous.note, 2.0f * previous.velocity);
}

void KV_Synthesiser_Base::removeNoteFromList (int note)
{
    // Runs after the voices were released, as releaseOnVoice would otherwise write the note back
    // over the 0 set here.
    heldNotes.release (note);
    if (heldNotes.isEmpty())
        for (auto* v : voiceList)
            v->releasedNote = 0;
}

void KV_Synthesiser_Base::releaseOnVoice (SynthVoice& voice, int note, bool clearKeyDown)
{
    // stopNote carries no note number, so the key is left in releasedNote before the call.
    voice.releasedNote = note;
    if (clearKeyDown)
        voice.setKeyDown (false);
    voice.stopNote (0.0f, true);
}
