/*
 * Turns a voice's mixer, filter and amplifier parameters into settings for the MixerStage core and
 * drives it one sub-block at a time. Modulated parameters act through the setters bound in
 * bindFollowers, while switches raise a flag that applySwitches consumes at the start of
 * processSubBlock. Cutoff modulation is split in two: updateCutoffModulation turns depths into
 * octave amounts when a setting changes, and processSubBlock multiplies those amounts by the
 * current sources. The velocity stored at note-on is shared by the setters that depend on it.
 */
#include "engine/stages/KV_MixerStage.h"

#include "engine/parameters/ParameterIDs.h"
#include "engine/parameters/PendingFlag.h"
#include "engine/parameters/XModParameterTable.h"
#include "engine/stages/EffectStageBase.h"

#include <cmath>

namespace
{
namespace ID = ParameterIDs;

constexpr int rateMultiplier = 1;
constexpr float keyboardPivot = 322218.65625f; // MIDI note 59 in 16.16 octaves

// The id must be in the table, because the lookup result is dereferenced without a check.
const XModSetting& setting (const juce::String& id) { return *XModParameterTable::find (id); }
int rounded (float v) noexcept { return (int) std::lround (v); }
} // namespace

KV_MixerStage::KV_MixerStage (juce::AudioProcessorValueTreeState& tree, float, vaxo::TimeUnit& t, MacroManager& registry)
    : XModdedProcessor (tree, 48000.0f, t, registry, patchManagerOwning (tree)),
      cutoff (t, setting (ID::VCFFreq)),
      resonance (t, setting (ID::VCFResonance)),
      noiseAmp (t, setting (ID::NoiseAmp)),
      vco1Amp (t, setting (ID::VCO1Amp)),
      vco2Amp (t, setting (ID::VCO2Amp)),
      subAmp (t, setting (ID::SubOscAmp)),
      vcaModAmount (t, setting (ID::VCAEnvDepth)),
      vcaGain (t, setting (ID::VCAGain)),
      keyboardTrack (t, setting (ID::KeyboardTracking)),
      lfoModDepth (t, setting (ID::VCFLfoModDepth)),
      envModDepth (t, setting (ID::VCFEnvModDepth)),
      highPassCutoff (t, setting (ID::HPFCutoff)),
      cutoffVelocity (t, setting (ID::VCFVelocity)),
      vcaVelocity (t, setting (ID::VCAVelocity))
{
    bindFollowers();
}

void KV_MixerStage::bindFollowers()
{
    auto xmod = [this] (XModParameter& p, std::function<void (float)> setter, const juce::String& id)
    { initialiseXModParameter (p, std::move (setter), id, rateMultiplier); };
    // Runs on the thread that changed the switch, so it just sets the atomic flag; slots and
    // filter type change later in applySwitches.
    auto onSwitch = [this] (float) { switchesChanged.store (true); };

    xmod (cutoff, [this] (float hz) { core.setCutoffTarget (std::min (hz, 0.5f * sampleRate)); }, ID::VCFFreq);
    xmod (resonance, [this] (float r) { core.setResonance (r); }, ID::VCFResonance);
    initialiseParameter (filterType, onSwitch, ID::VCFType);
    initialiseParameter (noiseRingMod, onSwitch, ID::NoiseRingMod);
    xmod (noiseAmp, [this] (float g) { core.setLevel (0, g); }, ID::NoiseAmp);
    initialiseParameter (vco1Shape, onSwitch, ID::VCO1Shape);
    xmod (vco1Amp, [this] (float g) { core.setLevel (1, g); }, ID::VCO1Amp);
    initialiseParameter (vco2Shape, onSwitch, ID::VCO2Shape);
    xmod (vco2Amp, [this] (float g) { core.setLevel (2, g); }, ID::VCO2Amp);
    initialiseParameter (subShape, onSwitch, ID::SubOscShape);
    xmod (subAmp, [this] (float g) { core.setLevel (3, g); }, ID::SubOscAmp);
    initialiseParameter (vcaModSource, [this] (float)
                         {
                             switchesChanged.store (true);
                             if (onModulationSourceChange)
                                 onModulationSourceChange();
                         },
                         ID::VCAModSource);
    xmod (vcaModAmount, [this] (float) { updateVcaAmount(); }, ID::VCAEnvDepth);
    xmod (vcaGain, [this] (float g)
          {
              core.setVcaGain (g);
              updateVcaAmount();
          },
          ID::VCAGain);
    xmod (keyboardTrack, [this] (float) { updateCutoffModulation(); }, ID::KeyboardTracking);
    xmod (lfoModDepth, [this] (float) { updateCutoffModulation(); }, ID::VCFLfoModDepth);
    xmod (envModDepth, [this] (float) { updateCutoffModulation(); }, ID::VCFEnvModDepth);
    initialiseParameter (keyboardTrackSwitch, onSwitch, ID::KeyboardTrackSwitch);
    initialiseParameter (lfoModSource, onSwitch, ID::VCFLfoModSource);
    initialiseParameter (envModSource, onSwitch, ID::VCFEnvModSource);
    xmod (highPassCutoff, [this] (float hz) { core.setHighPassCutoff (hz); }, ID::HPFCutoff);
    // Zero at full velocity and lower below it: v = 0.5 at velocity 0.5 gives 3 * 0.5 * -0.5 =
    // -0.75 octaves. noteOn repeats this formula and the next one, so they must change together.
    xmod (cutoffVelocity, [this] (float v) { core.setVelocityOffset (3.0f * v * (velocity - 1.0f)); }, ID::VCFVelocity);
    // Blends between 1 and the squared velocity: v = 1 at velocity 0.5 gives 0.25. With v = 0 the
    // gain is 1 and the flag is false, so the amplifier skips the multiplication.
    xmod (vcaVelocity, [this] (float v) { core.setVelocityGain ((velocity * velocity - 1.0f) * v + 1.0f, v != 0.0f); },
          ID::VCAVelocity);
    // The modulation source re-evaluates whether the voice sounds on its own.
    ignoreRepeatedValuesExcept ({ &ID::VCAModSource });
}

void KV_MixerStage::setSampleRate (float fs)
{
    core.setSampleRate (fs);
    XModdedProcessor::setSampleRate (fs);
    core.setCutoffTarget (std::min (cutoff.getValue(), 0.5f * fs));
    // The core keeps a copy already clipped to the old rate's limit, so after a move to a higher
    // rate the parameter's full value has to be sent again.
    core.setHighPassCutoff (highPassCutoff.getValue());
}

void KV_MixerStage::setBuffers (WorkBufferBank& bank)
{
    XModdedProcessor::setBuffers (bank);
    core.setBuffers (bank);
    // The core has just gone back to its default slots, so the flag is forced to make
    // applySwitches write the parameters' choices again.
    switchesChanged.store (true);
    applySwitches();
}

void KV_MixerStage::setAftertouchPressure (float pressure)
{
    XModdedProcessor::setAftertouchPressure (pressure);
    updateCutoffModulation();
}

void KV_MixerStage::noteOn (int note, float v)
{
    // Stored first, because updateVcaAmount below reads it.
    velocity = v;
    const float vcaVel = vcaVelocity.getValue();
    core.setVelocityGain ((v * v - 1.0f) * vcaVel + 1.0f, vcaVel != 0.0f);
    core.setVelocityOffset (3.0f * cutoffVelocity.getValue() * (v - 1.0f));
    updateVcaAmount();
    XModdedProcessor::noteOn (note, v);
}

void KV_MixerStage::setCutoffAftertouchAmount (float amount) noexcept
{
    cutoffAftertouchAmount = amount;
    updateCutoffModulation();
}

void KV_MixerStage::setModulationAftertouchAmount (float amount) noexcept
{
    modulationAftertouchAmount = amount;
    updateCutoffModulation();
}

void KV_MixerStage::setEnvelopeVelocityTerm (float term) noexcept
{
    envelopeVelocityTerm = term;
    updateCutoffModulation();
}

void KV_MixerStage::setVcaModulationVelocitySensitivity (float sensitivity) noexcept
{
    vcaModulationVelocitySensitivity = sensitivity;
    updateVcaAmount();
}

void KV_MixerStage::updateVcaAmount() noexcept
{
    const float s = vcaModulationVelocitySensitivity;
    // Sensitivity 0 leaves the depth as it is; sensitivity 1 scales it by the squared velocity, so
    // velocity 0.5 gives a quarter of it.
    core.setVcaAmount (((velocity * velocity - 1.0f) * s + 1.0f) * vcaModAmount.getValue());
}

void KV_MixerStage::updateCutoffModulation() noexcept
{
    const double k = keyboardTrack.getValue();
    // With the switch on, the amount multiplies a 16.16 pitch difference, hence the division: k =
    // 1 follows the keyboard octave for octave. With it off, k = 1 means 19/12 octaves per unit of
    // the audio-rate follow signal.
    amountK = (float) (keyboardSwitchOn ? k / 65536.0 : k * 19.0 / 12.0);
    // Aftertouch adds to the depth before scaling. At a total depth of 1, one unit of the source
    // moves the cutoff by 4 octaves for sample-and-hold and by 19 semitones for the sine.
    amountL = (float) (((double) lfoModDepth.getValue() + (double) channelPressure * modulationAftertouchAmount)
                       * (lfoSourceOn ? 4.0 : 19.0 / 12.0));
    amountE = (float) (7.5 * ((double) envModDepth.getValue() + envelopeVelocityTerm));
    amountPa = (float) (7.5 * cutoffAftertouchAmount);
    const bool any = amountK != 0.0f || amountL != 0.0f || amountE != 0.0f || amountPa != 0.0f;
    // -1 makes processSubBlock refresh the exponent in every sub-block. 1 lets it run once more,
    // so that an exponent of zero reaches the core; the count then stays at 0 and the work is
    // skipped.
    modulationCountdown = any ? -1 : 1;
}

bool KV_MixerStage::mayMix (int channel) noexcept
{
    // The order must match the core's channel numbers; channel is an unchecked index from 0 to 3.
    XModParameter* const levelFollowers[] { &noiseAmp, &vco1Amp, &vco2Amp, &subAmp };
    auto& level = *levelFollowers[channel];
    return core.isLevelOpen (channel) || level.getLfo().isActive() || level.getEnvelope().isActive();
}

void KV_MixerStage::applySwitches() noexcept
{
    if (! takePending (switchesChanged))
        return;
    core.selectFilterType (rounded (filterType.getValue()));
    core.setChannel1Noise (rounded (noiseRingMod.getValue()) == 1);
    core.setSourceSlot (1, rounded (vco1Shape.getValue()) == 0 ? 3 : 2);
    core.setSourceSlot (2, rounded (vco2Shape.getValue()) == 0 ? 5 : 4);
    core.setSourceSlot (3, rounded (subShape.getValue()) == 0 ? 7 : 6);
    core.setVcaEnvelopeSlot ((int) vcaModSource.getValue() == 0 ? MixerStage::arSlot : MixerStage::adsrSlot);
    keyboardSwitchOn = keyboardTrackSwitch.getValue() != 0.0f;
    lfoSourceOn = lfoModSource.getValue() != 0.0f;
    envSourceOn = envModSource.getValue() != 0.0f;
    // The switch flags above select the scale factors, so the amounts are recomputed after them.
    updateCutoffModulation();
    updateVcaAmount();
}

void KV_MixerStage::processSubBlock (int n, const Modulation& mod) noexcept
{
    applySwitches();
    if (modulationCountdown != 0)
    {
        const auto& bank = *workBuffers;
        const float s = lfoSourceOn ? mod.sampleHoldOutput : mod.lfoSine;
        // The envelope counts by its last sample in the sub-block, so n must be at least 1.
        const float e = bank[(size_t) (envSourceOn ? MixerStage::adsrSlot : MixerStage::arSlot)][(size_t) (n - 1)];
        float x = amountL * s + amountE * e + amountPa * mod.aftertouch;
        // Note 59 adds nothing; with k = 1, note 71 lies 65536 above the pivot and adds one
        // octave.
        if (keyboardSwitchOn)
            x += amountK * ((float) mod.keyboardPitch - keyboardPivot);
        core.setModulationExponent (x);
        if (modulationCountdown > 0)
            --modulationCountdown;
    }
    core.setAudioRateTracking (! keyboardSwitchOn && amountK != 0.0f ? amountK : 0.0f);
    core.process (n);
}
