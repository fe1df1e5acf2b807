#pragma once

#include "engine/parameters/KV_MacroProcessorParameter.h"
#include "engine/parameters/KV_ProcessorParameterBool.h"
#include "engine/parameters/KV_ProcessorParameterFloat.h"
#include "engine/parameters/KV_ProcessorParameterInt.h"
#include "engine/parameters/MacroManager.h"
#include "engine/parameters/ParameterIDs.h"
#include "patches/MacroData.h"
#include "patches/Morvex_PatchManager.h"
#include "patches/PatchFile.h"
#include "patches/PatchIdentifiers.h"
#include "patches/PatchTree.h"
#include "tests/patches/ScratchFolder.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <thread>

// A parameter tree, macro registry and patch manager over scratch folders: the
// library file, the properties file and the patch folder all live in a fresh
// folder, so no test sees the user's real ones.
namespace PatchManagerTesting
{
namespace ids = Constants::PatchIdentifiers;

// Just enough of a processor to own a parameter tree.
class TreeOwner : public juce::AudioProcessor
{
public:
    const juce::String getName() const override { return "TreeOwner"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};

inline const juce::StringArray macroIDs { "macro1", "macro2", "macro3", "macro4" };

// Parameters of every kind the patch manager treats differently: plain ones of
// each class, two never restored from patches, a lockable effect parameter and
// newer parameters (one with its 14 sub-parameters) that older collections reset.
inline juce::AudioProcessorValueTreeState::ParameterLayout createLayout (juce::UndoManager& undo)
{
    namespace p = ParameterIDs;
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    layout.add (std::make_unique<KV_ProcessorParameterFloat> (p::VCFFreq, "Cutoff", 0.0f, 1.0f, 0.7f));
    layout.add (std::make_unique<KV_ProcessorParameterFloat> (p::VCO1FreqFine, "Fine", -1.0f, 1.0f, 0.0f));
    layout.add (std::make_unique<KV_ProcessorParameterInt> (p::KeyboardMode, "Mode", 0, 3, 0));
    layout.add (std::make_unique<KV_ProcessorParameterBool> (p::VCOSync, "Sync", false));
    layout.add (std::make_unique<KV_ProcessorParameterFloat> (p::DelayAmount, "Delay", 0.0f, 1.0f, 0.2f));
    layout.add (std::make_unique<KV_ProcessorParameterBool> (p::ReverbState, "Reverb", false));

    for (const auto& neverRestored : { p::GlobalA440, p::PPCBendAmount })
    {
        auto parameter = std::make_unique<KV_ProcessorParameterFloat> (neverRestored, neverRestored, 0.0f, 1.0f, 0.5f);
        parameter->restoredFromPatch = false;
        layout.add (std::move (parameter));
    }

    layout.add (std::make_unique<KV_ProcessorParameterFloat> (p::ReverbMix, "Mix", 0.0f, 1.0f, 0.3f));
    for (const auto* suffix : p::XModParamSuffixArray)
        layout.add (std::make_unique<KV_ProcessorParameterFloat> (p::ReverbMix + *suffix, *suffix, 0.0f, 1.0f, 0.1f));

    for (int i = 0; i < macroIDs.size(); ++i)
        layout.add (std::make_unique<KV_MacroProcessorParameter> (macroIDs[i], "Macro " + juce::String (i + 1),
                                                                  juce::NormalisableRange<float> (0.0f, 1.0f), 0.0f, &undo));
    return layout;
}

class Rig
{
public:
    Rig()
    {
        for (const auto& id : macroIDs)
            macro (id).setParameterTree (&tree);
        patchFolder.createDirectory();
    }

    Morvex_PatchManager& createManager()
    {
        manager = std::make_unique<Morvex_PatchManager> (
            tree, juce::Array<juce::File> { patchFolder }, scratch.file ("UPB_md_lib.xml"),
            Morvex_PatchManager::Locations { { scratch.file ("Factory"), patchFolder }, scratch.file ("props.kelvane") });
        manager->macroManager = &macros;
        return *manager;
    }

    KV_MacroProcessorParameter& macro (const juce::String& id)
    {
        return *dynamic_cast<KV_MacroProcessorParameter*> (tree.getParameter (id));
    }

    juce::RangedAudioParameter& parameter (const juce::String& id) { return *tree.getParameter (id); }

    void set (const juce::String& id, float normalised)
    {
        parameter (id).setValueNotifyingHost (normalised);
    }

    float get (const juce::String& id) { return parameter (id).getValue(); }

    // Every parameter to its default and every macro without mappings.
    void resetToDefaults()
    {
        for (auto* p : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
                ranged->setValueNotifyingHost (ranged->getDefaultValue());
        macros.resetMappings();
    }

    juce::ValueTree userMetadata (const juce::String& name, const juce::String& collection = "User")
    {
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
        const auto file = patchFolder.getChildFile (fileName);
        PatchFile::write (patch, file);
        return file;
    }

    ScratchFolder scratch;
    juce::File patchFolder = scratch.file ("User");
    TreeOwner processor;
    juce::UndoManager undo;
    juce::AudioProcessorValueTreeState tree { processor, &undo, "parameter_data", createLayout (undo) };
    MacroManager macros { tree, macroIDs };
    std::unique_ptr<Morvex_PatchManager> manager;
};

// Records what a listener is told, with the patch name current at that moment.
class RecordingListener : public KVJuce_UniversalPatchManager::Listener
{
public:
    RecordingListener (KVJuce_UniversalPatchManager& m, juce::String tagToUse) : manager (m), tag (std::move (tagToUse))
    {
        manager.addListener (this);
    }

    ~RecordingListener() override { manager.removeListener (this); }

    void prePatchChange (KVJuce_UniversalPatchManager*) override { record ("pre"); }
    void patchChanged (KVJuce_UniversalPatchManager*) override
    {
        record ("changed");
        if (! juce::MessageManager::existsAndIsCurrentThread())
            ++changedOffMessageThread;
    }
    void patchOverwritten (KVJuce_UniversalPatchManager*) override { record ("overwritten"); }

    juce::StringArray calls;
    int changedOffMessageThread = 0;

private:
    void record (const juce::String& what)
    {
        calls.add (tag.isEmpty() ? what : tag + ":" + what);
    }

    KVJuce_UniversalPatchManager& manager;
    juce::String tag;
};

inline void pumpMessages (int milliseconds = 50)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}
} // namespace PatchManagerTesting
