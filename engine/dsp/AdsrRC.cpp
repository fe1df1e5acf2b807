/*
 * Renders an envelope whose sections each decay exponentially towards a base, with a sample count
 * worked out beforehand. The setters re-aim a section's record whether or not it is running, and
 * advance() then moves on if the running section has no samples left. Notes enter their section
 * from the current value, so the output carries on from there. process_block renders the running
 * record and crosses section borders inside the block.
 */
#include "engine/dsp/AdsrRC.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dsp
{
namespace
{
constexpr int64_t unlimited = std::numeric_limits<int64_t>::max();
// The natural logarithm of 0.01: a coefficient of exp (this / N) leaves 1% of the offset after N
// samples.
constexpr float lnOnePercent = -4.6051702f;
} // namespace

const uint32_t AdsrRC::_next_section[5] { attack, decay, sustain, release, idle };

// Starts a record at the level given and counts the samples until it reaches its target. An attack
// from 0 has target 1 and threshold 0.5, so base is 1.5 and offset -1.5.
void AdsrRC::enter (SectionRecord& r, float from)
{
    r.base = r.target;
    const float d = from - r.target;

    // Close enough to the target, the section is flat and has no samples, so the callers move
    // straight on; a coefficient of 1 holds instead. The 0.05 limit matters for the attack, whose
    // threshold is 0.5.
    if (std::abs (d) <= 0.05f && std::abs (d) <= r.threshold)
    {
        r.offset = 0.0f;
        r.remaining = r.coefficient >= 1.0f ? unlimited : 0;
        return;
    }

    // Aim past the target by the threshold so the curve crosses it in finite time.
    r.base = d > 0.0f ? r.target - r.threshold : r.target + r.threshold;
    r.offset = from - r.base;

    // A coefficient of 1 never moves the offset, and its logarithm of 0 would be a divisor below.
    // A held sustain therefore stays at the level it was entered from, not at its target 0.
    if (r.coefficient >= 1.0f)
        r.remaining = unlimited;
    else if (r.offset == 0.0f)
        r.remaining = 0;
    else
        r.remaining = (int64_t) std::ceil (std::log ((double) r.threshold / (double) std::abs (r.offset))
                                           / (double) std::log (r.coefficient));
}

void AdsrRC::aim_attack()
{
    auto& r = records[attack - 1];
    // Offset plus base is the record's present output, so a running attack bends without a jump.
    const float from = r.offset + r.base;
    r.threshold = attackTargetRatio - 1.0f;
    r.target = 1.0f;
    r.coefficient = std::exp (std::log ((attackTargetRatio - 1.0f) / attackTargetRatio) / (attackTime * sampleRate));
    enter (r, from);
}

void AdsrRC::aim_decay_from (float from)
{
    auto& r = records[decay - 1];
    r.threshold = 0.01f;
    r.target = sustainLevel;
    r.coefficient = std::exp (lnOnePercent / (decayTime * sampleRate));

    const float d = from - r.target;
    if (std::abs (d) <= 0.01f)
    {
        r.base = r.target;
        r.offset = 0.0f;
    }
    else
    {
        r.base = d > 0.0f ? r.target - 0.01f : r.target + 0.01f;
        r.offset = from - r.base;
    }
    // A decay changed while running lasts the full new time from the change on.
    r.remaining = (int64_t) std::floor (decayTime * sampleRate + 0.5f);
}

void AdsrRC::aim_sustain()
{
    auto& r = records[sustain - 1];
    const float from = r.offset + r.base;
    r.threshold = 0.01f;
    r.target = 0.0f;
    r.coefficient = sustainTime >= 1999.0f ? 1.0f : std::exp (lnOnePercent / (sustainTime * sampleRate));
    enter (r, from);
}

void AdsrRC::aim_release()
{
    auto& r = records[release - 1];
    const float from = r.offset + r.base;
    r.threshold = 0.01f;
    r.target = 0.0f;
    r.coefficient = std::exp (lnOnePercent / (releaseTime * sampleRate));
    enter (r, from);
}

void AdsrRC::advance()
{
    // A loop, because the section entered next may be empty too. It ends at idle or at a section
    // with samples to run.
    while (section != idle && current()->remaining < 1)
    {
        section = _next_section[section];
        if (section == idle)
            break;
        enter (*current(), value);
    }
}

void AdsrRC::set_sample_freq (float fs)
{
    sampleRate = fs;
    aim_attack();
    advance();
    const auto& d = records[decay - 1];
    aim_decay_from (d.offset + d.base);
    advance();
    aim_sustain();
    advance();
    set_sustain_level (sustainLevel);
    aim_release();
    advance();
}

void AdsrRC::set_attack_time (float seconds)
{
    attackTime = seconds;
    aim_attack();
    advance();
}

void AdsrRC::set_decay_time (float seconds)
{
    decayTime = seconds;
    const auto& d = records[decay - 1];
    aim_decay_from (d.offset + d.base);
    advance();
}

void AdsrRC::set_sustain_level (float level)
{
    sustainLevel = level;
    if (section == sustain && sustainTime >= 1999.0f)
    {
        // A held sustain glides to the new level along the decay curve.
        section = decay;
        aim_decay_from (value);
    }
    else
    {
        const auto& d = records[decay - 1];
        aim_decay_from (d.offset + d.base);
    }
    advance();
}

void AdsrRC::set_release_time (float seconds)
{
    releaseTime = seconds;
    aim_release();
    advance();
}

void AdsrRC::note_on()
{
    section = attack;
    // A retrigger at 0.97 is within 0.05 of the peak, so the attack is empty and advance() goes on
    // to the decay.
    enter (*current(), value);
    advance();
}

void AdsrRC::note_off()
{
    if (section == idle || section == release)
        return;
    section = release;
    enter (*current(), value);
    advance();
}

void AdsrRC::reset()
{
    value = 0.0f;
    section = idle;
}

void AdsrRC::process_block (float* out, long n)
{
    long written = 0;
    while (section != idle && written < n)
    {
        auto& r = *current();
        const long run = (long) std::min<int64_t> (r.remaining, n - written);
        // The loop runs in double so that rounding builds up less over a long run.
        double o = r.offset;
        const double base = r.base;
        const double coefficient = r.coefficient;
        for (long i = 0; i < run; ++i)
        {
            out[written + i] = (float) (o + base);
            o *= coefficient;
        }
        r.offset = (float) o;
        r.remaining -= run;
        // This is the level of the next sample, not of the last one written, and the next section
        // or block starts from it.
        value = r.offset + r.base;
        written += run;

        while (section != idle && current()->remaining <= 0)
        {
            section = _next_section[section];
            if (section != idle)
                enter (*current(), value);
        }
    }

    if (section == idle)
    {
        value = 0.0f;
        std::fill (out + written, out + n, 0.0f);
    }
}
} // namespace dsp
