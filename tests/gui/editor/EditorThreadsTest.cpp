#include "tests/gui/editor/EditorRig.h"
#include "tests/support/realtime/RealtimeProbe.h"

#include <thread>

// A learned controller moves bound parameters on the audio thread while the whole editor
// listens: the read-out only stores and marks, so the thread allocates nothing, and the poll
// shows the last change.
TEST(EditorThreads, LearnedControllersAllocateNothingOnTheAudioThreadWithTheEditorOpen)
{
    EditorRig rig;
    rig.editor();
    auto& midi = rig.processor().getMidiCCManager();
    for (const auto& [id, cc] : { std::pair { "VCO1FreqFine", 20 }, std::pair { "VCFResonance", 21 } })
        midi.mappingTree.appendChild(juce::ValueTree("MAPPING", { { "id", id }, { "cc", cc } }), nullptr);
    Pump::forMilliseconds(20);

    long heapCalls = 0;
    std::thread audio([&] {
        RealtimeProbe::Recording recording;
        for (int i = 0; i <= 127; ++i)
        {
            midi.applyController(21, i);
            midi.applyController(20, i);
        }
        recording.stop();
        heapCalls = recording.heapCalls();
    });
    audio.join();
    if (RealtimeProbe::isAvailable)
    {
        EXPECT_EQ(heapCalls, 0);
    }

    ASSERT_TRUE(Pump::until([&rig] { return rig.readOut().getNameLabel().getText() == "VCO1 Freq Fine: "; }));
    auto* fine = rig.processor().getValueTreeState().getParameter("VCO1FreqFine");
    EXPECT_EQ(rig.readOut().getValueLabel().getText(), fine->getText(fine->getValue(), 5));
}
