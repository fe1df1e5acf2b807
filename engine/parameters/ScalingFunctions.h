#pragma once

#include <juce_core/juce_core.h>

/** The curves of the parameter ranges: each pair maps a normalised position p
    (0..1) to a value x in the parameter's units and back, with the framework's
    remapping signature (range start, range end, value). Several ignore the
    range and carry their bounds in their constants. The decibel pair serves as
    the text and parse functions of gain parameters. */
struct ScalingFunctions
{
    /** 2^(14p - 6) beats, 0.015625 .. 256. */
    static double denormaliseLfoRateInBeats (double start, double end, double p);
    static double normaliseLfoRateInBeats (double start, double end, double x);

    /** end x (16^p - 1) / 15. */
    static float denormaliseVolume (float start, float end, float p);
    static float normaliseVolume (float start, float end, float x);

    /** 2 p^3, 0 .. 2. */
    static float denormaliseOutputLag (float start, float end, float p);
    static float normaliseOutputLag (float start, float end, float x);

    /** start x 100^p, limited to end. */
    static float denormaliseLfoRateInHertz (float start, float end, float p);
    static float normaliseLfoRateInHertz (float start, float end, float x);

    /** start x 1000^p, limited to end. */
    static float denormaliseFilterCutoff (float start, float end, float p);
    static float normaliseFilterCutoff (float start, float end, float x);

    /** end x (32^p - 1) / 31. */
    static float denormaliseDistVolume (float start, float end, float p);
    static float normaliseDistVolume (float start, float end, float x);

    /** 64^p / 32 beats, 0.03125 .. 2. */
    static float denormaliseDelayTime (float start, float end, float p);
    static float normaliseDelayTime (float start, float end, float x);

    /** end x (65536^p - 1) / 65535. */
    static float denormaliseTimeBaseInBeats (float start, float end, float p);
    static float normaliseTimeBaseInBeats (float start, float end, float x);

    /** Geometric from start to end, landing exactly on both ends. */
    static float denormaliseTimeBase (float start, float end, float p);
    static float normaliseTimeBase (float start, float end, float x);

    /** 2p - 1, -1 .. 1. */
    static float denormaliseEnvSusLevel (float start, float end, float p);
    static float normaliseEnvSusLevel (float start, float end, float x);

    /** 256 x (4096^p - 1) / 4095 beats. */
    static float denormaliseLfoIntroInBeats (float start, float end, float p);
    static float normaliseLfoIntroInBeats (float start, float end, float x);

    /** "+0.00 dB" style text of a gain; "-INF dB" at or below -100 dB. */
    static juce::String decibelStringFromValue (float gain, int maximumLength);
    /** The gain of a decibel text; "-INF dB" gives 0, a text without a number gives 1. */
    static float valueFromDecibelString (const juce::String& text);
};
