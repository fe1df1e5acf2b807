#pragma once

#include "engine/parameters/XModdedProcessor.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

/** Routes one MIDI-derived value (note-on velocity or key pressure) to a set of
    destinations. Each destination has an amount follower of its own; `process` calls a
    destination only while its amount is not 0, in ascending order of the amount IDs. */
class MidiMessageMapper
{
public:
    using Callback = std::function<void (float)>;

    explicit MidiMessageMapper (AudioProcessorBase& owner) : owner (owner) {}
    MidiMessageMapper (const MidiMessageMapper&) = delete;
    MidiMessageMapper& operator= (const MidiMessageMapper&) = delete;

    /** Registers a destination with its amount follower, bound on the owner to the host
        parameter `id`; the amount setter runs whenever the follower delivers an amount.
        Message thread, before audio runs. */
    template <typename Follower>
    void addDestination (const juce::String& id, Callback amountSetter, Callback destination,
                         std::unique_ptr<Follower> follower)
    {
        addToCallOrder (id, (int) amountParameters.size());
        auto& bound = *follower;
        amountParameters.push_back (std::move (follower));
        destinations.push_back (std::move (destination));

        if constexpr (std::is_base_of_v<XModParameter, Follower>)
        {
            if (auto* modulated = dynamic_cast<XModdedProcessor*> (&owner))
                modulated->initialiseXModParameter (bound, std::move (amountSetter), id, 1);
        }
        else
        {
            owner.initialiseParameter (bound, std::move (amountSetter), id);
        }
    }

    /** Delivers the value to every destination whose amount is not 0. Audio thread. */
    void process (float value);

private:
    /** Places the destination among the others by its ID; a repeated ID is never called. */
    void addToCallOrder (const juce::String& id, int index);

    AudioProcessorBase& owner;
    struct Entry
    {
        juce::String id;
        int index;
    };
    // The destinations in ascending order of their IDs: a flat array, for every note walks it.
    std::vector<Entry> callOrder;
    std::vector<std::unique_ptr<Parameter>> amountParameters;
    std::vector<Callback> destinations;
};
