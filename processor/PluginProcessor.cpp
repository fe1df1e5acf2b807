/*
 * Connects the synth voices, effects, patches, settings and macros to the JUCE host. The
 * constructor wires up listeners and loads a start-up patch, prepareToPlay sets rates and the
 * chunk size, and from then on processBlock renders the voices into the host's buffer and runs the
 * effect chain over the result. Two state trees drive changes outside the parameters: the user
 * settings and the per-session processor data, both reported through the value tree callbacks.
 * Atomics, requests and the tempo hand-over carry such changes to the audio block. Properties are
 * written to file on destruction and whenever the host asks for the state.
 */
#include "processor/PluginProcessor.h"

#include "engine/parameters/KV_MacroProcessorParameter.h"
#include "engine/parameters/NumberText.h"
#include "engine/parameters/ParameterIDs.h"
#include "engine/parameters/ParameterLocking.h"
#include "engine/parameters/StateNodes.h"
#include "processor/BusLayouts.h"
#include "processor/EditorFactory.h"
#include "processor/HostState.h"
#include "processor/Paths.h"

#include <cmath>

namespace
{
// The rate until a device is prepared.
constexpr float initialSampleRate = 44100.0f;
const juce::String defaultPatchFileName { "Morvex 3 Persuader.xml" };
} // namespace

// The base classes are constructed before the members, so AudioProcessorBase may bind the
// reference to parameters but must not use it yet. Members are initialised in the order of their
// declaration in the class, not of this list; propertiesStore has to come before the settings,
// MIDI mappings and patch folders read from it.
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
    , synth (parameters, initialSampleRate, timeUnit, macroManager)
    , workBuffers (std::make_unique<WorkBufferBank>())
    , delay (parameters, initialSampleRate, timeUnit, macroManager)
    , reverb (parameters, initialSampleRate, timeUnit, macroManager)
    , distortion (parameters, initialSampleRate, timeUnit, macroManager)
    , outputAmp (parameters, initialSampleRate, timeUnit, macroManager)
    , effectChain (distortion, delay, reverb, outputAmp)
    , effectControls (parameters, processorData)
{
    // The cast skips an id that is not found as well as a parameter of another type.
    for (const auto* id :
         { &ParameterIDs::Macro1, &ParameterIDs::Macro2, &ParameterIDs::Macro3, &ParameterIDs::Macro4 })
        if (auto* macro = dynamic_cast<KV_MacroProcessorParameter*> (parameters.getParameter (*id)))
            macro->setParameterTree (&parameters);

    initialiseParameter (
        dontTrackHostTempo, [this] (float value) { tempoHandOver.setTimeMode (value); },
        ParameterIDs::DontTrackHostTempo);

    patchManager.macroManager = &macroManager;
    delay.setBuffers (*workBuffers);
    // The voices must exist before the settings are announced, because setSubBlockSize passes the
    // size on to the voices present at that moment.
    addVoices();

    // The listeners are attached before announceAll, so that they are in place for the stored
    // values.
    auto& settings = *userSettings.getTree();
    settings.addListener (&synth);
    settings.addListener (&midiCCManager);
    settings.addListener (this);
    userSettings.announceAll();

    // The tree got its default values before this listener was attached, so no callback has
    // reported the tempo; hence the explicit call that follows.
    processorData.addListener (this);
    // The first block tells every tempo listener the tempo, changed or not.
    applyTempoSetting();
    patchManager.addListener (this);

    // A missing file is skipped and start-up goes on without a patch.
    const auto defaultPatch = juce::File (Paths::getPathToPresetsFolder()).getChildFile (defaultPatchFileName);
    if (defaultPatch.existsAsFile())
        patchManager.loadPatch (defaultPatch.getFullPathName());
    // The tree copies new parameter values into its state on a timer, through the undo manager; they
    // are copied now, so that the start-up patch is not the first undo step.
    parameters.copyState();
    // Has to follow copyState, which may itself add undo steps.
    undoManager.clearUndoHistory();
    // Time texts show the stored unit before any audio block runs.
    tempoHandOver.setTimeMode (dontTrackHostTempo.getTarget());
}

Morvex3AudioProcessor::~Morvex3AudioProcessor()
{
    // Listeners are detached while everything they refer to is still alive, and the properties are
    // written last, before any member is destroyed.
    processorData.removeListener (this);
    patchManager.removeListener (this);
    auto& settings = *userSettings.getTree();
    settings.removeListener (this);
    settings.removeListener (&midiCCManager);
    settings.removeListener (&synth);
    writePropertiesToFile();
}

void Morvex3AudioProcessor::addVoices()
{
    // The synth takes over the new voices and the sound, so nothing here deletes them. All voices
    // share one bank of work buffers with the delay.
    for (int i = 0; i < KV_Synthesiser_Base::maxVoices; ++i)
        synth.addVoice (new SynthVoice (i, *workBuffers, parameters, timeUnit, macroManager,
                                        synth.lastAllocatedVoiceHolder()));
    synth.addSound (new SynthSound());
}

juce::ValueTree Morvex3AudioProcessor::makeProcessorData()
{
    namespace Nodes = Constants::StateNodes;
    // Reads no members, so it can run from the constructor's initialiser list. The null undo
    // manager keeps these defaults out of the undo history.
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

// Serves both listened trees: the tempo is taken from the processor data, the remaining settings
// from the user settings. The MIDI channel is limited to 0..16, so a stored 17 becomes 16 and -1
// becomes 0.
void Morvex3AudioProcessor::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    namespace Nodes = Constants::StateNodes;
    // ValueTree equality means the same underlying node, not equal content, so a copy with
    // identical properties would not match.
    if (tree == processorData)
    {
        if (property == Nodes::GlobalTempo)
            applyTempoSetting();
    }
    else if (property == Nodes::SubBlockProcessingSize)
        setSubBlockSize (tree[property]);
    else if (property == Nodes::DistortionOversamplingFactor)
        distortion.setOversamplingSetting (tree[property]);
    else if (property == Nodes::ActiveMIDIChannel)
        activeMidiChannel.store (juce::jlimit (0, 16, (int) tree[property]));
}

void Morvex3AudioProcessor::setSubBlockSize (int setting)
{
    // The voices render in sub-blocks of the same length as the effects.
    effectChain.setSubBlockSetting (setting);
    // Read back from the chain rather than taken from the setting, so that the voices get the size
    // the effects really use.
    const int size = effectChain.getSubBlockSize();
    for (int i = 0; i < synth.getNumVoices(); ++i)
        if (auto* voice = dynamic_cast<SynthVoice*> (synth.getVoice (i)))
            voice->voice.subBlockSize.store (size);
}

// Called when processorData is assigned another tree, as setStateInformation does. Such a swap
// sends no property callbacks, so the tempo has to be applied here.
void Morvex3AudioProcessor::valueTreeRedirected (juce::ValueTree& tree)
{
    // The effect locks follow through EffectControls.
    if (tree == processorData)
        applyTempoSetting();
}

void Morvex3AudioProcessor::applyTempoSetting()
{
    // A stored 120 requests 120; with 0, -5 or infinity nothing is requested and the tempo in
    // force stays.
    const double tempo = NumberText::toDouble (processorData[Constants::StateNodes::GlobalTempo]);
    // 0 means no tempo; a damaged state may hold worse.
    if (std::isfinite (tempo) && tempo > 0.0)
        requestTempo ((float) tempo);
}

bool Morvex3AudioProcessor::isBusesLayoutSupported (const BusesLayout& layout) const
{
    return BusLayouts::isSupported (layout);
}

void Morvex3AudioProcessor::lockParameters (const juce::StringArray& ids, bool shouldLock)
{
    ParameterLocking::lockParameters (parameters, ids, shouldLock);
}

// May run many times, for instance when the device changes. It relies on the voices added by the
// constructor, and voice 0 serves as the last allocated one until a note is played.
void Morvex3AudioProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    const auto rate = (float) sampleRate;
    setSampleRate (rate);

    for (int i = 0; i < synth.getNumVoices(); ++i)
        if (auto* voice = dynamic_cast<SynthVoice*> (synth.getVoice (i)))
            voice->setTuning (tuning);
    for (auto* stage : std::initializer_list<XModdedProcessor*> { &delay, &reverb, &distortion, &outputAmp })
        synth.addXModdedProcessor (stage);
    synth.setLearnedControllers (&midiCCManager);
    synth.initVoices();
    synth.setLastAllocatedVoice (synth.getVoice (0));
    // Also the vibrato LFO's rate.
    synth.setCurrentPlaybackSampleRate (sampleRate);
    // Both the outer voice and the voice object inside it hold a rate, and the two must agree.
    for (auto* voice : synth.getVoiceList())
    {
        voice->sampleRate = rate;
        voice->voice.setSampleRate (rate);
    }

    delay.setBuffers (*workBuffers);
    delay.setSampleRate (rate);
    reverb.setSampleRate (rate);
    distortion.setSampleRate (rate);
    outputAmp.setSampleRate (rate);

    const int bufferLength = (int) std::tuple_size_v<WorkBufferBank::value_type>;
    // The result is at least 1 and never longer than a work buffer. If a buffer held 1024 samples,
    // a host maximum of 4096 or of 0 would give 1024, and 256 would stay 256. The loop in
    // processBlock advances by this value, so zero would make it endless.
    renderChunkSize.store (maximumBlockSize > 0 ? juce::jmin (maximumBlockSize, bufferLength) : bufferLength);
    for (auto& workBuffer : *workBuffers)
        workBuffer.fill (0.0f);
    // Raised last, so that processBlock does not render before rates, buffers and chunk size are
    // set.
    prepared.store (true);
}

void Morvex3AudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::ScopedNoDenormals noDenormals;
    tempoHandOver.applyPendingTempo();
    tailClearRequest.runIfRaised();
    // All Sound Off in the previous block: the tails go too.
    if (synth.takeSoundOffRequest())
    {
        delay.requestClear();
        reverb.requestClear();
    }

    const int numSamples = buffer.getNumSamples();
    updateParameters (numSamples);
    // The host may pass a buffer with old content, and a JUCE synthesiser adds its voices to what
    // is there. The processor declares no input bus, so this clears from channel 0. It comes
    // before the prepared check, which leaves an unprepared processor silent.
    for (int channel = getTotalNumInputChannels(); channel < buffer.getNumChannels(); ++channel)
        buffer.clear (channel, 0, numSamples);
    if (! prepared.load())
        return;

    const int channel = activeMidiChannel.load();
    blockMidi.begin (midi, numSamples);
    blockMidi.mergeKeyboard (keyboardState, channel, true);
    // Placed between the two merges on purpose: controller learning and program changes see the
    // host's events and the on-screen keyboard, but not the patch audition notes.
    forwardControlMessages (blockMidi.events());
    blockMidi.mergeKeyboard (patchManager.auditionKeyboardState, channel, false);

    // Longer blocks than the engine's buffers hold are rendered piece by piece.
    const int chunkSize = renderChunkSize.load();
    // With 1000 samples and a chunk size of 512, the pieces are 512 samples at 0 and 488 at 512.
    for (int start = 0; start < numSamples; start += chunkSize)
    {
        const int length = juce::jmin (chunkSize, numSamples - start);
        // Refers to the host's memory without copying, so rendering into the piece writes straight
        // to the output. Sample 0 of the piece is sample start of the block, and the events of the
        // chunk have to be counted from there too.
        juce::AudioBuffer<float> piece (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, length);
        synth.renderNextBlock (piece, blockMidi.chunk (start, length), 0, length);
        effectChain.process (piece, length);
    }
}

void Morvex3AudioProcessor::forwardControlMessages (const juce::MidiBuffer& events) noexcept
{
    const bool learning = midiCCManager.isLearning();
    for (const auto event : events)
    {
        // Masking drops the channel, so 0xb5, a controller on the sixth channel, becomes 0xb0, and
        // messages count on every channel. 0xc0 is a program change. The size checks guard the
        // reads of the data byte.
        const int status = event.numBytes > 0 ? (event.data[0] & 0xf0) : 0;
        if (status == 0xb0 && learning && event.numBytes >= 2)
            midiCCManager.collectLearnedController (event.data[1]);
        else if (status == 0xc0 && event.numBytes >= 2)
            patchManager.progChangeReciever.programChangeReceived (event.data[1]);
    }
}

void Morvex3AudioProcessor::clearEffectTails() noexcept
{
    // One held key is enough to keep the tails, so a sounding note does not lose its echo or
    // reverb.
    for (const auto* voice : synth.getVoiceList())
        if (voice->isKeyDown())
            return;
    delay.requestClear();
    reverb.requestClear();
}

void Morvex3AudioProcessor::getStateInformation (juce::MemoryBlock& destination)
{
    writePropertiesToFile();
    HostState::write (HostState::capture (patchManager, macroManager, processorData), destination);
}

void Morvex3AudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    auto state = HostState::read (data, sizeInBytes);
    // Unreadable data leaves the current patch, macros and processor data untouched.
    if (! state.isValid())
        return;

    patchManager.restoreState (state);
    // JUCE returns an invalid tree when the child is absent, so restoreMappings has to cope with
    // one. Processor data, by contrast, is replaced only if found, and by a copy that shares no
    // nodes with the state just read.
    macroManager.restoreMappings (state.getChildWithName (Constants::StateNodes::MacroStateNode));

    // Replacing the tree's content re-applies the tempo and the effect locks.
    if (const auto stored = HostState::findProcessorData (state); stored.isValid())
        processorData = stored.createCopy();
}

namespace
{
// One maker serves all instances in the process. The null is set before any run-time initialiser,
// so a maker registered during static initialisation is not overwritten.
EditorFactory::Maker registeredMaker = nullptr;
}

void EditorFactory::registerMaker (Maker maker) noexcept
{
    registeredMaker = maker;
}

EditorFactory::Maker EditorFactory::getMaker() noexcept
{
    return registeredMaker;
}

juce::AudioProcessorEditor* Morvex3AudioProcessor::createEditor()
{
    // Without a registered maker the host gets JUCE's generic parameter editor. Either way the
    // caller takes ownership of the result.
    if (auto* maker = EditorFactory::getMaker())
        return maker (*this);
    return new juce::GenericAudioProcessorEditor (*this);
}
