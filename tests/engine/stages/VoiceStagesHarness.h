#pragma once

#include "engine/stages/KV_ControlStage.h"
#include "engine/stages/KV_GeneratorStage.h"
#include "engine/stages/KV_MixerStage.h"
#include "engine/stages/KV_SampleHoldStage.h"
#include "engine/voice/VintageMod.h"
#include "processor/PluginProcessor.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

// The stages of one voice on the product's parameter tree, run in the voice's sub-block
// frame: queues, control, generator, sample and hold, mixer. Keeps what the tests read.
class VoiceStagesHarness
{
public:
    static constexpr int slotCount = 15;

    explicit VoiceStagesHarness (float sampleRate = 48000.0f, int voiceIndex = 0)
        : fs (sampleRate),
          vintage (voiceIndex),
          control (tree(), voiceIndex, fs, processor->getTimeUnit(), processor->getMacroManager()),
          generator (tree(), processor->getMacroManager(), fs, processor->getTimeUnit(), vintage),
          sampleHold (tree(), fs, processor->getTimeUnit(), processor->getMacroManager()),
          mixer (tree(), fs, processor->getTimeUnit(), processor->getMacroManager())
    {
        vintage.amount.addListener (&generator);
        control.setSampleRate (fs);
        generator.setSampleRate (2.0f * fs);
        sampleHold.setSampleRate (fs);
        mixer.setSampleRate (fs);
        control.setBuffers (*bank);
        generator.setBuffers (*bank);
        sampleHold.setBuffers (*bank);
        mixer.setBuffers (*bank);
        mixer.clearBuffers();
        sampleHold.getCore().clear();
    }

    ~VoiceStagesHarness() { vintage.amount.removeListener (&generator); }

    juce::AudioProcessorValueTreeState& tree() { return processor->getValueTreeState(); }

    // Sets a host parameter from a value in its own units, as the editor would.
    void set (const juce::String& id, float value)
    {
        auto* p = tree().getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    // MIDI note to the 16.16 octave pitch of both VCOs.
    static int32_t notePitch (double note) { return (int32_t) std::floor ((float) note * 5461.0f + 0.5); }

    void noteOn (double note, float velocity = 1.0f)
    {
        keyboardPitch = notePitch (note);
        generator.setKeyboardPitches (keyboardPitch, keyboardPitch);
        generator.requestResync();
        control.gateOn();
        control.noteOn ((int) note, velocity);
        mixer.noteOn ((int) note, velocity);
        generator.noteOn ((int) note, velocity);
        sampleHold.noteOn ((int) note, velocity);
        heldKeys = 1;
        sampleRequested = true;
    }

    // One sub-block of at most maxLength samples; returns its length. With keepSlots the
    // generator and sample-and-hold slots are kept before the mixer reuses them.
    int renderSubBlock (int maxLength, bool keepSlots = false)
    {
        const int n = (int) std::min<long> (control.prepareSubBlock (heldKeys), maxLength);
        for (AudioProcessorBase* stage : { (AudioProcessorBase*) &control, (AudioProcessorBase*) &generator,
                                           (AudioProcessorBase*) &mixer, (AudioProcessorBase*) &sampleHold })
            stage->processParameterChangeQueue (n);
        control.renderSubBlock (n);

        auto& sh = sampleHold.getCore();
        const auto& lfo = control.getCore();
        generator.updateModulation (n, { lfo.getLfoSine(), lfo.getLfoSquare(), sh.getOutput(), lastMix });
        generator.render (n, sh);
        if (lfo.isCycleStart() && sampleHold.clockedByLfo())
            sampleRequested = true;
        sampleHold.sampleAndLag (n, sampleRequested);
        sampleRequested = false;
        lastMix = sh.getMix()[2 * n - 1];
        if (keepSlots)
            keepGeneratorSlots (n);

        mixer.processSubBlock (n, { lfo.getLfoSine(), sh.getOutput(), 0.0f, keyboardPitch });
        return n;
    }

    // Renders samples voice samples in sub-blocks of subBlock; keeps the output and,
    // when asked, the generator slots.
    void render (long samples, bool keepSlots = false)
    {
        for (long done = 0; done < samples;)
        {
            const int n = renderSubBlock ((int) std::min<long> (subBlock, samples - done), keepSlots);
            const auto& b = *bank;
            output.insert (output.end(), b[14].begin(), b[14].begin() + n);
            done += n;
        }
    }

    void keepGeneratorSlots (int n)
    {
        const auto& b = *bank;
        for (int s = 2; s <= 7; ++s)
        {
            const auto* x = reinterpret_cast<const int16_t*> (b[(size_t) s].data());
            slots[(size_t) s].insert (slots[(size_t) s].end(), x, x + 2 * n);
        }
        for (int s = 8; s <= 9; ++s)
            slots[(size_t) s].insert (slots[(size_t) s].end(), b[(size_t) s].begin(), b[(size_t) s].begin() + 2 * n);
    }

    // Lets parameter ramps finish, then forgets what was rendered.
    void settle (int subBlocks = 12)
    {
        for (int i = 0; i < subBlocks; ++i)
            renderSubBlock (subBlock);
        clear();
    }

    void clear()
    {
        output.clear();
        for (auto& s : slots)
            s.clear();
    }

    const float fs;
    int subBlock = 32;
    std::unique_ptr<Morvex3AudioProcessor> processor = std::make_unique<Morvex3AudioProcessor>();
    std::unique_ptr<WorkBufferBank> bank = std::make_unique<WorkBufferBank>();
    VintageMod vintage;
    KV_ControlStage control;
    KV_GeneratorStage generator;
    KV_SampleHoldStage sampleHold;
    KV_MixerStage mixer;

    int heldKeys = 0;
    bool sampleRequested = true;
    float lastMix = 0.0f;
    int32_t keyboardPitch = 0;
    std::vector<float> output;
    std::array<std::vector<double>, slotCount> slots;
};
