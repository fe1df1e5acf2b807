#include "processor/PluginProcessor.h"

#include "engine/parameters/KV_MacroProcessorParameter.h"
#include "engine/parameters/ParameterIDs.h"
#include "engine/parameters/ParameterLocking.h"
#include "engine/parameters/StateNodes.h"
#include "processor/BusLayouts.h"
#include "processor/Paths.h"

namespace
{
// The rate until a device is prepared.
constexpr float initialSampleRate = 44100.0f;
const juce::String defaultPatchFileName { "Morvex 3 Persuader.xml" };
} // namespace

Morvex3AudioProcessor::Morvex3AudioProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    , AudioProcessorBase (parameters, initialSampleRate, macroManager, nullptr)
    , parameters (*this, &undoManager, Constants::StateNodes::ParameterStateNode, createParameterLayout())
    , propertiesStore (Paths::getPluginPropertiesFile())
    , userSettings (propertiesStore.getStoredUserSettings())
    , midiCCManager (parameters, propertiesStore.getStoredMidiMappings())
    , processorData (makeProcessorData())
    , patchManager (parameters,
                    propertiesStore.getPatchFolders (Paths::getDefaultPatchFolders()),
                    Paths::getMetadataLibraryFile())
    , xmodClipboard (parameters)
    , workBuffers (std::make_unique<WorkBufferBank>())
    , delay (parameters, initialSampleRate, timeUnit, macroManager)
    , reverb (parameters, initialSampleRate, timeUnit, macroManager)
    , distortion (parameters, initialSampleRate, timeUnit, macroManager)
    , outputAmp (parameters, initialSampleRate, timeUnit, macroManager)
    , effectChain (distortion, delay, reverb, outputAmp)
    , effectControls (parameters, processorData)
{
    for (const auto* id :
         { &ParameterIDs::Macro1, &ParameterIDs::Macro2, &ParameterIDs::Macro3, &ParameterIDs::Macro4 })
        if (auto* macro = dynamic_cast<KV_MacroProcessorParameter*> (parameters.getParameter (*id)))
            macro->setParameterTree (&parameters);

    initialiseParameter (
        dontTrackHostTempo, [this] (float value) { tempoHandOver.setTimeMode (value); },
        ParameterIDs::DontTrackHostTempo);

    patchManager.macroManager = &macroManager;
    delay.setBuffers (*workBuffers);

    auto& settings = *userSettings.getTree();
    settings.addListener (&midiCCManager);
    settings.addListener (this);
    userSettings.announceAll();

    const auto defaultPatch = juce::File (Paths::getPathToPresetsFolder()).getChildFile (defaultPatchFileName);
    if (defaultPatch.existsAsFile())
        patchManager.loadPatch (defaultPatch.getFullPathName());
    undoManager.clearUndoHistory();
}

Morvex3AudioProcessor::~Morvex3AudioProcessor()
{
    auto& settings = *userSettings.getTree();
    settings.removeListener (this);
    settings.removeListener (&midiCCManager);
    writePropertiesToFile();
}

juce::ValueTree Morvex3AudioProcessor::makeProcessorData()
{
    namespace Nodes = Constants::StateNodes;
    juce::ValueTree data (Nodes::ProcessorStateNode);
    data.setProperty (Nodes::GlobalTempo, 120, nullptr);
    data.setProperty (Nodes::DelayLock, false, nullptr);
    data.setProperty (Nodes::ReverbLock, false, nullptr);
    data.setProperty (Nodes::DistortionLock, false, nullptr);
    data.setProperty (Nodes::CurrentReverbPreset, false, nullptr);
    return data;
}

void Morvex3AudioProcessor::writePropertiesToFile()
{
    propertiesStore.write ({ *userSettings.getTree(),
                             patchManager.patchDirectories,
                             { patchManager.progChangeSlots, patchManager.andOrStates, patchManager.qsConfimationState,
                               patchManager.progChangeOverwriteState, patchManager.patchSortState },
                             midiCCManager.mappingTree });
}

void Morvex3AudioProcessor::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    namespace Nodes = Constants::StateNodes;
    if (property == Nodes::SubBlockProcessingSize)
        effectChain.setSubBlockSetting (tree[property]);
    else if (property == Nodes::DistortionOversamplingFactor)
        distortion.setOversamplingSetting (tree[property]);
}

bool Morvex3AudioProcessor::isBusesLayoutSupported (const BusesLayout& layout) const
{
    return BusLayouts::isSupported (layout);
}

void Morvex3AudioProcessor::lockParameters (const juce::StringArray& ids, bool shouldLock)
{
    ParameterLocking::lockParameters (parameters, ids, shouldLock);
}

void Morvex3AudioProcessor::prepareToPlay (double sampleRate, int)
{
    setSampleRate ((float)sampleRate);
}

void Morvex3AudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
    tempoHandOver.applyPendingTempo();
    updateParameters (buffer.getNumSamples());
    buffer.clear();
}

juce::AudioProcessorEditor* Morvex3AudioProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}
