/*
 * Builds the factory patch set as plain data: one function per sound returns a filled
 * FactorySound, and FactorySounds::all gathers them for FactoryPatchWriter to apply and save.
 * Nothing here checks an ID, a range or a macro amount, so a mistake in a table compiles and comes
 * to light when the patch is written. The struct's fields are filled by position, which ties every
 * initialiser below to the order of its members. Settings hold values in the parameter's own
 * units, while macro amounts are normalised offsets, so the two kinds of number can't be compared
 * directly even for the same parameter.
 */
#include "tools/factory/FactorySounds.h"

#include "engine/parameters/ParameterIDs.h"

namespace
{
namespace IDs = ParameterIDs;

// An XMod sub-parameter: its parent's ID followed by the suffix.
juce::String xmod (const juce::String& parent, const juce::String& suffix)
{
    // The two texts are joined with nothing between them, so any separator has to be part of the
    // suffix constant. The result is used like any other ID, in settings and in macro assignments
    // alike.
    return parent + suffix;
}

// Choices of the int and bool parameters, by the names the panels show.
constexpr float on = 1.0f;
// Also written where a source choice needs index 0: VCFLfoModSource in glassPad and
// VCO2FmEnvSource in syncLead. Changing it would alter those choices as well as the switches.
constexpr float off = 0.0f;
// One pair of numbers serves all three oscillators, which holds as long as their shape parameters
// list the choices in the same order.
constexpr float saw = 1.0f;    // "VCO 1 Shape", "VCO 2 Shape", "Sub Osc Shape"
constexpr float square = 0.0f;
// Holds for the two parameters named here and not for VCO2FmEnvSource, where syncLead selects the
// ADSR with 0.
constexpr float adsr = 1.0f; // "VCF Env Mod Source", "VCA Mod Source": ADSR rather than AR
// Choice indices are floats because Setting::value is a float for every parameter; whole numbers
// this small are exact in a float.
constexpr float mono = 0.0f, legato = 1.0f, duo = 2.0f, poly = 3.0f;
constexpr float filter4075 = 0.0f, filter4035 = 1.0f, filter4023 = 2.0f;
// Equal in value to saw, as sine is to square, but an index into a different choice list. Use the
// name that belongs to the parameter, so that a change to one list can be followed here without
// disturbing the other.
constexpr float triangle = 1.0f; // XMod LFO shape index
constexpr float sine = 0.0f;
// The index only picks where pressure goes. How far it reaches is a separate setting,
// PPCLfoDepthATAmount, which velvetLead sets beside it.
constexpr float atPpcLfoDepth = 7.0f; // "Aftertouch Destination"

FactorySound persuader()
{
    // The start-up sound: two detuned saws and a sub through the ladder, warm and playable.
    return { FactorySounds::defaultPatchName,
             "Keys",
             { "Poly" },
             { "Warm", "Analogue" },
             "Two detuned saws and a sub-octave through the 4035 ladder. Macro 1 opens the filter, "
             "macro 2 adds space.",
             {
                 { IDs::KeyboardMode, poly },
                 { IDs::Polyphony, 8 },
                 { IDs::Vintage, 0.2f },
                 { IDs::VCO1Shape, saw },
                 { IDs::VCO2Shape, saw },
                 { IDs::VCO2FreqFine, 0.08f },
                 { IDs::SubOscShape, square },
                 { IDs::SubOscFreqCoarse, -12 },
                 { IDs::VCO1Amp, 0.25f },
                 { IDs::VCO2Amp, 0.25f },
                 { IDs::SubOscAmp, 0.12f },
                 { IDs::VCFType, filter4035 },
                 { IDs::VCFFreq, 900 },
                 { IDs::VCFResonance, 0.25f },
                 { IDs::KeyboardTrackSwitch, on },
                 { IDs::KeyboardTracking, 0.5f },
                 { IDs::VCFEnvModSource, adsr },
                 { IDs::VCFEnvModDepth, 0.3f },
                 { IDs::VCAModSource, adsr },
                 { IDs::ADSRAttack, 0.01f },
                 { IDs::ADSRDecay, 0.8f },
                 { IDs::ADSRSustain, 0.5f },
                 { IDs::ADSRRelease, 0.4f },
                 { IDs::VCAVelocity, 0.3f },
                 { IDs::PanMode, on },
                 { IDs::PanSpread, 0.3f },
                 { IDs::DelayTimeL, 0.75f },
                 { IDs::DelayTimeR, 0.5f },
                 { IDs::DelayFeedback, 0.25f },
                 { IDs::DelayAmount, 0.2f },
                 { IDs::ReverbMix, 0.2f },
             },
             { { { "Brightness", { { IDs::VCFFreq, 0.3f }, { IDs::VCFEnvModDepth, 0.2f } } },
                 { "Space", { { IDs::ReverbMix, 0.35f }, { IDs::DelayFeedback, 0.25f } } },
                 { "Macro 3", {} },
                 { "Macro 4", {} } } } };
}

FactorySound rubberBass()
{
    // Mono bass: square and sub an octave down, a short filter pluck, a touch of drive and glide.
    return { "Rubber Bass",
             "Bass",
             { "Mono" },
             { "Punchy", "Dark" },
             "Square and square sub through the 4075 filter with a fast envelope pluck and a short glide.",
             {
                 { IDs::KeyboardMode, mono },
                 { IDs::OctaveShift, -1 },
                 { IDs::PortamentoState, on },
                 { IDs::Portamento, 0.05f },
                 { IDs::VCO1Shape, square },
                 { IDs::VCO1PulseWidth, 0.1f },
                 { IDs::SubOscShape, square },
                 { IDs::SubOscFreqCoarse, -12 },
                 { IDs::VCO1Amp, 0.6f },
                 { IDs::SubOscAmp, 0.5f },
                 { IDs::VCFType, filter4075 },
                 { IDs::VCFFreq, 180 },
                 { IDs::VCFResonance, 0.35f },
                 { IDs::VCFEnvModSource, adsr },
                 { IDs::VCFEnvModDepth, 0.45f },
                 { IDs::VCFVelocity, 0.3f },
                 { IDs::VCAModSource, adsr },
                 { IDs::ADSRAttack, 0.005f },
                 { IDs::ADSRDecay, 0.25f },
                 { IDs::ADSRSustain, 0.7f },
                 { IDs::ADSRRelease, 0.08f },
                 { IDs::DistortionState, on },
                 { IDs::DistortionGain, 0.15f },
                 { IDs::DistortionTone, 0.3f },
                 { IDs::DelayState, off },
                 { IDs::ReverbState, off },
             },
             { { { "Pluck", { { IDs::VCFEnvModDepth, 0.3f }, { IDs::VCFResonance, 0.3f } } },
                 { "Drive", { { IDs::DistortionGain, 0.4f } } },
                 { "Macro 3", {} },
                 { "Macro 4", {} } } } };
}

// The pressure vibrato takes three settings that belong together: the destination, the amount
// pressure adds and the rate of that LFO. Its resting depth isn't set, so without pressure the
// default depth applies. The Glide macro's 0.3 is a normalised offset, so full macro doesn't
// simply mean 0.12 plus 0.3 in the units of Portamento unless its range is a linear 0 to 1.
FactorySound velvetLead()
{
    // Legato lead; pressure brings in vibrato through the pad LFO.
    return { "Velvet Lead",
             "Lead",
             { "Mono" },
             { "Smooth", "Bright" },
             "Two saws a few cents apart, legato with glide. Press into the keys for vibrato.",
             {
                 { IDs::KeyboardMode, legato },
                 { IDs::PortamentoState, on },
                 { IDs::Portamento, 0.12f },
                 { IDs::VCO1Shape, saw },
                 { IDs::VCO2Shape, saw },
                 { IDs::VCO2FreqFine, -0.1f },
                 { IDs::VCO1Amp, 0.55f },
                 { IDs::VCO2Amp, 0.55f },
                 { IDs::VCFType, filter4035 },
                 { IDs::VCFFreq, 2200 },
                 { IDs::VCFResonance, 0.4f },
                 { IDs::KeyboardTrackSwitch, on },
                 { IDs::KeyboardTracking, 0.7f },
                 { IDs::VCFEnvModSource, adsr },
                 { IDs::VCFEnvModDepth, 0.15f },
                 { IDs::VCAModSource, adsr },
                 { IDs::ADSRAttack, 0.02f },
                 { IDs::ADSRDecay, 0.6f },
                 { IDs::ADSRSustain, 0.8f },
                 { IDs::ADSRRelease, 0.3f },
                 { IDs::AftertouchDestination, atPpcLfoDepth },
                 { IDs::PPCLfoDepthATAmount, 0.5f },
                 { IDs::PPCLfoRate, 0.375f },
                 { IDs::DelayTimeL, 0.75f },
                 { IDs::DelayTimeR, 0.75f },
                 { IDs::DelayFeedback, 0.35f },
                 { IDs::DelayAmount, 0.25f },
                 { IDs::ReverbMix, 0.15f },
             },
             { { { "Brightness", { { IDs::VCFFreq, 0.25f } } },
                 { "Glide", { { IDs::Portamento, 0.3f } } },
                 { "Macro 3", {} },
                 { "Macro 4", {} } } } };
}

// The 2.5 release lets old notes ring under new ones, which is where 12 voices help against the 8
// of persuader. Macro amounts have to leave room above the set value, since the writer refuses an
// amount the parameter cannot reach: on a linear 0 to 1 range, Space takes ReverbMix from 0.45 to
// 0.85, and an amount above 0.55 would overshoot.
FactorySound glassPad()
{
    // Slow pad: octave-apart saws, the state-variable filter breathing with the LFO, wide reverb.
    return { "Glass Pad",
             "Pad",
             { "Poly" },
             { "Airy", "Wide" },
             "Slow attack and release, saws an octave apart, the 4023 filter moved by the LFO, a large room.",
             {
                 { IDs::KeyboardMode, poly },
                 { IDs::Polyphony, 12 },
                 { IDs::Vintage, 0.35f },
                 { IDs::VCO1Shape, saw },
                 { IDs::VCO2Shape, saw },
                 { IDs::VCO2FreqCoarse, 12 },
                 { IDs::VCO2FreqFine, 0.12f },
                 { IDs::VCO1Amp, 0.45f },
                 { IDs::VCO2Amp, 0.35f },
                 { IDs::VCFType, filter4023 },
                 { IDs::VCFFreq, 1800 },
                 { IDs::VCFResonance, 0.2f },
                 { IDs::LFOFreq, 0.4f },
                 { IDs::VCFLfoModSource, off }, // LFO sine
                 { IDs::VCFLfoModDepth, 0.12f },
                 { IDs::HPFCutoff, 80 },
                 { IDs::VCAModSource, adsr },
                 { IDs::ADSRAttack, 1.2f },
                 { IDs::ADSRDecay, 2.0f },
                 { IDs::ADSRSustain, 0.8f },
                 { IDs::ADSRRelease, 2.5f },
                 { IDs::PanMode, on },
                 { IDs::PanSpread, 0.6f },
                 { IDs::DelayState, off },
                 { IDs::ReverbSize, 1.6f },
                 { IDs::ReverbDecay, 0.7f },
                 { IDs::ReverbDamping, 0.3f },
                 { IDs::ReverbMix, 0.45f },
             },
             { { { "Movement", { { IDs::VCFLfoModDepth, 0.3f } } },
                 { "Space", { { IDs::ReverbMix, 0.4f } } },
                 { "Macro 3", {} },
                 { "Macro 4", {} } } } };
}

// Both oscillators have the same shape and level, so neither of two held keys stands out. Swell
// deepens the filter envelope and lengthens ADSRAttack together; that attack also shapes the
// loudness, because the VCA uses the ADSR too. The unused macros are still written out: leaving
// them off would compile, but would give them empty names instead of "Macro 2" to "Macro 4".
FactorySound duoBrass()
{
    // Duo mode: the lowest held key plays VCO 1, the highest VCO 2, as on the original duophonic instrument.
    return { "Duo Brass",
             "Brass",
             { "Duo" },
             { "Bold", "Analogue" },
             "Duophonic: hold two keys and each oscillator takes one. A brassy filter swell on every note.",
             {
                 { IDs::KeyboardMode, duo },
                 { IDs::VCO1Shape, saw },
                 { IDs::VCO2Shape, saw },
                 { IDs::VCO1Amp, 0.6f },
                 { IDs::VCO2Amp, 0.6f },
                 { IDs::VCFType, filter4075 },
                 { IDs::VCFFreq, 500 },
                 { IDs::VCFResonance, 0.15f },
                 { IDs::KeyboardTrackSwitch, on },
                 { IDs::KeyboardTracking, 0.4f },
                 { IDs::VCFEnvModSource, adsr },
                 { IDs::VCFEnvModDepth, 0.4f },
                 { IDs::VCFEnvModVelocity, 0.3f },
                 { IDs::VCAModSource, adsr },
                 { IDs::ADSRAttack, 0.06f },
                 { IDs::ADSRDecay, 0.5f },
                 { IDs::ADSRSustain, 0.7f },
                 { IDs::ADSRRelease, 0.25f },
                 { IDs::DelayState, off },
                 { IDs::ReverbMix, 0.2f },
             },
             { { { "Swell", { { IDs::VCFEnvModDepth, 0.3f }, { IDs::ADSRAttack, 0.2f } } },
                 { "Macro 2", {} },
                 { "Macro 3", {} },
                 { "Macro 4", {} } } } };
}

// VCO 1's shape and level are left at their defaults, since this sound needs it for its period.
// The one ADSR drives both the loudness and VCO 2's pitch, so changing ADSRDecay for a longer note
// also slows the sweep. VCO 2 starts 7 semitones up, and the Sweep macro raises the envelope depth
// from 0.25 to 0.55 on a linear 0 to 1 range.
FactorySound syncLead()
{
    // Hard sync: VCO 2 follows VCO 1's period while the ADSR sweeps its pitch.
    return { "Sync Sweep Lead",
             "Lead",
             { "Mono", "Sync" },
             { "Aggressive", "Bright" },
             "VCO 2 hard-synced to VCO 1, its pitch swept down by the envelope on every note.",
             {
                 { IDs::KeyboardMode, legato },
                 { IDs::VCOSync, on },
                 { IDs::VCO2Shape, saw },
                 { IDs::VCO2FreqCoarse, 7 },
                 { IDs::VCO2FmEnvSource, off }, // ADSR
                 { IDs::VCO2FmEnvDepth, 0.25f },
                 { IDs::VCO2Amp, 0.7f },
                 { IDs::SubOscShape, square },
                 { IDs::SubOscFreqCoarse, -12 },
                 { IDs::SubOscAmp, 0.2f },
                 { IDs::VCFType, filter4035 },
                 { IDs::VCFFreq, 5000 },
                 { IDs::VCFResonance, 0.1f },
                 { IDs::VCAModSource, adsr },
                 { IDs::ADSRAttack, 0.005f },
                 { IDs::ADSRDecay, 0.5f },
                 { IDs::ADSRSustain, 0.3f },
                 { IDs::ADSRRelease, 0.2f },
                 { IDs::DelayTimeL, 0.375f },
                 { IDs::DelayTimeR, 0.5f },
                 { IDs::DelayPPMode, on },
                 { IDs::DelayFeedback, 0.3f },
                 { IDs::DelayAmount, 0.25f },
                 { IDs::ReverbMix, 0.12f },
             },
             { { { "Sweep", { { IDs::VCO2FmEnvDepth, 0.3f } } },
                 { "Macro 2", {} },
                 { "Macro 3", {} },
                 { "Macro 4", {} } } } };
}

// Sub-parameters made with xmod sit in the same settings list as ordinary parameters and get no
// special handling here. The Motion macro targets two of them, bringing both LFO depths to the
// same 0.6 on a linear 0 to 1 range: 0.2 plus 0.4 for the cutoff and 0.3 plus 0.3 for the pulse
// width.
FactorySound motionPad()
{
    // The per-parameter modulation at work: the cutoff and pulse width each run their own LFO,
    // the cutoff its own envelope too, and all four macros reach into that modulation.
    const auto cutoff = IDs::VCFFreq;
    // Naming the parent once keeps the base value, its sub-parameters and the macro on the same
    // parameter. VCO 1 is set to square below because that is the shape a pulse width acts on.
    const auto width = IDs::VCO1PulseWidth;
    // The LFO rates are in beats per cycle, so periods of 2 and 3 beats line up again every 6
    // beats, which keeps the movement from repeating on each bar of four.
    return { "XMod Motion",
             "Sequence",
             { "Poly", "Motion" },
             { "Evolving", "Rhythmic" },
             "The cutoff runs its own triangle LFO over two beats and its own envelope; the pulse width "
             "its own sine over three. The macros reach into the modulation.",
             {
                 { IDs::KeyboardMode, poly },
                 { IDs::VCO1Shape, square },
                 { width, 0.2f },
                 { IDs::VCO2Shape, saw },
                 { IDs::VCO2FreqFine, 0.05f },
                 { IDs::VCO1Amp, 0.35f },
                 { IDs::VCO2Amp, 0.3f },
                 { IDs::VCFType, filter4023 },
                 { cutoff, 700 },
                 { IDs::VCFResonance, 0.45f },
                 { xmod (cutoff, IDs::LfoRate), 2.0f },
                 { xmod (cutoff, IDs::LfoDepth), 0.2f },
                 { xmod (cutoff, IDs::LfoShape), triangle },
                 { xmod (cutoff, IDs::EnvAttack), 0.02f },
                 { xmod (cutoff, IDs::EnvDecay), 1.0f },
                 { xmod (cutoff, IDs::EnvAmp), 0.25f },
                 { xmod (width, IDs::LfoRate), 3.0f },
                 { xmod (width, IDs::LfoDepth), 0.3f },
                 { xmod (width, IDs::LfoShape), sine },
                 { IDs::VCAModSource, adsr },
                 { IDs::ADSRAttack, 0.01f },
                 { IDs::ADSRDecay, 1.0f },
                 { IDs::ADSRSustain, 0.6f },
                 { IDs::ADSRRelease, 0.6f },
                 { IDs::DelayTimeL, 0.5f },
                 { IDs::DelayTimeR, 0.75f },
                 { IDs::DelayFeedback, 0.4f },
                 { IDs::DelayAmount, 0.3f },
                 { IDs::ReverbMix, 0.25f },
             },
             { { { "Cutoff", { { cutoff, 0.3f }, { IDs::VCFResonance, 0.2f } } },
                 { "Motion", { { xmod (cutoff, IDs::LfoDepth), 0.4f }, { xmod (width, IDs::LfoDepth), 0.3f } } },
                 { "Detune", { { IDs::VCO2FreqFine, 0.1f } } },
                 { "Space", { { IDs::ReverbMix, 0.4f }, { IDs::DelayFeedback, 0.3f } } } } } };
}

// The one sound that fills the last field, collection, and so stays out of the factory collection
// that an empty text stands for. Its macros have neutral names and no assignments, leaving all
// four free. The effects are switched off explicitly instead of relying on their defaults.
FactorySound init()
{
    // Where a new sound starts: one saw through the open filter, gate-shaped, no effects.
    return { FactorySounds::initPatchName,
             "Init",
             {},
             {},
             "A plain saw through the open filter: the starting point of a new sound.",
             {
                 { IDs::VCO1Shape, saw },
                 { IDs::VCO1Amp, 0.8f },
                 { IDs::DistortionState, off },
                 { IDs::DelayState, off },
                 { IDs::ReverbState, off },
             },
             { { { "Macro 1", {} }, { "Macro 2", {} }, { "Macro 3", {} }, { "Macro 4", {} } } },
             "Init" };
}
} // namespace

// Each call builds the whole set anew, so a caller may change or keep its copy. Names have to be
// unique, because each sound is saved as "<name>.xml" in the same folder and a repeated name would
// lead to the same file.
std::vector<FactorySound> FactorySounds::all()
{
    // A new sound has to be added here: the functions above are local to this source file, so
    // nothing else can reach them. Order matters when writing fails, since writeAll stops at the
    // first error and the sounds after it are not written.
    return { init(), persuader(), rubberBass(), velvetLead(), glassPad(), duoBrass(), syncLead(), motionPad() };
}
