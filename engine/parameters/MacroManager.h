#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <span>
#include <vector>

class Parameter;

/** The registry from host parameter ID to the engine followers of that ID,
    through which macro offsets reach every voice: 16 followers (voice 0
    first) for a per-voice parameter, one for a global stage's. Filled on the
    message thread while the engine is built, only read afterwards. */
class MacroManager
{
public:
    MacroManager() = default;

    /** Files a registered follower at the end of its host ID's list. */
    void addParameter (Parameter* follower);

    /** The followers of an ID in registration order; empty for an ID without followers. */
    std::span<Parameter* const> getParameters (const juce::String& id) const;

private:
    std::map<juce::String, std::vector<Parameter*>> followersByID;

    JUCE_DECLARE_NON_COPYABLE (MacroManager)
};
