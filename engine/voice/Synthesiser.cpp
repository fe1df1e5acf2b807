/*
 * Routes MIDI to a set of voices, applies the synthesiser-wide parameters and renders the voices
 * block by block. A message passes the channel filter first, then the Hold handling, and only then
 * reaches the ordinary note dispatch and the registered stages. Rendering updates parameters and
 * vibrato before the voices run; where the block allows it, the voices first record their filter
 * work, the filters then run grouped across voices, and each voice finally adds its result to the
 * buffer. Changes of mode, polyphony or channel reshape or release what the voices hold.
 */
#include "engine/voice/Synthesiser.h"

#include "engine/parameters/ParameterIDs.h"
#include "engine/parameters/PendingFlag.h"
#include "engine/parameters/StateNodes.h"
#include "engine/stages/EffectStageBase.h"

#include <algorithm>
#include <cmath>

namespace
{
namespace ID = ParameterIDs;

constexpr int sustainController = 64;
constexpr int allSoundOffController = 120;
constexpr int allNotesOffController = 123;
constexpr int minimumStretch = 8;
} // namespace

Synthesiser::Synthesiser (juce::AudioProcessorValueTreeState& tree, float sampleRate, vaxo::TimeUnit& tempoService,
                          MacroManager& registry)
    : AudioProcessorBase (tree, sampleRate, registry, patchManagerOwning (tree)),
      timeUnit (tempoService),
      holdRelay (*tree.getParameter (ID::Hold)),
      bendRelay (*tree.getParameter (ID::PPCBendAmount))
{
    setMinimumRenderingSubdivisionSize (minimumStretch, false);

    vibratoLfo.set_type (dsp::LfoModule::sine);
    vibratoLfo.set_sample_hold_time (0.0f);
    vibratoLfo.set_smoothing_time (0.0f);
    vibratoLfo.set_phase (0.0);

    // Binding comes after the LFO setup because the rate callback bound there writes to the same
    // LFO.
    bindFollowers();
}

void Synthesiser::bindFollowers()
{
    initialiseParameter (ppcLfoDepth, {}, ID::PPCLfoDepth);
    initialiseParameter (ppcLfoRate, [this] (float beats) { setVibratoRate (beats); }, ID::PPCLfoRate);
    macroRegistry.addParameter (&ppcLfoRate);
    initialiseParameter (keyboardModeFollower, [this] (float m) { keyboardModeCallback ((KeyboardMode) (int) m); },
                         ID::KeyboardMode);
    // A polyphony change reuses the mode callback with the current mode, so it silences surplus
    // voices and leaves the held notes of the others alone.
    initialiseParameter (polyphonyFollower, [this] (float) { keyboardModeCallback (keyboardMode); }, ID::Polyphony);
    initialiseParameter (vintageFollower, [this] (float a) { setVintage (a); }, ID::Vintage);
    macroRegistry.addParameter (&vintageFollower);
    // The vibrato depth from pressure is kept as a finished product. An amount of zero clears it
    // at once, so no earlier pressure keeps the vibrato going.
    pressureMapper.addDestination (
        ID::PPCLfoDepthATAmount,
        [this] (float amount)
        {
            vibratoPressureAmount = amount;
            if (amount == 0.0f)
                vibratoPressure = 0.0f;
        },
        [this] (float pressure) { vibratoPressure = pressure * vibratoPressureAmount; },
        std::make_unique<RampedParameter>());
    // While Hold is on, released keys leave their voices sounding. Switching it off is the moment
    // those voices are let go.
    initialiseParameter (hold, [this] (float h)
                         {
                             if (h == 0.0f)
                                 releaseVoicesWithKeysUp();
                         },
                         ID::Hold);
}

// Null and repeated stages are ignored, so a stage hears each note event once. The pointer is kept
// and used at later notes, so the stage must stay alive as long as notes arrive.
void Synthesiser::addXModdedProcessor (XModdedProcessor* stage)
{
    if (stage != nullptr && std::find (registeredStages.begin(), registeredStages.end(), stage) == registeredStages.end())
        registeredStages.push_back (stage);
}

void Synthesiser::setCurrentPlaybackSampleRate (double rate)
{
    KV_Synthesiser_Base::setCurrentPlaybackSampleRate (rate);
    vibratoLfo.set_sample_freq ((float) rate);
}

void Synthesiser::setVibratoRate (float beats)
{
    // Beats become a period by way of the tempo: 2 beats at a tempo of 120 give 1.0.
    vibratoLfo.set_period ((float) ((double) beats * 60.0 / timeUnit.get_tempo()));
}

void Synthesiser::setVintage (float amount)
{
    for (auto* v : voiceList)
        v->voice.vintage.amount.setValue (amount);
}

// Relies on the key-down marks that holdNoteOff clears: a voice whose key is still pressed plays
// on when Hold ends.
void Synthesiser::releaseVoicesWithKeysUp()
{
    for (auto* v : voiceList)
        if (! v->isKeyDown())
            v->voice.setAllNotesOff();
}

void Synthesiser::handleMidiEvent (const juce::MidiMessage& message)
{
    const int channel = message.getChannel();
    const int only = activeMidiChannel.load();
    // Channel 0 as the active one accepts messages from every channel.
    if (only != 0 && channel != only)
        return;

    const bool holdOn = hold.getValue() != 0.0f;

    if (message.isNoteOn())
    {
        const int note = message.getNoteNumber();
        const float velocity = message.getFloatVelocity();
        // A true result means a sounding voice has already been restarted, so neither the stages
        // nor the ordinary dispatch see this note.
        if (holdOn && holdNoteOn (channel, note, velocity))
            return;
        notifyStagesNoteOn (note, velocity);
        dispatchNoteOn (channel, note, velocity);
    }
    else if (message.isNoteOff())
    {
        if (holdOn)
        {
            holdNoteOff (message.getNoteNumber());
            return;
        }
        notifyStagesNoteOff();
        dispatchNoteOff (channel, message.getNoteNumber());
    }
    else if (message.isAftertouch())
    {
        pressureMapper.process ((float) message.getAfterTouchValue() / 127.0f);
        handleAftertouch (channel, message.getNoteNumber(), message.getAfterTouchValue());
    }
    else if (message.isChannelPressure())
    {
        pressureMapper.process ((float) message.getChannelPressureValue() / 127.0f);
        handleChannelPressure (channel, message.getChannelPressureValue());
    }
    else if (message.isPitchWheel())
    {
        handlePitchWheel (channel, message.getPitchWheelValue());
    }
    else if (message.isController())
    {
        handleController (channel, message.getControllerNumber(), message.getControllerValue());
    }
}

// Returns true only if it started the note itself. In mono and legato it merely releases the
// newest held key and returns false, so the caller goes on to start the new note the ordinary way.
bool Synthesiser::holdNoteOn (int channel, int note, float velocity)
{
    if (keyboardMode == KeyboardMode::mono || keyboardMode == KeyboardMode::legato)
    {
        // The held key is released before the new one plays.
        if (! heldNotes.isEmpty())
        {
            const auto previous = heldNotes.newest();
            notifyStagesNoteOff();
            handleNoteOffMonoLegato (previous.channel, previous.note);
        }
        return false;
    }

    if (keyboardMode != KeyboardMode::poly)
        return false;

    // A key still sounding under Hold restarts on its own voice.
    for (auto* v : voiceList)
    {
        if (v->getCurrentlyPlayingNote() != note)
            continue;
        // Both marks must be set before startVoice, since the voice's noteOn reads them. With the
        // retrigger mark an active voice does not count as a fresh start, so its pan is not
        // snapped and its ramps are not killed; a legato note would skip that decision altogether.
        v->voice.retriggerMark = true;
        v->voice.legatoNote = false;
        // Voices take velocity in the range 0 to 2, hence the doubling of the MIDI value.
        startVoice (v, v->getCurrentlyPlayingSound().get(), channel, note, 2.0f * velocity);
        v->setKeyDown (true);
        return true;
    }
    return false;
}

// With Hold on, the voice only drops the key from its stack and its gate stays open. Marking the
// key as up lets releaseVoicesWithKeysUp find the voice later. The note leaves the held list even
// if no voice has it.
void Synthesiser::holdNoteOff (int note)
{
    for (auto* v : voiceList)
    {
        if (! v->keyboardHolds (note))
            continue;
        v->releasedNote = note;
        v->voice.removeNoteFromStack (note);
        v->setKeyDown (false);
        break;
    }
    removeNoteFromList (note);
}

void Synthesiser::notifyStagesNoteOn (int note, float velocity)
{
    for (auto* stage : registeredStages)
        stage->noteOn (note, velocity);
}

void Synthesiser::notifyStagesNoteOff()
{
    for (auto* stage : registeredStages)
        stage->noteOff();
}

void Synthesiser::handleController (int, int controller, int value)
{
    if (controller == sustainController)
    {
        // The engine's follower takes the pedal at once, the host and the editor a moment later.
        const float pedal = value > 63 ? 1.0f : 0.0f;
        holdRelay.set (pedal);
        hold.parameterValueChanged (0, pedal);
        return;
    }
    if (controller == allNotesOffController || controller == allSoundOffController)
    {
        releaseAllNotes();
        // The request is sticky: a later all-notes-off does not cancel an all-sound-off already
        // asked for.
        soundOffRequest = soundOffRequest || controller == allSoundOffController;
        return;
    }

    // While a controller is being learned its movements are not applied to any parameter.
    if (learnedControllers == nullptr || learnedControllers->isLearning())
        return;

    learnedControllers->applyController (controller, value);
}

void Synthesiser::handlePitchWheel (int, int value)
{
    // Each voice's follower takes the wheel at once, the host and the editor a moment later.
    bendRelay.set ((float) value / 16383.0f);
    // The lock keeps the voice array stable while the wheel is passed to each voice, sounding or
    // not.
    const juce::ScopedLock sl (lock);
    for (auto* v : voices)
        v->pitchWheelMoved (value);
}

void Synthesiser::renderVoices (juce::AudioBuffer<float>& buffer, int startSample, int numSamples)
{
    // The first voice's followers load while the synthesiser's own parameters update.
    if (! voiceList.empty())
        voiceList.front()->voice.prefetchParameterWork();
    // This comes before any voice renders, so the whole block uses the new vibrato pitch.
    updateParameters (numSamples);

    // The flag is raised by a channel change in the state tree; the release itself waits until
    // here, so voices are not altered in the middle of a render.
    if (takePending (allNotesOffPending))
        releaseAllNotes();

    // Grouped rendering needs the block to fit the recording capacity, as renderFront cuts longer
    // ones short, and voiceList to match the framework's voices in number. Otherwise each voice
    // renders completely by itself.
    if (! ladderLanes || numSamples > MixerOutput::capacity || voiceList.size() != (size_t) voices.size())
    {
        for (auto* v : voices)
            v->renderNextBlock (buffer, startSample, numSamples);
        return;
    }
    // Each voice's followers load while the voice before it renders: voices' states lie far
    // apart, so their misses would otherwise come one voice at a time.
    for (size_t i = 0; i < voiceList.size(); ++i)
    {
        if (i + 1 < voiceList.size())
            voiceList[i + 1]->voice.prefetchParameterWork();
        voiceList[i]->voice.renderFront (numSamples);
    }
    // Must run after every voice has recorded its front part and before addRecordedBlock, which
    // finishes the deferred block from the filtered results.
    runFilterPaths();
    for (auto* v : voiceList)
        v->addRecordedBlock (buffer, startSample, numSamples);
}

namespace
{
// The recorded paths of one kind, four voices to an SSE register.
template <class Path, class Recorded>
void runTogether (const std::vector<SynthVoice*>& voices, Recorded recorded) noexcept
{
    // Voices without work take no place in the group. With a maxJobs of 4 and six busy paths, one
    // call processes four jobs and the call after the loop the remaining two.
    std::array<typename Path::Job, Path::maxJobs> group;
    int count = 0;
    for (auto* v : voices)
    {
        auto& path = recorded (v->voice.getRecordedOutput());
        if (! path.hasWork())
            continue;
        group[(size_t) count++] = path.job();
        if (count == (int) group.size())
        {
            Path::process (group.data(), count);
            count = 0;
        }
    }
    if (count > 0)
        Path::process (group.data(), count);
}
} // namespace

void Synthesiser::runFilterPaths() noexcept
{
    runTogether<dsp::FourPolePath> (voiceList, [] (MixerOutput& o) -> auto& { return o.getFourPole(); });
    runTogether<dsp::LadderPath> (voiceList, [] (MixerOutput& o) -> auto& { return o.getLadder(); });
    runTogether<dsp::TwoPolePath> (voiceList, [] (MixerOutput& o) -> auto& { return o.getTwoPole(); });
}

// Gates close and envelopes release whatever the key marks say, but the voices are not stopped:
// each goes to rest once it finds itself silent.
void Synthesiser::releaseAllNotes()
{
    // The keys of the previous channel never send their note-offs: nothing stays held.
    heldNotes.clear();
    for (auto* v : voiceList)
    {
        v->voice.setAllNotesOff();
        v->setKeyDown (false);
        v->releasedNote = 0;
    }
}

void Synthesiser::updateParameters (int numSamples)
{
    processParameterChangeQueue (numSamples);
    AudioProcessorBase::updateParameters (numSamples);

    const float depth = ppcLfoDepth.getValue();
    // The LFO moves once per call by the whole length, so all voices share one vibrato value for
    // that stretch.
    vibratoLfo.tick (numSamples);
    const float v = vibratoLfo.get_value() * (depth + vibratoPressure);
    // Adding a half before floor rounds to the nearest step on both sides of zero: 0.01 gives 655
    // and -0.01 gives -655.
    vibratoPitch = (int) std::floor ((double) (v * 65536.0f) + 0.5);

    for (auto* voice : voiceList)
        voice->voice.generator.setVibratoPitch (vibratoPitch);
}

void Synthesiser::keyboardModeCallback (KeyboardMode mode)
{
    const int p = (int) polyphonyFollower.getValue();
    if (p != polyphony)
    {
        // Going from 8 voices to 4 or from 4 to 8 both start at index 4, so voices newly brought
        // into use also begin at rest.
        const int first = juce::jmin (polyphony, p);
        polyphony = p;
        // Voices beyond a smaller polyphony fall silent at once.
        for (int i = juce::jmax (0, first); i < (int) voiceList.size(); ++i)
            voiceList[(size_t) i]->silence();
    }

    // Read before keyboardModeChanged, because the comparison further down needs the mode from
    // before the change.
    const KeyboardMode previous = keyboardMode;
    keyboardModeChanged (mode);

    for (auto* v : voiceList)
    {
        auto& voice = v->voice;
        v->keyboardMode = mode;

        // Only Duo reports the lowest held key as the current note; the other modes follow the
        // highest.
        const bool followHighest = mode != KeyboardMode::duo;
        if (followHighest != voice.followHighestNote)
        {
            voice.followHighestNote = followHighest;
            voice.keyboard.setSingleNote (followHighest);
            // With keys held the last key event is a press or none, so this only retargets the glides.
            if (voice.keyboard.getHeldCount() > 0)
                voice.handleKeyboardEvent (false);
        }
        voice.isPolyMode = mode == KeyboardMode::poly;
        voice.isLegatoMode = mode == KeyboardMode::legato;
    }

    // The settings above are refreshed even for an unchanged mode, as after a polyphony change,
    // but held notes are converted only when the mode really differs.
    if (mode == previous)
        return;

    for (auto* v : voiceList)
    {
        auto& voice = v->voice;
        if (mode == KeyboardMode::poly)
        {
            // Each voice keeps exactly the note it plays.
            if (voice.currentNote >= 0)
            {
                // A voice coming from a mode with several keys held may have a longer stack, so it
                // is emptied before its one note goes back in.
                voice.keyboard.clear();
                voice.keyboard.note_on (voice.currentNote);
            }
        }
        else if (v != lastAllocatedVoice)
        {
            // Outside poly only the last allocated voice plays on; the others are released so that
            // no second voice keeps holding notes.
            voice.setAllNotesOff();
        }
    }
}

void Synthesiser::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (property != Constants::StateNodes::ActiveMIDIChannel)
        return;

    const int channel = (int) tree[property];
    // The exchange stores the new channel and compares it with the old in one step. Writing the
    // same channel again releases nothing.
    if (activeMidiChannel.exchange (channel) != channel)
        allNotesOffPending.exchange (true);
}
