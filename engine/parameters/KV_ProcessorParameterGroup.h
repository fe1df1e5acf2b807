/*
 * Forwards its texts and parameters to the framework's group, which takes ownership of the
 * parameters.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/** A framework parameter group built from its texts and one or more parameters. */
class KV_ProcessorParameterGroup : public juce::AudioProcessorParameterGroup
{
public:
    /* The first parameter stands outside the pack, so a call without one does not compile; the
       rest may be of different types. */
    template <typename Parameter, typename... More>
    KV_ProcessorParameterGroup (const juce::String& groupID, const juce::String& groupName,
                                const juce::String& subgroupSeparator, std::unique_ptr<Parameter> parameter,
                                std::unique_ptr<More>... moreParameters)
        : juce::AudioProcessorParameterGroup (groupID, groupName, subgroupSeparator, std::move (parameter),
                                              std::move (moreParameters)...)
    {
    }
};
