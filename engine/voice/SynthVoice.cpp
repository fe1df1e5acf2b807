#include "engine/voice/SynthVoice.h"

static_assert (alignof (SynthVoice) <= LargePageMemory::alignment, "voices are placed at this alignment");

SynthVoice::SynthVoice (int voiceIndex, WorkBufferBank& bank, juce::AudioProcessorValueTreeState& tree,
                        vaxo::TimeUnit& timeUnit, MacroManager& macroManager,
                        juce::SynthesiserVoice*& lastAllocatedVoice)
    : voice (voiceIndex, bank, tree, timeUnit, macroManager, lastAllocatedVoice),
      buffers (bank)
{
    voice.ownerVoice = this;
}

void SynthVoice::startNote (int note, float velocity, juce::SynthesiserSound*, int)
{
    voice.noteOn (note, velocity);
}

void SynthVoice::stopNote (float, bool)
{
    auto& keyboard = voice.keyboard;

    // Legato and Duo: while keys remain the release only leaves the voice's keyboard.
    if ((keyboardMode == KeyboardMode::legato || keyboardMode == KeyboardMode::duo) && keyboard.getHeldCount() > 0)
    {
        voice.removeNoteFromStack (releasedNote);
        return;
    }

    if (keyboard.note_off (releasedNote))
    {
        if (voice.isPolyMode)
            voice.control.gateOff();
        else
            voice.handleKeyboardEvent (! voice.isLegatoMode);

        if (keyboard.getEvent() == Keyboard::allKeysReleased)
            voice.releaseStageEnvelopes();
    }

    if (! voice.isPolyMode && keyboard.getHeldCount() > 0)
    {
        voice.currentNote = voice.followHighestNote ? keyboard.getHighest() : keyboard.getLowest();
        return;
    }

    if (voice.isPolyMode)
        keyboard.clear();

    voice.currentNote = -1;
    // Destinations with an amount fall back to no pressure.
    voice.aftertouchMapper.process (0.0f);
}

void SynthVoice::pitchWheelMoved (int value)
{
    // The synthesiser sets the host parameter; the voice's follower takes the wheel at once.
    voice.followBendWheel ((float) value / 16383.0f);
}

void SynthVoice::aftertouchChanged (int value)
{
    voice.setKeyPressure ((float) value / 127.0f);
}

void SynthVoice::channelPressureChanged (int value)
{
    voice.setKeyPressure ((float) value / 127.0f);
}

void SynthVoice::renderNextBlock (juce::AudioBuffer<float>& buffer, int startSample, int numSamples)
{
    // The voice renders through the work buffers: a longer stretch goes in buffer-sized pieces.
    const int piece = (int) buffers[0].size();
    for (int done = 0; done < numSamples; done += piece)
    {
        const int n = juce::jmin (piece, numSamples - done);
        voice.renderBlock (n);
        voice.addOutputTo (buffer, startSample + done, n);
    }
    if (! voice.isActive)
        clearCurrentNote();
}

void SynthVoice::addRecordedBlock (juce::AudioBuffer<float>& buffer, int startSample, int numSamples)
{
    voice.renderRecorded();
    voice.addOutputTo (buffer, startSample, numSamples);
    if (! voice.isActive)
        clearCurrentNote();
}

void SynthVoice::setTuning (const Tuning& tuning)
{
    voice.setGlideThresholdExponent (tuning.glideThresholdExponent);

    auto& own = voice.mixer.getCore().getTuning();
    if (&tuning != &own)
        own = tuning;
}

void SynthVoice::silence()
{
    // The voice lets go of its keys with its note, or a later key-up could never clear the mark.
    setKeyDown (false);
    voice.deactivate();
    voice.bindBuffers (buffers);
}

bool SynthVoice::keyboardHolds (int note) const noexcept
{
    const auto& stack = voice.keyboard.getStack();
    for (int i = 0; i < stack.size(); ++i)
        if (stack.at (i) == note)
            return true;
    return false;
}
