#include "engine/parameters/MacroManager.h"

#include "engine/parameters/Parameter.h"

void MacroManager::addParameter (Parameter* follower)
{
    // A follower is filed under the ID its owner's registration gave it.
    jassert (follower != nullptr && follower->getHostID().isNotEmpty());

    if (follower == nullptr)
        return;

    followersByID[follower->getHostID()].push_back (follower);
}

std::span<Parameter* const> MacroManager::getParameters (const juce::String& id) const
{
    const auto found = followersByID.find (id);

    if (found == followersByID.end())
        return {};

    return found->second;
}
