#pragma once

#include "engine/dsp/LfoModule.h"
#include "engine/dsp/TimeUnit.h"
#include "engine/parameters/AudioProcessorBase.h"
#include "engine/parameters/HostParameterRelay.h"
#include "engine/parameters/RampedParameter.h"
#include "engine/parameters/StaticParameter.h"
#include "engine/parameters/XModdedProcessor.h"
#include "engine/voice/KV_Synthesiser_Base.h"
#include "engine/voice/LearnedControllers.h"
#include "engine/voice/MidiMessageMapper.h"

#include <atomic>
#include <utility>
#include <vector>

/** The program's synthesiser: the keyboard modes of KV_Synthesiser_Base plus everything
    global to the voices. It filters MIDI by the active channel, implements Hold (parameter
    and sustain pedal), tells the registered global effect stages every note-on and note-off,
    applies learned controllers, turns the pitch wheel into the pressure-pad bend, routes
    pressure, runs the pressure-pad vibrato into every voice, applies "KeyboardMode",
    "Polyphony" and "Vintage" to the voices and releases everything when the MIDI channel
    changes or All Notes Off (controller 123) or All Sound Off (120) arrives. MIDI and rendering
    run on the audio thread under the framework's lock.

    The owner adds the 16 SynthVoice objects (built on lastAllocatedVoiceHolder()) and one
    SynthSound, listens to its user settings with it, and before playing: hands every voice its
    tuning, registers the global stages, sets the learned controllers, calls initVoices, makes
    the first voice the last allocated one, and sets the playback rate here and in every voice. */
class Synthesiser : public KV_Synthesiser_Base,
                    public AudioProcessorBase,
                    public juce::ValueTree::Listener
{
public:
    Synthesiser (juce::AudioProcessorValueTreeState& tree, float sampleRate, vaxo::TimeUnit& timeUnit,
                 MacroManager& registry);

    /** Registers a global stage for note-on and note-off, once. Audio stopped. */
    void addXModdedProcessor (XModdedProcessor* stage);
    /** The learned controller mappings; null applies none. Audio stopped. */
    void setLearnedControllers (LearnedControllers* mappings) noexcept { learnedControllers = mappings; }
    /** The framework's rate and the vibrato LFO's. Audio stopped. */
    void setCurrentPlaybackSampleRate (double rate) override;

    void handleController (int channel, int controller, int value) override;
    void handlePitchWheel (int channel, int value) override;
    /** Followers and the vibrato for a stretch of n samples. */
    void updateParameters (int numSamples) override;
    /** Applies the mode and the polyphony to the listed voices. */
    void keyboardModeCallback (KeyboardMode mode);

    /** "activeMidiChannel" of the user settings; message thread. */
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    int getActiveMidiChannel() const noexcept { return activeMidiChannel.load(); }
    /** Audio thread: true once after an All Sound Off, whose effect tails the owner clears. */
    bool takeSoundOffRequest() noexcept { return std::exchange (soundOffRequest, false); }
    /** The vibrato's last pitch offset, 16.16 octaves. */
    int getVibratoPitch() const noexcept { return vibratoPitch; }
    /** Whether the voices' ladder paths run together, four to an SSE register (the default),
        or each voice renders its block alone; the output is the same. Audio stopped. */
    void setLadderLanes (bool on) noexcept { ladderLanes = on; }

protected:
    void handleMidiEvent (const juce::MidiMessage& message) override;
    void renderVoices (juce::AudioBuffer<float>& buffer, int startSample, int numSamples) override;
    using KV_Synthesiser_Base::renderVoices;

private:
    bool ladderLanes = true;
    // The recorded filter paths of every voice of a deferred block.
    void runFilterPaths() noexcept;
    void bindFollowers();
    void setVibratoRate (float beats);
    void setVintage (float amount);
    void releaseVoicesWithKeysUp();
    void notifyStagesNoteOn (int note, float velocity);
    void notifyStagesNoteOff();
    /** Hold on: a note-on; true when it was handled completely. */
    bool holdNoteOn (int channel, int note, float velocity);
    /** Hold on: a note-off leaves the voice's keyboard but keeps the voice sounding. */
    void holdNoteOff (int note);
    void releaseAllNotes();

    vaxo::TimeUnit& timeUnit;
    LearnedControllers* learnedControllers = nullptr;
    MidiMessageMapper pressureMapper { *this };
    dsp::LfoModule vibratoLfo;
    RampedParameter ppcLfoDepth;
    RampedParameter ppcLfoRate;
    StaticParameter keyboardModeFollower;
    StaticParameter polyphonyFollower;
    StaticParameter hold;
    RampedParameter vintageFollower;
    float vibratoPressureAmount = 0.0f;
    float vibratoPressure = 0.0f;
    int vibratoPitch = 0;
    std::vector<XModdedProcessor*> registeredStages;
    std::atomic<bool> allNotesOffPending { false };
    bool soundOffRequest = false; // audio thread only
    std::atomic<int> activeMidiChannel { 0 };
    // The host parameters the pedal and the wheel set from the audio thread.
    HostParameterRelay holdRelay;
    HostParameterRelay bendRelay;
};
