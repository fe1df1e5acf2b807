/*
 * Connects the host's parameters to the envelopes and LFO of the control core. Construction
 * registers a setter for each parameter; from then on a changed value reaches the core through its
 * setter, and a changed trigger or auto-repeat switch also notifies the owner through
 * settingsChanged. Sample rate, buffers and tempo are passed to both the base class and the core.
 * Aftertouch is the one influence that bypasses the parameters, as an offset added to the LFO
 * rate.
 */
#include "engine/stages/KV_ControlStage.h"

#include "engine/parameters/KV_MacroProcessorParameter.h"
#include "engine/parameters/ParameterIDs.h"

#include <cmath>

namespace
{
namespace IDs = ParameterIDs;

// The stage's base rate until the voice sets the device's rate.
constexpr float placeholderRate = 48000.0f;
// Entry i belongs to macros[i]; binding and destruction both rely on this order.
const std::array<const juce::String*, 4> macroIDs{ &IDs::Macro1, &IDs::Macro2, &IDs::Macro3, &IDs::Macro4 };

// A free function because its result is an argument to the base constructor, before the stage's
// own members exist.
Morvex_PatchManager* patchManagerOf (juce::AudioProcessorValueTreeState& tree)
{
    auto* owner = dynamic_cast<AudioProcessorBase*> (&tree.processor);
    return owner != nullptr ? owner->getPatchManager() : nullptr;
}

juce::ValueTree* mappingTreeOf (juce::AudioProcessorValueTreeState& tree, const juce::String& id)
{
    // An unknown ID gives a null parameter, which the cast passes on, so a missing parameter and
    // one of another type both end as null.
    auto* macro = dynamic_cast<KV_MacroProcessorParameter*> (tree.getParameter (id));
    return macro != nullptr ? &macro->getMappingTree() : nullptr;
}

// A NaN counts as on.
bool isOn (float value)
{
    return value != 0.0f;
}
} // namespace

KV_ControlStage::Ar::Ar (vaxo::TimeUnit& timeUnit)
    : attack (timeUnit, 4, 1, XModParameterType::exponential)
    , release (timeUnit, 4, 1, XModParameterType::exponential)
{
}

KV_ControlStage::KV_ControlStage (juce::AudioProcessorValueTreeState& tree, int voiceIndex, float,
                                  vaxo::TimeUnit& tempoService, MacroManager& macroManager)
    : XModdedProcessor (tree, placeholderRate, tempoService, macroManager, patchManagerOf (tree))
    , timeUnit (tempoService)
    , adsrGroup (tempoService)
    , arGroup (tempoService)
    , adsrDecay (tempoService, 4, 1, XModParameterType::exponential)
    , adsrSustain (tempoService, 4, 1, XModParameterType::exponential)
    , macros{ MacroParameter (macroManager, voiceIndex, tree), MacroParameter (macroManager, voiceIndex, tree),
              MacroParameter (macroManager, voiceIndex, tree), MacroParameter (macroManager, voiceIndex, tree) }
    , lfoFrequency (tempoService, 4, 1, XModParameterType::exponential)
{
    // Runs in the constructor body because the setters hold references to members, which must be
    // constructed by then.
    bindParameters();
}

KV_ControlStage::~KV_ControlStage()
{
    // Undoes the addListener calls of bindParameters. The macros are destroyed after this body,
    // and a mapping tree that outlives them would otherwise keep pointers to dead listeners.
    for (size_t i = 0; i < macros.size(); ++i)
        if (auto* mappingTree = mappingTreeOf (parameterTree, *macroIDs[i]))
            mappingTree->removeListener (&macros[i]);
}

// The closing ignoreRepeatedValuesExcept call covers only followers registered before it, so a new
// parameter that should drop repeated values belongs above it.
void KV_ControlStage::bindParameters()
{
    auto& adsr = core.getAdsr();
    auto& ar = core.getAr();

    initialiseXModParameter (
        adsrGroup.attack, [&adsr] (float v) { adsr.set_attack_time (v); }, IDs::ADSRAttack, 1);
    initialiseXModParameter (
        adsrDecay, [&adsr] (float v) { adsr.set_decay_time (v); }, IDs::ADSRDecay, 1);
    initialiseXModParameter (
        adsrSustain, [&adsr] (float v) { adsr.set_sustain_level (v); }, IDs::ADSRSustain, 1);
    initialiseXModParameter (
        adsrGroup.release, [&adsr] (float v) { adsr.set_release_time (v); }, IDs::ADSRRelease, 1);
    initialiseParameter (
        adsrGroup.triggerSource,
        [this] (float v)
        {
            // The core is updated before the owner is told, so the callback already finds the new
            // setting in place.
            core.setAdsrTriggerSource (isOn (v));
            notifySettingsChanged();
        },
        IDs::ADSREnvTriggerSource);
    initialiseParameter (
        adsrAutoRepeat,
        [this] (float v)
        {
            core.setAdsrAutoRepeat (isOn (v));
            notifySettingsChanged();
        },
        IDs::ADSRAutoRepeat);
    initialiseXModParameter (
        arGroup.attack, [&ar] (float v) { ar.set_attack_time (v); }, IDs::ARAttack, 1);
    initialiseXModParameter (
        arGroup.release, [&ar] (float v) { ar.set_release_time (v); }, IDs::ARRelease, 1);
    initialiseParameter (
        arGroup.triggerSource,
        [this] (float v)
        {
            core.setArTriggerSource (isOn (v));
            notifySettingsChanged();
        },
        IDs::AREnvTriggerSource);
    // Adds the current aftertouch offset, so moving the rate parameter while a pad is pressed does
    // not cancel the pressure.
    initialiseXModParameter (
        lfoFrequency, [this] (float v) { core.setLfoRate (v + aftertouchRateOffset); }, IDs::LFOFreq, 1);
    initialiseParameter (
        lfoRetrigger, [this] (float v) { core.setLfoRetrigger (isOn (v)); }, IDs::LFORetrigger);
    initialiseParameter (
        lfoSync, [this] (float v) { core.setLfoSync (isOn (v)); }, IDs::LFOSync);

    for (size_t i = 0; i < macros.size(); ++i)
    {
        // The setter keeps a reference to this array element, which stays valid because the array
        // is a member and its elements do not move.
        auto& macro = macros[i];
        if (auto* mappingTree = mappingTreeOf (parameterTree, *macroIDs[i]))
            mappingTree->addListener (&macro);
        initialiseParameter (
            macro, [&macro] (float v) { macro.applyMacroValue (v); }, *macroIDs[i]);
    }
    // The trigger settings release a keyless envelope and re-evaluate self-triggering each time.
    ignoreRepeatedValuesExcept ({ &IDs::ADSREnvTriggerSource, &IDs::ADSRAutoRepeat, &IDs::AREnvTriggerSource });
}

void KV_ControlStage::notifySettingsChanged()
{
    if (settingsChanged)
        settingsChanged();
}

void KV_ControlStage::setSampleRate (float fs)
{
    core.setSampleRate (fs);
    XModdedProcessor::setSampleRate (fs);
}

void KV_ControlStage::setBuffers (WorkBufferBank& bank)
{
    XModdedProcessor::setBuffers (bank);
    core.setBuffers (bank);
}

void KV_ControlStage::tempoChanged (float tempo)
{
    XModdedProcessor::tempoChanged (tempo);
    // Takes the tempo from the service itself, not from the argument.
    core.setTempo ((float)timeUnit.get_tempo());
}

void KV_ControlStage::setLfoAftertouch (float amount, float pressure)
{
    // The full-pressure offset grows exponentially with the amount: 0 gives 0.2 Hz, 0.5 gives 2 Hz
    // and 1 gives 20 Hz, the cap for larger amounts. Half pressure at 0.5 therefore adds 1 Hz, and
    // zero pressure removes the offset.
    aftertouchRateOffset = pressure * std::min (0.2f * std::pow (100.0f, amount), 20.0f);
    // Sent straight to the core, since the parameter's setter does not run when only the pressure
    // changes.
    core.setLfoRate (lfoFrequency.getValue() + aftertouchRateOffset);
}
