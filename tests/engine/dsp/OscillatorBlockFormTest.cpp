// The block forms of the wavetable oscillators against their one-sample forms and against a
// plain floating-point reading of the saw table, across table levels, widths, block lengths
// and pitch changes between blocks.
#include "engine/dsp/OscSyncWavetableSub.h"
#include "engine/dsp/OscWavetableSub.h"
#include "engine/dsp/SawWavetable.h"
#include "engine/dsp/SyncStepTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace
{
using Osc = dsp::OscWavetableSub<dsp::Interpolator::CubicHermite, 12, 12, short, 1l, 2l>;
using SyncOsc = dsp::OscSyncWavetableSub<dsp::Interpolator::CubicHermite, 12, 12, 16, 8, short, 1l, 2l>;
using Layout = dsp::SawTableLayout;

constexpr int32_t octave = 65536;
constexpr float rate = 96000.0f;
const int32_t maxPitch = dsp::osc_pitch::compute_max_pitch (rate, 440.0f);

struct Samples
{
    std::vector<short> saw, pulse;
};

// A run of blocks: each block's length, the pitch (octaves below the maximum) and pulse width
// in force for it.
struct Run
{
    const char* name;
    std::vector<int> lengths;
    std::vector<double> octavesBelowMax;
    std::vector<float> widths;
};

const std::vector<Run>& runs()
{
    static const std::vector<Run> table {
        { "top level, one long block", { 3000 }, { 0.3 }, { 0.5f } },
        { "middle levels, odd blocks", { 1, 7, 33, 129, 500 }, { 4.2, 4.2, 4.9, 5.6, 3.1 }, { 0.5f, 0.2f, 0.2f, 0.45f, 0.01f } },
        { "bass, narrow pulse", { 64, 64, 64, 2000 }, { 9.5, 9.4, 9.3, 9.2 }, { 0.01f, 0.02f, 0.03f, 0.499f } },
        { "sweep over every level", { 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40 }, { 12.5, 11.4, 10.3, 9.2, 8.1, 7.0, 5.9, 4.8, 3.7, 2.6, 1.5, 0.4 }, { 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f } },
        { "near the maximum", { 250, 250 }, { 0.01, 0.0 }, { 0.5f, 0.25f } },
        // Eight samples at a time where the processor allows, the rest one at a time.
        { "lengths around eight", { 7, 8, 9, 15, 16, 17, 2, 24, 25, 31 }, { 7.7, 7.6, 2.2, 2.1, 11.9, 0.2, 5.5, 5.4, 3.3, 9.9 }, { 0.5f, 0.01f, 0.499f, 0.3f, 0.3f, 0.05f, 0.5f, 0.45f, 0.2f, 0.01f } },
    };
    return table;
}

int32_t pitchOf (double octavesBelowMax) { return maxPitch - (int32_t) std::lround (octavesBelowMax * octave); }

void append (Samples& s, const std::vector<short>& saw, const std::vector<short>& pulse)
{
    s.saw.insert (s.saw.end(), saw.begin(), saw.end());
    s.pulse.insert (s.pulse.end(), pulse.begin(), pulse.end());
}

// Renders a run; the block form or the one-sample form of the same oscillator type.
template <typename O, typename Setup, typename Render>
Samples render (const Run& run, Setup setup, Render renderBlock)
{
    O osc;
    setup (osc);
    Samples out;
    for (size_t b = 0; b < run.lengths.size(); ++b)
    {
        osc.set_pitch (pitchOf (run.octavesBelowMax[b]));
        if constexpr (std::is_same_v<O, Osc>)
            osc.apply_pulse_width (Osc::PulseWidth::from_fraction (run.widths[b]));
        else
            osc.slave().apply_pulse_width (Osc::PulseWidth::from_fraction (run.widths[b]));
        std::vector<short> saw ((size_t) run.lengths[b]), pulse ((size_t) run.lengths[b]);
        renderBlock (osc, saw.data(), pulse.data(), (int64_t) run.lengths[b]);
        append (out, saw, pulse);
    }
    return out;
}

void setUpPlain (Osc& osc)
{
    osc.set_wavetable (dsp::SawWavetable::get().data());
    osc.set_max_pitch (maxPitch);
}

// A slave a fifth and a bit above a master whose cycle ends every few hundred samples.
void setUpSynced (SyncOsc& osc)
{
    osc.set_tables (dsp::SawWavetable::get().data(), dsp::SyncStepTable::get().data());
    osc.set_max_pitch (maxPitch);
    osc.set_master_pitch (pitchOf (6.5));
    osc.align (0x40000000u);
}

// The cubic Hermite between x[0] and x[1] in exact arithmetic.
double hermite (const short* x, double t)
{
    const double c1 = 0.5 * (x[1] - x[-1]);
    const double c3 = c1 + 0.5 * (x[2] - x[0]) + 2.0 * (x[0] - x[1]);
    const double c2 = x[1] - x[0] - c1 - c3;
    return x[0] + t * (c1 + t * (c2 + t * c3));
}

// Saw and pulse read plainly: phases in table samples, the trailing reader one width behind.
Samples reference (const Run& run)
{
    Osc probe;
    setUpPlain (probe);
    const short* table = dsp::SawWavetable::get().data();
    const double length = (double) Layout::level_length;
    Samples out;
    double phase = 0.0; // in table samples
    uint32_t width = 0x80000000u;
    int16_t offset = 0;
    for (size_t b = 0; b < run.lengths.size(); ++b)
    {
        probe.set_pitch (pitchOf (run.octavesBelowMax[b]));
        const auto request = Osc::PulseWidth::from_fraction (run.widths[b]);
        // The oscillator's own rule decides when a width takes effect; the reference follows it.
        if (probe.apply_pulse_width (request))
            width = request.width, offset = request.offset;
        const short* level = table + Layout::_table_index[(size_t) probe.get_level()];
        const double step = (double) probe.get_step() / 4294967296.0;
        for (int i = 0; i < run.lengths[b]; ++i)
        {
            const double trailing = std::fmod (phase - (double) width / 4294967296.0 * length + length, length);
            const double a = hermite (level + (long) phase, phase - std::floor (phase));
            const double p = a + offset - hermite (level + (long) trailing, trailing - std::floor (trailing));
            out.saw.push_back ((short) std::lround (a));
            out.pulse.push_back ((short) std::lround (p));
            phase = std::fmod (phase + step, length);
        }
        // Keeps the probe's phase with the reference, so its width rule sees the same phase.
        std::vector<short> saw ((size_t) run.lengths[b]), pulse ((size_t) run.lengths[b]);
        probe.process_block (saw.data(), pulse.data(), (int64_t) run.lengths[b]);
    }
    return out;
}

int largestDifference (const std::vector<short>& x, const std::vector<short>& y)
{
    int worst = 0;
    for (size_t i = 0; i < x.size(); ++i)
        worst = std::max (worst, std::abs (x[i] - y[i]));
    return worst;
}

template <typename O>
void oneSampleAtATime (O& osc, short* saw, short* pulse, int64_t n)
{
    for (int64_t i = 0; i < n; ++i)
        osc.process_sample (saw[i], pulse[i]);
}
} // namespace

TEST (OscillatorBlockForm, PlainBlockEqualsSampleBySample)
{
    for (const auto& run : runs())
    {
        const auto block = render<Osc> (run, setUpPlain, [] (Osc& o, short* s, short* p, int64_t n) { o.process_block (s, p, n); });
        const auto single = render<Osc> (run, setUpPlain, oneSampleAtATime<Osc>);
        EXPECT_EQ (block.saw, single.saw) << run.name;
        EXPECT_EQ (block.pulse, single.pulse) << run.name;
    }
}

TEST (OscillatorBlockForm, SyncedBlockEqualsSampleBySample)
{
    for (const auto& run : runs())
    {
        const auto block = render<SyncOsc> (run, setUpSynced, [] (SyncOsc& o, short* s, short* p, int64_t n) { o.process_block (s, p, n); });
        const auto single = render<SyncOsc> (run, setUpSynced, oneSampleAtATime<SyncOsc>);
        EXPECT_EQ (block.saw, single.saw) << run.name;
        EXPECT_EQ (block.pulse, single.pulse) << run.name;
        // The slave alone, as VCO2 runs with sync off.
        const auto free = render<SyncOsc> (run, setUpSynced, [] (SyncOsc& o, short* s, short* p, int64_t n) { o.slave().process_block (s, p, n); });
        const auto freeSingle = render<SyncOsc> (run, setUpSynced, [] (SyncOsc& o, short* s, short* p, int64_t n) { oneSampleAtATime (o.slave(), s, p, n); });
        EXPECT_EQ (free.saw, freeSingle.saw) << run.name;
        EXPECT_EQ (free.pulse, freeSingle.pulse) << run.name;
    }
}

TEST (OscillatorBlockForm, BlocksFollowAPlainReadingOfTheTable)
{
    // The integer Hermite truncates its coefficients and each Horner step: a few steps of 2^-14.
    for (const auto& run : runs())
    {
        const auto block = render<Osc> (run, setUpPlain, [] (Osc& o, short* s, short* p, int64_t n) { o.process_block (s, p, n); });
        const auto plain = reference (run);
        const int sawError = largestDifference (block.saw, plain.saw);
        const int pulseError = largestDifference (block.pulse, plain.pulse);
        std::printf ("[ reference ] %-28s largest saw / pulse difference %d / %d (of 16384)\n", run.name, sawError, pulseError);
        EXPECT_LE (sawError, 3) << run.name;
        EXPECT_LE (pulseError, 6) << run.name;
    }
}
