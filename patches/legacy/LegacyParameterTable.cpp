/*
 * Builds the map from a value's position in a legacy program to the ID it belongs to.
 * makeLegacyParameterMap goes through its entries with one running index; an entry flagged
 * withXMod takes 15 indices, its own and one for each suffix from legacySuffixOrder. The order of
 * both lists is therefore data: an entry added, removed or moved changes the indices of others,
 * and stored values would land on the wrong parameters.
 */
#include "patches/legacy/LegacyParameterTable.h"

#include "engine/parameters/ParameterIDs.h"
#include "engine/parameters/StateNodes.h"

#include <array>

namespace vaxo
{
namespace
{
struct LegacyEntry
{
    // A reference, not a copy: the string must outlive the entry, as the named local globalTempo
    // does.
    const juce::String& id;
    bool withXMod; // followed by its 14 sub-parameters
};

// The legacy instrument stored the envelope amount straight after the LFO fade-in,
// not after the release as today's sub-parameter order has it.
std::array<const juce::String*, 14> legacySuffixOrder()
{
    using namespace ParameterIDs;
    // For VCO1PulseWidthModDepth at index 4, LfoRate falls on 5, LfoFadeIn on 11, EnvAmp on 12 and
    // EnvVelocity on 18.
    return { &LfoRate, &LfoDepth, &LfoShape, &LfoSampleHold, &LfoSmoothing, &LfoResync, &LfoFadeIn,
             &EnvAmp, &EnvAttack, &EnvDecay, &EnvSustainTime, &EnvSustainLevel, &EnvRelease, &EnvVelocity };
}
} // namespace

LegacyParameterMap makeLegacyParameterMap()
{
    using namespace ParameterIDs;
    // The tempo is kept with the processor's state, not as a parameter.
    const auto globalTempo = Constants::StateNodes::GlobalTempo.toString();
    // The indices follow from the position: globalTempo is 0, GlobalA440 1, KeyboardMode 2,
    // VCO1PulseWidthModSource 3, VCO1PulseWidthModDepth 4 with its sub-parameters on 5 to 18, so
    // VCO1FmLfoShape is 19.
    const LegacyEntry entries[] {
        { globalTempo, false }, { GlobalA440, false }, { KeyboardMode, false },
        { VCO1PulseWidthModSource, false }, { VCO1PulseWidthModDepth, true },
        { VCO1FmLfoShape, false }, { VCO1FmEnvSource, false },
        { VCO1FmLfoDepth, true }, { VCO1FmEnvDepth, true },
        { VCO2PulseWidthModSource, false }, { VCO2PulseWidthModDepth, true },
        { VCO2FmLfoShape, false }, { VCO2FmEnvSource, false },
        { VCO2FmLfoDepth, true }, { VCO2FmEnvDepth, true },
        { Portamento, false }, { KeyboardTrackSwitch, false }, { KeyboardTracking, true },
        { VCFLfoModSource, false }, { VCFLfoModDepth, true },
        { VCFEnvModSource, false }, { VCFEnvModDepth, true },
        { SHTriggerSource, false },
        { ADSRAttack, true }, { ADSRDecay, true }, { ADSRSustain, true }, { ADSRRelease, true },
        { ADSREnvTriggerSource, false }, { ADSRAutoRepeat, false },
        { ARAttack, true }, { ARRelease, true }, { AREnvTriggerSource, false },
        { LFOFreq, true }, { LFOSync, false }, { LFORetrigger, false },
        { VCO1FreqCoarse, true }, { VCO1FreqFine, true }, { VCO1PulseWidth, true },
        { VCOLfoMode, false },
        { VCO2FreqCoarse, true }, { VCO2FreqFine, true }, { VCO2PulseWidth, true },
        { VCOSync, false },
        { SubOscFreqCoarse, true }, { SubOscFreqFine, true },
        { NoiseType, false }, { SHOutputLag, true },
        { SHSource1, false }, { SHLevel1, true }, { SHSource2, false }, { SHLevel2, true },
        { NoiseRingMod, false }, { NoiseAmp, true },
        { VCO1Shape, false }, { VCO1Amp, true }, { VCO2Shape, false }, { VCO2Amp, true },
        { SubOscShape, false }, { SubOscAmp, true },
        { VCFType, false }, { VCFFreq, true }, { VCFResonance, true }, { HPFCutoff, true },
        { VCAGain, true }, { VCAModSource, false }, { VCAEnvDepth, true },
        { VCAVelocity, true }, { VCFVelocity, true }, { OutputAmp, true },
        { PanMode, false }, { PanSpread, false }, { legacyPanPositionID, true },
        { PPCLfoDepth, false }, { PPCLfoRate, false }, { DontTrackHostTempo, false },
        { OctaveShift, false }, { DelayPPMode, false },
        { DelayAmount, true }, { DelayTimeL, true }, { DelayTimeR, true }, { DelayFeedback, true },
    };

    const auto suffixes = legacySuffixOrder();
    LegacyParameterMap map;
    int index = 0;

    for (const auto& entry : entries)
    {
        // emplace would keep the old entry on a repeated key; the index rises with every call, so
        // no key repeats.
        map.emplace(index++, entry.id);

        if (entry.withXMod)
            for (const auto* suffix : suffixes)
                map.emplace(index++, entry.id + *suffix);
    }

    // 37 plain entries and 44 with sub-parameters give 37 + 44 * 15 = 697; DelayFeedback takes the
    // last 15, 682 to 696. Checked in debug builds only.
    jassert(index == legacyParameterCount);
    return map;
}
} // namespace vaxo
