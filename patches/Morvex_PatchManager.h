#pragma once

#include "patches/KVJuce_UniversalPatchManager.h"
#include "patches/legacy/LegacyParameterTable.h"
#include "patches/legacy/LegacyStateConverter.h"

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

    /** Turns the legacy banks and presets the last library scan found into patch files in
        folder (the user patch folder when empty), then rescans the library. Runs on the
        conversion task's worker thread. */
    void convertLegacyPatches (KV_TaskProgress* progress, juce::String folder) override;

private:
    void resetNewerParameters();

    Morvex_LegacyStateConverter legacyConverter;
    const vaxo::LegacyParameterMap legacyParameterMap = vaxo::makeLegacyParameterMap();
};
