/*
 * Assembles one voice and keeps its settings current. Parameter callbacks leave glide times and
 * the octave shift in atomics for a later update, while bend, pressure and velocity go straight to
 * their targets. A patch change takes two steps: patchChanged raises a flag, and
 * servicePatchChange, on the audio thread, turns it into requests. The followers list keeps the
 * stages' entries in front and the voice's own behind, a split that the constructor records and
 * setSampleRate relies on.
 */
#include "engine/voice/MorvexVoice.h"

#include "engine/parameters/ParameterIDs.h"
#include "engine/parameters/PendingFlag.h"
#include "engine/stages/EffectStageBase.h"

#include <algorithm>
#include <cmath>

namespace
{
namespace ID = ParameterIDs;

// The stages' base rate until the voice is given the device's rate.
constexpr float placeholderRate = 48000.0f;
constexpr float maxVco2GlideSeconds = 4.5f;
} // namespace

MorvexVoice::MorvexVoice (int index, WorkBufferBank& bank, juce::AudioProcessorValueTreeState& tree,
                          vaxo::TimeUnit& tempoService, MacroManager& macroManager,
                          juce::SynthesiserVoice*& lastAllocatedVoice)
    : XModdedProcessor (tree, placeholderRate, tempoService, macroManager, patchManagerOwning (tree)),
      currentVoice (lastAllocatedVoice),
      vintage (index),
      generator (tree, macroManager, placeholderRate, tempoService, vintage),
      mixer (tree, placeholderRate, tempoService, macroManager),
      control (tree, index, placeholderRate, tempoService, macroManager),
      sampleHold (tree, placeholderRate, tempoService, macroManager),
      buffers (bank),
      voiceIndex (index)
{
    setBuffers (bank);

    // After a patch change the voice drops the ramps of its stages' followers with its own.
    for (AudioProcessorBase* s : std::initializer_list<AudioProcessorBase*> { &generator, &mixer, &control, &sampleHold })
        followers.insert (followers.end(), s->getFollowers().begin(), s->getFollowers().end());
    // Taken before bindVoiceParameters adds the voice's own followers, so the count marks where
    // the stages' followers end.
    stageFollowerCount = followers.size();

    adsrAutoRepeatValue = tree.getRawParameterValue (ID::ADSRAutoRepeat);
    arTriggerSourceValue = tree.getRawParameterValue (ID::AREnvTriggerSource);
    vcaModSourceValue = tree.getRawParameterValue (ID::VCAModSource);
    // The host parameter, not the tree's copy: the pedal sets it on the audio thread, and the
    // tree's copy follows only when the listeners hear of it, on the message thread.
    holdParameter = tree.getParameter (ID::Hold);
    for (auto* p : mixer.getXModParameters())
        if (p->getHostID() == ID::VCAGain)
            vcaGainFollower = p;
    jassert (adsrAutoRepeatValue != nullptr && arTriggerSourceValue != nullptr && vcaModSourceValue != nullptr
             && holdParameter != nullptr && vcaGainFollower != nullptr);

    // Must precede the loop below, which then also finds modulated followers among the voice's
    // own; its cast is unchecked and relies on isModulated being true for XModParameter objects
    // alone.
    bindVoiceParameters();
    for (auto* follower : followers)
        if (follower->isModulated())
            modulatedFollowers.push_back (static_cast<XModParameter*> (follower));

    for (XModdedProcessor* s : stages())
        s->noteOff();
    vintage.amount.addListener (&generator);
    control.settingsChanged = [this] { checkSelfTrigger(); };
    mixer.onModulationSourceChange = [this] { checkSelfTrigger(); };

    // Every follower delivers its value once, so the voice starts as the tree stands.
    AudioProcessorBase::updateParameters (0);
}

MorvexVoice::~MorvexVoice()
{
    // The stages are members and outlive this body, so their callbacks into the voice are cleared
    // before its members start to go.
    control.settingsChanged = nullptr;
    mixer.onModulationSourceChange = nullptr;
}

void MorvexVoice::bindVoiceParameters()
{
    initialiseParameter (portamento, [this] (float t) { setPortamento (t); }, ID::Portamento);
    macroRegistry.addParameter (&portamento);
    initialiseParameter (vco2Portamento, [this] (float t) { setVco2Portamento (t); }, ID::VCO2Portamento);
    macroRegistry.addParameter (&vco2Portamento);
    initialiseParameter (portamentoState, [this] (float s)
                         {
                             if (s == 1.0f)
                                 setPortamento (portamento.getValue());
                             else
                                 glide1TimeRequest.store (0.0f); // VCO1 arrives at the next update
                         },
                         ID::PortamentoState);
    initialiseParameter (ppcBendAmount, [this] (float b) { applyBend (b); }, ID::PPCBendAmount);
    initialiseParameter (bendRange, {}, ID::BendRange);
    initialiseParameter (octaveShift, [this] (float o)
                         {
                             // Rounds to a whole octave at 65536 pitch units each: 1.4 gives 65536
                             // and -0.6 gives -65536. The flag is stored second, so a reader that
                             // sees it also sees the new pitch.
                             octaveShiftPitch.store (std::floor (o + 0.5f) * 65536.0f);
                             pitchDirty.store (true);
                         },
                         ID::OctaveShift);

    registerPressureDestinations();
    registerVelocityDestinations();

    initialiseParameter (panSpread, {}, ID::PanSpread);
    macroRegistry.addParameter (&panSpread);
    initialiseParameter (panMode, {}, ID::PanMode);
    // A glide time or bend handed again re-aims a running glide or bend from where it is.
    ignoreRepeatedValuesExcept ({ &ID::Portamento, &ID::VCO2Portamento, &ID::PortamentoState, &ID::PPCBendAmount,
                                  &ID::PPCBendAftertouchAmount },
                                stageFollowerCount);
}

void MorvexVoice::setPortamento (float seconds)
{
    // While portamento is off a new time is not passed on; the switch's callback fetches it from
    // the follower when it turns on.
    if (portamentoState.getValue() == 0.0f)
        return;
    glide1TimeRequest.store (seconds);
    setVco2Portamento (vco2Portamento.getValue());
}

void MorvexVoice::setVco2Portamento (float seconds)
{
    // An offset of 2 s on a portamento target of 3 s gives 5 s, held to 4.5; a negative sum
    // becomes 0. The target is read, not the ramping value, so the result does not lag behind a
    // ramp.
    glide2TimeRequest.store (std::clamp (seconds + portamento.getTarget(), 0.0f, maxVco2GlideSeconds));
}

void MorvexVoice::applyBend (float padPosition)
{
    // Pressure adds to the pad before the range scales both: pad 0.5, pressure 0.5, amount 1 and
    // range 2 give 2. The sum is not limited here.
    const float total = padPosition + lastPressure * bendPressureAmount;
    bend.setTarget (total * bendRange.getValue());
}

// Each destination pairs a setter for its amount with one for the pressure. For the LFO and the
// bend the voice remembers both parts, and a change of either sends the combined result again.
void MorvexVoice::registerPressureDestinations()
{
    auto ramped = [] { return std::make_unique<RampedQueueableParameter>(); };

    aftertouchMapper.addDestination (
        ID::VCFAftertouchAmount, [this] (float a) { mixer.setCutoffAftertouchAmount (a); },
        [this] (float p) { mixer.setAftertouchPressure (p); },
        std::make_unique<XModParameter> (timeUnit, 100, 12, XModParameterType::exponential));
    aftertouchMapper.addDestination (
        ID::VCFModDepthAftertouchAmount, [this] (float a) { mixer.setModulationAftertouchAmount (a); },
        [this] (float p) { mixer.setAftertouchPressure (p); }, ramped());
    aftertouchMapper.addDestination (
        ID::VCO2FreqAftertouchAmount, [this] (float a) { generator.setVco2AftertouchPitchAmount (a); },
        [this] (float p) { generator.setVco2AftertouchPressure (p); }, ramped());
    aftertouchMapper.addDestination (
        ID::VCO1FMAftertouchAmount,
        [this] (float a) { generator.setVcoFmAftertouchAmount (0, a); },
        [this] (float p) { generator.setVcoFmAftertouchPressure (0, p); }, ramped());
    aftertouchMapper.addDestination (
        ID::VCO2FMAftertouchAmount,
        [this] (float a) { generator.setVcoFmAftertouchAmount (1, a); },
        [this] (float p) { generator.setVcoFmAftertouchPressure (1, p); }, ramped());
    aftertouchMapper.addDestination (
        ID::LFOAftertouchAmount,
        [this] (float a)
        {
            lfoPressureAmount = a;
            control.setLfoAftertouch (lfoPressureAmount, lfoPressure);
        },
        [this] (float p)
        {
            lfoPressure = p;
            control.setLfoAftertouch (lfoPressureAmount, lfoPressure);
        },
        std::make_unique<XModParameter> (timeUnit, 4, 1, XModParameterType::exponential));
    aftertouchMapper.addDestination (
        ID::PPCBendAftertouchAmount,
        [this] (float a)
        {
            // A changed amount re-aims the bend at once with the pressure held in lastPressure,
            // without waiting for the next pressure message.
            bendPressureAmount = a;
            applyBend (ppcBendAmount.getValue());
        },
        [this] (float p)
        {
            lastPressure = p;
            applyBend (ppcBendAmount.getValue());
        },
        ramped());

    const juce::String* amountIDs[] { &ID::Macro1AftertouchAmount, &ID::Macro2AftertouchAmount,
                                      &ID::Macro3AftertouchAmount, &ID::Macro4AftertouchAmount };
    for (int m = 0; m < 4; ++m)
    {
        auto& macro = control.getMacro (m);
        aftertouchMapper.addDestination (
            *amountIDs[m],
            [&macro] (float a)
            {
                if (a != macro.getPressureAmount())
                {
                    macro.setPressureAmount (a);
                    macro.updateOffsets();
                }
            },
            [&macro] (float p)
            {
                macro.setPressure (p);
                macro.updateOffsets();
            },
            ramped());
    }
}

void MorvexVoice::registerVelocityDestinations()
{
    velocityMapper.addDestination (
        ID::VCFEnvModVelocity,
        [this] (float a)
        {
            // Velocity 1 is neutral: with amount 0.4, velocity 2 gives a term of 1 and velocity 0
            // gives -1. An amount of 0 sets the term to 0 here, which matters because process then
            // skips the destination.
            envelopeVelocityAmount = a;
            mixer.setEnvelopeVelocityTerm ((noteVelocity - 1.0f) * a * 2.5f);
        },
        [this] (float v) { mixer.setEnvelopeVelocityTerm ((v - 1.0f) * envelopeVelocityAmount * 2.5f); },
        std::make_unique<RampedQueueableParameter>());

    // The order must match getMacro's indices, as the loop pairs them by position.
    const juce::String* amountIDs[] { &ID::Macro1Velocity, &ID::Macro2Velocity, &ID::Macro3Velocity,
                                      &ID::Macro4Velocity };
    for (int m = 0; m < 4; ++m)
    {
        auto& macro = control.getMacro (m);
        velocityMapper.addDestination (
            *amountIDs[m],
            [&macro] (float a)
            {
                if (a != macro.getVelocityAmount())
                {
                    macro.setVelocityAmount (a);
                    macro.updateOffsets();
                }
            },
            [&macro] (float v)
            {
                macro.setVelocity (v);
                macro.updateOffsets();
            },
            std::make_unique<RampedQueueableParameter>());
    }
}

// Runs when a control setting or the mixer's modulation source changes. It can raise isActive but
// never lowers it, so a voice that stops self-triggering has to be put to rest elsewhere. The
// ownerVoice test keeps a voice without an adapter from matching a holder that is still null.
void MorvexVoice::checkSelfTrigger()
{
    selfTriggering = adsrAutoRepeatValue->load() != 0.0f
                     && (arTriggerSourceValue->load() != 0.0f || (int) vcaModSourceValue->load() == 1);
    // The last-allocated voice keeps sounding without a key.
    if (selfTriggering && ownerVoice != nullptr && currentVoice == ownerVoice)
        isActive = true;
}

void MorvexVoice::patchChanged (KVJuce_UniversalPatchManager*)
{
    // The key-down mark belongs to the audio thread, so the next block looks at it.
    patchChangeRequest.store (true);
}

void MorvexVoice::servicePatchChange()
{
    if (! takePending (patchChangeRequest))
        return;
    // A held key returns before either request is raised, so the ramps run on. Without an adapter
    // the voice counts as having no key down.
    if (ownerVoice != nullptr && ownerVoice->isKeyDown())
        return; // a sounding voice glides to the new values
    deactivateRequest.store (true);
    killRampsRequest.store (true);
}

void MorvexVoice::setSampleRate (float fs)
{
    sampleRate = fs;
    // The stages' followers are left to the stages' own setSampleRate calls below, for the
    // generator's rate differs: 96000 at a device rate of 48000.
    for (size_t i = stageFollowerCount; i < followers.size(); ++i)
        followers[i]->setSampleRate (fs);

    control.setSampleRate (fs);
    generator.setSampleRate (2.0f * fs); // the oscillators run at twice the rate
    mixer.setSampleRate (fs);
    sampleHold.setSampleRate (fs);
    glide1.setSampleRate (fs);
    glide2.setSampleRate (fs);
    pan.setSampleRate (fs);
    bend.setSampleRate (fs);
}

void MorvexVoice::setBuffers (WorkBufferBank& bank)
{
    bindBuffers (bank);
    // Zeroing is a separate step because the bank is shared: it wipes what other voices have left
    // there, whereas bindBuffers restarts only this voice.
    clearSharedBuffers (bank);
}

void MorvexVoice::bindBuffers (WorkBufferBank& bank)
{
    // The base version is named because the plain call would reach the override in this class,
    // which calls bindBuffers, and recurse without end.
    AudioProcessorBase::setBuffers (bank);
    control.setBuffers (bank);
    generator.setBuffers (bank);
    mixer.setBuffers (bank);
    sampleHold.setBuffers (bank);

    control.resetEnvelopes();
    sampleHold.getCore().clearHeld();
    generator.getCore().noise().clear_buffers();
    mixer.getCore().clearState();
}

void MorvexVoice::clearSharedBuffers (WorkBufferBank& bank) noexcept
{
    constexpr size_t half = 4096;
    for (int slot : { 2, 3, 4, 5, 6, 7, 11, 12 })
        std::fill_n (bank[(size_t) slot].begin(), half, 0.0f);
    for (int slot : { 8, SampleHoldStage::mixSlot })
        bank[(size_t) slot].fill (0.0f);
    for (int slot : MixerStage::clearedSlots)
        bank[(size_t) slot].fill (0.0f);
}

void MorvexVoice::setGlideThresholdExponent (double exponent)
{
    // Exponent 3 gives 0.001 and 4 gives 0.0001; both glides share one level.
    const auto level = (float) std::pow (10.0, -exponent);
    glide1.setThresholdLevel (level);
    glide2.setThresholdLevel (level);
}

void MorvexVoice::setKeyPressure (float pressure)
{
    // Stored before the mapper runs, which skips amounts of 0: when the bend amount later leaves
    // 0, its callback still finds the present pressure.
    lastPressure = pressure;
    aftertouchMapper.process (pressure);
}

void MorvexVoice::releaseStageEnvelopes()
{
    // Only the stages are told; the keyboard and isActive stay as they are.
    for (XModdedProcessor* s : stages())
        s->noteOff();
}
