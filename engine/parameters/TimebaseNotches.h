#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <optional>
#include <vector>

/** Tempo-synchronised values that time controls snap to, and the texts of
    common beat fractions. One instance of each exists in the program; the
    tempo-synchronised parameter class exposes them as its own members. */
struct TimebaseNotches
{
    /** Delay times in beats. */
    static inline const std::vector<float> DelayTimeNotchList {
        1.0f / 32, 1.0f / 16, 1.0f / 8, 3.0f / 16, 1.0f / 4, 1.0f / 3, 3.0f / 8,
        1.0f / 2, 2.0f / 3, 3.0f / 4, 1.0f, 3.0f / 2, 2.0f };

    /** LFO frequency values in synchronised mode (period = 2 / value beats). */
    static inline const std::vector<float> LfoFreqNotchList {
        1.0f / 10, 1.0f / 8, 1.0f / 6, 1.0f / 5, 1.0f / 4, 1.0f / 3, 3.0f / 8, 1.0f / 2,
        2.0f / 3, 3.0f / 4, 1.0f, 4.0f / 3, 3.0f / 2, 2.0f, 3.0f, 4.0f, 6.0f, 8.0f,
        10.0f, 12.0f, 14.0f, 16.0f, 18.0f, 20.0f };

    /** XMod LFO periods in beats. */
    static inline const std::vector<float> XLfoPeriodNotchList {
        1.0f / 64, 1.0f / 32, 1.0f / 24, 1.0f / 16, 1.0f / 12, 1.0f / 8, 1.0f / 6, 1.0f / 4,
        1.0f / 3, 3.0f / 8, 1.0f / 2, 2.0f / 3, 3.0f / 4, 1.0f, 4.0f / 3, 3.0f / 2, 2.0f,
        3.0f, 4.0f, 6.0f, 8.0f, 12.0f, 16.0f, 24.0f, 32.0f, 48.0f, 64.0f, 96.0f, 128.0f,
        192.0f, 256.0f };

    /** XMod LFO fade-in times in beats. */
    static inline const std::vector<float> XLfoDelayNotchList {
        0.0f, 1.0f / 16, 1.0f / 8, 1.0f / 4, 1.0f / 3, 3.0f / 8, 1.0f / 2, 2.0f / 3,
        3.0f / 4, 1.0f, 4.0f / 3, 3.0f / 2, 2.0f, 3.0f, 4.0f, 6.0f, 8.0f, 12.0f, 16.0f,
        24.0f, 32.0f, 48.0f, 64.0f, 96.0f, 128.0f, 192.0f, 256.0f };

    /** XMod envelope times in beats. */
    static inline const std::vector<float> XAdsrEnvNotchList {
        0.0f, 1.0f / 256, 1.0f / 192, 1.0f / 128, 1.0f / 92, 1.0f / 64, 1.0f / 32,
        1.0f / 24, 1.0f / 16, 1.0f / 12, 1.0f / 8, 1.0f / 6, 1.0f / 4, 1.0f / 3, 3.0f / 8,
        1.0f / 2, 2.0f / 3, 3.0f / 4, 1.0f, 4.0f / 3, 3.0f / 2, 2.0f, 3.0f, 4.0f, 6.0f,
        8.0f, 12.0f, 16.0f, 24.0f, 32.0f, 48.0f, 64.0f, 96.0f, 128.0f, 192.0f, 256.0f };

    /** Texts of beat values. */
    static inline const std::map<float, juce::String> TimeToStringMap {
        { 1.0f / 32, "1/32" }, { 1.0f / 16, "1/16" }, { 1.0f / 10, "1/10" }, { 1.0f / 8, "1/8" },
        { 1.0f / 6, "1/6" },   { 3.0f / 16, "3/16" }, { 1.0f / 4, "1/4" },   { 1.0f / 3, "1/3" },
        { 3.0f / 8, "3/8" },   { 1.0f / 2, "1/2" },   { 2.0f / 3, "2/3" },   { 3.0f / 4, "3/4" },
        { 1.0f, "1" },         { 4.0f / 3, "4/3" },   { 3.0f / 2, "1 1/2" }, { 2.0f, "2" },
        { 3.0f, "3" },         { 4.0f, "4" },         { 6.0f, "6" },         { 8.0f, "8" },
        { 10.0f, "10" } };

    /** The text of a beat value that has one; nothing when the caller must format the number. */
    static std::optional<juce::String> findBeatText (float beats)
    {
        const auto found = TimeToStringMap.lower_bound (beats);

        if (found != TimeToStringMap.end() && found->first == beats)
            return found->second;

        return std::nullopt;
    }
};
