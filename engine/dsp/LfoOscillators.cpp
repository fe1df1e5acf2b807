/*
 * Advances the LFO shapes by whole blocks and turns their state into values. do_tick moves the
 * phase and, for the noises and the bent sine, also draws random numbers; do_get_val only reads,
 * so it may be called repeatedly between ticks. Rate and period setters recompute the per-sample
 * steps but leave the phase where it is, so a change makes no jump in it. The polynomial sine
 * expects a phase already wrapped into [0, 1), which its callers must see to.
 */
#include "engine/dsp/LfoOscillators.h"

#include <algorithm>
#include <cmath>

namespace dsp
{
namespace
{
constexpr double twoPi = 6.283185307179586;

double quarterSine (double t) noexcept
{
    // A cubic for sin(2 pi t) on 0 to 0.25. It starts with slope 2 pi and reaches 1 with slope 0
    // at 0.25, so mirrored quarters join without a kink.
    return t * (6.2831853071795862 - t * (2.2654824574366899 + 27.46903508512662 * t));
}

double halfCosine (double t) noexcept
{
    // The same construction for sin(pi t) on 0 to 0.5: slope pi at the start, value 1 and slope 0
    // at the end.
    return t * (3.1415926535897931 - t * (0.56637061435917246 + 3.4336293856408275 * t));
}

// Any seed that differs between instances serves.
uint64_t seedFromAddress (const void* address) noexcept
{
    // The low three bits hardly vary between aligned addresses and are dropped; the mask keeps the
    // generator's 31 bits. An object rebuilt at the same address gets the same seed.
    return ((uint64_t) reinterpret_cast<uintptr_t> (address) >> 3) & 0x7fffffffu;
}

constexpr float toUnit = 1.0f / 2147483648.0f; // 2^-31
} // namespace

float fast_pow2 (float a) noexcept
{
    // floor, not truncation, keeps f in [0, 1) for negative a too: -1.5 splits into -2 and 0.5,
    // giving 1.41667 / 4 = 0.35417 against a true 0.35355.
    const float i = std::floor (a);
    const float f = a - i;
    return std::ldexp (1.0f + f * (0.6666667f + f * 0.33333334f), (int) i);
}

double lfo_sine (double p) noexcept
{
    // Folds each quarter onto the first: p = 0.4 uses quarterSine(0.1), about 0.578 where the true
    // sine is 0.588.
    if (p < 0.25)
        return quarterSine (p);
    if (p < 0.5)
        return quarterSine (0.5 - p);
    if (p < 0.75)
        return -quarterSine (p - 0.5);
    return -quarterSine (1.0 - p);
}

void LfoPhaseOsc::do_set_sample_freq (float sr)
{
    sampleRate = sr;
    increment = 1.0 / (double) (sampleRate * period);
}

void LfoPhaseOsc::do_set_period (float seconds)
{
    period = seconds;
    increment = 1.0 / (double) (sampleRate * period);
}

void LfoPhaseOsc::advance_phase (long n) noexcept
{
    const double q = phase + (double) n * increment;
    // floor removes any number of whole cycles, as a long block at a short period can pass
    // several.
    phase = q < 1.0 ? q : q - std::floor (q);
}

float LfoOscSin::do_get_val() const { return (float) lfo_sine (phase); }

float LfoOscTriangle::do_get_val() const { return std::abs ((float) (4.0 * phase - 2.0)) - 1.0f; }

float LfoOscSquare::do_get_val() const { return phase < 0.5 ? 1.0f : -1.0f; }

float LfoOscSaw::do_get_val() const { return (float) (2.0 * phase - 1.0); }

float LfoOscHalfCos::do_get_val() const
{
    // The argument stays within halfCosine's 0 to 0.5: phase 0 gives -1, 0.5 gives 0, and the end
    // of the cycle approaches +1.
    return (float) (phase < 0.5 ? -halfCosine (0.5 - phase) : halfCosine (phase - 0.5));
}

LfoOscNoiseWhite::LfoOscNoiseWhite() { random.state = seedFromAddress (&random.state); }

void LfoOscNoiseWhite::do_tick (long n)
{
    advance_phase (n);
    // One draw per call whatever n is, so the block length sets how fast this noise changes.
    // 31-bit draws times 2^-30 span 0 to 2 before the shift.
    value = (float) random.next() * (2.0f * toUnit) - 1.0f;
}

void LfoOscNoiseWhite::do_clear_buffers()
{
    value = 0.0f;
    random.state = 1;
}

void LfoOscNoiseFiltered::do_set_sample_freq (float sr)
{
    LfoPhaseOsc::do_set_sample_freq (sr);
    set_up_filter();
}

void LfoOscNoiseFiltered::do_set_period (float seconds)
{
    LfoPhaseOsc::do_set_period (seconds);
    set_up_filter();
}

void LfoOscNoiseFiltered::set_up_filter() noexcept
{
    const float noiseRate = sampleRate / 256.0f;
    // The cap keeps the cutoff below half the noise rate. At 44100 Hz the noise rate is about 172
    // Hz, so periods under about 13 ms all get 75 Hz.
    const float cutoff = std::min (1.0f / period, 0.4375f * noiseRate);
    const double w = twoPi * cutoff / noiseRate;
    const double b = 2.0 - std::cos (w);
    // Solves for the one-pole coefficient whose response is 3 dB down exactly at the cutoff.
    coefficient = (float) (std::sqrt (b * b - 1.0) + 1.0 - b);
    // The filter passes roughly 2 * cutoff / noiseRate of the noise power, so the amplitude is
    // raised by the inverse square root, about 9.3 for 1 Hz at 44100. The rest maps draws of about
    // 2^30 to 1.
    scale = std::sqrt (noiseRate / (2.0f * cutoff)) * toUnit * 2.0f;
}

void LfoOscNoiseFiltered::run_steps (long n) noexcept
{
    advance_phase (n);
    counter += n;
    while (counter >= 256)
    {
        // The remainder carries over, so the noise rate is independent of block size: three ticks
        // of 100 make one step and leave 44.
        counter -= 256;
        // The draw is widened to a signed type before centring, since an unsigned difference would
        // wrap for draws below the midpoint.
        filter_step ((float) ((int64_t) random.next() - 1073741823));
    }
}

LfoOscNoiseBrown::LfoOscNoiseBrown() { random.state = seedFromAddress (&random.state); }

void LfoOscNoiseBrown::do_tick (long n) { run_steps (n); }

void LfoOscNoiseBrown::filter_step (float z) noexcept { y += (z * scale - y) * coefficient; }

void LfoOscNoiseBrown::do_clear_buffers()
{
    y = 0.0f;
    counter = 0;
    random.state = 1;
}

void LfoOscNoiseRed::do_tick (long n) { run_steps (n); }

void LfoOscNoiseRed::filter_step (float z) noexcept
{
    y1 += (z * scale - y1) * coefficient;
    // Uses the y1 just updated, so the second pole follows the first within the same step.
    y2 += (y1 - y2) * coefficient;
}

void LfoOscNoiseRed::do_clear_buffers()
{
    y1 = y2 = 0.0f;
    counter = 0;
    random.state = 1;
}

void LfoOscNPhase::do_set_sample_freq (float sr)
{
    sampleRate = sr;
    recompute();
}

void LfoOscNPhase::do_set_period (float seconds)
{
    period = seconds;
    recompute();
}

void LfoOscNPhase::do_set_variation (int index, float value)
{
    if (index == 0)
        variation0 = value;
    else if (index == 1)
        variation1 = value;
    else
        return;
    recompute();
}

void LfoOscNPhase::recompute() noexcept
{
    // Variation 0 from 0 to 1 gives step rates of 1 to 256 per period; variation 1 from 0 to 1
    // rounds to 2 to 8 phases.
    stepRateRatio = fast_pow2 (8.0f * variation0);
    phaseCount = (int) std::floor (6.0f * variation1 + 2.0f + 0.5f);
    stepSize = 1.0f / (float) phaseCount;
    // The phase covers only 1/n of a cycle per period, and the steps supply the rest. With n = 2
    // and one step per period, each period's half cycle is shifted back onto the positive half.
    increment = 1.0 / (double) ((float) phaseCount * sampleRate * period);
    stepIncrement = (double) stepRateRatio / (double) (sampleRate * period);
}

void LfoOscNPhase::do_set_phase (double ph)
{
    phase = ph;
    // Reaching phase ph takes phaseCount * ph periods, and each adds stepRateRatio steps, so this
    // is the position ticking from zero would have accumulated.
    stepPosition = (double) phaseCount * stepRateRatio * ph;
}

void LfoOscNPhase::do_tick (long n)
{
    const double q = phase + (double) n * increment;
    phase = q < 1.0 ? q : q - std::floor (q);
    stepPosition += (double) n * stepIncrement;
    if (stepPosition >= phaseCount)
        stepPosition = std::fmod (stepPosition, (double) phaseCount);
}

float LfoOscNPhase::do_get_val() const
{
    double q = std::floor (stepPosition) * stepSize + phase;
    // After a tick the step position is below phaseCount, so the sum is below 2 and one
    // subtraction wraps it.
    if (q >= 1.0)
        q -= 1.0;
    return (float) lfo_sine (q);
}

LfoOscChaosin::LfoOscChaosin() { random.state = seedFromAddress (&random.state); }

void LfoOscChaosin::do_set_sample_freq (float sr)
{
    LfoPhaseOsc::do_set_sample_freq (sr);
    set_up_wait();
}

void LfoOscChaosin::do_set_period (float seconds)
{
    LfoPhaseOsc::do_set_period (seconds);
    set_up_wait();
}

void LfoOscChaosin::set_up_wait() noexcept
{
    const float samplesPerPeriod = sampleRate * period;
    increment = 1.0 / (double) samplesPerPeriod;
    waitInterval = (int64_t) std::floor (samplesPerPeriod * 0.6666667f + 0.5f);
    // A change of rate or period restarts the wait; an excursion already running keeps the speed
    // it began with.
    waitCounter = 0;
}

void LfoOscChaosin::start_excursion() noexcept
{
    running = true;
    // e lies between -2 and 2, so m lies between 0.25 and 4.
    const float e = 4.0f * ((float) random.next() * toUnit) - 2.0f;
    const float m = fast_pow2 (e); // the excursion lasts m periods
    // u travels from -1 to 1, a distance of 2, over m periods.
    positionIncrement = 2.0f / (period * sampleRate * m);
    u = -1.0f;

    // Takes bits above the lowest ones, which repeat quickly in a generator with a power-of-two
    // modulus. Five values of sixteen pick the whole-cycle kind.
    kind = ((random.next() >> 4) & 15u) < 5u ? 1 : 0;
    if (kind == 0)
    {
        const float r = (float) random.next() * toUnit;
        amplitude = r * r;
        negate = (int) (random.next() & 1u);
    }
    else
    {
        // Taking a cycle away in less than one period would leave the phase behind where it
        // started, so short excursions only add one.
        negate = m >= 1.0f ? (int) (random.next() & 1u) : 0;
    }
    waitCounter = 0;
}

void LfoOscChaosin::end_excursion() noexcept
{
    // Dropping the excursion to zero is seamless: the bump ends at 0, and the other kind ends at
    // plus or minus one whole cycle, which the sine cannot tell from 0.
    running = false;
    waitCounter = 0;
    u = 0.0f;
    positionIncrement = 0.0f;
    excursion = 0.0f;
}

void LfoOscChaosin::do_tick (long n)
{
    advance_phase (n);

    if (! running && n > 0)
    {
        if (waitCounter + n >= waitInterval)
            start_excursion();
        else
            waitCounter += n;
    }

    if (running)
        u += (float) n * positionIncrement;

    if (u > 1.0f)
        end_excursion();
    else if (running)
    {
        excursion = kind == 1 ? 0.25f * u * (3.0f - u * u) + 0.5f
                              : (1.0f - u * u) * (1.0f - u * u) * amplitude;
        if (negate == 1)
            excursion = -excursion;
    }
}

float LfoOscChaosin::do_get_val() const
{
    // The excursion can reach -1, so a whole cycle is added to keep q from going negative; the sum
    // stays below 3 and the loop takes off at most two.
    double q = ((double) excursion + 1.0) + phase;
    while (q >= 1.0)
        q -= 1.0;
    return (float) lfo_sine (q);
}

void LfoOscChaosin::do_clear_buffers() { end_excursion(); }
} // namespace dsp
