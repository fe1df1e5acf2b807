// Note handling of MorvexVoice: note-on, key events, glide retargets and releases.
#include "engine/voice/MorvexVoice.h"

#include <cmath>

namespace
{
constexpr float semitonePitch = 5461.3335f; // 16.16 octaves per semitone of a note
} // namespace

void MorvexVoice::noteOn (int note, float velocity)
{
    // The stages' passes below then find their note states loaded together, not one by one.
    for (const XModdedProcessor* stage : stages())
        stage->prefetchNoteStates();
    currentNote = note;
    velocityMapper.process (velocity);

    if (! legatoNote)
        freshStart = retriggerMark ? ! isActive : true;

    const bool wasActive = isActive;
    isActive = true;

    control.noteOn (note, velocity);
    generator.noteOn (note, velocity);
    sampleHold.noteOn (note, velocity);
    mixer.noteOn (note, velocity);
    noteVelocity = velocity;

    // A legato note joins the keys held, even after a fresh note earlier in the same sub-block.
    if ((freshStart && ! legatoNote) || isPolyMode)
        keyboard.clear();

    if (! wasActive || freshStart)
    {
        pan.snap();
        generator.requestResync();
        killRampsRequest.exchange (true);
    }

    const int held = keyboard.getHeldCount();
    if (keyboard.note_on (note))
        handleKeyboardEvent (held <= 0 || ! isLegatoMode);

    if (! sampleHold.clockedByLfo())
        shTriggerRequest = true;

    float position;
    if (panMode.getValue() == 1.0f)
    {
        randomState = ((randomState * 1103515245u + 12345u) % (1ull << 32)) & 0x7FFFFFFFu;
        position = (float) ((double) randomState - (double) (1u << 30)) * 0x1p-29f;
    }
    else
    {
        position = (float) (note - 60) / 12.0f;
    }
    pan.startNote (position, panSpread.getValue(), freshStart);
}

void MorvexVoice::handleKeyboardEvent (bool retriggerAllowed)
{
    const int event = keyboard.getEvent();
    if (event == Keyboard::allKeysReleased)
        control.gateOff();
    else if (event == Keyboard::retrigger && retriggerAllowed)
        control.gateOn();
    retargetGlides();
}

void MorvexVoice::retargetGlides()
{
    // VCO1 aims at the lowest held key, VCO2 at the highest (the same key outside Duo).
    vco2DuoOffset = (int) ((float) (keyboard.getHighest() - keyboard.getLowest()) * semitonePitch);
    const float lowest = (float) keyboard.getLowest() * semitonePitch;
    glide1.retarget (lowest);
    glide2.retarget (lowest + (float) vco2DuoOffset);
    pitchDirty.store (true);
}

void MorvexVoice::removeNoteFromStack (int note)
{
    // While Hold is on a release only leaves the keyboard: no gate-off, no new glide target.
    if (keyboard.note_off (note) && ! isPolyMode && holdParameter->getValue() == 0.0f)
        handleKeyboardEvent (! isLegatoMode);

    currentNote = keyboard.getHeldCount() > 0 ? (followHighestNote ? keyboard.getHighest() : keyboard.getLowest()) : -1;
}

void MorvexVoice::setAllNotesOff (float)
{
    keyboard.clear();
    control.gateOff();
    retargetGlides();
    releaseStageEnvelopes();
    currentNote = -1;
}
