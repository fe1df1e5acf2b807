// The message thread edits settings, parameters and controller mappings while another thread
// renders the synthesiser with dense MIDI, as the audio device does.
#include "tests/engine/voice/SynthTestRig.h"

#include <atomic>
#include <thread>

namespace
{
namespace ID = ParameterIDs;

// Every block carries a stream of wheel messages, the learned controller 20, the pedal held for
// eight blocks out of sixteen, pressure, one note-on and one note-off. Wheel and notes alternate
// between channels 1 and 2.
std::vector<juce::MidiBuffer> playing (int blocks)
{
    std::vector<juce::MidiBuffer> midi ((size_t) blocks);
    for (int b = 0; b < blocks; ++b)
    {
        auto& m = midi[(size_t) b];
        for (int pos = 0; pos < 512; pos += 32)
            m.addEvent (juce::MidiMessage::pitchWheel (1 + b % 2, (b * 512 + pos) % 16384), pos);
        m.addEvent (juce::MidiMessage::controllerEvent (1, 20, (b * 5) % 128), 40);
        m.addEvent (juce::MidiMessage::controllerEvent (1, 64, b % 16 < 8 ? 127 : 0), 60);
        m.addEvent (juce::MidiMessage::channelPressureChange (1, (b * 3) % 128), 80);
        m.addEvent (juce::MidiMessage::noteOn (1 + b % 2, 40 + (b * 7) % 40, (juce::uint8) 100), 100);
        // The notes repeat every 40 blocks, so this ends the note that block b - 37 began, on the
        // same channel. Block 37 sends 40 + (40 * 7) % 40 = 40 on channel 1, which is what block 0
        // started.
        m.addEvent (juce::MidiMessage::noteOff (1 + (b + 1) % 2, 40 + ((b + 3) * 7) % 40), 300);
    }
    return midi;
}
} // namespace

using SynthThreads = SynthTestRig;

TEST_F (SynthThreads, MessageThreadEditsWhileTheAudioThreadRenders)
{
    prepare (3);
    MidiCCManager manager (h.tree(), {});
    ManagerControllers controllers (manager);
    h.synth().setLearnedControllers (&controllers);

    const auto midi = playing (64);
    std::atomic<bool> stop { false };
    std::atomic<bool> finite { true };
    std::atomic<int> rendered { 0 };
    std::thread audio ([&] {
        juce::AudioBuffer<float> out (2, 512);
        for (size_t b = 0; ! stop; b = (b + 1) % midi.size())
        {
            h.renderBlock (out, midi[b]);
            for (int c = 0; c < 2; ++c)
                if (! std::isfinite (out.getMagnitude (c, 0, 512)))
                    finite = false;
            ++rendered;
        }
    });

    // A bounded number of edits, each after the audio thread has rendered on.
    for (int step = 0; step < 120; ++step)
    {
        const int seen = rendered.load();
        // Waits for one more finished block, so the edits are spread over the rendering instead of
        // all running before it starts.
        while (rendered.load() == seen)
            std::this_thread::yield();

        h.setActiveMidiChannel (step % 3 == 0 ? 0 : 1);
        h.set (ID::KeyboardMode, (float) (step % 4));
        if (step % 10 == 0)
            h.set (ID::Polyphony, (float) (1 + step % 16));
        h.set (ID::Vintage, (float) (step % 10) / 10.0f);
        h.set (ID::PPCLfoRate, step % 2 == 0 ? 0.25f : 1.0f);
        if (step % 2 == 0)
        {
            juce::ValueTree mapping ("MAPPING");
            mapping.setProperty ("id", ID::VCFResonance, nullptr);
            mapping.setProperty ("cc", 20, nullptr);
            // Mappings come on even steps and go on odd ones, so controller 20 in the MIDI meets a
            // list that keeps changing.
            manager.mappingTree.appendChild (mapping, nullptr);
        }
        else
        {
            manager.mappingTree.removeAllChildren (nullptr);
        }
    }
    stop = true;
    audio.join();
    // The pointer is cleared only after the join, when no block can still be using it, and before
    // the local controllers go.
    h.synth().setLearnedControllers (nullptr);

    EXPECT_TRUE (finite);
    EXPECT_GE (h.synth().getPolyphony(), 1);
    EXPECT_LE (h.synth().getPolyphony(), 16);
}
