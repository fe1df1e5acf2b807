/*
 * Turns separate pitch terms into limited oscillator pitches and renders three oscillators and
 * noise into work buffers, per block or per sample. Pitch changes go to the oscillators at once,
 * while pulse widths and the sync alignment wait for start_rendering, which therefore comes before
 * the rendering of a sub-block. The sync switch chooses between running the second oscillator as a
 * synced pair and running its slave alone.
 */
#include "engine/stages/GeneratorStage.h"

#include "engine/dsp/SawWavetable.h"
#include "engine/dsp/SyncStepTable.h"

#include <algorithm>

namespace
{
// Views a slot's float memory as 16-bit samples, so such a slot must not be read as floats while
// it holds oscillator output.
int16_t* sixteenBit (WorkBufferBank& bank, int slot) { return reinterpret_cast<int16_t*> (bank[(size_t) slot].data()); }
} // namespace

GeneratorStage::GeneratorStage()
{
    const auto* saw = dsp::SawWavetable::get().data();
    _osc1.set_wavetable (saw);
    _osc2.set_tables (saw, dsp::SyncStepTable::get().data());
    _osc3.set_wavetable (saw);
    setSampleRate (_sample_freq);
}

void GeneratorStage::setSampleRate (float oscillatorRate)
{
    // Stored first, because the maximum pitch computed in the next call depends on it.
    _sample_freq = oscillatorRate;
    setReferenceFrequency (_ref_freq);
    _noise.set_sample_freq (oscillatorRate);
}

void GeneratorStage::setReferenceFrequency (float hertz) noexcept
{
    _ref_freq = hertz;
    _max_pitch = dsp::osc_pitch::compute_max_pitch (_sample_freq, _ref_freq);
    _osc1.set_max_pitch (_max_pitch);
    _osc2.set_max_pitch (_max_pitch);
    _osc3.set_max_pitch (_max_pitch);
}

void GeneratorStage::setBuffers (WorkBufferBank& bank) noexcept
{
    _noise_out = bank[noiseSlot].data();
    _saw1_out = sixteenBit (bank, saw1Slot);
    _pulse1_out = sixteenBit (bank, pulse1Slot);
    _saw2_out = sixteenBit (bank, saw2Slot);
    _pulse2_out = sixteenBit (bank, pulse2Slot);
    _sub_saw_out = sixteenBit (bank, subSawSlot);
    _sub_square_out = sixteenBit (bank, subSquareSlot);
}

int32_t GeneratorStage::limited (int64_t pitch, int32_t max_pitch) noexcept
{
    // The sum arrives in 64 bits so that it is limited before it is narrowed and cannot wrap. The
    // limit itself is excluded: with a maximum of 1000, a sum of 1500 becomes 999.
    return (int32_t) std::clamp<int64_t> (pitch, INT32_MIN, (int64_t) max_pitch - 1);
}

void GeneratorStage::compute_and_update_vco_1_final_pitch() noexcept
{
    // LFO mode drops only the key's pitch; tuning, modulation and vibrato still apply.
    const int64_t note = _lfo_mode ? 0 : _vco1_note;
    const int32_t p1 = limited (note + _vco1_tune + _vco1_fm + _vibrato_pitch, _max_pitch);
    _osc1.set_pitch (p1);
    // The sync master inside the second oscillator has to run at the first one's pitch, or the
    // resets would drift from it.
    _osc2.set_master_pitch (p1);
}

void GeneratorStage::compute_and_update_vco_2_final_pitch() noexcept
{
    // Uses the stored sum, so after a change to one of its terms update_vco_2_pitch_sum must run
    // first.
    _osc2.set_pitch (limited ((int64_t) _vco2_pitch_sum + _vco2_lfo_fm, _max_pitch));
}

void GeneratorStage::compute_and_update_vco_3_final_pitch() noexcept
{
    // Follows the first oscillator's key even in LFO mode, but not its tuning or modulation.
    _osc3.set_pitch (limited ((int64_t) _vco1_note + _sub_tune + _vibrato_pitch, _max_pitch));
}

void GeneratorStage::update_all_pitches() noexcept
{
    compute_and_update_vco_1_final_pitch();
    compute_and_update_vco_3_final_pitch();
    update_vco_2_pitch_sum();
    compute_and_update_vco_2_final_pitch();
}

void GeneratorStage::request_pulse_width (int vco) noexcept
{
    const auto i = (size_t) vco;
    // Base 0.5 with term 0 gives 0.499; base 0.25 with term -0.5 gives -0.25, raised to 0.01.
    const float w = std::max (std::min (_pw_base[i] + _pwm_term[i], 0.499f), 0.01f);
    _pw_request[i] = Osc::PulseWidth::from_fraction (w);
    _pw_pending[i] = true;
}

void GeneratorStage::start_rendering() noexcept
{
    // A request the oscillator does not accept yet stays pending and is tried again at the next
    // call; a newer request replaces it.
    if (_pw_pending[0])
        _pw_pending[0] = ! _osc1.apply_pulse_width (_pw_request[0]);
    if (_pw_pending[1])
        _pw_pending[1] = ! _osc2.slave().apply_pulse_width (_pw_request[1]);
    // With sync off the alignment stays pending until sync is on.
    if (_sync_on.load (std::memory_order_relaxed) && _resync_pending)
    {
        _osc2.align (_osc1.normalised_phase());
        _resync_pending = false;
    }
}

void GeneratorStage::set_readers (bool subOscillatorRead, bool noiseRead) noexcept
{
    if (noiseRead && ! _noise_read)
        _noise.clear_buffers();
    _sub_read = subOscillatorRead;
    _noise_read = noiseRead;
}

void GeneratorStage::render_block (int64_t m, SampleHoldStage& sampleHold) noexcept
{
    _osc1.process_block (_saw1_out, _pulse1_out, m);
    if (_sync_on.load (std::memory_order_relaxed))
        _osc2.process_block (_saw2_out, _pulse2_out, m);
    else
        _osc2.slave().process_block (_saw2_out, _pulse2_out, m);
    if (_sub_read)
        _osc3.process_block (_sub_saw_out, _sub_square_out, m);
    else
        _osc3.skip (m);
    if (_noise_read)
        _noise.process_block (_noise_out, m);
    sampleHold.mixBlock (m);
}

void GeneratorStage::sample_at (int64_t i) noexcept
{
    _osc1.process_sample (_saw1_out[i], _pulse1_out[i]);
    if (_sync_on.load (std::memory_order_relaxed))
        _osc2.process_sample (_saw2_out[i], _pulse2_out[i]);
    else
        _osc2.slave().process_sample (_saw2_out[i], _pulse2_out[i]);
    if (_sub_read)
        _osc3.process_sample (_sub_saw_out[i], _sub_square_out[i]);
    else
        _osc3.skip (1);
    if (_noise_read)
        _noise_out[i] = _noise.process_sample();
}

void GeneratorStage::render_per_sample (int64_t m, SampleHoldStage& sampleHold, float lfoFmScale) noexcept
{
    _sample_count = 0;
    sampleHold.restartMix();
    for (int64_t j = 0; j < m; ++j)
    {
        // Sample j is rendered before its mix value is taken, so the new pitch first sounds in
        // sample j + 1, and the last value carries over into the next block.
        sample_at (_sample_count++);
        _vco2_lfo_fm = (int32_t) (lfoFmScale * sampleHold.mixNextSample());
        compute_and_update_vco_2_final_pitch();
    }
}
