/*
 * Compares TwoPolePath with a reference chain of separate scalar filters, in output and in final
 * state. A Voice owns both: prepare() makes the noise and cutoffs for a call, runs the reference
 * over them and returns the job for the path, and expect_match() compares the two after the path
 * has run. The signal comes in at twice the voice rate, is upsampled to four times for the
 * two-pole filter, and two decimators bring it back to the voice rate.
 */
#include "engine/dsp/Filter2PoleType1Core.h"
#include "engine/dsp/PolyphaseIir2Designer.h"
#include "engine/dsp/TwoPolePath.h"
#include "engine/stages/Filter.h"
#include "tests/engine/dsp/LanePathCases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
using dsp::IFilter2PoleType1;
using dsp::TwoPolePath;

// Swept takes a new cutoff for each voice sample. Steady holds the first cutoff of a call to its
// end, and the next call takes a new one, because the sweep position still moves on.
enum class Rule { Swept, Steady };
// Standard and Bypass both keep the default Tuning; Bypass differs in the type of filter created.
enum class Drive { Standard, Hot, Bypass };

// One voice of a case: its rate, resonance, drive and input level, how its cutoff moves,
// the lengths of two successive calls and the clear positions in each.
struct VoiceCase
{
    float rate;
    float resonance;
    Drive drive;
    float level;
    Rule rule;
    // Counted in voice samples; the input has twice as many.
    std::array<int, 2> lengths;
    // Positions within a call must not decrease and lie between 0 and its length, since each one
    // ends a stretch of the scalar run. Equal positions clear twice with no sample in between.
    std::vector<std::vector<int>> clears {}; // none, or one list per call
};

struct Case
{
    const char* name;
    std::vector<VoiceCase> voices;
};

// The mixer's damping for a resonance.
float damping_of (float resonance)
{
    // Falls from 2.6 at resonance 0 to no damping at resonance 1; at 0.5 it is 0.05 + 0.425 + 0.05
    // = 0.525.
    const float q = 1.0f - resonance;
    return 0.1f * q + 1.7f * q * q + 0.8f * q * q * q * q;
}

Tuning tuning_of (Drive drive)
{
    Tuning t;
    if (drive == Drive::Hot)
    {
        // Band- and high-pass in the output, so every level shows; the drive hits the clamps.
        t.driveDb = 14.0;
        t.volumeDb = -3.0;
        t.lowPassMix = 0.7;
        t.bandPassMix = 0.5;
        t.highPassMix = -0.3;
    }
    return t;
}

IFilter2PoleType1::Ptr make_two_pole (Drive drive)
{
    auto f = IFilter2PoleType1::create (drive == Drive::Bypass ? IFilter2PoleType1::Type::Bypass : IFilter2PoleType1::Type::TwoPole);
    tuning_of (drive).applyTo (*f);
    return f;
}

// The four filters built one by one as the mixer builds them.
TwoPolePath::Resamplers scalar_resamplers()
{
    std::vector<double> sharp, soft;
    dsp::PolyphaseIir2Designer::compute_coefs (sharp, 0.01);
    dsp::PolyphaseIir2Designer::compute_coefs (soft, 0.2);
    TwoPolePath::Resamplers r;
    // The upsampler and the last decimator share the wide design; the decimator right after the
    // two-pole filter gets the narrow one.
    r.upsampler.set_coefs (soft);
    r.sharp_decimator.set_coefs (sharp);
    r.soft_decimator.set_coefs (soft);
    return r;
}

// The cast gives null for a filter that is not a Filter2PoleType1, such as the bypass. Two of
// those count as equal, one of each kind as different, and two real filters are compared by value.
bool same_two_pole (const IFilter2PoleType1& a, const IFilter2PoleType1& b)
{
    const auto* x = dynamic_cast<const dsp::Filter2PoleType1*> (&a);
    const auto* y = dynamic_cast<const dsp::Filter2PoleType1*> (&b);
    return x == nullptr || y == nullptr ? (x == nullptr) == (y == nullptr) : *x == *y;
}

// A voice with its lane path and the scalar chain it must match; its noise and cutoff
// sweep run on across calls.
class Voice
{
public:
    Voice (const VoiceCase& c, uint32_t noise_seed)
        : spec (c), tuning (tuning_of (c.drive)), own_two_pole (make_two_pole (c.drive)), path (*own_two_pole),
          two_pole (make_two_pole (c.drive)), reference (scalar_resamplers()), noise (noise_seed)
    {
    }

    // Makes the input of a call and runs the scalar chain over it, clears included.
    TwoPolePath::Job prepare (int call)
    {
        const int n = spec.lengths[(size_t) call];
        mix.resize ((size_t) (2 * n));
        for (auto& x : mix)
            x = spec.level * noise.next();
        coefs.resize ((size_t) n);
        // This is pi / 4 divided by the rate, as the filter runs at four times the voice rate:
        // 1000 Hz at 48000 gives 2 sin(0.01636), about 0.0327.
        const float per_hertz = 0.785398163f / spec.rate;
        for (auto& c : coefs)
        {
            const float fc = lane_paths::swept_cutoff (voiceSample++);
            c = { 2.0f * std::sin (fc * per_hertz), damping_of (spec.resonance) };
        }
        if (spec.rule == Rule::Steady)
            std::fill (coefs.begin(), coefs.end(), coefs.empty() ? TwoPolePath::Coefs {} : coefs[0]);

        // Both buffers carry the same marker values behind the last sample, so a write past n
        // makes them differ.
        expected.assign ((size_t) (n + lane_paths::guard), lane_paths::untouched);
        out.assign ((size_t) (n + lane_paths::guard), lane_paths::untouched);
        clears.clear();
        int start = 0;
        for (const int position : spec.clears.empty() ? std::vector<int>() : spec.clears[(size_t) call])
        {
            // Runs up to the clear and then starts afresh. With the positions 0, 0, 7, 64, 64, 140
            // and n = 140, the stretches are 0 to 7, 7 to 64 and 64 to 140, and the last clear
            // comes after the final sample.
            run_scalar (start, position);
            two_pole->reset();
            // Sets the tuning again after the reset, so the next stretch runs with the same drive,
            // volume and mix.
            tuning.applyTo (*two_pole);
            reference.upsampler.clear_buffers();
            reference.sharp_decimator.clear_buffers();
            reference.soft_decimator.clear_buffers();
            clears.push_back ({ position });
            start = position;
        }
        run_scalar (start, n);
        // The job points into this voice, so it is good until the next prepare(), and the voice
        // must stay where it is until the job has run.
        return { &path, mix.data(), coefs.data(), out.data(), n, clears.data(), (int) clears.size() };
    }

    void expect_match (const char* name, int call) const
    {
        lane_paths::expect_same_output (out, expected, name, call, spec.lengths[(size_t) call]);
        // Comparing states as well finds a difference that has not reached the output yet, for
        // example from a clear at the very end of a call.
        EXPECT_TRUE (path.resamplers() == reference) << name << ", call " << call << ": the resamplers' states differ";
        EXPECT_TRUE (same_two_pole (path.two_pole(), *two_pole)) << name << ", call " << call << ": the two-pole states differ";
    }

    // Called before the first sample, this tells whether the path set up the same filters as the
    // scalar chain.
    bool designs_match() const { return path.resamplers() == reference && same_two_pole (path.two_pole(), *two_pole); }

private:
    // Voice samples begin .. end through the four filters in turn.
    void run_scalar (int begin, int end)
    {
        const int n = end - begin;
        // Happens for an empty call, for a clear at the start or end, and for two clears at one
        // position.
        if (n == 0)
            return;
        std::vector<float> fast ((size_t) (4 * n)), half ((size_t) (2 * n)), cutoff, damping;
        for (int j = begin; j < end; ++j)
        {
            cutoff.push_back (coefs[(size_t) j].cutoff);
            damping.push_back (coefs[(size_t) j].damping);
        }
        // The counts differ in meaning: input samples for the upsampler, control samples for the
        // two-pole filter, output samples for the decimators. For n = 150, 300 input samples
        // become 600, stay 600 through the filter, then drop to 300 and 150.
        reference.upsampler.process_block (fast.data(), mix.data() + 2 * begin, 2 * n);
        two_pole->process (fast.data(), fast.data(), cutoff.data(), damping.data(), n);
        reference.sharp_decimator.process_block (half.data(), fast.data(), 2 * n);
        reference.soft_decimator.process_block (expected.data() + begin, half.data(), n);
    }

    VoiceCase spec;
    Tuning tuning;
    // Must be declared before path, which is constructed from it, because members are initialised
    // in order of declaration. The reference has its own filter in two_pole, so the two sides
    // share no state.
    IFilter2PoleType1::Ptr own_two_pole;
    TwoPolePath path;
    IFilter2PoleType1::Ptr two_pole;
    TwoPolePath::Resamplers reference;
    lane_paths::Noise noise;
    int voiceSample = 0;
    std::vector<float> mix, expected, out;
    std::vector<TwoPolePath::Coefs> coefs;
    std::vector<TwoPolePath::Clear> clears;
};

using D = Drive;
using R = Rule;
// The voices of a case differ in length, so some run out while others go on. The second call
// continues from the state the first one left.
const Case cases[] = {
    { "one job longer than a run of the stages", { { 48000.0f, 0.5f, D::Standard, 0.7f, R::Swept, { 150, 70 } } } },
    { "two jobs, one of a single sample",
      { { 48000.0f, 0.3f, D::Standard, 0.5f, R::Steady, { 1, 3 } }, { 44100.0f, 0.8f, D::Hot, 0.5f, R::Swept, { 77, 64 } } } },
    { "three jobs, one empty in each call",
      { { 48000.0f, 0.6f, D::Standard, 0.5f, R::Swept, { 0, 5 } },
        { 96000.0f, 0.2f, D::Hot, 0.5f, R::Steady, { 64, 0 } },
        { 48000.0f, 0.9f, D::Standard, 0.5f, R::Swept, { 65, 129 } } } },
    { "four jobs of different lengths",
      { { 48000.0f, 0.1f, D::Standard, 0.5f, R::Swept, { 1, 2 } },
        { 44100.0f, 0.7f, D::Hot, 0.6f, R::Steady, { 33, 200 } },
        { 96000.0f, 0.4f, D::Standard, 0.5f, R::Swept, { 200, 31 } },
        { 48000.0f, 0.95f, D::Hot, 0.4f, R::Steady, { 129, 64 } } } },
    { "clears at several positions",
      { { 48000.0f, 0.5f, D::Hot, 0.5f, R::Swept, { 140, 70 }, { { 0, 0, 7, 64, 64, 140 }, { 3, 3 } } },
        { 48000.0f, 0.8f, D::Standard, 0.5f, R::Steady, { 90, 100 }, { { 64 }, { 0, 99 } } },
        { 44100.0f, 0.3f, D::Standard, 0.5f, R::Swept, { 65, 1 }, { {}, { 0, 1 } } },
        { 96000.0f, 0.6f, D::Hot, 0.5f, R::Swept, { 0, 40 }, { { 0 }, { 20 } } } } },
    // No damping and a hot drive: the integrators and the high-pass run into their clamps.
    { "full resonance at full scale",
      { { 48000.0f, 1.0f, D::Hot, 1.0f, R::Swept, { 300, 90 } },
        { 48000.0f, 1.0f, D::Hot, 1.0f, R::Steady, { 120, 250 } },
        { 44100.0f, 1.0f, D::Standard, 1.0f, R::Swept, { 99, 17 } } } },
    // The bypass runs alone through its interface; the others keep their lanes.
    { "a bypassed filter among real ones",
      { { 48000.0f, 0.5f, D::Standard, 0.5f, R::Swept, { 70, 130 }, { { 5 }, {} } },
        { 48000.0f, 0.5f, D::Bypass, 0.9f, R::Swept, { 150, 20 }, { { 0, 100 }, { 20 } } },
        { 44100.0f, 0.9f, D::Hot, 0.8f, R::Steady, { 3, 65 } } } },
};
} // namespace

TEST (TwoPolePathLanes, MatchesTheScalarChainBitForBit)
{
    lane_paths::expect_cases_match<dsp::TwoPolePath, Voice> (cases);
}
