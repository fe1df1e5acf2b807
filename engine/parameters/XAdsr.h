#pragma once

#include "engine/dsp/AdsrLin.h"
#include "engine/dsp/TimeUnit.h"
#include "engine/parameters/Modulator.h"
#include "engine/parameters/RampedQueueableParameter.h"

/** The linear modulation envelope of one XMod parameter: times in beats, a sloped
    sustain, an amount (inert up to 0.01) and a velocity amount. */
class XAdsr : public Modulator
{
public:
    XAdsr (XModParameter& owner, vaxo::TimeUnit& timeUnit);

    void attachParameters (juce::AudioProcessorValueTreeState& tree, const juce::String& parentId) override;
    float getValue() override;
    void setSampleRate (float rate) override;
    void tick (float n) override;
    void clearBuffers() override;
    void updateTempo() override;

    /** An attack in progress (or an idle envelope) restarts from 0 and still ends where it was
        planned to. */
    void restartAttack() noexcept;

    /** Asks the cache for the note state and the level a restart reads, ahead of a pass over many. */
    void prefetchRestartState() const noexcept
    {
        prefetchNoteState();
        envelope.prefetch_state();
    }

    /** The envelope, with the notes a silent one kept applied first. */
    const dsp::AdsrLin& getEnvelope() noexcept;

private:
    /** Starts the attack from the current level with this note's velocity. */
    void startNote (float noteVelocity) override;
    /** Releases from the current level unless idle or already releasing. */
    void releaseNote() override { envelope.note_off(); }
    void applyKeptRestart() override { envelope.restart_attack_from_zero(); }

    void setAmount (float value);

    vaxo::TimeUnit& timeUnit;
    // A note touches the envelope and the velocity: they stay together, before the followers.
    dsp::AdsrLin envelope;
    float velocity = 0.0f;
    float velocityAmount = 0.0f;
    RampedQueueableParameter attack, decay, sustainTime, sustainLevel, release, amount, velocityAmountFollower;
};
