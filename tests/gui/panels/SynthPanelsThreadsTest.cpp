#include "tests/gui/panels/SynthPanelRig.h"
#include "tests/support/realtime/RealtimeProbe.h"

#include <thread>

// Learned controllers move a dozen of the synth panels' parameters inside processBlock on
// the audio thread while the editor is open: the panels' attachments and listeners only
// store and mark there, so the block allocates nothing; the message thread then shows the
// last values, the destination re-binding included.
TEST(SynthPanelsThreads, ControllersInProcessBlockAllocateNothingAndThePanelsFollow)
{
    SynthPanelRig rig;
    auto& processor = rig.processor();
    auto& midi = processor.getMidiCCManager();
    const char* ids[] = { "VCO1FreqFine", "VCO2PwmDepth", "VCFFreq", "FilterType", "VCAGain", "ADSRSustain",
                          "ATDestination", "PPCLfoDepth", "PPCLfoRate", "LFOFreq", "SHLevel1", "SubOscFreqFine" };
    int cc = 20;
    for (const char* id : ids)
        midi.mappingTree.appendChild(juce::ValueTree("MAPPING", { { "id", id }, { "cc", cc++ } }), nullptr);
    Pump::forMilliseconds(20);
    processor.prepareToPlay(48000.0, 512);

    juce::AudioBuffer<float> audio(2, 512);
    juce::MidiBuffer events;
    for (int i = 0; i < 12; ++i)
        events.addEvent(juce::MidiMessage::controllerEvent(1, 20 + i, 127), 10 + i);
    events.addEvent(juce::MidiMessage::pitchWheel(1, 16383), 40);

    long heapCalls = 0;
    std::thread audioThread([&] {
        RealtimeProbe::Recording recording;
        for (int block = 0; block < 8; ++block)
        {
            audio.clear();
            processor.processBlock(audio, events);
        }
        recording.stop();
        heapCalls = recording.heapCalls();
    });
    audioThread.join();
    if (RealtimeProbe::isAvailable)
    {
        EXPECT_EQ(heapCalls, 0);
    }

    auto& main = rig.main();
    EXPECT_TRUE(Pump::until([&] { return main.getEnvelopePanel().touchAmount.slider.getName() == "macro4ATAmount"; }));
    EXPECT_TRUE(Pump::until([&] { return main.getMixerFilterPanel().filterType.getValue() == 2.0; }));
    auto& fine = main.getVCOPanel(0).fine.slider;
    EXPECT_TRUE(Pump::until([&] { return fine.getValue() == fine.getMaximum(); }));
    processor.releaseResources();
}
