/*
 * Checks the wavetable oscillators by what they render and by the level, step and phase they
 * report: pitch, aliasing, pulse width, hard sync and the sharing of their tables. Pitches are
 * integers with 65536 steps to the octave, and the table level follows from the distance below a
 * maximum pitch that depends on the sample rate. The signal tests set up an oscillator, discard or
 * skip a start where needed, render a block into doubles and measure it against a frequency
 * derived from the integer pitch or the note. The hard sync tests share a fixture in which only
 * the synced oscillator renders; the separate master just supplies a starting phase.
 */
#include "engine/dsp/OscSyncWavetableSub.h"
#include "engine/dsp/OscWavetableSub.h"
#include "engine/dsp/SawWavetable.h"
#include "engine/dsp/SyncStepTable.h"
#include "tests/engine/dsp/SignalAnalysis.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <thread>

namespace
{
using Osc = dsp::OscWavetableSub<dsp::Interpolator::CubicHermite, 12, 12, short, 1l, 2l>;
using SyncOsc = dsp::OscSyncWavetableSub<dsp::Interpolator::CubicHermite, 12, 12, 16, 8, short, 1l, 2l>;
using dsp::osc_pitch::compute_max_pitch;

constexpr int32_t octave = 65536;

// 5461 is 65536 / 12 rounded down, so pitches come out slightly flat: note 96 gives 524256 instead
// of 524288, about 0.6 cent low, and note 127 is about 0.8 cent low.
int32_t note_pitch (double note) { return static_cast<int32_t> (std::floor (static_cast<float> (note) * 5461.0f + 0.5)); }
double note_frequency (double note) { return 440.0 * std::pow (2.0, (note - 69.0) / 12.0); }
// The frequency an integer pitch really stands for; 5.75 octaves is A at 440 Hz, note 69. Spectrum
// tests need this rather than note_frequency, because the rounding in note_pitch would put the
// assumed harmonics beside the real ones.
double pitch_frequency (int32_t pitch) { return 440.0 * std::pow (2.0, pitch / 65536.0 - 5.75); }

struct Rendered
{
    std::vector<double> saw, pulse;
};

// Continues from the oscillator's current phase, so a caller can first run off samples and then
// render the part it measures. Works for any type with this process_block.
template <typename O>
Rendered render (O& osc, size_t n)
{
    std::vector<short> saw (n), pulse (n);
    osc.process_block (saw.data(), pulse.data(), static_cast<int64_t> (n));
    return { { saw.begin(), saw.end() }, { pulse.begin(), pulse.end() } };
}

class Oscillator : public ::testing::Test
{
protected:
    Osc make (double rate, int32_t pitch)
    {
        Osc osc;
        osc.set_wavetable (dsp::SawWavetable::get().data());
        osc.set_max_pitch (compute_max_pitch (static_cast<float> (rate), 440.0f));
        osc.set_pitch (pitch);
        return osc;
    }
};
} // namespace

TEST (OscillatorMaxPitch, MatchesReferenceValues)
{
    struct Case { float rate, ref; int32_t expected; };
    // The maximum is the pitch of half the rate: log2 (44100 / 440) + 5.75 = 12.397 octaves, times
    // 65536 is 812458. A lower reference A raises it, as the third case shows.
    for (const auto& c : { Case { 88200, 440, 812458 }, Case { 96000, 440, 820471 }, Case { 88200, 430, 814632 } })
        EXPECT_EQ (compute_max_pitch (c.rate, c.ref), c.expected) << c.rate << " Hz at A = " << c.ref;
}

TEST_F (Oscillator, LevelFollowsOctavesBelowMaximum)
{
    auto osc = make (88200, 0);
    const int32_t m = osc.get_max_pitch();
    struct Case { int32_t d; int level; };
    // An exact octave still belongs to the level above it: -65536 gives level 1 and -65537 gives
    // level 2. Level 12 is the last, so 15 octaves down stays there.
    for (const auto& c : { Case { -1, 1 }, Case { -octave, 1 }, Case { -octave - 1, 2 }, Case { -12 * octave, 12 }, Case { -15 * octave, 12 } })
    {
        osc.set_pitch (m + c.d);
        EXPECT_EQ (osc.get_level(), c.level) << "d = " << c.d;
    }

    // At or above the maximum the increment stays just below half the rate.
    osc.set_pitch (m + 5 * octave);
    EXPECT_EQ (osc.get_level(), 1);
    // The step counts table samples with 32 fractional bits. A cycle has 4096 table samples, so
    // 2048 per output sample would be exactly half the rate.
    EXPECT_LT (osc.get_step(), uint64_t { 2048 } << 32);
    EXPECT_GT (osc.get_step(), uint64_t { 2047 } << 32);

    // Below the last level the increment keeps halving per octave.
    osc.set_pitch (m - 13 * octave);
    // Both pitches read level 12, so the ratio of 2 can come only from the step and not from a
    // change of level.
    const auto step13 = osc.get_step();
    osc.set_pitch (m - 14 * octave);
    EXPECT_NEAR (static_cast<double> (step13) / static_cast<double> (osc.get_step()), 2.0, 1e-6);
}

TEST_F (Oscillator, SawAtNote96HasNoAliasing)
{
    constexpr double rate = 96000;
    auto osc = make (rate, note_pitch (96));
    // Runs off 4096 samples before the measurement. The temporary vectors live until the end of
    // the full expression, so the pointers stay valid for the whole call.
    osc.process_block (std::vector<short> (4096).data(), std::vector<short> (4096).data(), 4096);
    const auto out = render (osc, 65536);
    const double f0 = pitch_frequency (note_pitch (96));
    const double worst = dsp_test::worst_non_harmonic_db (out.saw, rate, f0);

    // The same analysis of a naive saw shows what aliasing looks like.
    std::vector<double> naive (out.saw.size());
    for (size_t i = 0; i < naive.size(); ++i)
        naive[i] = 2.0 * std::fmod (f0 * static_cast<double> (i) / rate, 1.0) - 1.0;
    const double naive_worst = dsp_test::worst_non_harmonic_db (naive, rate, f0);

    std::printf ("saw note 96 @ 96 kHz: worst non-harmonic peak %.1f dB (naive saw %.1f dB)\n", worst, naive_worst);
    EXPECT_LT (worst, -60.0);
    // Guards the analysis itself: if it could not see the naive saw's aliasing, the limit above
    // would prove nothing.
    EXPECT_GT (naive_worst, -40.0);
}

TEST_F (Oscillator, PulseAtNote96HasNoAliasingAtAnyWidth)
{
    constexpr double rate = 96000;
    // All widths lie below one half, the default, so each is a narrowing and the assertion below
    // can demand that it applies without waiting.
    for (const float width : { 0.05f, 0.1f, 0.25f, 0.4f, 0.499f })
    {
        auto osc = make (rate, note_pitch (96));
        ASSERT_TRUE (osc.apply_pulse_width (Osc::PulseWidth::from_fraction (width))) << "narrower than the default applies at once";
        osc.process_block (std::vector<short> (4096).data(), std::vector<short> (4096).data(), 4096);
        const auto out = render (osc, 65536);
        const double f0 = pitch_frequency (note_pitch (96));
        const double worst = dsp_test::worst_non_harmonic_db (out.pulse, rate, f0);
        std::printf ("pulse width %.3f note 96 @ 96 kHz: worst non-harmonic peak %.1f dB\n", width, worst);
        EXPECT_LT (worst, -60.0) << "width " << width;
    }
}

TEST_F (Oscillator, PitchWithinOneCentOverKeyboard)
{
    constexpr double rate = 88200;
    double worst_cents = 0.0;
    // Steps by 7 up to 126 and then by 1, so the top note 127 is included: 119 is followed by 126,
    // 127 and the end.
    for (int note = 0; note <= 127; note += (note < 120 ? 7 : 1))
    {
        auto osc = make (rate, note_pitch (note));
        const double expected = note_frequency (note);
        // At least 16 cycles, so low notes get long spans: note 0 at 8.18 Hz needs about 172600
        // samples. Above roughly 1378 Hz the floor of 1024 takes over.
        const auto span = static_cast<size_t> (std::max (1024.0, 16.0 * rate / expected));
        const auto out = render (osc, 2 * span);
        const double measured = dsp_test::measure_frequency (out.saw, span, rate, expected);
        const double cents = 1200.0 * std::log2 (measured / expected);
        worst_cents = std::max (worst_cents, std::abs (cents));
        // Most of this tolerance can be used up by note_pitch alone at the top of the keyboard.
        EXPECT_LT (std::abs (cents), 1.0) << "note " << note << ": " << measured << " Hz";
    }
    std::printf ("pitch: worst deviation over the keyboard %.3f cent\n", worst_cents);
}

TEST_F (Oscillator, PulseLowPartHasRequestedWidth)
{
    for (const float width : { 0.1f, 0.25f, 0.5f })
    {
        auto osc = make (88200, note_pitch (12)); // the naive level, with flat tops
        // A width may be refused at the current phase, so the oscillator advances until it is
        // accepted; rendering then starts at an arbitrary point of the cycle.
        while (! osc.apply_pulse_width (Osc::PulseWidth::from_fraction (width)))
            osc.advance();
        const auto out = render (osc, 88200);
        // Whole cycles only: from the first to the last rising edge.
        std::vector<size_t> rising;
        for (size_t i = 1; i < out.pulse.size(); ++i)
            if (out.pulse[i - 1] < 0 && out.pulse[i] >= 0)
                rising.push_back (i);
        ASSERT_GE (rising.size(), 10u);
        const auto first = out.pulse.begin() + (long) rising.front(), last = out.pulse.begin() + (long) rising.back();
        const auto low = std::count_if (first, last, [] (double v) { return v < 0; });
        const auto full_scale = std::count_if (first, last, [] (double v) { return std::abs (std::abs (v) - 16384) <= 2; });
        // At 16.35 Hz a cycle is about 5394 samples, so an edge misplaced by one sample shifts the
        // ratio by only 0.0002.
        EXPECT_NEAR (static_cast<double> (low) / static_cast<double> (last - first), width, 0.001);
        EXPECT_GT (static_cast<double> (full_scale) / static_cast<double> (last - first), 0.99) << "flat tops at full scale";
    }
}

TEST_F (Oscillator, WideningWaitsUntilTheEdgeWouldNotCrossThePhase)
{
    auto osc = make (88200, note_pitch (24));
    ASSERT_TRUE (osc.apply_pulse_width (Osc::PulseWidth::from_fraction (0.1f)));
    // Phase is a fraction of 2^32, so this stops between 0.1875 and 0.21875 of a cycle: past the
    // edge at 0.1 but before the one at 0.4. The window is about 84 samples wide at this pitch, so
    // stepping cannot jump over it.
    while (osc.normalised_phase() < 0x30000000u || osc.normalised_phase() > 0x38000000u)
        osc.advance();
    EXPECT_FALSE (osc.apply_pulse_width (Osc::PulseWidth::from_fraction (0.4f)));

    // Narrowing is never held back.
    EXPECT_TRUE (osc.apply_pulse_width (Osc::PulseWidth::from_fraction (0.05f)));

    int waited = 0;
    // This too is a widening, from 0.05, but the phase is already past 0.1, so it applies at once.
    ASSERT_TRUE (osc.apply_pulse_width (Osc::PulseWidth::from_fraction (0.1f)));
    while (! osc.apply_pulse_width (Osc::PulseWidth::from_fraction (0.4f)))
    {
        osc.advance();
        ++waited;
    }
    EXPECT_GT (waited, 0);
    // Allows acceptance up to 1/64 of a cycle early, 2^26 of 2^32. The sum is unsigned and does
    // not wrap here, as the phase is near 0.4 of a cycle.
    EXPECT_GE (osc.normalised_phase() + (1u << 26), Osc::PulseWidth::from_fraction (0.4f).width);
}

// The slave follows a master phase of its own, set by pitch and align; the master member is never
// advanced.
class HardSync : public ::testing::Test
{
protected:
    static constexpr double rate = 96000;

    // Puts the master five octaves and the given number of pitch steps below the maximum, and the
    // slave a ratio of 1.5 above it: log2 (1.5) * 65536 rounds to 38336.
    void set_up (int32_t below_five_octaves, bool sync_on = true)
    {
        const int32_t m = compute_max_pitch (static_cast<float> (rate), 440.0f);
        master.set_wavetable (dsp::SawWavetable::get().data());
        master.set_max_pitch (m);
        master_pitch = m - 5 * octave - below_five_octaves;
        master.set_pitch (master_pitch);

        slave.set_tables (dsp::SawWavetable::get().data(), dsp::SyncStepTable::get().data());
        slave.set_max_pitch (m);
        slave.set_pitch (master_pitch + static_cast<int32_t> (std::lround (std::log2 (1.5) * octave)));
        slave.set_master_pitch (master_pitch);
        slave.align (master.normalised_phase());
        synced = sync_on;
    }

    std::vector<double> render_slave (size_t n)
    {
        std::vector<short> saw (n), pulse (n), mine (n), mine_pulse (n);
        // With sync off the inner oscillator is run directly, so no master cycle restarts it.
        if (synced)
            slave.process_block (saw.data(), pulse.data(), static_cast<int64_t> (n));
        else
            slave.slave().process_block (saw.data(), pulse.data(), static_cast<int64_t> (n));
        return { saw.begin(), saw.end() };
    }

    // The maximum pitch has a period of 2 samples, and each octave below doubles it: five octaves
    // give 64, and 3001 steps more give about 66.06.
    double master_period_samples() const { return 2.0 * std::pow (2.0, (compute_max_pitch (static_cast<float> (rate), 440.0f) - master_pitch) / 65536.0); }

    Osc master;
    SyncOsc slave;
    int32_t master_pitch = 0;
    bool synced = true;
};

TEST_F (HardSync, SlaveAtOneAndAHalfRepeatsWithMastersPeriod)
{
    set_up (0); // a master period of exactly 64 samples
    ASSERT_EQ (master_period_samples(), 64.0);
    const auto out = render_slave (4096);
    double max_diff = 0.0;
    // Skips four master periods, then demands exact equality: with a whole-sample period every
    // restart must yield identical integers.
    for (size_t i = 256; i + 64 < out.size(); ++i)
        max_diff = std::max (max_diff, std::abs (out[i + 64] - out[i]));
    EXPECT_EQ (max_diff, 0.0);

    set_up (0, false);
    const auto free_running = render_slave (4096);
    double free_diff = 0.0;
    for (size_t i = 256; i + 64 < free_running.size(); ++i)
        free_diff = std::max (free_diff, std::abs (free_running[i + 64] - free_running[i]));
    // In 64 samples the free slave runs 1.5 cycles, so samples are compared half a cycle apart,
    // where a saw of ±16384 differs by about 16384.
    EXPECT_GT (free_diff, 10000.0) << "without sync the slave does not repeat at the master's period";
}

TEST_F (HardSync, FractionalPeriodSpectrumIsHarmonicOfMaster)
{
    set_up (3001);
    render_slave (1024);
    const auto out = render_slave (65536);
    const double f_master = rate / master_period_samples();
    const double worst = dsp_test::worst_non_harmonic_db (out, rate, f_master);
    const double worst_audible = dsp_test::worst_non_harmonic_db (out, rate, f_master, 20000.0);
    // The free slave's fundamental would lie at 1.5 times the master's, between its harmonics, so
    // a low level there shows that the sync takes hold.
    const double at_free = dsp_test::to_db (std::abs (dsp_test::tone_phasor (out.data(), out.size(), rate, 1.5 * f_master))
                                            / std::abs (dsp_test::tone_phasor (out.data(), out.size(), rate, f_master)));
    std::printf ("hard sync, master %.1f Hz: worst peak off the master's harmonics %.1f dB (below 20 kHz %.1f dB), at 1.5 f %.1f dB\n",
                 f_master, worst, worst_audible, at_free);
    EXPECT_LT (worst, -35.0) << "the short sync step leaves its aliasing near half the rate";
    EXPECT_LT (worst_audible, -50.0);
    EXPECT_LT (at_free, -40.0);
}

TEST (OscillatorTablesThreads, FirstUseFromManyThreadsBuildsOneTable)
{
    std::vector<const short*> seen (4);
    std::vector<const short*> steps (4);
    std::vector<std::thread> threads;
    // Each thread writes only its own elements, and i is captured by value because the loop
    // changes it. The vectors are read only after every join.
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back ([&, i] { seen[i] = dsp::SawWavetable::get().data(); steps[i] = dsp::SyncStepTable::get().data(); });
    for (auto& t : threads)
        t.join();
    for (size_t i = 1; i < seen.size(); ++i)
    {
        EXPECT_EQ (seen[i], seen[0]);
        EXPECT_EQ (steps[i], steps[0]);
    }
}
