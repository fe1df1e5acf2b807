#pragma once

#include "patches/KVJuce_UPB_MDL_Manager.h"
#include "patches/KVJuce_UPB_ProgChangeReciever.h"
#include "patches/KV_TaskProgress.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

class MacroManager;
class Morvex_PatchManager;

/** The one object through which a patch becomes the instrument's sound: it reads
    patch files and applies them to every parameter and macro, saves the present
    sound as a patch, tells its listeners around each change, and keeps what the
    patch browser needs beyond its window: the metadata library, the browser's
    state trees, the program-change slots and the audition keyboard.

    Loading and saving run on the message thread; a host-state restore may apply a
    patch on another thread, and its `patchChanged` then arrives on the message
    thread, once. */
class KVJuce_UniversalPatchManager : public juce::AsyncUpdater,
                                     public KVJuce_UPB_MDL_Manager::Listener
{
public:
    /** Told before a patch's values are restored, after a patch change took
        effect, and when the current patch's file was written again. Called on
        the message thread, the most recently added listener first. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void prePatchChange (KVJuce_UniversalPatchManager* manager) = 0;
        virtual void patchChanged (KVJuce_UniversalPatchManager* manager) = 0;
        virtual void patchOverwritten (KVJuce_UniversalPatchManager*) {}
    };

    /** Reads the browser state from the properties file, then loads the library
        file, or rescans the patch folders when there is none. */
    KVJuce_UniversalPatchManager (juce::AudioProcessorValueTreeState& parameters,
                                  juce::Array<juce::File> patchDirectories,
                                  juce::Array<juce::File> defaultPatchDirectories,
                                  juce::File propertiesFile,
                                  juce::File libraryFile);
    ~KVJuce_UniversalPatchManager() override;

    /** Appends the listener unless it is already listed. Message thread only. */
    void addListener (Listener* listener) { listeners.add (listener); }
    void removeListener (Listener* listener) { listeners.remove (listener); }
    bool containsListener (Listener* listener) const { return listeners.contains (listener); }

    /** Tells every listener `patchChanged`. */
    void handleAsyncUpdate() override;

    /** Applies a patch tree: `prePatchChange`, the macros reset, the parameters,
        the mappings, then the patch becomes current. */
    virtual void restoreState (juce::ValueTree& patch);

    /** Sets every parameter named in a "parameter_data" tree; nothing while the
        parameter tree's undo manager is undoing or redoing. */
    virtual void restoreParameters (juce::ValueTree parameterData);

    /** Reads a patch file and applies it. A file that cannot be read as a patch
        changes nothing; the path becomes current only after the patch applied. */
    virtual void loadPatch (juce::String fullPath);

    /** Saves the present sound under the typed name in folder, makes it the
        current patch and puts it into the library. The file name is the typed
        name made legal; the patch keeps the name as typed. False, with nothing
        written, nothing current and the library unchanged, when the name gives no
        legal file name inside the folder or the file could not be written. */
    virtual bool savePatch (juce::ValueTree userMetadata, juce::String folder);

    /** Whether a save over the current patch's own file tells the listeners
        `patchOverwritten`, which they show as a quick save. */
    enum class OverwriteNotice
    {
        send,
        none
    };

    /** The same save into the given file, whatever its name: an existing patch is
        overwritten in place. False, with nothing changed, when it could not be written. */
    bool savePatch (juce::ValueTree userMetadata, const juce::File& target, OverwriteNotice notice);

    /** Rewrites the metadata and macro names of the patch file at the metadata's
        "path" into folder under its "name"; its sound stays as stored. False when
        the file cannot be read as a patch, the name gives no legal file name or
        the file could not be written. */
    virtual bool overwritePatch (juce::ValueTree userMetadata, juce::String folder);

    /** The collections the browser lists first. */
    virtual juce::StringArray getFactoryCollectionOrder();

    /** A newly selected library node: loads its file. */
    void nodeSelected (juce::ValueTree& node) override;

    /** Turns the legacy files of the last library scan into patch files in
        folder; the product overrides it, here it does nothing. */
    virtual void convertLegacyPatches (KV_TaskProgress* progress, juce::String folder);

    /** Records the patch as current and announces it: at once on the message
        thread, otherwise through one coalesced asynchronous update. */
    void setCurrentPatch (juce::ValueTree patch);

    /** A copy of the parameter state with every value snapped and normalised to 0..1. */
    juce::ValueTree getNormalisedValueTreeState();

    /** Writes a patch into folder under its "name" made legal, taking a free file
        name and a patch name the library does not hold. False when nothing was written. */
    bool writeFile (juce::ValueTree& patch, const juce::File& folder);

    // Browser state, read from the properties file at construction and edited in
    // place by the browser on the message thread.
    juce::ValueTree progChangeSlots;
    juce::ValueTree andOrStates;
    juce::ValueTree qsConfimationState;
    juce::ValueTree progChangeOverwriteState;
    juce::ValueTree patchSortState;

    juce::UndoManager* const undoManager;
    KVJuce_UPB_MDL_Manager mdlManager;
    std::shared_ptr<juce::ValueTree> guiProperties;
    const juce::File propertiesFile;
    juce::MidiKeyboardState auditionKeyboardState;
    int auditionNote = 60;
    KVJuce_UPB_ProgChangeReciever progChangeReciever;

    juce::AudioProcessorValueTreeState& parameters;
    juce::Array<juce::File> patchDirectories;
    const juce::Array<juce::File> defaultPatchDirectories;
    juce::Array<juce::File> scannedFiles;

    juce::ValueTree currentPatch;
    juce::ValueTree currentPatchMetadata;
    juce::String currentPatchPath;

    /** Handed to library rescans; the product installs it after construction. */
    std::function<bool (juce::File)> isLegacyPatchFile;
    /** The macro registry, set by the processor after construction. */
    MacroManager* macroManager = nullptr;

protected:
    bool undoOrRedoInProgress() const;
    /** The set-and-notify pair with a normalised value. */
    static void applyNormalisedValue (juce::RangedAudioParameter& parameter, float value);

    // Used on the message thread only, so the plain array without a lock.
    juce::ListenerList<Listener, juce::Array<Listener*>> listeners;

private:
    void resetMacros();
    void selectAssignedPatch (const juce::String& patchName);
    void putSavedFileIntoLibrary (const juce::File& file);

    JUCE_DECLARE_NON_COPYABLE (KVJuce_UniversalPatchManager)
};
