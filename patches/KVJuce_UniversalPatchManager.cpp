/*
 * Selecting a library node is the usual way to a new sound: nodeSelected loads the file at the
 * node's path, and restoreState applies its parameters and macro mappings and makes the patch
 * current. Saving runs the other way: the live state is normalised into a fresh template, written
 * to disk, read back into a library node and selected, which loads it again. MIDI program changes
 * and the undo of a selection also work through the library's marks. Patch files hold values from
 * 0 to 1 while the parameter state holds real units, so saving converts them. macroManager may be
 * null and is tested before each use.
 */
#include "patches/KVJuce_UniversalPatchManager.h"

#include "engine/parameters/MacroManager.h"
#include "engine/parameters/NumberText.h"
#include "patches/KVJuce_UPB_StateTrees.h"
#include "patches/KV_PatchFileName.h"
#include "patches/PatchFile.h"
#include "patches/PatchIdentifiers.h"
#include "patches/PatchTree.h"

namespace ids = Constants::PatchIdentifiers;

namespace
{
juce::Identifier macroLabel (int macroNumber)
{
    return "macro_label" + juce::String (macroNumber);
}

juce::Identifier macroNode (int macroNumber)
{
    return "macro" + juce::String (macroNumber);
}

// Moves the typed macro labels from the metadata into the macro nodes' names.
void moveMacroLabels (juce::ValueTree& patch, const juce::ValueTree& userMetadata)
{
    auto macroData = patch.getChildWithName (ids::MacroData);
    auto metadata = patch.getChildWithName (ids::Metadata);

    // The numbers start at 1: the typed "macro_label1" becomes the name of the node "macro1". A
    // label missing from userMetadata gives an empty name. The metadata loses its label even when
    // the macro node is absent.
    for (int i = 1; i <= 4; ++i)
    {
        auto macro = macroData.getChildWithName (macroNode (i));
        if (macro.isValid())
            macro.setProperty (ids::Name, userMetadata[macroLabel (i)].toString(), nullptr);
        metadata.removeProperty (macroLabel (i), nullptr);
    }
}

std::optional<juce::File> folderFromPath (const juce::String& path)
{
    // juce::File expects an absolute path, so an empty or relative one is turned away before a
    // File is made from it. Paths of patch files pass through here as well as folders.
    if (! juce::File::isAbsolutePath (path))
        return std::nullopt;
    return juce::File (path);
}
} // namespace

KVJuce_UniversalPatchManager::KVJuce_UniversalPatchManager (juce::AudioProcessorValueTreeState& tree,
                                                            juce::Array<juce::File> folders,
                                                            juce::Array<juce::File> defaultFolders,
                                                            juce::File properties,
                                                            juce::File libraryFile)
    : progChangeSlots (KVJuce_UPB_StateTrees::ProgChangeSlots),
      andOrStates (KVJuce_UPB_StateTrees::AndOrStates),
      qsConfimationState (KVJuce_UPB_StateTrees::QsConfimationState),
      progChangeOverwriteState (KVJuce_UPB_StateTrees::ProgChangeOverwriteState),
      patchSortState (KVJuce_UPB_StateTrees::PatchSortState),
      undoManager (tree.undoManager),
      mdlManager (undoManager, libraryFile),
      propertiesFile (properties),
      progChangeReciever (progChangeSlots),
      parameters (tree),
      patchDirectories (std::move (folders)),
      defaultPatchDirectories (std::move (defaultFolders))
{
    using namespace KVJuce_UPB_StateTrees;
    const auto stored = readBrowserProperties (propertiesFile);
    andOrStates = storedOrDefault (stored, AndOrStates);
    qsConfimationState = storedOrDefault (stored, QsConfimationState);
    progChangeOverwriteState = storedOrDefault (stored, ProgChangeOverwriteState);
    patchSortState = storedOrDefault (stored, PatchSortState);
    // progChangeReciever holds a reference to this member, not a copy of the tree it had at first,
    // so it reads the slots assigned here.
    progChangeSlots = storedOrDefault (stored, ProgChangeSlots);

    progChangeReciever.onProgramChange = [this] (const juce::String& name) { selectAssignedPatch (name); };

    // A damaged library would stay empty at every start: it is kept aside and rebuilt.
    if (! libraryFile.existsAsFile() || ! mdlManager.populateVTFromFile())
    {
        if (libraryFile.existsAsFile())
            mdlManager.keepDamagedFile();

        // isLegacyPatchFile can only be set after construction, so this scan is handed an empty
        // function.
        mdlManager.rescanFromPatchFiles (nullptr, patchDirectories, scannedFiles, isLegacyPatchFile);
    }

    // Registered last, so nothing done to the library above can reach nodeSelected and load a
    // patch into a half-built object.
    mdlManager.listeners.add (this);
}

KVJuce_UniversalPatchManager::~KVJuce_UniversalPatchManager()
{
    mdlManager.listeners.remove (this);
    // An update still queued must not reach a destroyed object.
    cancelPendingUpdate();
}

void KVJuce_UniversalPatchManager::handleAsyncUpdate()
{
    // setCurrentPatch also calls this directly. An update still queued from another thread would
    // then announce the change a second time.
    cancelPendingUpdate();
    listeners.call ([this] (Listener& l) { l.patchChanged (this); });
}

void KVJuce_UniversalPatchManager::restoreState (juce::ValueTree& patch)
{
    // A patchChanged still queued belongs to the previous patch and must not arrive after
    // prePatchChange for this one. Then the order is fixed: mappings reset, values set, the
    // patch's own mappings restored, and only then is the patch announced as current.
    cancelPendingUpdate();
    listeners.call ([this] (Listener& l) { l.prePatchChange (this); });

    resetMacros();
    restoreParameters (patch.getChildWithName (ids::ParameterData));
    if (macroManager != nullptr)
        macroManager->restoreMappings (patch.getChildWithName (ids::MacroData));

    setCurrentPatch (patch);
}

void KVJuce_UniversalPatchManager::restoreParameters (juce::ValueTree parameterData)
{
    // During undo or redo the history brings back the parameter values itself, so the file's
    // values are not written over them. restoreState still restores the macros and the current
    // patch.
    if (undoOrRedoInProgress())
        return;

    // Entries with an unknown ID are skipped, and a parameter the patch does not name keeps its
    // present value.
    for (const auto& entry : parameterData)
        if (auto* parameter = parameters.getParameter (entry[Constants::StateNodes::ParameterID].toString()))
            applyNormalisedValue (*parameter, (float) NumberText::toDouble (entry[Constants::StateNodes::ParameterValue]));
}

void KVJuce_UniversalPatchManager::loadPatch (juce::String fullPath)
{
    const auto file = folderFromPath (fullPath);
    if (! file || ! file->existsAsFile())
        return;

    auto patch = PatchFile::read (*file);
    if (! patch.isValid())
        return;

    restoreState (patch);
    // Set last, so on the message thread a listener hearing patchChanged still reads the previous
    // path here.
    currentPatchPath = fullPath;
}

bool KVJuce_UniversalPatchManager::savePatch (juce::ValueTree userMetadata, juce::String folder)
{
    const auto folderFile = folderFromPath (folder);
    const auto target = folderFile ? KV_PatchFileName::patchFileIn (*folderFile, userMetadata[ids::Name].toString())
                                   : std::nullopt;
    return target && savePatch (userMetadata, *target, OverwriteNotice::send);
}

bool KVJuce_UniversalPatchManager::savePatch (juce::ValueTree userMetadata, const juce::File& target,
                                             OverwriteNotice notice)
{
    if (target == juce::File() || target.isDirectory())
        return false;

    auto patch = PatchTree::createPatchTemplate();
    // A ValueTree passed by value still shares its node with the caller, so parsing gets a real
    // copy. userMetadata stays as typed, and moveMacroLabels reads the labels from it further
    // down.
    PatchTree::parseUserInputtedMetadata (patch, userMetadata.createCopy());
    patch.getChildWithName (ids::ParameterData).copyPropertiesAndChildrenFrom (getNormalisedValueTreeState(), nullptr);
    if (macroManager != nullptr)
        patch.getChildWithName (ids::MacroData).copyPropertiesAndChildrenFrom (macroManager->getMappingTree(), nullptr);
    // This has to follow the copy of the mapping tree, which replaces the children of the macro
    // data and would discard names set earlier.
    moveMacroLabels (patch, userMetadata);

    // Only a patch that reached the disk changes the live state.
    if (! PatchFile::write (patch, target))
        return false;

    if (macroManager != nullptr)
        macroManager->setMacroNames (patch.getChildWithName (ids::MacroData));
    setCurrentPatch (patch);
    putSavedFileIntoLibrary (target);

    const auto savedPath = target.getFullPathName();
    if (currentPatchPath != savedPath)
    {
        currentPatchPath = savedPath;
        return true;
    }

    cancelPendingUpdate();
    if (notice == OverwriteNotice::send)
        listeners.call ([this] (Listener& l) { l.patchOverwritten (this); });
    return true;
}

void KVJuce_UniversalPatchManager::putSavedFileIntoLibrary (const juce::File& file)
{
    // The node is built from the file as it now stands on disk, not from the tree in memory. If it
    // cannot be read back with its metadata, the library stays as it was.
    const auto saved = PatchFile::read (file);
    if (! saved.getChildWithName (ids::Metadata).isValid())
        return;

    auto node = KVJuce_UPB_MDL_Manager::parsePatchMetadata (saved, file.getFullPathName());
    // The library is changed below without the undo manager, so older steps would refer to nodes
    // that may no longer be in it.
    if (undoManager != nullptr)
        undoManager->clearUndoHistory();

    auto& library = mdlManager.libraryTree;
    const auto name = node[ids::Name].toString();
    const auto sameName = library.getChildWithProperty (ids::Name, name);
    if (sameName.isValid())
        library.removeChild (sameName, nullptr);

    // Different typed names can give one file name; its older node would point at this patch.
    for (auto sameFile = library.getChildWithProperty (ids::Path, file.getFullPathName()); sameFile.isValid();
         sameFile = library.getChildWithProperty (ids::Path, file.getFullPathName()))
        library.removeChild (sameFile, nullptr);

    library.appendChild (node, nullptr);
    mdlManager.listeners.call ([&node] (KVJuce_UPB_MDL_Manager::Listener& l) { l.nodeAdded (node); });

    // This sets the mark through the normal selection, so the saved file is loaded at once and the
    // selection becomes the first step of the cleared history.
    mdlManager.selectPatch (name, true);
}

bool KVJuce_UniversalPatchManager::overwritePatch (juce::ValueTree userMetadata, juce::String folder)
{
    // The source comes from the metadata's path and the target from its name, so the two can
    // differ: a patch read from "A" and renamed "B" is written as "B", and nothing here removes
    // "A".
    const auto source = folderFromPath (userMetadata[ids::Path].toString());
    if (! source || ! source->existsAsFile())
        return false;

    auto patch = PatchFile::read (*source);
    if (! patch.isValid())
        return false;

    const auto folderFile = folderFromPath (folder);
    const auto target = folderFile ? KV_PatchFileName::patchFileIn (*folderFile, userMetadata[ids::Name].toString())
                                   : std::nullopt;
    if (! target)
        return false;

    PatchTree::parseUserInputtedMetadata (patch, userMetadata.createCopy());
    moveMacroLabels (patch, userMetadata);

    if (! PatchFile::write (patch, *target))
        return false;

    if (macroManager != nullptr)
        macroManager->setMacroNames (patch.getChildWithName (ids::MacroData));
    return true;
}

juce::StringArray KVJuce_UniversalPatchManager::getFactoryCollectionOrder()
{
    return { ids::Init.toString() };
}

void KVJuce_UniversalPatchManager::nodeSelected (juce::ValueTree& node)
{
    loadPatch (node[ids::Path].toString());
    // The tree copies new values into its state on a timer, through the undo manager: copied now,
    // they join the selection's undo step, so one undo brings back the previous patch's sound with
    // its name instead of a later step taking the sound alone.
    if (! undoOrRedoInProgress())
        parameters.copyState();
}

void KVJuce_UniversalPatchManager::convertLegacyPatches (KV_TaskProgress*, juce::String) {}

void KVJuce_UniversalPatchManager::setCurrentPatch (juce::ValueTree patch)
{
    // The node is created once and refilled afterwards, so handles to currentPatch stay good. Its
    // children are replaced by copies each time, which is why currentPatchMetadata is fetched
    // again; an older handle to the metadata would show the previous patch.
    if (! currentPatch.isValid())
        currentPatch = PatchTree::createPatchTemplate();

    currentPatch.copyPropertiesAndChildrenFrom (patch, nullptr);
    currentPatchMetadata = currentPatch.getChildWithName (ids::Metadata);

    if (juce::MessageManager::existsAndIsCurrentThread())
        handleAsyncUpdate();
    else
        triggerAsyncUpdate();
}

juce::ValueTree KVJuce_UniversalPatchManager::getNormalisedValueTreeState()
{
    auto state = parameters.copyState();

    // copyState returns a copy, so the live state keeps its real units. For a linear range from 0
    // to 200, a value of 50 becomes 0.25, and 250 is first snapped to 200 and becomes 1. Entries
    // without a parameter stay unchanged.
    for (auto entry : state)
    {
        if (auto* parameter = parameters.getParameter (entry[Constants::StateNodes::ParameterID].toString()))
        {
            const auto value = (float) NumberText::toDouble (entry[Constants::StateNodes::ParameterValue]);
            entry.setProperty (Constants::StateNodes::ParameterValue, (double) parameter->convertTo0to1 (value), nullptr);
        }
    }
    return state;
}

bool KVJuce_UniversalPatchManager::writeFile (juce::ValueTree& patch, const juce::File& folder)
{
    const auto metadata = patch.getChildWithName (ids::Metadata);
    const auto target = KV_PatchFileName::patchFileIn (folder, metadata[ids::Name].toString());
    if (! target)
        return false;

    // testForDuplicatePatch takes metadata, so each candidate name is wrapped in a small tree.
    // True means that the library already holds the name.
    return PatchFile::writeUnique (patch, *target, [this] (const juce::String& name) {
        juce::ValueTree probe (ids::Metadata);
        probe.setProperty (ids::Name, name, nullptr);
        return mdlManager.testForDuplicatePatch (probe);
    });
}

bool KVJuce_UniversalPatchManager::undoOrRedoInProgress() const
{
    // Without an undo manager nothing can be in progress, and patches load as usual.
    return undoManager != nullptr && undoManager->isPerformingUndoRedo();
}

void KVJuce_UniversalPatchManager::applyNormalisedValue (juce::RangedAudioParameter& parameter, float value)
{
    // setValue alone tells nobody. The parameter tree learns of the new value through the listener
    // message and would otherwise keep the old one in its state. The value must already be
    // normalised.
    parameter.setValue (value);
    parameter.sendValueChangedMessageToListeners (value);
}

void KVJuce_UniversalPatchManager::resetMacros()
{
    if (macroManager != nullptr)
        macroManager->resetMappings();
}

void KVJuce_UniversalPatchManager::selectAssignedPatch (const juce::String& patchName)
{
    // A repeated program change for the patch already sounding is ignored, so it does not reload
    // the file and discard edits made since. The comparison is by name, not by path.
    if (patchName.isNotEmpty() && patchName != currentPatchMetadata[ids::Name].toString())
        mdlManager.selectPatch (patchName, true);
}
