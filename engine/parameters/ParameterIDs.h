/*
 * Gives ID strings shared constants for lookups such as Parameter::attachToValueTreeParameter and
 * ParameterLocking::lockParameters, which pass the text to the tree's getParameter. The text must
 * match exactly, case included, so a changed string no longer finds what was stored under the old
 * one. The last block holds suffixes rather than whole IDs, and XModParamSuffixArray points at
 * those constants instead of copying them. Being inline variables, they exist once in the whole
 * program, and are constructed before ordinary static objects defined after this include.
 */
#pragma once

#include <juce_core/juce_core.h>
#include <array>

// Host parameter IDs. The stored string is what the host, the parameter tree
// and patch files see; in places it differs from the constant's name.
namespace ParameterIDs
{
// From here down to DistortionType each string equals its constant's name, so a text search for
// one finds both.
inline const juce::String SubOscFreqCoarse { "SubOscFreqCoarse" };
inline const juce::String SubOscFreqFine { "SubOscFreqFine" };
// PortamentoState begins with this whole ID, so compare entire strings; a prefix test would take
// one for the other.
inline const juce::String Portamento { "Portamento" };
inline const juce::String VCO2Portamento { "VCO2Portamento" };
inline const juce::String PortamentoState { "PortamentoState" };
inline const juce::String OctaveShift { "OctaveShift" };
inline const juce::String NoiseType { "NoiseType" };
// A full ID that happens to end in the suffix text "LfoRate", as the next one ends in "LfoDepth".
// An ID's ending alone therefore does not prove that it names a sub-parameter.
inline const juce::String PPCLfoRate { "PPCLfoRate" };
inline const juce::String PPCLfoDepth { "PPCLfoDepth" };
inline const juce::String PPCBendAmount { "PPCBendAmount" };
inline const juce::String BendRange { "BendRange" };
inline const juce::String KeyboardMode { "KeyboardMode" };
inline const juce::String Polyphony { "Polyphony" };
inline const juce::String Vintage { "Vintage" };
inline const juce::String GlobalA440 { "GlobalA440" };
inline const juce::String Hold { "Hold" };
inline const juce::String DontTrackHostTempo { "DontTrackHostTempo" };
inline const juce::String VCO1FreqCoarse { "VCO1FreqCoarse" };
inline const juce::String VCO2FreqCoarse { "VCO2FreqCoarse" };
inline const juce::String VCO1FreqFine { "VCO1FreqFine" };
inline const juce::String VCO2FreqFine { "VCO2FreqFine" };
// This also ends in a suffix text, "LfoDepth", and VCO1FmLfoShape ends in "LfoShape", yet no
// parent ID "VCO1Fm" is declared here.
inline const juce::String VCO1FmLfoDepth { "VCO1FmLfoDepth" };
inline const juce::String VCO2FmLfoDepth { "VCO2FmLfoDepth" };
inline const juce::String VCO1FmEnvDepth { "VCO1FmEnvDepth" };
inline const juce::String VCO2FmEnvDepth { "VCO2FmEnvDepth" };
inline const juce::String VCO1PulseWidth { "VCO1PulseWidth" };
inline const juce::String VCO2PulseWidth { "VCO2PulseWidth" };
inline const juce::String VCO1FmLfoShape { "VCO1FmLfoShape" };
inline const juce::String VCO2FmLfoShape { "VCO2FmLfoShape" };
inline const juce::String VCO1FmEnvSource { "VCO1FmEnvSource" };
inline const juce::String VCO2FmEnvSource { "VCO2FmEnvSource" };
inline const juce::String VCOSync { "VCOSync" };
inline const juce::String VCOLfoMode { "VCOLfoMode" };
inline const juce::String LFOSync { "LFOSync" };
inline const juce::String LFORetrigger { "LFORetrigger" };
// Written with capital "LFO", whereas PPCLfoRate and the suffixes use "Lfo"; the two spellings are
// not interchangeable in a lookup.
inline const juce::String LFOFreq { "LFOFreq" };
inline const juce::String SHLevel1 { "SHLevel1" };
inline const juce::String SHLevel2 { "SHLevel2" };
inline const juce::String SHSource1 { "SHSource1" };
inline const juce::String SHSource2 { "SHSource2" };
inline const juce::String SHTriggerSource { "SHTriggerSource" };
inline const juce::String SHOutputLag { "SHOutputLag" };
inline const juce::String VCFFreq { "VCFFreq" };
inline const juce::String VCFResonance { "VCFResonance" };
inline const juce::String HPFCutoff { "HPFCutoff" };
inline const juce::String VCAGain { "VCAGain" };
inline const juce::String NoiseAmp { "NoiseAmp" };
inline const juce::String VCO1Amp { "VCO1Amp" };
inline const juce::String VCO2Amp { "VCO2Amp" };
inline const juce::String SubOscAmp { "SubOscAmp" };
inline const juce::String VCFLfoModDepth { "VCFLfoModDepth" };
inline const juce::String VCFEnvModDepth { "VCFEnvModDepth" };
inline const juce::String NoiseRingMod { "NoiseRingMod" };
inline const juce::String SubOscShape { "SubOscShape" };
inline const juce::String VCO1Shape { "VCO1Shape" };
inline const juce::String VCO2Shape { "VCO2Shape" };
inline const juce::String KeyboardTrackSwitch { "KeyboardTrackSwitch" };
inline const juce::String VCFLfoModSource { "VCFLfoModSource" };
inline const juce::String VCFEnvModSource { "VCFEnvModSource" };
inline const juce::String VCAModSource { "VCAModSource" };
inline const juce::String ARAttack { "ARAttack" };
inline const juce::String ARRelease { "ARRelease" };
inline const juce::String ADSRAttack { "ADSRAttack" };
inline const juce::String ADSRDecay { "ADSRDecay" };
inline const juce::String ADSRSustain { "ADSRSustain" };
inline const juce::String ADSRRelease { "ADSRRelease" };
inline const juce::String AREnvTriggerSource { "AREnvTriggerSource" };
inline const juce::String ADSREnvTriggerSource { "ADSREnvTriggerSource" };
inline const juce::String ADSRAutoRepeat { "ADSRAutoRepeat" };
inline const juce::String VelocityDestination { "VelocityDestination" };
inline const juce::String VCFVelocity { "VCFVelocity" };
inline const juce::String VCAVelocity { "VCAVelocity" };
inline const juce::String VCFEnvModVelocity { "VCFEnvModVelocity" };
// Capital M, unlike the string of Macro1: appending "Velocity" to that one gives "macro1Velocity",
// which is a different ID.
inline const juce::String Macro1Velocity { "Macro1Velocity" };
inline const juce::String Macro2Velocity { "Macro2Velocity" };
inline const juce::String Macro3Velocity { "Macro3Velocity" };
inline const juce::String Macro4Velocity { "Macro4Velocity" };
inline const juce::String OutputAmp { "OutputAmp" };
inline const juce::String PanMode { "PanMode" };
inline const juce::String PanSpread { "PanSpread" };
// getDelayParamIDs names these six and DelayTimeLink one by one. A further delay ID declared here
// stays out of that list, and so out of a lock made with it, until it is added there too.
inline const juce::String DelayPPMode { "DelayPPMode" };
inline const juce::String DelayAmount { "DelayAmount" };
inline const juce::String DelayFeedback { "DelayFeedback" };
inline const juce::String DelayTimeL { "DelayTimeL" };
inline const juce::String DelayTimeR { "DelayTimeR" };
inline const juce::String DelayState { "DelayState" };
// Here the constant itself has the short "ATAmount"; the other constants of this kind spell out
// AftertouchAmount and shorten only the string.
inline const juce::String PPCLfoDepthATAmount { "PPCLfoDepthATAmount" };
// These eight make up getReverbParamIDs, which is written out by hand as well and does not pick up
// additions.
inline const juce::String ReverbState { "ReverbState" };
inline const juce::String ReverbSize { "ReverbSize" };
inline const juce::String ReverbDamping { "ReverbDamping" };
inline const juce::String ReverbModFreq { "ReverbModFreq" };
inline const juce::String ReverbModDepth { "ReverbModDepth" };
inline const juce::String ReverbPredelay { "ReverbPredelay" };
inline const juce::String ReverbDecay { "ReverbDecay" };
inline const juce::String ReverbMix { "ReverbMix" };
inline const juce::String DistortionType { "DistortionType" };

// From here to DistortionTone the string differs from the constant's name. Use the constant in
// code, and the string when searching patch data or host output.
inline const juce::String VCO1PulseWidthModDepth { "VCO1PwmDepth" };
inline const juce::String VCO2PulseWidthModDepth { "VCO2PwmDepth" };
inline const juce::String VCO1PulseWidthModSource { "VCO1PwmSource" };
inline const juce::String VCO2PulseWidthModSource { "VCO2PwmSource" };
// The string lacks the "VCF" prefix, so filtering stored IDs by that prefix misses this one.
inline const juce::String VCFType { "FilterType" };
// Shortened to "KbrdTrack", while KeyboardTrackSwitch keeps its long spelling in the string.
inline const juce::String KeyboardTracking { "KbrdTrack" };
inline const juce::String VCAEnvDepth { "VCAModAmount" };
// The name says Link but the string says Sync; a search of the code for "DelayTimeSync" leads only
// to this line, not to the uses.
inline const juce::String DelayTimeLink { "DelayTimeSync" };
inline const juce::String VCFAftertouchAmount { "VCFATAmount" };
// Spelled "ATh" here but "AT" in the VCO2 string, so swapping the digit in one does not produce
// the other.
inline const juce::String VCO1FMAftertouchAmount { "VCO1FMAThAmount" };
inline const juce::String VCO2FMAftertouchAmount { "VCO2FMATAmount" };
inline const juce::String VCO2FreqAftertouchAmount { "VCO2FreqATAmount" };
inline const juce::String VCFModDepthAftertouchAmount { "VCFModDepthATAmount" };
inline const juce::String LFOAftertouchAmount { "LFOATAmount" };
inline const juce::String PPCBendAftertouchAmount { "PPCBendATAmount" };
inline const juce::String AftertouchDestination { "ATDestination" };
// The macro strings start with a small m, in the amounts below too: "macro1" and "macro1ATAmount".
inline const juce::String Macro1 { "macro1" };
inline const juce::String Macro1AftertouchAmount { "macro1ATAmount" };
inline const juce::String Macro2 { "macro2" };
inline const juce::String Macro2AftertouchAmount { "macro2ATAmount" };
inline const juce::String Macro3 { "macro3" };
inline const juce::String Macro3AftertouchAmount { "macro3ATAmount" };
inline const juce::String Macro4 { "macro4" };
inline const juce::String Macro4AftertouchAmount { "macro4ATAmount" };
// "Dist" is the short form in these three, but DistortionType above keeps the full word in its
// string.
inline const juce::String DistortionGain { "DistGain" };
inline const juce::String DistortionState { "DistState" };
inline const juce::String DistortionTone { "DistTone" };

// XMod sub-parameter suffixes; a sub-parameter ID is its parent ID followed by one.
inline const juce::String LfoRate { "LfoRate" };
// For example, a parent with the ID "VCFFreq" would have "VCFFreqLfoDepth" here. The parent's
// stored string is what counts, not its constant's name.
inline const juce::String LfoDepth { "LfoDepth" };
inline const juce::String LfoShape { "LfoShape" };
// The string is "LfoSnH"; an ID built from the constant's name would not be found.
inline const juce::String LfoSampleHold { "LfoSnH" };
inline const juce::String LfoSmoothing { "LfoSmooth" };
inline const juce::String LfoResync { "LfoResync" };
inline const juce::String LfoFadeIn { "LfoFadeIn" };
// Index 7 in XModParamSuffixArray: the LFO suffixes fill 0 to 6 and the envelope suffixes 7 to 13.
// Code that uses positions depends on this split.
inline const juce::String EnvAttack { "EnvAttack" };
inline const juce::String EnvDecay { "EnvDecay" };
// Both sustain suffixes shorten the word to "Sus", and the level is "Lvl" rather than "Level".
inline const juce::String EnvSustainTime { "EnvSusTime" };
inline const juce::String EnvSustainLevel { "EnvSusLvl" };
inline const juce::String EnvRelease { "EnvRelease" };
inline const juce::String EnvAmp { "EnvAmp" };
// Last in the array, at index 13; one more suffix needs the array's size of 14 raised as well.
inline const juce::String EnvVelocity { "EnvVelo" };

// The fixed order in which every parameter's 14 sub-parameter IDs are formed.
inline const std::array<const juce::String*, 14> XModParamSuffixArray {
    &LfoRate, &LfoDepth, &LfoShape, &LfoSampleHold, &LfoSmoothing, &LfoResync, &LfoFadeIn,
    &EnvAttack, &EnvDecay, &EnvSustainTime, &EnvSustainLevel, &EnvRelease, &EnvAmp, &EnvVelocity };

/** The reverb's main parameters, locked and unlocked together. */
juce::StringArray getReverbParamIDs();
/** The delay's main parameters, locked and unlocked together. */
juce::StringArray getDelayParamIDs();
} // namespace ParameterIDs
