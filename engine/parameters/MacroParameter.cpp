/*
 * Turns a macro's value, pressure and velocity into offsets on one voice's followers. On the
 * message thread, tree callbacks lead to publish, which resolves the mappings, swaps the list,
 * clears dropped followers and queues this parameter. The owner's setter then calls
 * applyMacroValue, which writes the offsets from the published list. The registry must already
 * hold the followers when a tree is resolved, since unknown ones are left out.
 */
#include "engine/parameters/MacroParameter.h"

#include "engine/parameters/KV_MacroProcessorParameter.h"
#include "engine/parameters/MessageThread.h"
#include "engine/parameters/StateNodes.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int voicesPerParameter = 16;
} // namespace

MacroParameter::MacroParameter (MacroManager& macroRegistry, int index, juce::AudioProcessorValueTreeState& tree)
    : registry (macroRegistry)
    , parameterTree (tree)
    , voiceIndex (index)
{
    // The index later selects an element of a 16-entry follower list, so 0 to 15 are the valid
    // values.
    jassert (index >= 0 && index < voicesPerParameter);
}

void MacroParameter::attachToValueTreeParameter (juce::AudioProcessorValueTreeState& tree, const juce::String& id)
{
    RampedParameter::attachToValueTreeParameter (tree, id);

    // Published directly instead of through publish(), because no earlier list exists whose
    // followers would need their offsets cleared.
    if (auto* macro = dynamic_cast<KV_MacroProcessorParameter*> (tree.getParameter (id)))
        mappings.publish (resolve (macro->getMappingTree()));

    if (hasFirstQueue())
        pushOntoFirstQueue();
}

void MacroParameter::parameterValueChanged (int, float newValue)
{
    // A macro follows its host even while that is locked; only the mapped followers test locks.
    if (! std::isfinite (newValue))
        return;

    const float newTarget = targetFor (newValue);
    if (alreadyHolds (newTarget))
        return;
    setTarget (newTarget);

    // The message thread only queues the change; any other thread takes it at once through a tick
    // of zero length. Before a message thread has been recorded, isCurrent() is false and the
    // second branch runs.
    if (MessageThread::isCurrent())
        pushOntoFirstQueue();
    else
        tick (0.0f);
}

void MacroParameter::applyMacroValue (float value)
{
    // An unchanged value normally costs one comparison. It leads to new offsets only when
    // publish() has raised the flag, which the exchange reads and lowers in one step so that a
    // later publish is not lost.
    if (! (value == macroValue))
    {
        macroValue = value;
        updateOffsets();
    }
    else if (mappingsChanged.exchange (false))
    {
        updateOffsets();
    }
}

void MacroParameter::updateOffsets()
{
    // Holds the list for the whole pass, so a publish meanwhile cannot free the entries being
    // read.
    const SnapshotPublisher<Mappings>::ReadScope current (mappings);
    // With pressure amount 0.5, pressure 0.4, macro value 0.3, velocity amount 0.2 and velocity 1
    // (term 0.5), the scale is 0.2 + 0.3 + 0.1 = 0.6. A mapping amount of -0.5 then gives an
    // offset of -0.3.
    const float scale = pressureAmount * pressure + macroValue + velocityAmount * velocityTerm;
    // The mapped followers are usually cold: ask for them all before the first is changed.
    for (const auto& mapping : *current)
        mapping.follower->prefetchChangeState();
    for (const auto& mapping : *current)
        applyOffset (*mapping.follower, scale * mapping.amount);
}

void MacroParameter::applyOffset (RampedParameter& follower, float offset)
{
    // The offset goes in first, because the host's unchanged value is then sent again to make the
    // follower work out its target with it. A follower without a host parameter just keeps the
    // offset.
    follower.setMacroOffset (offset);
    if (auto* host = follower.getHostParameter())
        follower.parameterValueChanged (0, host->getValue());
}

void MacroParameter::setMacroOffset (const juce::String& id, float offset)
{
    if (auto* follower = findFollower (id))
        applyOffset (*follower, offset);
}

RampedParameter* MacroParameter::findFollower (const juce::String& id) const
{
    const auto followers = registry.getParameters (id);
    if (followers.empty())
        return nullptr;
    // A per-voice parameter has one follower per voice; a global stage's one is shared.
    auto* follower = followers.size() == (size_t)voicesPerParameter ? followers[(size_t)voiceIndex] : followers.front();
    // Null also when the follower found is not a ramped one and so takes no offset; resolve() then
    // leaves the mapping out.
    return dynamic_cast<RampedParameter*> (follower);
}

std::unique_ptr<const MacroParameter::Mappings> MacroParameter::resolve (const juce::ValueTree& mappingTree) const
{
    auto resolved = std::make_unique<Mappings>();
    for (const auto& child : mappingTree)
    {
        const auto id = child.getProperty (Constants::StateNodes::ParameterID).toString();
        if (auto* follower = findFollower (id))
            resolved->push_back ({ follower, (float)child.getProperty (Constants::StateNodes::MacroAmount) });
    }
    return resolved;
}

void MacroParameter::publish (const juce::ValueTree& mappingTree)
{
    if (! hasFirstQueue())
        return;

    // Collected before the swap, since latest() returns the new list afterwards.
    std::vector<RampedParameter*> previous;
    for (const auto& mapping : mappings.latest())
        previous.push_back (mapping.follower);

    mappings.publish (resolve (mappingTree));

    // The audio thread has let go of the old list, so no stale offset can land after these.
    // Every follower no longer mapped ends at 0, whatever the macro value: the offset also
    // carries the pressure and velocity terms.
    for (auto* follower : previous)
    {
        // If the old list held A and B and the new one holds B and C, only A is set to 0 here; B
        // and C get their offsets from the pass queued below.
        const auto& current = mappings.latest();
        const bool stillMapped = std::any_of (current.begin(), current.end(),
                                              [follower] (const Mapping& m) { return m.follower == follower; });
        if (! stillMapped)
            applyOffset (*follower, 0.0f);
    }

    // Raised before the push: the macro value itself has not changed, so without the flag
    // applyMacroValue would skip the new mappings.
    mappingsChanged.store (true);
    pushOntoFirstQueue();
}

void MacroParameter::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // The changed tree is a single mapping node; its parent holds the whole list that has to be
    // resolved again. Other properties, such as a macro's name, do not affect the offsets.
    if (property == Constants::StateNodes::MacroAmount)
        publish (tree.getParent());
}

void MacroParameter::valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree&)
{
    publish (parent);
}

void MacroParameter::valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree&, int)
{
    publish (parent);
}

void MacroParameter::valueTreeRedirected (juce::ValueTree& tree)
{
    // Reached when a whole new tree is assigned over the one listened to, as a patch restore or
    // reset does.
    publish (tree);
}
