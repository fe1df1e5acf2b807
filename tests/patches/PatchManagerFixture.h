/*
 * Sets up a real processor with a patch manager whose files all live in a scratch folder, and
 * offers shortcuts for setting parameters, saving patches and observing callbacks. A test creates
 * a Rig, writes any patch files it needs and then calls createManager, which is a separate step so
 * that files can exist beforehand. The manager and the macro registry work on the processor's own
 * parameter tree, so changes made through the rig are seen by both. RecordingListener logs the
 * manager's notifications in order, and pumpMessages lets queued work run.
 */
#pragma once

#include "engine/parameters/KV_MacroProcessorParameter.h"
#include "engine/parameters/MacroManager.h"
#include "engine/parameters/ParameterIDs.h"
#include "patches/MacroData.h"
#include "patches/Morvex_PatchManager.h"
#include "patches/PatchFile.h"
#include "patches/PatchIdentifiers.h"
#include "patches/PatchTree.h"
#include "processor/PluginProcessor.h"
#include "tests/patches/ScratchFolder.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <thread>

// The product's parameter tree, a macro registry and a patch manager over scratch
// folders: the library file, the properties file and the patch folder all live in
// a fresh folder, so no test sees the user's real ones.
namespace PatchManagerTesting
{
namespace ids = Constants::PatchIdentifiers;

inline const juce::StringArray macroIDs { "macro1", "macro2", "macro3", "macro4" };

class Rig
{
public:
    // Only the user folder is created here; the factory folder is merely named when a manager is
    // built.
    Rig() { patchFolder.createDirectory(); }

    Morvex_PatchManager& createManager()
    {
        // On a second call the new manager is built over the same files before the assignment
        // destroys the old one. References returned by earlier calls end at that point.
        manager = std::make_unique<Morvex_PatchManager> (
            tree, juce::Array<juce::File> { patchFolder }, scratch.file ("UPB_md_lib.xml"),
            Morvex_PatchManager::Locations { { scratch.file ("Factory"), patchFolder }, scratch.file ("props.kelvane") });
        // The registry isn't a constructor argument, so it has to be attached before the manager
        // is handed to a test.
        manager->macroManager = &macros;
        return *manager;
    }

    KV_MacroProcessorParameter& macro (const juce::String& id)
    {
        // The cast result is dereferenced directly, so the ID must belong to a macro parameter.
        return *dynamic_cast<KV_MacroProcessorParameter*> (tree.getParameter (id));
    }

    juce::RangedAudioParameter& parameter (const juce::String& id) { return *tree.getParameter (id); }

    void set (const juce::String& id, float normalised)
    {
        // The value is in the 0 to 1 range, not in the parameter's own units, and listeners are
        // told as they would be for a user's change.
        parameter (id).setValueNotifyingHost (normalised);
    }

    float get (const juce::String& id) { return parameter (id).getValue(); }

    // Every parameter to its default and every macro without mappings.
    void resetToDefaults()
    {
        // The processor's list may hold parameters that aren't ranged, and those are skipped.
        for (auto* p : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
                ranged->setValueNotifyingHost (ranged->getDefaultValue());
        macros.resetMappings();
    }

    juce::ValueTree userMetadata (const juce::String& name, const juce::String& collection = "User")
    {
        // The properties sit on the root node itself, unlike a patch file, where they belong to a
        // metadata child.
        juce::ValueTree metadata ("Patch");
        metadata.setProperty (ids::Name, name, nullptr);
        metadata.setProperty (ids::Collection, collection, nullptr);
        return metadata;
    }

    // A patch file holding the given normalised values.
    juce::File writePatch (const juce::String& fileName, const juce::String& name, const juce::String& collection,
                           std::initializer_list<std::pair<juce::String, double>> values)
    {
        auto patch = PatchTree::createPatchTemplate();
        auto metadata = patch.getChildWithName (ids::Metadata);
        metadata.setProperty (ids::Name, name, nullptr);
        metadata.setProperty (ids::Collection, collection, nullptr);
        for (const auto& [id, value] : values)
            patch.getChildWithName (ids::ParameterData)
                .appendChild (juce::ValueTree (ids::Param, { { "id", id }, { "value", value } }), nullptr);
        // The file name is used as given, so the caller must include the extension.
        const auto file = patchFolder.getChildFile (fileName);
        PatchFile::write (patch, file);
        return file;
    }

    // Declaration order matters from here down. The patch folder is derived from scratch, tree and
    // undo refer into the processor, and macros uses tree. Members are destroyed in reverse, so
    // the manager goes first, while all it points to still exists.
    ScratchFolder scratch;
    juce::File patchFolder = scratch.file ("User");
    Morvex3AudioProcessor processor;
    juce::AudioProcessorValueTreeState& tree = processor.getValueTreeState();
    juce::UndoManager& undo = processor.getUndoManager();
    MacroManager macros { tree, macroIDs };
    std::unique_ptr<Morvex_PatchManager> manager;
};

// Records what a listener is told, with the patch name current at that moment.
class RecordingListener : public KVJuce_UniversalPatchManager::Listener
{
public:
    RecordingListener (KVJuce_UniversalPatchManager& m, juce::String tagToUse) : manager (m), tag (std::move (tagToUse))
    {
        // Registration lasts as long as this object, and the destructor calls the manager again.
        // The listener must therefore be destroyed before its manager, including before a second
        // createManager call replaces it.
        manager.addListener (this);
    }

    ~RecordingListener() override { manager.removeListener (this); }

    void prePatchChange (KVJuce_UniversalPatchManager*) override { record ("pre"); }
    void patchChanged (KVJuce_UniversalPatchManager*) override
    {
        record ("changed");
        // Also counts a callback that arrives when no message manager exists.
        if (! juce::MessageManager::existsAndIsCurrentThread())
            ++changedOffMessageThread;
    }
    void patchOverwritten (KVJuce_UniversalPatchManager*) override { record ("overwritten"); }

    juce::StringArray calls;
    int changedOffMessageThread = 0;

private:
    void record (const juce::String& what)
    {
        // With tag "A" a change is logged as "A:changed"; without a tag it is just "changed".
        calls.add (tag.isEmpty() ? what : tag + ":" + what);
    }

    KVJuce_UniversalPatchManager& manager;
    juce::String tag;
};

inline void pumpMessages (int milliseconds = 50)
{
    // Runs the message loop for the given time, so callbacks posted to the message thread can
    // arrive before a test checks them. It must be called on that thread.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}
} // namespace PatchManagerTesting
