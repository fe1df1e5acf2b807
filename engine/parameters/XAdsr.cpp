#include "engine/parameters/XAdsr.h"

#include "engine/parameters/ParameterIDs.h"

#include <cmath>

namespace
{
constexpr double amountThreshold = 0.01;
} // namespace

XAdsr::XAdsr (XModParameter& ownerParameter, vaxo::TimeUnit& tempoService)
    : Modulator (ownerParameter), timeUnit (tempoService)
{
}

void XAdsr::attachParameters (juce::AudioProcessorValueTreeState& tree, const juce::String& parentId)
{
    using namespace ParameterIDs;
    const auto seconds = [this] (float beats) { return beatsToSeconds (beats, timeUnit.get_tempo()); };
    initialiseParameter (tree, attack, parentId + EnvAttack, [this, seconds] (float v) { envelope.attack_time = seconds (v); });
    initialiseParameter (tree, decay, parentId + EnvDecay, [this, seconds] (float v) { envelope.decay_time = seconds (v); });
    initialiseParameter (tree, sustainTime, parentId + EnvSustainTime,
                         [this, seconds] (float v) { envelope.sustain_time = seconds (v); });
    initialiseParameter (tree, sustainLevel, parentId + EnvSustainLevel, [this] (float v) { envelope.sustain_level = v; });
    initialiseParameter (tree, release, parentId + EnvRelease, [this, seconds] (float v) { envelope.release_time = seconds (v); });
    initialiseParameter (tree, amount, parentId + EnvAmp, [this] (float v) { setAmount (v); });
    initialiseParameter (tree, velocityAmountFollower, parentId + EnvVelocity, [this] (float v) { velocityAmount = v; });
    // Every setter only stores its value (the amount also its activity), so a value handed again changes nothing.
    for (auto* p : subParameters)
        p->ignoreRepeatedValues();
}

float XAdsr::getValue()
{
    if (std::abs ((double) depth) <= amountThreshold)
        return 0.0f;
    return depth * (((velocity - 1.0f) * velocityAmount + 1.0f) * (float) envelope.get_value());
}

void XAdsr::setSampleRate (float newRate)
{
    applyWaitingNotes();
    sampleRate = newRate;
    envelope.sample_rate = newRate;
    for (auto* p : subParameters)
        p->setSampleRate (newRate);
}

void XAdsr::tick (float n)
{
    if (! isActive())
        return;
    jassert (! hasWaitingNotes()); // becoming active applied them
    for (int i = (int) n; i > 0; --i)
        envelope.step();
}

void XAdsr::clearBuffers()
{
    applyWaitingNotes();
    envelope.clear();
}

void XAdsr::updateTempo()
{
    applyWaitingNotes();
    const auto seconds = [this] (float beats) { return beatsToSeconds (beats, timeUnit.get_tempo()); };
    envelope.attack_time = seconds (attack.getValue());
    envelope.decay_time = seconds (decay.getValue());
    envelope.sustain_time = seconds (sustainTime.getValue());
    envelope.release_time = seconds (release.getValue());
}

void XAdsr::startNote (float noteVelocity)
{
    envelope.note_on();
    velocity = noteVelocity;
}

void XAdsr::restartAttack() noexcept
{
    // Notes change no level, so from exactly 0 the restart changes nothing after notes that
    // end in a start, and after others at most the planned end of an idle envelope, which a
    // later start sets anew. So the notes go on waiting, with the restart after them, and a
    // silent envelope stays untouched at every fresh note and patch change.
    if (hasWaitingNotes() && envelope.get_value() == 0.0 && ! std::signbit (envelope.get_value()))
    {
        if (! waitingNotesEndInAStart())
            keepRestart();
        return;
    }
    applyWaitingNotes();
    envelope.restart_attack_from_zero();
}

const dsp::AdsrLin& XAdsr::getEnvelope() noexcept
{
    applyWaitingNotes();
    return envelope;
}

void XAdsr::setAmount (float value)
{
    depth = value;
    setActive (std::abs ((double) value) > amountThreshold);
}
