/*
 * Defines the names that state trees and their properties are looked up by, as one set of
 * constants shared by the whole program. The quoted text is what identifies an entry, so changing
 * it makes data stored under the old text unfindable, while renaming a constant has no such
 * effect. Building a juce::Identifier looks its text up in a string pool and comparing two only
 * compares pointers, so reusing these constants is cheaper than building new ones.
 */
#pragma once

#include <juce_core/juce_core.h>

// Identifiers of the processor's state trees, the user settings and GUI state.
namespace Constants::StateNodes
{
inline const juce::Identifier EntireStateNode { "STATE" };
inline const juce::Identifier UserStateNode { "user" };
inline const juce::Identifier ParameterStateNode { "parameter_data" };
inline const juce::Identifier ProcessorStateNode { "processor_data" };
inline const juce::Identifier MacroStateNode { "macro_data" };
// The constant and its text often differ, as here, so search stored data for the text.
inline const juce::Identifier MidiLearn { "learn" };
inline const juce::Identifier MidiCCNumber { "cc" };
inline const juce::Identifier FocussedCCParam { "param" };
inline const juce::Identifier ExtendMode { "isExtended" };
// Case counts in these texts: "id" and "ID" would be two different names.
inline const juce::Identifier ParameterID { "id" };
inline const juce::Identifier ParameterValue { "value" };
inline const juce::Identifier MacroAmount { "amount" };
inline const juce::Identifier MacroCoronas { "coronasAreVisible" };
inline const juce::Identifier ReverbLock { "ReverbLock" };
inline const juce::Identifier DelayLock { "DelayLock" };
inline const juce::Identifier DistortionLock { "DistortionLock" };
inline const juce::Identifier GlobalTempo { "GlobalTempo" };
inline const juce::Identifier CurrentReverbPreset { "ReverbPreset" };
inline const juce::Identifier LastAllocatedVoice { "lastAllocatedVoice" };
inline const juce::Identifier EditorSkin { "EditorSkin" };
inline const juce::Identifier PatchBrowserIsOpen { "patchBrowserIsOpen" };
inline const juce::Identifier TailOffOnTransportStop { "allowTailOffOnTransportStop" };
inline const juce::Identifier SubBlockProcessingSize { "subBlockProcessingSize" };
inline const juce::Identifier ActiveMIDIChannel { "activeMidiChannel" };
inline const juce::Identifier UPBFontSize { "upbFontSize" };
inline const juce::Identifier ModWheelSensitivity { "modWheelSensitivity" };
inline const juce::Identifier MacroAmountModifier { "macroAmountAdjustmentModifier" };
inline const juce::Identifier SteppedVCOTuneModifier { "steppedVcoTuneModifier" };
inline const juce::Identifier ParameterDisplayTimerLength { "parameterDisplayTimerLength" };
inline const juce::Identifier DistortionOversamplingFactor { "distortionOversamplingFactor" };
} // namespace Constants::StateNodes
