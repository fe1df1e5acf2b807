/*
 * Holds one fixed table that says how the engine modulates each parameter it follows, and offers
 * it as a whole or looked up by ID. An XModParameter built from a row takes its range, law and
 * clamp flag from there. The rate multiplier is not read by that constructor and has to reach the
 * follower through setRateMultiplier. Both public functions read the same static vector, so the
 * rows they hand out share one lifetime.
 */
#include "engine/parameters/XModParameterTable.h"

#include "engine/parameters/ParameterIDs.h"
#include "engine/parameters/XModParameter.h"

#include <vector>

namespace
{
using Law = XModParameterType;
using Owner = XModSetting::Owner;
namespace ID = ParameterIDs;

// The table is a function-local static: it is built once, on the first call, even when several
// threads make that call together. Nothing changes it afterwards, so pointers and spans into it
// stay valid until static destruction.
const std::vector<XModSetting>& settings()
{
    // Columns after the ID: range numerator, range denominator, law, clamp, rate multiplier,
    // owner. The range is the quotient, so 100 and 12 give about 8.33, and 1 and 2 give 0.5. With
    // 4 and 1 under the exponential law, a modulation of 0.5 multiplies the base by 2^(0.5 x 4) =
    // 4. A rate multiplier of 2 makes a 32-sample tick advance the modulators by 64. Each row
    // refers to its ID string instead of copying it, so those strings must outlive the table.
    static const std::vector<XModSetting> table {
        { ID::VCO1FreqFine, 1, 1, Law::additive, true, 2, Owner::generator },
        { ID::VCO1FmLfoDepth, 1, 1, Law::additive, true, 2, Owner::generator },
        { ID::VCO1FmEnvDepth, 1, 1, Law::additive, true, 2, Owner::generator },
        { ID::VCO1PulseWidthModDepth, 1, 1, Law::additive, true, 2, Owner::generator },
        { ID::VCO2FreqFine, 1, 1, Law::additive, true, 2, Owner::generator },
        { ID::VCO2FmLfoDepth, 1, 1, Law::additive, true, 2, Owner::generator },
        { ID::VCO2FmEnvDepth, 1, 1, Law::additive, true, 2, Owner::generator },
        { ID::VCO2PulseWidthModDepth, 1, 1, Law::additive, true, 2, Owner::generator },
        { ID::SubOscFreqFine, 1, 1, Law::additive, true, 2, Owner::generator },
        { ID::VCO1PulseWidth, 1, 2, Law::additive, true, 2, Owner::generator },
        { ID::VCO2PulseWidth, 1, 2, Law::additive, true, 2, Owner::generator },
        // Coarse tuning is not clamped, so modulation can carry the pitch past the host range.
        { ID::VCO1FreqCoarse, 50, 1, Law::additive, false, 2, Owner::generator },
        { ID::VCO2FreqCoarse, 50, 1, Law::additive, false, 2, Owner::generator },
        { ID::SubOscFreqCoarse, 50, 1, Law::additive, false, 2, Owner::generator },
        { ID::SHOutputLag, 2, 1, Law::additive, true, 2, Owner::sampleHold },
        { ID::SHLevel1, 4, 1, Law::exponential, true, 2, Owner::sampleHold },
        { ID::SHLevel2, 4, 1, Law::exponential, true, 2, Owner::sampleHold },
        { ID::VCFResonance, 1, 1, Law::additive, true, 1, Owner::mixer },
        { ID::VCAGain, 1, 1, Law::additive, true, 1, Owner::mixer },
        { ID::KeyboardTracking, 1, 1, Law::additive, true, 1, Owner::mixer },
        { ID::VCFLfoModDepth, 1, 1, Law::additive, true, 1, Owner::mixer },
        { ID::VCFEnvModDepth, 1, 1, Law::additive, true, 1, Owner::mixer },
        { ID::VCFVelocity, 1, 1, Law::additive, true, 1, Owner::mixer },
        { ID::VCAVelocity, 1, 1, Law::additive, true, 1, Owner::mixer },
        { ID::DelayAmount, 1, 1, Law::additive, true, 1, Owner::delay },
        { ID::DelayFeedback, 1, 1, Law::additive, true, 1, Owner::delay },
        { ID::ReverbDamping, 1, 1, Law::additive, true, 1, Owner::reverb },
        { ID::ReverbDecay, 1, 1, Law::additive, true, 1, Owner::reverb },
        { ID::ReverbModFreq, 1, 1, Law::additive, true, 1, Owner::reverb },
        { ID::ReverbModDepth, 1, 1, Law::additive, true, 1, Owner::reverb },
        { ID::ReverbMix, 1, 1, Law::additive, true, 1, Owner::reverb },
        { ID::DistortionGain, 1, 1, Law::additive, true, 1, Owner::distortion },
        { ID::DistortionTone, 1, 1, Law::additive, true, 1, Owner::distortion },
        { ID::ARAttack, 4, 1, Law::exponential, true, 1, Owner::control },
        { ID::ARRelease, 4, 1, Law::exponential, true, 1, Owner::control },
        { ID::ADSRAttack, 4, 1, Law::exponential, true, 1, Owner::control },
        { ID::ADSRDecay, 4, 1, Law::exponential, true, 1, Owner::control },
        { ID::ADSRSustain, 4, 1, Law::exponential, true, 1, Owner::control },
        { ID::ADSRRelease, 4, 1, Law::exponential, true, 1, Owner::control },
        { ID::LFOFreq, 4, 1, Law::exponential, true, 1, Owner::control },
        { ID::VCO1Amp, 4, 1, Law::exponential, true, 1, Owner::mixer },
        { ID::VCO2Amp, 4, 1, Law::exponential, true, 1, Owner::mixer },
        { ID::SubOscAmp, 4, 1, Law::exponential, true, 1, Owner::mixer },
        { ID::NoiseAmp, 4, 1, Law::exponential, true, 1, Owner::mixer },
        { ID::VCAEnvDepth, 4, 1, Law::exponential, true, 1, Owner::mixer },
        { ID::LFOAftertouchAmount, 4, 1, Law::exponential, true, 1, Owner::voice },
        { ID::OutputAmp, 4, 1, Law::exponential, true, 1, Owner::output },
        { ID::VCFFreq, 100, 12, Law::exponential, true, 1, Owner::mixer },
        { ID::HPFCutoff, 100, 12, Law::exponential, true, 1, Owner::mixer },
        { ID::VCFAftertouchAmount, 100, 12, Law::exponential, true, 1, Owner::voice },
        { ID::DelayTimeL, 1, 1, Law::multiplicative, true, 1, Owner::delay },
        { ID::DelayTimeR, 1, 1, Law::multiplicative, true, 1, Owner::delay },
    };
    return table;
}
} // namespace

// The span views the static vector without copying it, so callers own nothing.
std::span<const XModSetting> XModParameterTable::all() { return settings(); }

// Compares the ID with one row after another, so an unknown ID costs a full pass over the table.
const XModSetting* XModParameterTable::find (const juce::String& id)
{
    // The loop variable must stay a reference: the address returned is that of the row inside the
    // table, and a copy would be gone on return.
    for (const auto& s : settings())
        if (s.id == id)
            return &s;
    return nullptr;
}
