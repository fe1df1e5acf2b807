#pragma once

#include "patches/KVJuce_UniversalPatchManager.h"

/** The product's patch manager: the universal one with the product's folders,
    patches that never change the tuning reference or the pressure-pad bend, the
    effects' lock switches respected, and patches of the older collections first
    returning the parameters they predate to their defaults. */
class Morvex_PatchManager : public KVJuce_UniversalPatchManager
{
public:
    /** Where the product keeps its factory and user patches and its properties file. */
    struct Locations
    {
        juce::Array<juce::File> defaultPatchDirectories; // factory folder, then user folder
        juce::File propertiesFile;

        static Locations standard();
    };

    Morvex_PatchManager (juce::AudioProcessorValueTreeState& parameters,
                         juce::Array<juce::File> patchDirectories,
                         juce::File libraryFile,
                         Locations locations = Locations::standard());

    /** Skips parameters that patches never restore and locked ones; resets the
        newer parameters for patches of the older collections. */
    void restoreParameters (juce::ValueTree parameterData) override;

private:
    void resetNewerParameters();
};
