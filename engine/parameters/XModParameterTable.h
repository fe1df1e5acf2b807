#pragma once

#include <juce_core/juce_core.h>

#include <span>

enum class XModParameterType;

/** How the engine modulates one parameter: its range numerator and denominator, its
    combine law, whether the law clamps, the rate multiplier its stage registers it with,
    and the engine object that owns it. */
struct XModSetting
{
    enum class Owner { generator, sampleHold, mixer, control, voice, delay, reverb, distortion, output };

    const juce::String& id;
    int rangeNumerator;
    int rangeDenominator;
    XModParameterType type;
    bool clamp;
    int rateMultiplier;
    Owner owner;

    bool isPerVoice() const noexcept
    {
        return owner != Owner::delay && owner != Owner::reverb && owner != Owner::distortion && owner != Owner::output;
    }
};

/** The 52 parameters that have an engine XMod follower: 40 in every voice, 12 in the
    global effect stages. The other modulatable parameters have host sub-parameters only. */
namespace XModParameterTable
{
std::span<const XModSetting> all();
/** The setting of a parameter ID; null for a parameter without an engine XMod follower. */
const XModSetting* find (const juce::String& id);
} // namespace XModParameterTable
