/*
 * Holds a list of followers and steps them by block length, either the whole list or just those
 * waiting in two change queues. A follower enters through initialiseParameter, which binds it to
 * its host parameter and hands it both queues; a drain then ticks the first queue before the
 * second. The sample rate is kept here too, so that followers registered later start with the
 * current one.
 */
#include "engine/parameters/AudioProcessorBase.h"

#include "engine/parameters/MessageThread.h"
#include "patches/Morvex_PatchManager.h"

AudioProcessorBase::AudioProcessorBase (juce::AudioProcessorValueTreeState& tree, float rate,
                                        MacroManager& registry, Morvex_PatchManager* manager)
    : parameterTree (tree), macroRegistry (registry), patchManager (manager), sampleRate (rate)
{
    MessageThread::capture();

    if (patchManager != nullptr)
        patchManager->addListener (this);
}

AudioProcessorBase::~AudioProcessorBase()
{
    // The manager holds this object as a listener, so the registration made in the constructor has
    // to end before the object does.
    if (patchManager != nullptr)
        patchManager->removeListener (this);
}

void AudioProcessorBase::setSampleRate (float newSampleRate)
{
    sampleRate = newSampleRate;

    for (auto* follower : followers)
        follower->setSampleRate (newSampleRate);
}

void AudioProcessorBase::setBuffers (WorkBufferBank& bank)
{
    workBuffers = &bank;
}

void AudioProcessorBase::updateParameters (int numSamples)
{
    const auto n = (float) numSamples;

    for (auto* follower : followers)
        follower->tick (n);
}

void AudioProcessorBase::processParameterChangeQueue (int numSamples)
{
    const auto n = (float) numSamples;
    const auto tickTakenEntry = [n] (Parameter& follower)
    {
        // Marked as taken before the tick, because the tick may queue the follower again for its
        // next step.
        follower.takenFromQueue();
        follower.tick (n);
    };

    // The second queue is counted only after the first has run, so a follower
    // the first queue re-queues on the second takes its next step in this drain.
    firstChangeQueue.drain (tickTakenEntry);
    secondChangeQueue.drain (tickTakenEntry);
}

void AudioProcessorBase::killQueuedRamps()
{
    const auto kill = [] (Parameter& follower)
    {
        if (! follower.isModulated() && follower.getRampLength() > 0)
            follower.killRamp();
    };
    firstChangeQueue.forEachWaiting (kill);
    secondChangeQueue.forEachWaiting (kill);
}

void AudioProcessorBase::prefetchQueued() const noexcept
{
    firstChangeQueue.prefetchWaiting();
    secondChangeQueue.prefetchWaiting();
}

Morvex_PatchManager* AudioProcessorBase::getPatchManager()
{
    return patchManager;
}

void AudioProcessorBase::setAftertouchPressure (float pressure)
{
    channelPressure = pressure;
}

bool AudioProcessorBase::initialiseParameter (Parameter& follower, std::function<void (float)> setter,
                                              juce::String id)
{
    // Looked up before the follower is touched, so an unknown ID leaves it without setter, rate or
    // queues.
    if (parameterTree.getParameter (id) == nullptr)
    {
        jassertfalse; // every follower's ID must be in the parameter table
        return false;
    }

    follower.setSetter (std::move (setter));
    follower.setHostID (id);
    follower.setSampleRate (sampleRate);
    follower.attachToValueTreeParameter (parameterTree, id);
    follower.setQueues (&firstChangeQueue, &secondChangeQueue);
    // The list stores a bare pointer: the caller keeps ownership, and the follower must stay alive
    // while this list is in use.
    followers.push_back (&follower);
    return true;
}
