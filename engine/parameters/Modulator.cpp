#include "engine/parameters/Modulator.h"

#include "engine/parameters/XModParameter.h"

Modulator::Modulator (XModParameter& ownerParameter) : owner (ownerParameter) {}

Modulator::~Modulator() = default;

void Modulator::startTicking()
{
    started = true;
    if (active)
        owner.queueRealtimeUpdate();
}

void Modulator::noteOn (float velocity)
{
    started = true;
    if (active)
    {
        startNote (velocity);
        return;
    }
    waiting.velocity = velocity;
    if (! waiting.start)
        waiting.start = true;
    else if (waiting.releaseAfterStart)
        waiting.startAgain = true;
}

void Modulator::noteOff()
{
    if (active)
    {
        releaseNote();
        return;
    }
    if (! waiting.start)
        waiting.releaseFirst = true;
    else
    {
        waiting.releaseAfterStart = true;
        waiting.startAgain = false;
    }
}

void Modulator::applyWaitingNotes()
{
    if (! hasWaitingNotes())
        return;
    const WaitingNotes notes = waiting;
    waiting = {};
    if (notes.releaseFirst)
        releaseNote();
    if (notes.start)
        startNote (notes.velocity);
    if (notes.releaseAfterStart)
        releaseNote();
    if (notes.startAgain)
        startNote (notes.velocity);
}

void Modulator::setQueues (ParameterChangeQueue& first, ParameterChangeQueue& second) noexcept
{
    firstQueue = &first;
    secondQueue = &second;
}

void Modulator::initialiseParameter (juce::AudioProcessorValueTreeState& tree, Parameter& subParameter,
                                     const juce::String& id, Parameter::Setter setter)
{
    auto pushOnto = [&subParameter] (ParameterChangeQueue* queue) -> Parameter::QueuePush {
        if (queue == nullptr)
            return {};
        return [queue, &subParameter] { return queue->push (&subParameter); };
    };
    subParameter.setQueuePushes (pushOnto (firstQueue), pushOnto (secondQueue));
    subParameter.setSampleRate (sampleRate);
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
    if (nowActive == active)
        return;

    active = nowActive;
    if (! active)
        owner.killRamp(); // recompute at once without this modulator's term
    else if (started)
        owner.queueRealtimeUpdate();
}
