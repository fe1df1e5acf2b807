/*
 * Turns property changes in processorData into actions on the parameters. A change of the current
 * reverb preset writes that preset's values, and any other property goes to applyLock(), which
 * ignores keys that are not lock switches. When the tree object is redirected to new content, the
 * three locks are applied again from that content.
 */
#include "processor/EffectControls.h"

#include "engine/parameters/KV_ProcessorParameterBase.h"
#include "engine/parameters/ParameterIDs.h"
#include "engine/parameters/ParameterLocking.h"
#include "engine/parameters/StateNodes.h"

namespace
{
namespace Nodes = Constants::StateNodes;

const juce::Identifier presetParameterType { "PARAM" };
} // namespace

EffectControls::EffectControls(juce::AudioProcessorValueTreeState& tree, juce::ValueTree& data)
    : parameters(tree), processorData(data), reverbPresets(ReverbPresets::load())
{
    processorData.addListener(this);
}

EffectControls::~EffectControls()
{
    processorData.removeListener(this);
}

juce::StringArray EffectControls::getLockedParameterIDs(const juce::Identifier& lockKey)
{
    if (lockKey == Nodes::DelayLock)
        return ParameterIDs::getDelayParamIDs();
    if (lockKey == Nodes::ReverbLock)
        return ParameterIDs::getReverbParamIDs();
    if (lockKey == Nodes::DistortionLock)
        return { ParameterIDs::DistortionGain, ParameterIDs::DistortionState, ParameterIDs::DistortionTone,
                 ParameterIDs::DistortionType };
    return {};
}

void EffectControls::applyReverbPreset(int index)
{
    // The range is checked while the index is still signed, since a negative one would become a
    // huge array position in the cast below.
    if (index < 0 || index >= ReverbPresets::count)
        return;

    for (const auto& entry : reverbPresets[static_cast<size_t>(index)])
    {
        if (! entry.hasType(presetParameterType))
            continue;

        auto* parameter = parameters.getParameter(entry[Nodes::ParameterID].toString());
        if (parameter == nullptr || KV_ProcessorParameterBase::isLocked(parameter))
            continue;

        // Presets hold values in the parameter's own range, while setValue() takes 0..1.
        const float normalised = parameter->convertTo0to1(static_cast<float>(entry[Nodes::ParameterValue]));
        parameter->setValue(normalised);
        parameter->sendValueChangedMessageToListeners(normalised);
    }
}

void EffectControls::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property)
{
    if (property == Nodes::CurrentReverbPreset)
        applyReverbPreset(static_cast<int>(tree[property]));
    else
        applyLock(property);
}

void EffectControls::valueTreeRedirected(juce::ValueTree&)
{
    // A switch missing from the new content reads as false, so its parameters are passed on as not
    // locked.
    for (const auto* key : { &Nodes::ReverbLock, &Nodes::DelayLock, &Nodes::DistortionLock })
        applyLock(*key);
}

void EffectControls::applyLock(const juce::Identifier& lockKey)
{
    const auto ids = getLockedParameterIDs(lockKey);
    // The state is read from processorData itself, so a change and a redirect take the same path.
    if (! ids.isEmpty())
        ParameterLocking::lockParameters(parameters, ids, static_cast<bool>(processorData[lockKey]));
}
