#include "tests/gui/editor/EditorRig.h"
#include "tests/gui/harness/LearntControllers.h"

// A learned controller moves bound parameters on the audio thread while the whole editor
// listens: the read-out only stores and marks, so the thread allocates nothing, and the poll
// shows the last change.
TEST(EditorThreads, LearnedControllersAllocateNothingOnTheAudioThreadWithTheEditorOpen)
{
    EditorRig rig;
    rig.editor();
    auto& midi = rig.processor().getMidiCCManager();
    LearntControllers::bind(midi, { { "VCO1FreqFine", 20 }, { "VCFResonance", 21 } });

    const long heapCalls = LearntControllers::heapCallsOnAudioThread([&midi] {
        for (int i = 0; i <= 127; ++i)
        {
            midi.applyController(21, i);
            midi.applyController(20, i);
        }
    });
    if (RealtimeProbe::isAvailable)
    {
        EXPECT_EQ(heapCalls, 0);
    }

    ASSERT_TRUE(Pump::until([&rig] { return rig.readOut().getNameLabel().getText() == "VCO1 Freq Fine: "; }));
    auto* fine = rig.processor().getValueTreeState().getParameter("VCO1FreqFine");
    EXPECT_EQ(rig.readOut().getValueLabel().getText(), fine->getText(fine->getValue(), 5));
}
