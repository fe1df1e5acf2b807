/*
 * Turns the tuning, vintage drift, FM, PWM and aftertouch of one voice into integer pitches and
 * pulse widths for the generator core. Parameter setters recompute cached tunes and scales;
 * updateModulation then applies flagged settings, follows the source switches and multiplies the
 * scales by the current modulation values. render comes after it and relies on the countdowns it
 * leaves, which decide between the block and the per-sample form. Countdowns also spare work: a
 * modulation term whose scale is zero is written once more and then left alone.
 */
#include "engine/stages/KV_GeneratorStage.h"

#include "engine/parameters/ParameterIDs.h"
#include "engine/parameters/PendingFlag.h"
#include "engine/parameters/XModParameterTable.h"
#include "engine/stages/EffectStageBase.h"

#include <cmath>

namespace
{
namespace ID = ParameterIDs;

constexpr float sineScale = 32768.0f;              // 6 semitones
constexpr float squareScale = 65536.0f;            // 12 semitones
constexpr float sampleHoldScale = 103765.3359375f; // 19 semitones
constexpr float envelopeScale = 491520.0f;         // 90 semitones
constexpr int rateMultiplier = 2;

// The id has to be one the table holds, as the result is dereferenced at once.
const XModSetting& setting (const juce::String& id) { return *XModParameterTable::find (id); }

// Converts semitones to the core's pitch unit, rounded to the nearest step. One semitone is 5461
// steps, so 12 semitones give 65532, four steps short of the 65536 of an exact octave.
int32_t toPitch (float semitones) noexcept
{
    return (int32_t) std::floor ((double) (semitones * 5461.0f) + 0.5);
}

// -1 keeps a term updating every sub-block; 1 updates it once more.
void countDown (int32_t& count) noexcept
{
    if (count > 0)
        --count;
}

const juce::String& pick (int vco, const juce::String& first, const juce::String& second) { return vco == 0 ? first : second; }
} // namespace

KV_GeneratorStage::VCO::VCO (vaxo::TimeUnit& t, int i)
    : coarse (t, setting (pick (i, ID::VCO1FreqCoarse, ID::VCO2FreqCoarse))),
      fine (t, setting (pick (i, ID::VCO1FreqFine, ID::VCO2FreqFine))),
      fmLfoDepth (t, setting (pick (i, ID::VCO1FmLfoDepth, ID::VCO2FmLfoDepth))),
      fmEnvDepth (t, setting (pick (i, ID::VCO1FmEnvDepth, ID::VCO2FmEnvDepth))),
      pulseWidth (t, setting (pick (i, ID::VCO1PulseWidth, ID::VCO2PulseWidth))),
      pwmDepth (t, setting (pick (i, ID::VCO1PulseWidthModDepth, ID::VCO2PulseWidthModDepth)))
{
    coarse.clamp = false;
}

KV_GeneratorStage::KV_GeneratorStage (juce::AudioProcessorValueTreeState& tree, MacroManager& registry, float,
                                      vaxo::TimeUnit& timeUnit, VintageMod& v)
    : XModdedProcessor (tree, 48000.0f, timeUnit, registry, patchManagerOwning (tree)),
      vcos { VCO (timeUnit, 0), VCO (timeUnit, 1) },
      subCoarse (timeUnit, setting (ID::SubOscFreqCoarse)),
      subFine (timeUnit, setting (ID::SubOscFreqFine)),
      vintage (v)
{
    subCoarse.clamp = false;
    updateVco1Tune();
    updateVco2Tune();
    updateSubTune();
    core.request_pulse_width (0);
    core.request_pulse_width (1);
    bindFollowers();
}

KV_GeneratorStage::~KV_GeneratorStage()
{
    // The vintage object is held by reference and used here, so it has to outlive this stage.
    vintage.amount.removeListener (this);
}

void KV_GeneratorStage::bindFollowers()
{
    auto& [v1, v2] = vcos;
    auto xmod = [this] (XModParameter& p, std::function<void (float)> setter, const juce::String& id)
    { initialiseXModParameter (p, std::move (setter), id, rateMultiplier); };

    xmod (v1.coarse, [this] (float) { updateVco1Tune(); }, ID::VCO1FreqCoarse);
    xmod (v2.coarse, [this] (float) { updateVco2Tune(); }, ID::VCO2FreqCoarse);
    xmod (v1.fine, [this] (float) { updateVco1Tune(); }, ID::VCO1FreqFine);
    xmod (v2.fine, [this] (float) { updateVco2Tune(); }, ID::VCO2FreqFine);
    for (int i = 0; i < 2; ++i)
        xmod (vcos[(size_t) i].pulseWidth, [this, i] (float w)
              {
                  // The parameter is a distance from one half: 0 gives a base of 0.5, and 0.4
                  // gives 0.1.
                  core._pw_base[(size_t) i] = 0.5f - w;
                  core.request_pulse_width (i);
              },
              pick (i, ID::VCO1PulseWidth, ID::VCO2PulseWidth));
    for (int i = 0; i < 2; ++i)
        xmod (vcos[(size_t) i].pwmDepth, [this, i] (float) { updatePwmScale (i); },
              pick (i, ID::VCO1PulseWidthModDepth, ID::VCO2PulseWidthModDepth));
    // Source and shape switches get no setter; followSwitches compares their values in each
    // sub-block and rebuilds the scales there.
    initialiseParameter (v1.pwmSource, {}, ID::VCO1PulseWidthModSource);
    initialiseParameter (v2.pwmSource, {}, ID::VCO2PulseWidthModSource);
    for (int i = 0; i < 2; ++i)
    {
        auto& vco = vcos[(size_t) i];
        xmod (vco.fmLfoDepth, [this, i] (float) { updateFmScales (i); }, pick (i, ID::VCO1FmLfoDepth, ID::VCO2FmLfoDepth));
        xmod (vco.fmEnvDepth, [this, i] (float) { updateFmScales (i); }, pick (i, ID::VCO1FmEnvDepth, ID::VCO2FmEnvDepth));
        initialiseParameter (vco.fmLfoShape, {}, pick (i, ID::VCO1FmLfoShape, ID::VCO2FmLfoShape));
        initialiseParameter (vco.fmEnvSource, {}, pick (i, ID::VCO1FmEnvSource, ID::VCO2FmEnvSource));
    }
    xmod (subCoarse, [this] (float) { updateSubTune(); }, ID::SubOscFreqCoarse);
    xmod (subFine, [this] (float) { updateSubTune(); }, ID::SubOscFreqFine);
    initialiseParameter (sync, [this] (float s) { core._sync_on.store (s != 0.0f); }, ID::VCOSync);
    initialiseParameter (noiseType, [this] (float t) { core.noise().set_noise_type ((int) t); }, ID::NoiseType);
    initialiseParameter (lfoMode, [this] (float m)
                         {
                             // The value is stored before the flag is raised, so whoever takes the
                             // flag finds the new value. The reference pitch below keeps the same
                             // order.
                             lfoModeRequest.store (m != 0.0f);
                             lfoModePending.store (true);
                         },
                         ID::VCOLfoMode);
    initialiseParameter (referenceTuning, [this] (float a)
                         {
                             // The fraction is dropped: 442.7 becomes 442.
                             referenceRequest.store (std::trunc (a));
                             referencePending.store (true);
                         },
                         ID::GlobalA440);
    ignoreRepeatedValuesExcept ({});
}

void KV_GeneratorStage::setSampleRate (float oscillatorRate)
{
    core.setSampleRate (oscillatorRate);
    XModdedProcessor::setSampleRate (oscillatorRate);
}

void KV_GeneratorStage::setBuffers (WorkBufferBank& bank)
{
    XModdedProcessor::setBuffers (bank);
    core.setBuffers (bank);
}

void KV_GeneratorStage::valueChanged (KV_Value<float>* value)
{
    if (value == nullptr || value->getName() != "Vintage")
        return;
    vintagePending.store (true);
}

void KV_GeneratorStage::setKeyboardPitches (int32_t vco1, int32_t vco2) noexcept
{
    core._vco1_note = vco1;
    core._vco2_note = vco2;
    core.update_all_pitches();
}

void KV_GeneratorStage::setVibratoPitch (int32_t offset) noexcept
{
    // An unchanged offset returns early and saves recomputing the pitches.
    if (offset == core._vibrato_pitch)
        return;
    core._vibrato_pitch = offset;
    core.update_all_pitches();
}

void KV_GeneratorStage::setVco2AftertouchPitchAmount (float amount) noexcept
{
    vcos[1]._at_pitch_amount = amount;
    updateVco2Tune();
}

void KV_GeneratorStage::setVco2AftertouchPressure (float pressure) noexcept
{
    channelPressure = pressure;
    updateVco2Tune();
}

void KV_GeneratorStage::setVcoFmAftertouchAmount (int vco, float amount) noexcept
{
    vcos[(size_t) vco]._at_fm_amount = amount;
    // Goes through the pressure setter with the stored pressure, so that a new amount takes effect
    // at once and not only at the next pressure message.
    setVcoFmAftertouchPressure (vco, channelPressure);
}

void KV_GeneratorStage::setVcoFmAftertouchPressure (int vco, float pressure) noexcept
{
    // The stored pressure is shared with VCO2's pitch aftertouch, but only this oscillator's FM is
    // refreshed here. The pitch picks it up at the next updateVco2Tune.
    channelPressure = pressure;
    auto& v = vcos[(size_t) vco];
    v._at_fm_term = pressure * v._at_fm_amount;
    updateFmScales (vco);
}

void KV_GeneratorStage::updateVco1Tune() noexcept
{
    auto& v = vcos[0];
    const float b = vintage.getVco1ScaleError();
    // The scale error b stretches the tuning around the pivot note: the sum t becomes t + b * (t -
    // pivot), so a sum equal to the pivot stays put. With b = 0.01, t = 12 and pivot 2 the result
    // is 12.1 semitones.
    const float semitones = (1.0f + b) * (v.coarse.getValue() + v.fine.getValue() + vintage.getVco1Detune())
                            - b * vintage.getPivotNote1();
    core._vco1_tune = toPitch (semitones);
    core.compute_and_update_vco_1_final_pitch();
}

void KV_GeneratorStage::updateVco2Tune() noexcept
{
    auto& v = vcos[1];
    const float b = vintage.getVco2ScaleError();
    // Aftertouch is added after the stretch, so the scale error does not touch it. Pressure 0.5
    // with amount 0.5 raises the pitch by 9 semitones.
    const float semitones = (1.0f + b) * (v.coarse.getValue() + v.fine.getValue() + vintage.getVco2Detune())
                            - b * vintage.getPivotNote2() + 36.0f * channelPressure * v._at_pitch_amount;
    core._vco2_tune = toPitch (semitones);
    // The tune enters through the pitch sum, so the sum is renewed before the final pitch.
    core.update_vco_2_pitch_sum();
    core.compute_and_update_vco_2_final_pitch();
}

void KV_GeneratorStage::updateSubTune() noexcept
{
    // The sub-oscillator has drift but no scale error. Drift 0.1 at vintage amount 0.5 with coarse
    // -12 and fine 0 gives -11.95 semitones.
    const float semitones = vintage.subOscDrift * vintage.amount.getValue() + subCoarse.getValue() + subFine.getValue();
    core._sub_tune = toPitch (semitones);
    core.compute_and_update_vco_3_final_pitch();
}

void KV_GeneratorStage::updateFmScales (int i) noexcept
{
    auto& v = vcos[(size_t) i];
    // With the shape switch off the oscillators differ: VCO1 follows the LFO square, VCO2 the
    // sample and hold. A VCO1 depth of 0.5 plus an aftertouch term of 0.1 on the sine gives 0.6 *
    // 32768, a peak of 3.6 semitones.
    const float lfoScale = v.lfoShapeOn ? sineScale : (i == 0 ? squareScale : sampleHoldScale);
    const float envScale = v.envSourceOn ? sampleHoldScale : envelopeScale;
    v._lfo_fm_scale = (v.fmLfoDepth.getValue() + v._at_fm_term) * lfoScale;
    v._env_fm_scale = v.fmEnvDepth.getValue() * envScale;
    if (i == 0)
    {
        // Both VCO1 terms end in one core value and share a countdown. When both scales are zero,
        // 1 makes updateModulation write that zero a last time; without it the previous FM offset
        // would stay in the pitch.
        v._fm_countdown = (v._lfo_fm_scale == 0.0f && v._env_fm_scale == 0.0f) ? 1 : -1;
    }
    else
    {
        // VCO2 keeps its two terms apart in the core, so each has its own countdown and can stop
        // alone.
        v._fm_countdown = v._lfo_fm_scale == 0.0f ? 1 : -1;
        v._env_fm_countdown = v._env_fm_scale == 0.0f ? 1 : -1;
    }
}

void KV_GeneratorStage::updatePwmScale (int i) noexcept
{
    auto& v = vcos[(size_t) i];
    // The LFO sine swings the width both ways by up to 0.3 of the depth, while the envelope moves
    // it one way by up to 0.8. Depth 0.5 on the envelope gives a scale of -0.4.
    v._pwm_scale = v.pwmDepth.getValue() * (v.pwmSourceOn ? 0.3f : -0.8f);
    if (v._pwm_scale == 0.0f)
    {
        // updateModulation passes over a zero scale, so the term is cleared here; otherwise the
        // last modulated width would remain.
        core._pwm_term[(size_t) i] = 0.0f;
        core.request_pulse_width (i);
    }
}

void KV_GeneratorStage::applyPendingSettings() noexcept
{
    // A new reference moves every pitch, so it retunes the oscillators as drift does.
    bool retune = false;
    if (takePending (referencePending))
    {
        const float ref = referenceRequest.load();
        core.setReferenceFrequency (ref);
        // The core and the vintage drift both depend on the reference, so both get it before the
        // tunes are recomputed.
        vintage.setReferencePitch (ref);
        retune = true;
    }
    if (takePending (lfoModePending))
    {
        core._lfo_mode = lfoModeRequest.load();
        core.compute_and_update_vco_1_final_pitch();
    }
    if (takePending (vintagePending))
    {
        if (vintage.amount.getValue() == 0.0f)
            core._resync_pending = true;
        retune = true;
    }
    // One retune serves both a new reference and a new vintage amount when they arrive in the same
    // sub-block.
    if (retune)
    {
        updateVco1Tune();
        updateVco2Tune();
        updateSubTune();
    }
}

void KV_GeneratorStage::followSwitches() noexcept
{
    for (int i = 0; i < 2; ++i)
    {
        auto& v = vcos[(size_t) i];
        const bool shape = v.fmLfoShape.getValue() != 0.0f;
        const bool source = v.fmEnvSource.getValue() != 0.0f;
        const bool pwm = v.pwmSource.getValue() != 0.0f;
        if (shape != v.lfoShapeOn || source != v.envSourceOn)
        {
            // The remembered switches are updated first, because updateFmScales chooses its scales
            // from them.
            v.lfoShapeOn = shape;
            v.envSourceOn = source;
            updateFmScales (i);
        }
        if (pwm != v.pwmSourceOn)
        {
            v.pwmSourceOn = pwm;
            updatePwmScale (i);
        }
    }
}

bool KV_GeneratorStage::rendersPerSample() const noexcept
{
    // Has to be read after updateModulation: a depth just set to zero leaves the countdown at 1,
    // which that call brings to 0, so the block form already runs in the same sub-block.
    return vcos[1]._fm_countdown != 0 && ! vcos[1].lfoShapeOn;
}

void KV_GeneratorStage::updateModulation (int n, const Modulation& mod) noexcept
{
    applyPendingSettings();
    followSwitches();

    // One envelope value stands for the whole sub-block, its last sample. So n has to be at least
    // 1 and the envelope must already be in its slot; before setBuffers the value is 0.
    const float adsr = workBuffers != nullptr ? (*workBuffers)[adsrSlot][(size_t) (n - 1)] : 0.0f;
    for (int i = 0; i < 2; ++i)
    {
        auto& v = vcos[(size_t) i];
        if (v._pwm_scale != 0.0f)
        {
            core._pwm_term[(size_t) i] = v._pwm_scale * (v.pwmSourceOn ? mod.lfoSine : adsr);
            core.request_pulse_width (i);
        }
    }

    auto& v1 = vcos[0];
    if (v1._fm_countdown != 0)
    {
        const float lfo = v1.lfoShapeOn ? mod.lfoSine : mod.lfoSquare;
        const float env = v1.envSourceOn ? mod.sampleHoldOutput : adsr;
        // The sum of both terms is cut towards zero to a whole pitch step.
        core._vco1_fm = (int32_t) (lfo * v1._lfo_fm_scale + env * v1._env_fm_scale);
        core.compute_and_update_vco_1_final_pitch();
        countDown (v1._fm_countdown);
    }

    auto& v2 = vcos[1];
    if (v2._fm_countdown != 0)
    {
        // With the sample and hold as source, this sets the pitch from the last mix sample of the
        // previous sub-block; the per-sample form of render is then given the scale to follow the
        // mix itself.
        const float s = v2.lfoShapeOn ? mod.lfoSine : mod.sampleHoldLastMix;
        core._vco2_lfo_fm = (int32_t) (v2._lfo_fm_scale * s);
        core.compute_and_update_vco_2_final_pitch();
        countDown (v2._fm_countdown);
    }
    if (v2._env_fm_countdown != 0)
    {
        const float env = v2.envSourceOn ? mod.sampleHoldOutput : adsr;
        core._vco2_env_fm = (int32_t) (v2._env_fm_scale * env);
        // The envelope term is part of the pitch sum and needs it renewed, unlike the LFO term
        // above, which goes straight to the final pitch.
        core.update_vco_2_pitch_sum();
        core.compute_and_update_vco_2_final_pitch();
        countDown (v2._env_fm_countdown);
    }
}

void KV_GeneratorStage::render (int n, SampleHoldStage& sampleHold, MixerReads mixerReads) noexcept
{
    // The oscillators run at twice the voice rate: 64 voice samples need 128 oscillator samples.
    const int64_t m = 2 * (int64_t) n;
    core.start_rendering();
    sampleHold.prepareMix();
    // Noise is still needed when the mixer does not use it but the sample and hold does.
    core.set_readers (mixerReads.subOscillator, mixerReads.noise || sampleHold.readsNoise());
    if (rendersPerSample())
        core.render_per_sample (m, sampleHold, vcos[1]._lfo_fm_scale);
    else
        core.render_block (m, sampleHold);
}
