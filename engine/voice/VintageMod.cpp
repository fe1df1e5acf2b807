/*
 * Derives four drift values and two pivot notes for one voice from constant tables. The
 * constructor fills both sets, for A at 440 Hz and an amount of zero. After that they change
 * apart: setReferencePitch renews the pivots, while a new amount reaches updateDrift through its
 * callback.
 */
#include "engine/voice/VintageMod.h"

#include <cmath>

// The second eight entries repeat the first eight, except pivotFrequency2[14].
const VintageMod::Table VintageMod::pitchScaleTable1 { 0.234693f, -0.316498f, 0.019416f, 0.330965f, -0.365428f, 0.306538f,
                                                       0.0497f,   0.071149f,  0.234693f, -0.316498f, 0.019416f, 0.330965f,
                                                       -0.365428f, 0.306538f, 0.0497f,   0.071149f };
const VintageMod::Table VintageMod::pitchScaleTable2 { -0.292302f, 0.136584f, -0.433158f, -0.152514f, 0.098773f, -0.188977f,
                                                       0.430436f,  -0.246167f, -0.292302f, 0.136584f, -0.433158f, -0.152514f,
                                                       0.098773f,  -0.188977f, 0.430436f,  -0.246167f };
const VintageMod::Table VintageMod::pivotFrequency1 { 226.34644f, 70.0f, 38.109894f, 332.12265f, 50.0f, 137.005f, 107.99973f,
                                                      232.05952f, 226.34644f, 70.0f, 38.109894f, 332.12265f, 50.0f,
                                                      137.005f,   107.99973f, 232.05952f };
const VintageMod::Table VintageMod::pivotFrequency2 { 10.0f,  202.37323f, 112.41171f, 201.0f, 212.35194f, 100.0f,
                                                      15.0f,  300.11713f, 10.0f,      202.37323f, 112.41171f, 201.0f,
                                                      212.35194f, 100.0f, 20.0f,      300.11713f };

// The callback holds this object's address, so the object has to stay where it was built. index
// must be 0 to 15, as it subscripts the tables unchecked.
VintageMod::VintageMod (int index)
    : amount (0.0f, "Vintage", [this] (float v) { updateDrift (v); }), voiceIndex (index)
{
    setReferencePitch (440.0f);
    updateDrift (0.0f);
}

void VintageMod::setReferencePitch (float hertz) noexcept
{
    referencePitch = hertz;
    const auto i = (size_t) voiceIndex;
    // Hertz to a fractional MIDI note, where the reference is note 69: for voice 1, 70 Hz against
    // 440 gives about 37.18. The reference must be above zero.
    pivotNote1[i] = 12.0f * std::log2 (pivotFrequency1[i] / referencePitch) + 69.0f;
    pivotNote2[i] = 12.0f * std::log2 (pivotFrequency2[i] / referencePitch) + 69.0f;
}

void VintageMod::updateDrift (float v) noexcept
{
    const auto i = (size_t) voiceIndex;
    // Detune reads the table from the other end, voice 0 taking entry 15, so a voice's detune and
    // scale error come from different entries.
    const auto mirrored = (size_t) (numVoices - 1 - voiceIndex);
    const double amountD = v;
    vco1ScaleError.store ((float) (pitchScaleTable1[i] * 0.008 * amountD), std::memory_order_relaxed);
    vco2ScaleError.store ((float) (pitchScaleTable2[i] * 0.008 * amountD), std::memory_order_relaxed);
    // Unlike the scale error, detune doesn't vanish at amount 0: voice 0 keeps 0.071149 * 0.01,
    // about 0.0007, and reaches about 0.0043 at amount 1.
    vco1Detune.store ((float) (pitchScaleTable1[mirrored] * (0.05 * amountD + 0.01)), std::memory_order_relaxed);
    vco2Detune.store ((float) (pitchScaleTable2[mirrored] * (0.05 * amountD + 0.01)), std::memory_order_relaxed);
}
