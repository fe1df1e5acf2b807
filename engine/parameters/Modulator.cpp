/*
 * Keeps the notes of silent modulators and applies them late, so that a note costs little. An
 * active modulator starts or releases at once; a silent one records the fewest equivalent steps in
 * its note state. Every sub-parameter setter first replays those steps, then applies its setting.
 * A change of the active state goes on to the owner.
 */
#include "engine/parameters/Modulator.h"

#include "engine/parameters/XModParameter.h"

void ModulatorNoteState::keepStart (float velocity) noexcept
{
    started = true;
    waiting.velocity = velocity;
    waiting.restartAfter = false;
    // Start, release, start sets all three flags; another release then clears startAgain, leaving
    // start and release.
    if (! waiting.start)
        waiting.start = true;
    else if (waiting.releaseAfterStart)
        waiting.startAgain = true;
}

void ModulatorNoteState::keepRelease() noexcept
{
    if (! waiting.start)
        waiting.releaseFirst = true;
    else
    {
        waiting.releaseAfterStart = true;
        waiting.startAgain = false;
    }
}

Modulator::Modulator (XModParameter& ownerParameter) : owner (ownerParameter) {}

Modulator::~Modulator() = default;

void Modulator::bindNoteState (ModulatorNoteState& shared) noexcept
{
    // The state is copied before the pointer moves, so waiting notes survive. From here on the
    // shared state must outlive its use by this modulator.
    shared = *note;
    note = &shared;
}

void Modulator::noteOn (float velocity)
{
    if (! note->active)
    {
        note->keepStart (velocity);
        return;
    }
    note->started = true;
    startNote (velocity);
}

void Modulator::noteOff()
{
    if (! note->active)
    {
        note->keepRelease();
        return;
    }
    releaseNote();
}

void Modulator::applyWaitingNotes()
{
    if (! hasWaitingNotes())
        return;
    // Copied and cleared first, so a nested call made while replaying finds nothing waiting and
    // cannot apply the notes twice.
    const auto notes = note->waiting;
    note->waiting = {};
    if (notes.releaseFirst)
        releaseNote();
    if (notes.start)
        startNote (notes.velocity);
    if (notes.releaseAfterStart)
        releaseNote();
    if (notes.startAgain)
        startNote (notes.velocity);
    if (notes.restartAfter)
        applyKeptRestart();
}

void Modulator::setQueues (ParameterChangeQueue& first, ParameterChangeQueue& second) noexcept
{
    firstQueue = &first;
    secondQueue = &second;
}

void Modulator::initialiseParameter (juce::AudioProcessorValueTreeState& tree, Parameter& subParameter,
                                     const juce::String& id, Parameter::Setter setter)
{
    subParameter.setQueues (firstQueue, secondQueue);
    subParameter.setSampleRate (sampleRate);
    // Waiting notes were played under the old setting, so they are applied before it changes.
    subParameter.setSetter ([this, apply = std::move (setter)] (float value) {
        applyWaitingNotes();
        apply (value);
    });
    subParameter.setHostID (id);
    subParameter.attachToValueTreeParameter (tree, id);
    subParameters.push_back (&subParameter);
}

void Modulator::setActive (bool nowActive)
{
    if (nowActive == note->active)
        return;

    // Stored before the owner is told, so that its recomputation sees the new state.
    note->active = nowActive;
    if (! nowActive)
        owner.killRamp(); // recompute at once without this modulator's term
    else if (note->started)
        owner.queueRealtimeUpdate();
}
