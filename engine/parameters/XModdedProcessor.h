#pragma once

#include "engine/dsp/TimeUnit.h"
#include "engine/parameters/AudioProcessorBase.h"
#include "engine/parameters/XModParameter.h"

#include <deque>
#include <initializer_list>
#include <vector>

/** A stage base with per-parameter modulation: it registers the object's XMod
    parameters with their 14 sub-parameter followers, and hands note-on, note-off and
    tempo changes to them. It listens to the tempo service for as long as it lives. */
class XModdedProcessor : public AudioProcessorBase, public vaxo::TimeUnit::Listener
{
public:
    XModdedProcessor (juce::AudioProcessorValueTreeState& tree, float sampleRate, vaxo::TimeUnit& timeUnit,
                      MacroManager& registry, Morvex_PatchManager* patchManager);
    ~XModdedProcessor() override;

    /** Starts the modulators of every XMod parameter, in registration order. */
    virtual void noteOn (int note, float velocity);
    /** Releases every running XMod envelope. */
    virtual void noteOff();
    /** Marks both modulators of every XMod parameter started, each active one's parameter
        queued for its update, or, with false, not started. Only the note states are read,
        so the silent modulators (most) stay untouched. */
    void markModulatorsStarted (bool started) noexcept;
    /** Asks the cache for what a note reads first of every XMod parameter: its note states and
        its entry in the parameter list, ahead of the note's pass over them. */
    void prefetchNoteStates() const noexcept;
    /** Re-reads the tempo from the tempo service for every XMod LFO and envelope. */
    void tempoChanged (float tempo) override;

    /** Registers an XMod parameter of host parameter `id` with its setter and its 14
        sub-parameter followers; false, and nothing registered, when the parameter tree
        lacks the ID or one of its sub-parameter IDs. Message thread, before audio runs. */
    bool initialiseXModParameter (XModParameter& follower, std::function<void (float)> setter, juce::String id,
                                  int rateMultiplier);

    const std::vector<XModParameter*>& getXModParameters() const noexcept { return xmodParameters; }

protected:
    /** Registration: every follower registered so far, from the given index on, drops a
        change to the value it rests on, for its setter only stores or derives state from that
        value; the followers of the listed IDs act on every change and keep hearing repeats.
        Sub-parameters keep their own rule. */
    void ignoreRepeatedValuesExcept (std::initializer_list<const juce::String*> actingOnEveryChange,
                                     size_t firstFollower = 0);

    std::vector<XModParameter*> xmodParameters;
    vaxo::TimeUnit& timeUnit;

private:
    /** The note states of one XMod parameter's two modulators. */
    struct NoteStates
    {
        ModulatorNoteState lfo, envelope;
    };
    // One per XMod parameter, in registration order; a deque, so registering keeps them in place.
    std::deque<NoteStates> noteStates;
};
