#pragma once

#include "engine/parameters/ParameterIDs.h"
#include "engine/voice/MorvexVoice.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

// The framework voice that owns a MorvexVoice, reduced to its key-down state.
struct OwnerVoice : juce::SynthesiserVoice
{
    bool canPlaySound (juce::SynthesiserSound*) override { return true; }
    void startNote (int, float, juce::SynthesiserSound*, int) override {}
    void stopNote (float, bool) override {}
    void pitchWheelMoved (int) override {}
    void controllerMoved (int, int) override {}
    void renderNextBlock (juce::AudioBuffer<float>&, int, int) override {}
};

// Voices on the product's parameter tree at one sample rate, sharing one work-buffer bank,
// each with an owner; renders blocks and keeps the stereo output a test reads.
class VoiceRig
{
public:
    explicit VoiceRig (float sampleRate = 48000.0f, int voiceCount = 1) : fs (sampleRate)
    {
        for (int i = 0; i < voiceCount; ++i)
        {
            owners.push_back (std::make_unique<OwnerVoice>());
            voices.push_back (std::make_unique<MorvexVoice> (i, *bank, tree(), processor->getTimeUnit(),
                                                             registry, lastAllocated));
            voices.back()->ownerVoice = owners.back().get();
            voices.back()->setSampleRate (fs);
            voices.back()->subBlockSize.store (subBlock);
        }
    }

    juce::AudioProcessorValueTreeState& tree() { return processor->getValueTreeState(); }
    MorvexVoice& voice (int i = 0) { return *voices[(size_t) i]; }

    // Sets a host parameter from a value in its own units, as the editor would.
    void set (const juce::String& id, float value)
    {
        auto* p = tree().getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    // A plain open saw through the VCA's AR envelope with fast times.
    void plainSaw()
    {
        set (ParameterIDs::VCO1Amp, 1.0f);
        set (ParameterIDs::VCFFreq, 16000.0f);
        set (ParameterIDs::VCAEnvDepth, 1.0f);
        set (ParameterIDs::VCAGain, 0.0f);
    }

    // MIDI velocity 0 .. 127 as the synthesiser hands it to a voice.
    static float voiceVelocity (int midiVelocity) { return 2.0f * (float) midiVelocity / 127.0f; }

    // A note on a free voice, as the synthesiser starts it, key down on its owner.
    void noteOn (int note, int midiVelocity = 100, int i = 0)
    {
        owners[(size_t) i]->setKeyDown (true);
        voice (i).noteOn (note, voiceVelocity (midiVelocity));
    }

    // The last key of a Poly voice up, as the voice adapter releases it.
    void noteOff (int note, int i = 0)
    {
        owners[(size_t) i]->setKeyDown (false);
        auto& v = voice (i);
        if (v.keyboard.note_off (note))
            v.control.gateOff();
        v.releaseStageEnvelopes();
        v.keyboard.clear();
        v.currentNote = -1;
    }

    // Renders samples of voice i in blocks, keeping left and right.
    void render (long samples, int i = 0, int block = 512)
    {
        auto& v = voice (i);
        for (long done = 0; done < samples; done += block)
        {
            const int n = (int) std::min<long> (block, samples - done);
            v.renderBlock (n);
            const auto& b = *bank;
            left.insert (left.end(), b[0].begin(), b[0].begin() + n);
            right.insert (right.end(), b[1].begin(), b[1].begin() + n);
        }
    }

    // Renders samples of voice i one sub-block at a time and keeps, besides the output, the
    // generator's slots of each (sample-and-hold mix included) before the next overwrites them.
    // The "4075" filter reuses only slot 4 (VCO2's saw) as scratch, so slots 2, 3 and 5 to 9
    // hold what the generator wrote; the LFO must not cut a sub-block short.
    void renderCapturing (long samples, int i = 0)
    {
        auto& v = voice (i);
        const auto& b = *bank;
        for (long done = 0; done < samples; done += subBlock)
        {
            const int n = (int) std::min<long> (subBlock, samples - done);
            const double before = v.control.getCore().getLfoPhase();
            render (n, i, n);
            const double after = v.control.getCore().getLfoPhase();
            if (after < before || (before < M_PI && after >= M_PI))
                ADD_FAILURE() << "an LFO half cycle cut a captured sub-block";
            for (int s : { 2, 3, 5, 6, 7 })
            {
                const auto* x = reinterpret_cast<const int16_t*> (b[(size_t) s].data());
                slots[(size_t) s].insert (slots[(size_t) s].end(), x, x + 2 * n);
            }
            for (int s : { 8, 9 })
                slots[(size_t) s].insert (slots[(size_t) s].end(), b[(size_t) s].begin(), b[(size_t) s].begin() + 2 * n);
        }
    }

    // Lets ramps and envelopes settle, then forgets what was rendered.
    void settle (long samples = 4800, int i = 0)
    {
        render (samples, i);
        clear();
    }

    void clear()
    {
        left.clear();
        right.clear();
        for (auto& s : slots)
            s.clear();
    }

    // Left + right as doubles, for the analysis helpers.
    std::vector<double> mono() const
    {
        std::vector<double> x (left.size());
        for (size_t k = 0; k < x.size(); ++k)
            x[k] = (double) left[k] + (double) right[k];
        return x;
    }

    const float fs;
    std::unique_ptr<Morvex3AudioProcessor> processor = std::make_unique<Morvex3AudioProcessor>();
    // These voices' own registry: the processor's 16 voices have theirs.
    MacroManager registry;
    std::unique_ptr<WorkBufferBank> bank = std::make_unique<WorkBufferBank>();
    juce::SynthesiserVoice* lastAllocated = nullptr;
    std::vector<std::unique_ptr<OwnerVoice>> owners;
    std::vector<std::unique_ptr<MorvexVoice>> voices;
    std::vector<float> left, right;
    std::array<std::vector<double>, 15> slots;
    static constexpr int subBlock = 32;
};
