#pragma once

#include "engine/parameters/ParameterIDs.h"
#include "engine/voice/LearnedControllers.h"
#include "processor/MidiCCManager.h"
#include "tests/engine/dsp/SignalAnalysis.h"
#include "tests/support/SynthRenderHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

// The controller manager as the synthesiser sees it.
class ManagerControllers : public LearnedControllers
{
public:
    explicit ManagerControllers (MidiCCManager& m) : manager (m) {}
    bool isLearning() const noexcept override { return manager.isLearning(); }
    void applyController (int controller, int value) noexcept override { manager.applyController (controller, value); }

private:
    MidiCCManager& manager;
};

// A synthesiser in a chosen keyboard mode playing an open saw, with MIDI played as the
// processor would feed it and the measurements the synthesiser tests take.
class SynthTestRig : public ::testing::Test
{
protected:
    static constexpr double fs = 48000.0;

    // The keyboard mode and polyphony as the editor sets them, then an open saw through the VCA.
    void prepare (int keyboardMode, int polyphony = 16)
    {
        namespace ID = ParameterIDs;
        h.set (ID::KeyboardMode, (float) keyboardMode);
        h.set (ID::Polyphony, (float) polyphony);
        h.set (ID::VCO1Amp, 1.0f);
        h.set (ID::VCFFreq, 16000.0f);
        h.set (ID::VCAEnvDepth, 1.0f);
        h.set (ID::VCAGain, 0.0f);
        h.render (4800);
    }

    // Renders n samples with the messages at the start of the stretch; keeps the audio.
    juce::AudioBuffer<float> play (std::initializer_list<juce::MidiMessage> messages, int n = 512)
    {
        juce::MidiBuffer midi;
        for (const auto& m : messages)
            midi.addEvent (m, 0);
        return h.render (midi, n);
    }

    static juce::MidiMessage on (int note, int velocity = 100, int channel = 1)
    {
        return juce::MidiMessage::noteOn (channel, note, (juce::uint8) velocity);
    }
    static juce::MidiMessage off (int note, int channel = 1) { return juce::MidiMessage::noteOff (channel, note); }
    static juce::MidiMessage cc (int controller, int value, int channel = 1)
    {
        return juce::MidiMessage::controllerEvent (channel, controller, value);
    }

    static double midiHz (double note) { return 440.0 * std::pow (2.0, (note - 69.0) / 12.0); }

    // Left + right from start on, n samples.
    static std::vector<double> mono (const juce::AudioBuffer<float>& b, int start = 0, int n = -1)
    {
        if (n < 0)
            n = b.getNumSamples() - start;
        std::vector<double> x ((size_t) n);
        for (int i = 0; i < n; ++i)
            x[(size_t) i] = (double) b.getSample (0, start + i) + (double) b.getSample (1, start + i);
        return x;
    }

    static double rms (const juce::AudioBuffer<float>& b, int start = 0, int n = -1)
    {
        const auto x = mono (b, start, n);
        double sum = 0.0;
        for (double v : x)
            sum += v * v;
        return x.empty() ? 0.0 : std::sqrt (sum / (double) x.size());
    }

    // The strongest spectral line of the first 16384 samples, refined by the phase advance.
    static double fundamental (const juce::AudioBuffer<float>& b)
    {
        const auto x = mono (b, 0, 16384);
        const auto mag = dsp_test::magnitude_spectrum (x);
        size_t peak = 1;
        for (size_t i = 2; i < mag.size(); ++i)
            if (mag[i] > mag[peak])
                peak = i;
        const double coarse = (double) peak * fs / (double) x.size();
        return dsp_test::measure_frequency (mono (b), 8192, fs, coarse);
    }

    // Level of the line nearest to f, relative to full scale.
    static double lineLevel (const juce::AudioBuffer<float>& b, double f)
    {
        const auto x = mono (b, 0, 16384);
        return std::abs (dsp_test::tone_phasor (x.data(), x.size(), fs, f));
    }

    static bool allFiniteAndNormal (const juce::AudioBuffer<float>& b)
    {
        for (int c = 0; c < b.getNumChannels(); ++c)
            for (int i = 0; i < b.getNumSamples(); ++i)
            {
                const float v = b.getSample (c, i);
                if (! std::isfinite (v) || dsp_test::is_subnormal (v))
                    return false;
            }
        return true;
    }

    // Index of the voice whose framework note is the note, or -1.
    int voicePlaying (int note)
    {
        for (int i = 0; i < SynthRenderHarness::voiceCount; ++i)
            if (h.voice (i).getCurrentlyPlayingNote() == note && h.voice (i).isVoiceActive())
                return i;
        return -1;
    }

    int activeVoices()
    {
        int n = 0;
        for (int i = 0; i < SynthRenderHarness::voiceCount; ++i)
            n += h.voice (i).isVoiceActive() ? 1 : 0;
        return n;
    }

    float parameter (const juce::String& id) { return h.tree().getParameter (id)->getValue(); }

    SynthRenderHarness h;
};
