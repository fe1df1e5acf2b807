/*
 * Runs one oscillator at a time, placed by construct in the module's own storage, and derives the
 * output from it by optional holding and smoothing. Setters store a parameter and refresh the
 * steps that depend on it; tick then advances everything by a block through run, and get_value
 * reads the outcome. An oscillator has to be built before anything else happens, because the other
 * methods work through the oscillator pointer.
 */
#include "engine/dsp/LfoModule.h"

#include "engine/dsp/IntegerPower.h"

#include <cmath>
#include <new>

namespace dsp
{
LfoModule::LfoModule()
{
    construct (sine);
    set_sample_freq (44100.0f);
    set_period (1.0f);
    oscillator->do_set_variation (0, variation0);
    oscillator->do_set_variation (1, variation1);
    update_sample_hold();
    update_smoothing();
    set_phase (0.0);
}

// Placement new has no matching delete, so the object is destroyed by hand; the virtual destructor
// picks the shape in use.
LfoModule::~LfoModule() { oscillator->~LfoOscInterface(); }

void LfoModule::construct (int t)
{
    void* place = storage;
    switch (t)
    {
        case triangle: oscillator = new (place) LfoOscTriangle(); break;
        case square: oscillator = new (place) LfoOscSquare(); break;
        case saw: oscillator = new (place) LfoOscSaw(); break;
        case halfCos: oscillator = new (place) LfoOscHalfCos(); break;
        case noiseWhite: oscillator = new (place) LfoOscNoiseWhite(); break;
        case noiseBrown: oscillator = new (place) LfoOscNoiseBrown(); break;
        case noiseRed: oscillator = new (place) LfoOscNoiseRed(); break;
        case nPhase: oscillator = new (place) LfoOscNPhase(); break;
        case chaosin: oscillator = new (place) LfoOscChaosin(); break;
        // A value outside the enum still yields a working sine, so the pointer stays valid.
        default: oscillator = new (place) LfoOscSin(); break;
    }
}

void LfoModule::set_sample_freq (float sr)
{
    sampleRate = sr;
    oscillator->do_set_sample_freq (sr);
    update_sample_hold();
    update_smoothing();
}

void LfoModule::set_period (float seconds)
{
    period = seconds;
    oscillator->do_set_period (seconds);
    update_smoothing();
    update_sample_hold();
}

void LfoModule::set_type (int t)
{
    if (t == type)
        return;

    // The phase must be read before the destructor ends the old object; the new one starts from
    // defaults and gets each setting again below.
    const double phase = oscillator->do_get_phase();
    oscillator->~LfoOscInterface();
    type = -1;
    construct (t);
    type = t;

    oscillator->do_set_sample_freq (sampleRate);
    set_period (period);
    // Variations go in before the phase: the n-phase sine derives its step position from the phase
    // count and step rate they set.
    oscillator->do_set_variation (0, variation0);
    oscillator->do_set_variation (1, variation1);
    oscillator->do_set_phase (phase);
    sampleHoldPhase = phase;
    heldValue = oscillator->do_get_val();
}

void LfoModule::set_sample_hold_time (float fractionOfPeriod)
{
    sampleHoldTime = fractionOfPeriod;
    update_sample_hold();
}

void LfoModule::set_smoothing_time (float fractionOfPeriod)
{
    smoothingTime = fractionOfPeriod;
    update_smoothing();
}

void LfoModule::set_phase (double phase)
{
    oscillator->do_set_phase (phase);
    sampleHoldPhase = phase;
    heldValue = oscillator->do_get_val();
}

void LfoModule::update_sample_hold()
{
    if ((double) sampleHoldTime <= 1e-6)
    {
        sampleHoldStep = 0.0;
        sampleHoldOn = false;
        return;
    }
    // Seeds the held value only on switching on; while already on, it stays until the next
    // sampling point.
    if (! sampleHoldOn)
        heldValue = oscillator->do_get_val();
    // A quarter of a 1 s period at 44100 Hz gives 1/11025, one sampling every 11025 samples.
    sampleHoldStep = 1.0 / (double) (sampleHoldTime * period * sampleRate);
    sampleHoldOn = true;
}

void LfoModule::update_smoothing()
{
    if (smoothingTime <= 0.0f)
    {
        smoothingCoefficient = 0.0f;
        smoothingOn = false;
        return;
    }
    if (! smoothingOn)
        smoothedValue = sampleHoldOn ? heldValue : oscillator->do_get_val();
    // Over the smoothing time all but 2^-5.75 of a step is closed.
    smoothingCoefficient = fast_pow2 (-5.75f / (smoothingTime * period * sampleRate + 0.1f));
    smoothingOn = true;
}

void LfoModule::tick (long n)
{
    long k = n;
    if (sampleHoldOn)
    {
        // Cut the block at its last sampling point so that sample is exact.
        const double wraps = std::floor ((double) n * sampleHoldStep + sampleHoldPhase);
        // With step 0.3, phase 0.5 and n = 10 the phase would reach 3.5, so wraps is 3 and k =
        // ceil(2.5 / 0.3) = 9; the tenth sample runs separately.
        if (wraps >= 1.0)
            k = std::min (n, (long) std::ceil ((wraps - sampleHoldPhase) / sampleHoldStep));
    }
    run (k);
    if (k < n)
        run (n - k);
}

void LfoModule::run (long k)
{
    oscillator->do_tick (k);

    if (smoothingOn)
    {
        // The target is constant during a run, so k one-pole steps collapse into one factor. A
        // value sampled at the end of this run becomes the target in the next.
        const float target = sampleHoldOn ? heldValue : oscillator->do_get_val();
        smoothedValue += (target - smoothedValue) * (1.0f - integerPower (smoothingCoefficient, k));
    }

    if (sampleHoldOn)
    {
        sampleHoldPhase += (double) k * sampleHoldStep;
        if (sampleHoldPhase >= 1.0)
        {
            // Dropping all whole intervals at once means several sampling points passed in one run
            // yield one sample, the last.
            sampleHoldPhase -= std::floor (sampleHoldPhase);
            heldValue = oscillator->do_get_val();
        }
    }
}
} // namespace dsp
