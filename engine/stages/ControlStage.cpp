/*
 * Turns gate requests and switch settings into two envelope signals and an LFO, one sub-block at a
 * time. The gate calls and trigger setters only leave flags; prepareSubBlock acts on them and
 * returns how many samples may follow, then renderSubBlock renders no more than that and moves the
 * phase on. The phase, kept below 2 pi, is the shared clock: its first half acts as a pressed key
 * for an LFO-gated envelope, its second half as a released one.
 */
#include "engine/stages/ControlStage.h"

#include "engine/parameters/PendingFlag.h"

#include <juce_core/juce_core.h>

#include <cmath>

namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr double twoPi = 2.0 * pi;
} // namespace

ControlStage::ControlStage()
{
    adsr.set_sample_freq (44100.0f);
    ar.set_sample_freq (44100.0f);
    // The AR rises, holds at full level and releases.
    ar.set_decay_time (0.001f);
    ar.set_sustain_level (1.0f);
}

void ControlStage::setSampleRate (float fs)
{
    sampleRate = fs;
    adsr.set_sample_freq (fs);
    ar.set_sample_freq (fs);
    updateLfoIncrement();
}

void ControlStage::setBuffers (WorkBufferBank& newBank)
{
    adsrOutput = newBank[adsrSlot].data();
    arOutput = newBank[arSlot].data();
}

void ControlStage::setLfoRate (float hertz)
{
    lfoRate = hertz;
    lfoRateChanged.store (true);
}

void ControlStage::setLfoSync (bool shouldSync)
{
    lfoSync.store (shouldSync);
    lfoRateChanged.store (true);
}

void ControlStage::setAdsrTriggerSource (bool fromLfo)
{
    adsrTriggerSource.store (fromLfo);
    adsrSettingsChanged.store (true);
}

void ControlStage::setAdsrAutoRepeat (bool shouldRepeat)
{
    adsrAutoRepeat.store (shouldRepeat);
    adsrSettingsChanged.store (true);
}

void ControlStage::setArTriggerSource (bool fromLfo)
{
    arTriggerSource.store (fromLfo);
    arSettingsChanged.store (true);
}

void ControlStage::setTempo (float beatsPerMinute)
{
    tempo = beatsPerMinute;
    // At a rate of 0 the increment would be a division by zero, so the update waits for a later
    // preparation.
    if (sampleRate > 0.0f)
        updateLfoIncrement();
    else
        lfoRateChanged.store (true);
}

void ControlStage::gateOn()
{
    triggerPending = true;
    // Remembers which request came last: off then on within one sub-block ends in a new attack, on
    // then off in a release.
    releaseFirst = true;
}

void ControlStage::gateOff()
{
    releasePending = true;
    releaseFirst = false;
}

void ControlStage::updateLfoIncrement()
{
    // Synced, a rate of 1 is one cycle per two beats.
    const double w = (double)lfoRate * (lfoSync.load() ? (double)tempo * pi / 60.0 : twoPi);
    // At 48000 Hz an unsynced rate of 1 gives about 0.000131 radians per sample and 7639.4 samples
    // per radian; synced at 120 BPM, w is 2 pi as well, with the same result.
    lfoIncrement = (float)(w / (double)sampleRate);
    samplesPerRadian = (float)((double)sampleRate / w);
}

void ControlStage::handleTrigger()
{
    triggerPending = false;
    if (lfoRetrigger.load())
    {
        lfoPhase = 0.0;
        cycleStart = true;
    }
    const bool adsrFromLfo = adsrTriggerSource.load();
    // Auto-repeating from the LFO, the LFO starts the ADSR at its next cycle.
    if (! (adsrFromLfo && adsrAutoRepeat.load()))
        adsr.note_on();
    adsrLfoGated = adsrFromLfo;
    ar.note_on();
    arLfoGated = arTriggerSource.load();
}

void ControlStage::handleRelease()
{
    releasePending = false;
    // With auto-repeat on, releasing the key leaves the ADSR running; an LFO-triggered AR below
    // likewise keeps cycling.
    if (! adsrAutoRepeat.load())
    {
        adsr.note_off();
        adsrLfoGated = false;
    }
    if (! arTriggerSource.load())
    {
        arLfoGated = false;
        ar.note_off();
    }
}

void ControlStage::gateLfoGatedEnvelopes (bool atCycleStart)
{
    if (adsrLfoGated)
        atCycleStart ? adsr.note_on() : adsr.note_off();
    if (arLfoGated)
        atCycleStart ? ar.note_on() : ar.note_off();
}

long ControlStage::prepareSubBlock (int heldKeys)
{
    cycleStart = false;

    if (takePending (adsrSettingsChanged))
    {
        // Without auto-repeat or a held key nothing keeps the ADSR open, so it is released. This
        // precedes the gate requests, so a note waiting in the same sub-block still starts.
        const bool sustained = adsrAutoRepeat.load() || heldKeys > 0;
        adsrLfoGated = adsrTriggerSource.load() && sustained;
        if (! sustained)
            adsr.note_off();
    }
    if (takePending (arSettingsChanged))
    {
        const bool fromLfo = arTriggerSource.load();
        arLfoGated = fromLfo;
        if (! fromLfo && heldKeys <= 0)
            ar.note_off();
    }
    if (takePending (lfoRateChanged))
        updateLfoIncrement();

    if (lfoRestartRequested)
    {
        if (lfoRetrigger.load())
        {
            lfoPhase = 0.0;
            cycleStart = true;
        }
        lfoRestartRequested = false;
    }

    if (releaseFirst)
    {
        if (releasePending)
            handleRelease();
        if (triggerPending)
            handleTrigger();
    }
    else
    {
        if (triggerPending)
            handleTrigger();
        if (releasePending)
            handleRelease();
    }

    const double boundary = lfoPhase <= pi ? pi : twoPi;
    // At 7639.4 samples per radian and phase 1.0, 2.1416 radians remain, or 16360.56 samples, so
    // 16360 may run. The next call finds 0.56 of a sample left, rounds it to 0 and treats the
    // boundary as reached.
    samplesToHalfCycle = (int32_t)std::floor ((double)samplesPerRadian * (boundary - lfoPhase));

    // A boundary less than a sample ahead is handled now; one that a sub-block passed
    // through rounding is handled here too, rather than lost.
    const bool halfChangedUnseen = (lfoPhase < pi) != lfoInFirstHalf;
    if (cycleStart || samplesToHalfCycle == 0 || halfChangedUnseen)
    {
        // The nearest boundary decides, whichever side rounding left the phase on: within a
        // quarter cycle of 0 or 2 pi a cycle starts, otherwise its second half does.
        cycleStart = cycleStart || lfoPhase < pi / 2.0 || lfoPhase > 3.0 * pi / 2.0;
        lfoInFirstHalf = cycleStart;
        gateLfoGatedEnvelopes (cycleStart);
    }

    lfoSine = (float)std::cos (lfoPhase);
    // The square belongs to the half being entered, so it switches together with the gated envelopes.
    lfoSquare = lfoInFirstHalf ? 1.0f : 0.0f;

    if (samplesToHalfCycle != 0)
        return (long)samplesToHalfCycle;
    // Entering a half cycle: the sub-block may run up to the boundary after this one.
    return (long)std::floor ((double)samplesPerRadian * (boundary - lfoPhase + pi));
}

void ControlStage::renderSubBlock (long n)
{
    jassert (adsrOutput != nullptr && arOutput != nullptr && n <= 8192);
    // Checked before and after rendering, so an envelope that goes idle inside the sub-block still
    // counts as active for it.
    adsrActive = adsr.get_section() != dsp::AdsrRC::idle;
    adsr.process_block (adsrOutput, n);
    adsrActive = adsrActive || adsr.get_section() != dsp::AdsrRC::idle;

    arActive = ar.get_section() != dsp::AdsrRC::idle;
    ar.process_block (arOutput, n);
    arActive = arActive || ar.get_section() != dsp::AdsrRC::idle;

    lfoPhase += (double)(lfoIncrement * (float)n);
    while (lfoPhase >= twoPi)
        lfoPhase -= twoPi;
}
