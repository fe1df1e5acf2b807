#pragma once

#include <juce_core/juce_core.h>

#include <unistd.h>

/** A new, empty folder under the temporary folder whose name no other test process can pick:
    CTest runs tests as parallel processes, and a name found free by one may be taken by another. */
inline juce::File createUniqueTempFolder (const juce::String& prefix)
{
    const auto temp = juce::File::getSpecialLocation (juce::File::tempDirectory);
    for (;;)
    {
        const auto name = prefix + juce::String (static_cast<int> (getpid())) + "-"
                          + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64());
        auto folder = temp.getChildFile (name);
        if (! folder.exists() && folder.createDirectory())
            return folder;
    }
}
