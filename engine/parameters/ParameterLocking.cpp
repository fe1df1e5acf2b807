/*
 * Sets or clears the flag that Parameter::ignoresChange reads when a host change arrives, for the
 * listed parameters and, through setLock, their sub-parameters.
 */
#include "engine/parameters/ParameterLocking.h"

#include "engine/parameters/KV_ProcessorParameterBase.h"
#include "engine/parameters/XModProcessorParameterGenerator.h"

namespace
{
KV_ProcessorParameterBase* flagsOf (juce::AudioProcessorValueTreeState& tree, const juce::String& id)
{
    return KV_ProcessorParameterBase::of (tree.getParameter (id));
}

void setLock (juce::AudioProcessorValueTreeState& tree, const juce::StringArray& ids, bool locked)
{
    for (const auto& id : ids)
        if (auto* flags = flagsOf (tree, id))
            flags->locked.store (locked);
}
} // namespace

void ParameterLocking::lockParameters (juce::AudioProcessorValueTreeState& tree, const juce::StringArray& ids,
                                       bool locked)
{
    for (const auto& id : ids)
    {
        auto* parameter = tree.getParameter (id);
        auto* flags = flagsOf (tree, id);
        if (flags == nullptr)
            continue;

        // Unlocking replays nothing: a follower that ignored changes keeps its old target until
        // the next one arrives.
        flags->locked.store (locked);
        if (auto* parent = dynamic_cast<XModProcessorParameterGenerator::ParameterBase*> (parameter))
        {
            // The parent supplies its sub-parameters' IDs itself; setLock goes no deeper than
            // these two lists.
            setLock (tree, parent->adsrParameterIDs, locked);
            setLock (tree, parent->lfoParameterIDs, locked);
        }
    }
}
