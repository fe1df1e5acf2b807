#pragma once

#include "engine/parameters/Parameter.h"
#include "engine/parameters/ParameterChangeQueue.h"

#include <vector>

class XModParameter;

/** What a note changes of a modulator before it is heard: whether it is active and started,
    and the notes a silent one keeps, as the fewest steps that end in the same state (a second
    start or release in a row changes nothing, and after a start, a release and a start again,
    further pairs end where the first did). A stage keeps these of all its modulators side by
    side, so a note reads a few cache lines of them instead of two objects per parameter. */
struct ModulatorNoteState
{
    struct WaitingNotes
    {
        bool releaseFirst = false; // a release before the first start
        bool start = false;
        bool releaseAfterStart = false;
        bool startAgain = false; // a start after that release
        bool restartAfter = false; // the owner's restart after the last of them (see keepRestart)
        float velocity = 0.0f;   // the latest start's
    };

    /** A start heard while silent; it marks the modulator started. */
    void keepStart (float velocity) noexcept;
    /** A release heard while silent. */
    void keepRelease() noexcept;

    bool active = false;
    bool started = false;
    WaitingNotes waiting;
};

/** One of an XMod parameter's two modulation sources. It owns seven sub-parameter
    followers whose setters write its settings, counts as active while its depth (or
    amount) is above its threshold, and as started once a note or its voice started it. */
class Modulator
{
public:
    explicit Modulator (XModParameter& owner);
    virtual ~Modulator();

    /** Binds the seven sub-parameter followers to parentId followed by the XMod suffixes. */
    virtual void attachParameters (juce::AudioProcessorValueTreeState& tree, const juce::String& parentId) = 0;
    /** The modulator's term in the owner's modulation sum. */
    virtual float getValue() = 0;
    virtual void setSampleRate (float rate) = 0;
    /** Advances trunc(n) samples while active. */
    virtual void tick (float n) = 0;
    virtual void clearBuffers() = 0;
    /** Recomputes the settings held in seconds from the tempo service's tempo. */
    virtual void updateTempo() = 0;

    /** A note starts, with its velocity; marks the modulator started. An active modulator
        applies it at once, a silent one keeps it until it is next needed: until a setting
        changes, it becomes audible or its state is read. Most never are, so a note touches
        little more of them than this. */
    void noteOn (float velocity);
    /** The note ends; kept likewise while silent. */
    void noteOff();

    /** The owning stage's change queues, on which the sub-parameter followers queue themselves. */
    void setQueues (ParameterChangeQueue& first, ParameterChangeQueue& second) noexcept;

    const std::vector<Parameter*>& getSubParameters() const noexcept { return subParameters; }

    bool isActive() const noexcept { return note->active; }
    /** Where the note state lives now: the modulator's own, or the row bindNoteState gave it. */
    const ModulatorNoteState& getNoteState() const noexcept { return *note; }
    /** Asks the cache for what a pass over many modulators reads first, ahead of the pass. */
    void prefetchNoteState() const noexcept { __builtin_prefetch (&note); }
    float getDepth() const noexcept { return depth; }

protected:
    /** What a note's start and end do to the modulator's state. Both may depend only on the
        settings and the state, which nothing changes while notes wait. */
    virtual void startNote (float velocity) = 0;
    virtual void releaseNote() {}
    /** Applies the waiting notes; everything that changes a setting or reads the state calls
        this first (every sub-parameter's setter does). */
    void applyWaitingNotes();
    bool hasWaitingNotes() const noexcept { return note->waiting.releaseFirst || note->waiting.start; }
    /** True when notes wait and the last of them is a start. */
    bool waitingNotesEndInAStart() const noexcept
    {
        return note->waiting.startAgain || (note->waiting.start && ! note->waiting.releaseAfterStart);
    }
    /** Keeps the owner's restart with the waiting notes, to follow them. A start kept later
        drops it, so keep one only where a start after it leaves the state as without it. */
    void keepRestart() noexcept { note->waiting.restartAfter = true; }
    /** What a restart kept with the notes does once they are applied. */
    virtual void applyKeptRestart() {}

    void initialiseParameter (juce::AudioProcessorValueTreeState& tree, Parameter& subParameter,
                              const juce::String& id, Parameter::Setter setter);
    /** Applies a change of the active state: inactive jumps the owner's ramp, active queues it. */
    void setActive (bool nowActive);
    /** Seconds of a time in beats at the tempo service's tempo. */
    static float beatsToSeconds (float beats, double tempo) noexcept { return (float) ((double) beats * 60.0 / tempo); }

    XModParameter& owner;
    std::vector<Parameter*> subParameters;
    float sampleRate = 48000.0f;
    float activityThreshold = 0.001f;
    float depth = 0.0f;
    ParameterChangeQueue* firstQueue = nullptr;
    ParameterChangeQueue* secondQueue = nullptr;

private:
    // Only through the owner, which keeps its own pointer to the state in step.
    friend class XModParameter;
    /** From now on the note state lives in `shared`, which takes it over as it is: the stage's
        row of all its modulators' states. */
    void bindNoteState (ModulatorNoteState& shared) noexcept;

    ModulatorNoteState ownNoteState;
    // At the end, beside the state a note changes in the modulator itself.
    ModulatorNoteState* note = &ownNoteState;

    JUCE_DECLARE_NON_COPYABLE (Modulator)
};
