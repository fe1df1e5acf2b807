#pragma once

#include "engine/dsp/Keyboard.h"
#include "engine/parameters/RampedQueueableParameter.h"
#include "engine/parameters/StaticParameter.h"
#include "engine/parameters/WorkBufferBank.h"
#include "engine/parameters/XModdedProcessor.h"
#include "engine/stages/KV_ControlStage.h"
#include "engine/stages/KV_GeneratorStage.h"
#include "engine/stages/KV_MixerStage.h"
#include "engine/stages/KV_SampleHoldStage.h"
#include "engine/voice/Glide.h"
#include "engine/voice/MidiMessageMapper.h"
#include "engine/voice/PitchBend.h"
#include "engine/voice/VintageMod.h"
#include "engine/voice/VoicePan.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <cstdint>

/** One of the synthesiser's 16 voices: a complete duophonic instrument with its own
    keyboard, analogue drift, pitch glides and bend, its four stages (control, oscillators,
    sample and hold, mixer/filter/amplifier), velocity and pressure routing and pan.
    It renders a block in sub-blocks cut at its LFO's half cycles into the shared
    work-buffer bank (stereo output in slots 0 and 1) and goes to rest once silent.

    Note calls and rendering run on the audio thread under the synthesiser's lock; the
    synthesiser and its voice adapter read and write the public state below directly. */
class MorvexVoice : public XModdedProcessor
{
public:
    MorvexVoice (int voiceIndex, WorkBufferBank& bank, juce::AudioProcessorValueTreeState& tree,
                 vaxo::TimeUnit& timeUnit, MacroManager& macroManager, juce::SynthesiserVoice*& currentVoice);
    ~MorvexVoice() override;

    // Patch manager: a voice whose key is up jumps to the new patch and goes to rest.
    void patchChanged (KVJuce_UniversalPatchManager* manager) override;

    // Set-up, audio stopped. Tempo changes reach the stages through their own tempo listeners.
    void setSampleRate (float sampleRate) override;
    void setBuffers (WorkBufferBank& bank) override;
    /** setBuffers without zeroing the bank: the stages take it and every state restarts. */
    void bindBuffers (WorkBufferBank& bank);
    /** The glides' threshold level, 10^-exponent (the voice tuning). */
    void setGlideThresholdExponent (double exponent);

    // Notes; velocity 0 .. 2 (twice the MIDI velocity / 127).
    void noteOn (int note, float velocity) override;
    void handleKeyboardEvent (bool retriggerAllowed);
    void removeNoteFromStack (int note);
    void setAllNotesOff (float unused = 0.0f);
    /** Key pressure 0 .. 1: stored as the last pressure, then to the pressure destinations. */
    void setKeyPressure (float pressure);
    /** The XMod envelopes of the four stages enter their release. */
    void releaseStageEnvelopes();

    // Rendering.
    /** Renders numSamples into slots 0 and 1, then goes to rest when silent. A block longer
        than a work buffer (8192 samples) is cut to that length. */
    void renderBlock (int numSamples);
    /** renderBlock in two halves around the filter path, so the filter paths of several
        voices can run together: renderFront records every sub-block of a block of at most
        MixerOutput::capacity samples, then the recorded filter paths' jobs run, and
        renderRecorded finishes the block into slots 0 and 1 as renderBlock would. */
    void renderFront (int numSamples);
    /** After a patch change, asks the cache for what this voice's next parameter step reads
        of its followers (those waiting in its queues and the modulated ones), so a caller can
        overlap those misses with another voice's work. */
    void prefetchParameterWork() const noexcept;
    MixerOutput& getRecordedOutput() noexcept { return mixer.getCore().getOutput(); }
    void renderRecorded();
    /** Adds the block's stereo output to a host buffer (left + right into channel 0 unless stereo). */
    void addOutputTo (juce::AudioBuffer<float>& buffer, int startSample, int numSamples) const;
    /** One parameter step for a sub-block: ramps dropped after a patch change, the voice's own
        queues, glides, bend and the VCO pitches. */
    void updateParameters (int numSamples) override;
    /** Renders one sub-block (at most 2048 samples) of the signal chain; its mono signal is left
        at the start of slot 14 for the pan into slots 0 and 1 at the block offset. True when
        the mixer section ran (in a deferred block: recorded it), false for silence. */
    bool processSubBlock (int64_t offset, int64_t numSamples);
    /** To rest: keys cleared, the stages' XMod modulators stopped. */
    void deactivate();
    /** Audio thread: a patch change puts the voice to rest unless its key is down. */
    void servicePatchChange();

    // Observable state.
    int getVoiceIndex() const noexcept { return voiceIndex; }
    bool isSelfTriggering() const noexcept { return selfTriggering; }
    const VoicePan& getPan() const noexcept { return pan; }
    const PitchBend& getBend() const noexcept { return bend; }
    int32_t getVco1Pitch() const noexcept { return vco1Pitch; }
    int32_t getVco2Pitch() const noexcept { return vco2Pitch; }
    float getOctaveShiftPitch() const noexcept { return octaveShiftPitch.load(); }

    // Public state, read and written by the synthesiser and the voice adapter.
    juce::SynthesiserVoice* ownerVoice = nullptr;   // the adapter that owns this voice
    juce::SynthesiserVoice*& currentVoice;          // the synthesiser's last-allocated voice
    bool retriggerMark = false;                     // handed over as a reused or stolen voice
    bool isActive = false;
    Keyboard keyboard;
    bool isLegatoMode = false;
    bool isPolyMode = true;
    bool followHighestNote = false;                 // every mode but Duo
    bool legatoNote = false;                        // the next note continues the previous one
    bool freshStart = true;
    int currentNote = -1;
    float lastPressure = 0.0f;
    std::atomic<int> subBlockSize { 64 };
    std::atomic<bool> killRampsRequest { true };
    std::atomic<bool> deactivateRequest { false };
    std::atomic<bool> patchChangeRequest { false }; // served at the start of the next block

    VintageMod vintage;
    KV_GeneratorStage generator;
    KV_MixerStage mixer;
    KV_ControlStage control;
    KV_SampleHoldStage sampleHold;
    Glide glide1;
    Glide glide2;
    MidiMessageMapper aftertouchMapper { *this };
    MidiMessageMapper velocityMapper { *this };

    /** Audio thread: the wheel's normalised position, straight to the bend follower; the host
        parameter "PPCBendAmount" tells its own listeners later. */
    void followBendWheel (float normalised) { ppcBendAmount.parameterValueChanged (0, normalised); }

private:
    void bindVoiceParameters();
    void registerPressureDestinations();
    void registerVelocityDestinations();
    void checkSelfTrigger();
    void applyBend (float padPosition);
    void retargetGlides();
    void setPortamento (float seconds);
    void setVco2Portamento (float seconds);
    void applyPendingGlideTimes();
    void updatePitch (int n);
    void snapSmoothers();
    void renderSubBlocks (int numSamples, bool deferred);
    static void writeSilence (float* mono, int n) noexcept;
    /** The bank zeroing of setBuffers. */
    static void clearSharedBuffers (WorkBufferBank& bank) noexcept;
    void restartStageModulators();
    bool isSilent();
    /** The four stages in the order note events reach them: control, generator, sample and hold, mixer. */
    std::array<XModdedProcessor*, 4> stages() noexcept { return { &control, &generator, &sampleHold, &mixer }; }
    std::array<const XModdedProcessor*, 4> stages() const noexcept { return { &control, &generator, &sampleHold, &mixer }; }

    WorkBufferBank& buffers;
    const int voiceIndex;
    bool wasAudible = false;

    StaticParameter portamentoState;
    RampedQueueableParameter portamento;
    RampedQueueableParameter vco2Portamento;
    StaticParameter octaveShift;
    StaticParameter ppcBendAmount;
    StaticParameter bendRange;
    // Glide times set by the portamento setters on any thread, applied by the audio thread.
    std::atomic<float> glide1TimeRequest { -1.0f };
    std::atomic<float> glide2TimeRequest { -1.0f };
    std::atomic<float> octaveShiftPitch { 0.0f };
    std::atomic<bool> pitchDirty { true };
    PitchBend bend;
    float bendPressureAmount = 0.0f;
    StaticParameter panMode;
    RampedQueueableParameter panSpread;
    VoicePan pan;
    struct RecordedStep
    {
        int n = 0;
        bool audible = false;
        VoicePan::Span pan;
    };
    std::vector<RecordedStep> recordedSteps = std::vector<RecordedStep> ((size_t) MixerOutput::capacity);
    size_t numRecordedSteps = 0;
    uint64_t randomState = 1;
    float noteVelocity = 0.0f;
    float envelopeVelocityAmount = 0.0f; // "VCFEnvModVelocity"
    float lfoPressureAmount = 0.0f;      // "LFOATAmount"
    float lfoPressure = 0.0f;
    bool shTriggerRequest = true;
    float shOutput = 0.0f;
    float shLastSample = 0.0f;
    int vco2DuoOffset = 0;
    int32_t vco1Pitch = 0;
    int32_t vco2Pitch = 0;
    bool selfTriggering = false;
    size_t stageFollowerCount = 0;
    // The modulated followers of the list in list order: they drop their ramp even at rest.
    std::vector<XModParameter*> modulatedFollowers;
    XModParameter* vcaGainFollower = nullptr;
    std::atomic<float>* adsrAutoRepeatValue = nullptr;
    std::atomic<float>* arTriggerSourceValue = nullptr;
    std::atomic<float>* vcaModSourceValue = nullptr;
    const juce::RangedAudioParameter* holdParameter = nullptr;
};
