#pragma once

#include "engine/dsp/TimeUnit.h"
#include "engine/parameters/AudioProcessorBase.h"
#include "engine/parameters/MacroManager.h"
#include "engine/parameters/ParameterIDs.h"
#include "engine/parameters/StaticParameter.h"
#include "engine/parameters/TempoHandOver.h"
#include "engine/parameters/WorkBufferBank.h"
#include "engine/stages/EffectChain.h"
#include "engine/stages/KV_DelayStage.h"
#include "engine/stages/KV_DistortionStage.h"
#include "engine/stages/KV_OutputAmpStage.h"
#include "engine/stages/KV_ReverbStage.h"
#include "engine/voice/SynthSound.h"
#include "engine/voice/Synthesiser.h"
#include "patches/Morvex_PatchManager.h"
#include "processor/BlockMidi.h"
#include "processor/EffectControls.h"
#include "processor/KV_ThreadSafeFlag.h"
#include "processor/MidiCCManager.h"
#include "processor/PropertiesFileStore.h"
#include "processor/UserSettings.h"
#include "processor/XModClipboard.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <tuple>

// The synthesizer's audio processor and the owner of the engine: the host parameter tree
// ("parameter_data", with the undo manager that mapping edits also use), the one tempo
// service, the user settings and learned controllers read from the properties file, the
// "processor_data" tree, the macro registry, the patch manager, the XMod clipboard, the
// synthesiser with its 16 voices, the shared work buffers and the global effects. It reads the properties file at construction
// and rewrites it only when destroyed, asked to, or saving the host state.
class Morvex3AudioProcessor : public juce::AudioProcessor,
                              public AudioProcessorBase,
                              private juce::ValueTree::Listener
{
public:
    Morvex3AudioProcessor();
    ~Morvex3AudioProcessor() override;

    // The host parameter table. Its texts refer to this processor, so a layout serves only
    // the processor that built it, once that is fully constructed.
    juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
    // A delay time and its 14 sub-parameters.
    std::vector<std::unique_ptr<juce::RangedAudioParameter>> getDelayTimeParameter (const juce::String& id,
                                                                                    const juce::String& name);

    // Message thread: locks or unlocks parameters together with their XMod sub-parameters.
    void lockParameters (const juce::StringArray& ids, bool shouldLock);
    // Any thread: the tempo takes effect at the start of the next audio block.
    void requestTempo (float beatsPerMinute) { tempoHandOver.requestTempo (beatsPerMinute); }

    juce::AudioProcessorValueTreeState& getValueTreeState() { return parameters; }
    juce::UndoManager& getUndoManager() { return undoManager; }
    vaxo::TimeUnit& getTimeUnit() { return timeUnit; }
    MacroManager& getMacroManager() { return macroManager; }
    Morvex_PatchManager* getPatchManager() override { return &patchManager; }
    const std::shared_ptr<juce::ValueTree>& getUserSettings() const noexcept { return userSettings.getTree(); }
    MidiCCManager& getMidiCCManager() { return midiCCManager; }
    juce::MidiKeyboardState& getKeyboardState() { return keyboardState; }
    juce::ValueTree& getProcessorData() { return processorData; }
    Synthesiser& getSynthesiser() { return synth; }
    XModClipboard& getXModClipboard() { return xmodClipboard; }

    // Message thread: replaces the properties file with the present user settings, patch
    // folders, browser state and learned controllers.
    void writePropertiesToFile();

    // juce::AudioProcessor
    const juce::String getName() const override { return "Morvex3"; }
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock& destination) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layout) const override;

    // The length of the effect sub-blocks the present setting gives.
    int getEffectSubBlockSize() const noexcept { return effectChain.getSubBlockSize(); }
    // The longest stretch of a block rendered at once: the prepared block size, at most
    // the work buffers' length.
    int getRenderChunkSize() const noexcept { return renderChunkSize.load(); }

    // AudioProcessorBase: a patch took effect, so the effect tails are cleared at the
    // next block unless a key is held.
    void patchChanged (KVJuce_UniversalPatchManager*) override { tailClearRequest.raise(); }

private:
    // The "DontTrackHostTempo" follower; texts on any thread read its target, never its ramp state.
    class TempoDisplaySwitch : public StaticParameter
    {
    public:
        bool showsSeconds() const noexcept { return target.load() != 0.0f; }
    };

    juce::UndoManager undoManager;
    vaxo::TimeUnit timeUnit;
    TempoHandOver tempoHandOver{ timeUnit };
    // Holds only the tree's address until the tree exists.
    MacroManager macroManager { parameters, { ParameterIDs::Macro1, ParameterIDs::Macro2, ParameterIDs::Macro3,
                                              ParameterIDs::Macro4 } };
    juce::AudioProcessorValueTreeState parameters;
    TempoDisplaySwitch dontTrackHostTempo;

    static juce::ValueTree makeProcessorData();
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void valueTreeRedirected (juce::ValueTree& tree) override;
    void applyTempoSetting();
    // Audio thread: learned controllers and program changes leave for the message thread.
    void forwardControlMessages (const juce::MidiBuffer& events) noexcept;
    // Audio thread: drops the delay and reverb tails unless a key is held.
    void clearEffectTails() noexcept;
    void addVoices();
    void setSubBlockSize (int setting);

    PropertiesFileStore propertiesStore;
    UserSettings userSettings;
    juce::MidiKeyboardState keyboardState;
    MidiCCManager midiCCManager;
    juce::ValueTree processorData;
    Morvex_PatchManager patchManager;
    XModClipboard xmodClipboard;
    Synthesiser synth;
    // One heap block, far too large for a member.
    const std::unique_ptr<WorkBufferBank> workBuffers;
    const Tuning tuning;
    KV_DelayStage delay;
    KV_ReverbStage reverb;
    KV_DistortionStage distortion;
    KV_OutputAmpStage outputAmp;
    EffectChain effectChain;
    EffectControls effectControls;
    KV_ThreadSafeFlag tailClearRequest { [this] { clearEffectTails(); } };
    BlockMidi blockMidi;
    std::atomic<int> renderChunkSize { (int) std::tuple_size_v<WorkBufferBank::value_type> };
    std::atomic<int> activeMidiChannel { 0 };
    // The voices are set up for a rate only by prepareToPlay; blocks before it are silent.
    std::atomic<bool> prepared { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Morvex3AudioProcessor)
};
