/*
 * Registers modulatable parameters and passes note and tempo events on to them. Registration adds
 * one entry to the parameter list and one pair of note states to a parallel container, and the
 * note passes walk both in step, so the two must grow together and keep the same order. A
 * parameter with an active modulator gets the event itself; for a silent one only the note states
 * are updated, which are bound to the parameter at registration.
 */
#include "engine/parameters/XModdedProcessor.h"

#include "engine/parameters/ParameterIDs.h"

#include <algorithm>

XModdedProcessor::XModdedProcessor (juce::AudioProcessorValueTreeState& tree, float rate,
                                    vaxo::TimeUnit& tempoService, MacroManager& registry,
                                    Morvex_PatchManager* manager)
    : AudioProcessorBase (tree, rate, registry, manager), timeUnit (tempoService)
{
    timeUnit.add_listener (this);
}

// The tempo service holds a pointer to this object from construction on, so it has to be withdrawn
// before the object goes.
XModdedProcessor::~XModdedProcessor() { timeUnit.remove_listener (this); }

bool XModdedProcessor::initialiseXModParameter (XModParameter& follower, std::function<void (float)> setter,
                                                juce::String id, int rateMultiplier)
{
    // The IDs are checked before anything is changed, so a failed call leaves the follower and the
    // lists as they were.
    bool complete = parameterTree.getParameter (id) != nullptr;
    for (auto* suffix : ParameterIDs::XModParamSuffixArray)
        complete = complete && parameterTree.getParameter (id + *suffix) != nullptr;
    if (! complete)
    {
        jassertfalse; // every modulatable parameter and its sub-parameters come from the parameter table
        return false;
    }

    follower.setSetter (std::move (setter));
    follower.setHostID (id);
    follower.setSampleRate (sampleRate);
    follower.setQueues (&firstChangeQueue, &secondChangeQueue);
    follower.setModulatorQueues (firstChangeQueue, secondChangeQueue);
    follower.attachToValueTreeParameter (parameterTree, id);
    follower.setRateMultiplier (rateMultiplier);
    followers.push_back (&follower);
    follower.collectSubParameters();

    const auto& subParameters = follower.getSubParameters();
    for (auto* sub : subParameters)
        macroRegistry.addParameter (sub);
    followers.insert (followers.end(), subParameters.begin(), subParameters.end());
    xmodParameters.push_back (&follower);
    // Must stay paired with the push onto the parameter list above: the passes below find a
    // parameter's states by position alone.
    auto& states = noteStates.emplace_back();
    follower.bindNoteStates (states.lfo, states.envelope);
    macroRegistry.addParameter (&follower);
    return true;
}

void XModdedProcessor::ignoreRepeatedValuesExcept (std::initializer_list<const juce::String*> actingOnEveryChange,
                                                   size_t firstFollower)
{
    const auto isSubParameter = [this] (const Parameter* p)
    {
        return std::any_of (xmodParameters.begin(), xmodParameters.end(), [p] (const XModParameter* x)
                            { return std::find (x->getSubParameters().begin(), x->getSubParameters().end(), p)
                                     != x->getSubParameters().end(); });
    };
    const auto actsOnEveryChange = [&actingOnEveryChange] (const Parameter* p)
    {
        // Compares the text of the IDs, not the pointers, so the listed pointers must not be null.
        return std::any_of (actingOnEveryChange.begin(), actingOnEveryChange.end(),
                            [p] (const juce::String* id) { return *id == p->getHostID(); });
    };
    // An index at or past the end of the list changes nothing. With an empty list, one parameter
    // and its 14 sub-parameters fill 0 to 14, so 15 starts at the next registration.
    for (size_t i = firstFollower; i < followers.size(); ++i)
        if (! isSubParameter (followers[i]) && ! actsOnEveryChange (followers[i]))
            followers[i]->ignoreRepeatedValues();
}

void XModdedProcessor::noteOn (int note, float velocity)
{
    // Most parameters' modulators are silent and only keep the note, which their note states
    // side by side take in: such a parameter itself stays untouched.
    auto states = noteStates.begin();
    for (auto* p : xmodParameters)
    {
        // Advances before the branch, since the continue below would otherwise leave later
        // parameters with the wrong states.
        auto& s = *states++;
        if (s.lfo.active || s.envelope.active)
        {
            p->noteOn (note, velocity);
            continue;
        }
        s.lfo.keepStart (velocity);
        s.envelope.keepStart (velocity);
    }
}

void XModdedProcessor::prefetchNoteStates() const noexcept
{
    // With 8-byte pointers this is 8, so 20 parameters are fetched at indices 0, 8 and 16.
    constexpr size_t pointersPerLine = 64 / sizeof (XModParameter*);
    for (size_t i = 0; i < xmodParameters.size(); i += pointersPerLine)
        __builtin_prefetch (xmodParameters.data() + i);
    for (const auto& states : noteStates)
        __builtin_prefetch (&states);
}

void XModdedProcessor::markModulatorsStarted (bool started) noexcept
{
    auto states = noteStates.begin();
    for (auto* p : xmodParameters)
    {
        auto& s = *states++;
        s.lfo.started = started;
        s.envelope.started = started;
        if (started && (s.lfo.active || s.envelope.active))
            p->queueRealtimeUpdate();
    }
}

void XModdedProcessor::noteOff()
{
    auto states = noteStates.begin();
    for (auto* p : xmodParameters)
    {
        // Only the envelope decides here; an active LFO alone does not bring the parameter into
        // the release.
        auto& envelope = (*states++).envelope;
        if (envelope.active)
            p->noteOff();
        else
            envelope.keepRelease();
    }
}

void XModdedProcessor::tempoChanged (float)
{
    // The tempo passed in goes unused, as the parameters fetch it themselves.
    for (auto* p : xmodParameters)
        p->updateTempo();
}
