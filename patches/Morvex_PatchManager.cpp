/*
 * Puts patch values into the parameters and turns legacy files into patches, on top of the
 * universal manager. Restoring has a fixed order: for some collections a table of parameters first
 * goes back to defaults, then the patch's own entries are applied over them. Conversion works from
 * the legacy files listed by the last scan and ends with a new scan, which picks up what was
 * written.
 */
#include "patches/Morvex_PatchManager.h"

#include <optional>

#include "engine/parameters/KV_ProcessorParameterBase.h"
#include "engine/parameters/NumberText.h"
#include "engine/parameters/ParameterIDs.h"
#include "patches/PatchIdentifiers.h"
#include "patches/legacy/LegacyConverter.h"
#include "processor/Paths.h"

namespace
{
// Collections made before the parameters below existed.
const juce::StringArray olderCollections { "Morvex1", "Morvex2", "Classic" };

// Refers to the id instead of copying it, so the string has to outlive the table. withXMod marks a
// parameter that has further ids, each made of this id and a suffix.
struct NewerParameter
{
    const juce::String& id;
    bool withXMod;
};

// In the order they are reset.
const NewerParameter newerParameters[] {
    { ParameterIDs::ReverbState, false },          { ParameterIDs::ReverbSize, false },
    { ParameterIDs::ReverbDamping, true },         { ParameterIDs::ReverbModFreq, true },
    { ParameterIDs::ReverbModDepth, true },        { ParameterIDs::ReverbPredelay, false },
    { ParameterIDs::ReverbDecay, true },           { ParameterIDs::ReverbMix, true },
    { ParameterIDs::DistortionGain, true },        { ParameterIDs::DistortionState, false },
    { ParameterIDs::DistortionType, false },       { ParameterIDs::DistortionTone, true },
    { ParameterIDs::DelayState, false },           { ParameterIDs::DelayTimeLink, false },
    { ParameterIDs::Macro1, false },               { ParameterIDs::Macro2, false },
    { ParameterIDs::Macro3, false },               { ParameterIDs::Macro4, false },
    { ParameterIDs::VCO2Portamento, true },        { ParameterIDs::VCFAftertouchAmount, true },
    { ParameterIDs::VCO1FMAftertouchAmount, true }, { ParameterIDs::VCO2FMAftertouchAmount, true },
    { ParameterIDs::VCO2FreqAftertouchAmount, true }, { ParameterIDs::VCFModDepthAftertouchAmount, true },
    { ParameterIDs::LFOAftertouchAmount, true },   { ParameterIDs::PPCBendAftertouchAmount, true },
    { ParameterIDs::PPCLfoDepthATAmount, true },   { ParameterIDs::Macro1AftertouchAmount, true },
    { ParameterIDs::Macro2AftertouchAmount, true }, { ParameterIDs::Macro3AftertouchAmount, true },
    { ParameterIDs::Macro4AftertouchAmount, true }, { ParameterIDs::VCFEnvModVelocity, true },
    { ParameterIDs::Macro1Velocity, true },        { ParameterIDs::Macro2Velocity, true },
    { ParameterIDs::Macro3Velocity, true },        { ParameterIDs::Macro4Velocity, true },
};

// A parameter that carries no such flags always follows the patch. One that does must be marked as
// restored from patches and be unlocked at the moment of the call.
bool patchFollowsParameter (juce::RangedAudioParameter& parameter)
{
    const auto* flags = KV_ProcessorParameterBase::of (&parameter);
    return flags == nullptr || (flags->restoredFromPatch && ! flags->locked.load());
}
} // namespace

Morvex_PatchManager::Locations Morvex_PatchManager::Locations::standard()
{
    return { Paths::getDefaultPatchFolders(), Paths::getPluginPropertiesFile() };
}

// The test captures this and uses legacyConverter, a member that is constructed after the base but
// before the constructor's body, so it is ready when the test is installed.
Morvex_PatchManager::Morvex_PatchManager (juce::AudioProcessorValueTreeState& tree,
                                          juce::Array<juce::File> folders,
                                          juce::File libraryFile,
                                          Locations locations)
    : KVJuce_UniversalPatchManager (tree, std::move (folders), locations.defaultPatchDirectories,
                                    locations.propertiesFile, libraryFile)
{
    // Only from here on: a scan the base started while being built recognises no legacy file.
    isLegacyPatchFile = [this] (juce::File file) { return legacyConverter.isLegacyFile (file); };
}

namespace
{
/** The conversion's view of the task's progress alert. */
class ConversionProgress : public LegacyConverter::Progress
{
public:
    explicit ConversionProgress (KV_TaskProgress& task) : task (task) {}
    bool shouldStop() override { return task.isStopRequested(); }
    void setProgress (double proportion) override { task.setProgress (proportion); }

private:
    // Held by reference, so the task has to outlive the conversion.
    KV_TaskProgress& task;
};
} // namespace

void Morvex_PatchManager::convertLegacyPatches (KV_TaskProgress* progress, juce::String folder)
{
    // Index 1 is the user folder. With fewer than two default folders the name stays empty, which
    // is no absolute path, so the conversion is skipped and only the rescan runs.
    if (folder.isEmpty() && defaultPatchDirectories.size() >= 2)
        folder = defaultPatchDirectories[1].getFullPathName();

    if (juce::File::isAbsolutePath (folder))
    {
        juce::Array<juce::File> legacyFiles;
        for (const auto& file : mdlManager.legacyPatchFiles)
            legacyFiles.add (file);

        // Only the folder of the proposed file is handed on to writeFile, not its name.
        LegacyConverter converter (legacyConverter, legacyParameterMap,
                                   [this] (juce::ValueTree& patch, const juce::File& file)
                                   { return writeFile (patch, file.getParentDirectory()); });
        // Filled only when there is a task to report to; otherwise the converter gets null. It
        // lives until the end of this block, which covers the whole conversion.
        std::optional<ConversionProgress> shown;
        if (progress != nullptr)
            shown.emplace (*progress);
        converter.convert (legacyFiles, juce::File (folder), shown ? &*shown : nullptr);
    }

    // Runs whether or not anything was converted, and also after a stop request, with the same
    // progress object.
    mdlManager.rescanFromPatchFiles (progress, patchDirectories, scannedFiles, isLegacyPatchFile);
}

void Morvex_PatchManager::restoreParameters (juce::ValueTree parameterData)
{
    // During an undo or redo nothing is applied, neither defaults nor entries.
    if (undoOrRedoInProgress())
        return;

    // The collection name is in a sibling node, so parameterData must still hang in its patch. A
    // detached tree gives invalid metadata, whose empty collection name matches no older
    // collection, and the reset is skipped.
    const auto metadata = parameterData.getParent().getChildWithName (Constants::PatchIdentifiers::Metadata);
    if (olderCollections.contains (metadata[Constants::PatchIdentifiers::Collection].toString()))
        resetNewerParameters();

    // Entries with an id that no parameter has are passed over. A parameter the patch does not
    // mention keeps its present value, or the default if it was just reset.
    for (const auto& entry : parameterData)
        if (auto* parameter = parameters.getParameter (entry[Constants::StateNodes::ParameterID].toString()))
            if (patchFollowsParameter (*parameter))
                applyNormalisedValue (*parameter, (float) NumberText::toDouble (entry[Constants::StateNodes::ParameterValue]));
}

void Morvex_PatchManager::resetNewerParameters()
{
    const auto resetToDefault = [this] (const juce::String& id) {
        if (auto* parameter = parameters.getParameter (id))
            applyNormalisedValue (*parameter, parameter->getDefaultValue());
    };

    // An entry with withXMod resets its own id and then that id with each suffix appended; with
    // the flag off it resets one id. Ids without a parameter are ignored.
    for (const auto& newer : newerParameters)
    {
        resetToDefault (newer.id);
        if (newer.withXMod)
            for (const auto* suffix : ParameterIDs::XModParamSuffixArray)
                resetToDefault (newer.id + *suffix);
    }
}
