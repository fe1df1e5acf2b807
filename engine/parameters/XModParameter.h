#pragma once

#include "engine/dsp/TimeUnit.h"
#include "engine/parameters/RampedParameter.h"
#include "engine/parameters/XAdsr.h"
#include "engine/parameters/XLfo.h"

#include <vector>

/** How an XMod parameter combines its ramped base b with its modulation m
    (R the modulation range). */
enum class XModParameterType
{
    additive = 0,       // b + m R
    exponential = 1,    // b 2^(m R)
    multiplicative = 2  // b (1 + m R), always clamped
};

struct XModSetting;

/** The engine-side follower of a modulatable parameter: a ramped follower of the host
    value that also owns its own envelope and LFO, combines both with the base through its
    law once per tick, and hands the result to its stage's setter whenever it changed.
    It always hands itself over through its stage's change queues, and keeps itself
    queued while a ramp or a started, active modulator runs. */
class XModParameter : public RampedParameter
{
public:
    XModParameter (vaxo::TimeUnit& timeUnit, int rangeNumerator, int rangeDenominator, XModParameterType type);
    /** From an entry of the table of engine-modulated parameters, clamp flag included. */
    XModParameter (vaxo::TimeUnit& timeUnit, const XModSetting& setting);
    ~XModParameter() override;

    void parameterValueChanged (int parameterIndex, float normalisedValue) override;
    void attachToValueTreeParameter (juce::AudioProcessorValueTreeState& tree, const juce::String& id) override;
    void tick (float numSamples) override;
    void setSampleRate (float rate) override;
    void killRamp() override;
    /** The last combined value; does not advance the ramp. */
    float getValue() override { return finalValue; }

    /** Starts both modulators for a note and queues the follower. */
    void noteOn (int note, float velocity);
    void noteOff() noexcept { envelope.noteOff(); }
    /** Asks the cache for what a note or a ramp's end reads, ahead of a pass over many followers. */
    void prefetchNoteState() const noexcept
    {
        __builtin_prefetch (this); // the ramp state sits in the object's first line
        __builtin_prefetch (&finalValue);
        lfo.prefetchNoteState();
        envelope.prefetchRestartState();
    }
    /** Recomputes the modulators' times at the tempo service's tempo. */
    void updateTempo();
    /** Combines base and modulation; does nothing while nothing changes. */
    void updateFinalValue();

    /** Registration: modulator samples per ticked sample, the stage's queues and the
        14 sub-parameter followers (LFO's seven, then the envelope's). */
    void setRateMultiplier (int multiplier) noexcept { rateMultiplier = multiplier; }
    void setModulatorQueues (ParameterChangeQueue& first, ParameterChangeQueue& second) noexcept;
    void collectSubParameters();
    const std::vector<Parameter*>& getSubParameters() const noexcept { return subParameters; }

    /** Moves both modulators' note states into the stage's row (Modulator::bindNoteState). */
    void bindNoteStates (ModulatorNoteState& lfoState, ModulatorNoteState& envelopeState) noexcept;
    XLfo& getLfo() noexcept { return lfo; }
    XAdsr& getEnvelope() noexcept { return envelope; }
    float getModulationRange() const noexcept { return modulationRange; }
    XModParameterType getType() const noexcept { return type; }

    /** Clamp the additive and exponential laws to the host range (the coarse tunings clear it). */
    bool clamp = true;

private:
    float combine (float base, float modulation) const noexcept;
    float clampToRange (float v) const noexcept;

    // The state a ramp kill and a tick read, ahead of the two modulators' large objects.
    XModParameterType type;
    float finalValue = 0.0f;
    std::atomic<bool> updateNeeded { true };
    float modulationRange;
    int rateMultiplier = 1;
    // The modulators' note states, read here so that a tick leaves a silent modulator's
    // object (lines away, and cold) untouched.
    const ModulatorNoteState* lfoNote;
    const ModulatorNoteState* envelopeNote;
    XLfo lfo;
    XAdsr envelope;
    std::vector<Parameter*> subParameters;
};
