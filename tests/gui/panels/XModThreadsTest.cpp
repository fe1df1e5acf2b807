#include "tests/gui/harness/LearntControllers.h"
#include "tests/gui/panels/XModRig.h"

#include <thread>

namespace
{
namespace Nodes = Constants::StateNodes;

// "processor_data" written on another thread, as the processor writes the host's tempo: the
// overlay changes only once the message loop runs.
TEST(XModThreads, ATempoWrittenOnAnotherThreadHidesTheOverlayOnTheMessageThread)
{
    XModRig rig;
    rig.xmod().updateAttachments("DelayAmount");
    rig.setProcessorData(Nodes::DelayLock, true);
    ASSERT_TRUE(rig.xmod().getLockOverlay().isVisible());

    std::thread audio([&rig] { rig.processor().getProcessorData().setProperty(Nodes::GlobalTempo, 97.0, nullptr); });
    audio.join();
    EXPECT_TRUE(rig.xmod().getLockOverlay().isVisible()) << "not before the loop runs";
    EXPECT_TRUE(Pump::until([&rig] { return ! rig.xmod().getLockOverlay().isVisible(); }));
}

TEST(XModThreads, ASubParameterMovedOnAnotherThreadShowsOnceTheLoopRuns)
{
    XModRig rig;
    auto& readOut = rig.lfo().getReadOut();
    const auto resting = readOut.getNameLabel().getText();
    std::thread audio([&rig] { rig.setNormalised("VCFFreqLfoResync", 0.4f); });
    audio.join();
    EXPECT_EQ(readOut.getNameLabel().getText(), resting);
    ASSERT_TRUE(Pump::until([&] { return readOut.getNameLabel().getText() == "LFO Resync: "; }));
    auto& resync = rig.parameter("VCFFreqLfoResync");
    EXPECT_EQ(readOut.getValueLabel().getText(), resync.getText(resync.getValue(), 6));
}

// Learnt controllers move XMod sub-parameters on the audio thread while both read-outs listen:
// the thread allocates nothing and the read-outs show the last change after the poll.
TEST(XModThreads, LearntControllersOnSubParametersAllocateNothingOnTheAudioThread)
{
    XModRig rig;
    auto& midi = rig.processor().getMidiCCManager();
    LearntControllers::bind(midi, { { "DelayAmountLfoRate", 22 }, { "VCFFreqEnvDecay", 23 } });

    const long heapCalls = LearntControllers::heapCallsOnAudioThread([&midi] {
        for (int i = 0; i <= 127; ++i)
        {
            midi.applyController(22, i);
            midi.applyController(23, 127 - i);
        }
    });
    if (RealtimeProbe::isAvailable)
    {
        EXPECT_EQ(heapCalls, 0);
    }

    auto& lfo = rig.lfo().getReadOut();
    auto& envelope = rig.adsr().getReadOut();
    ASSERT_TRUE(Pump::until([&] { return lfo.getNameLabel().getText() == "LFO Rate: "; }));
    ASSERT_TRUE(Pump::until([&] { return envelope.getNameLabel().getText() == "Env Decay: "; }));
    auto& rate = rig.parameter("DelayAmountLfoRate");
    EXPECT_EQ(lfo.getValueLabel().getText(), rate.getText(rate.getValue(), 6));
}
} // namespace
