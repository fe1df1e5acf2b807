// What processBlock does on the audio thread under the load the editor will put on it:
// notes, controllers with learning on, program changes, the pitch wheel, pressure, the two
// keyboards played between blocks and a patch loaded between blocks. Every heap call and
// every mutex is seen (tests/support/realtime); none but the locks the design holds, the
// synthesiser's and the keyboard states', may be taken. The hold pedal and the wheel set
// their host parameters here, but the listeners hear of them on the message thread.
#include "engine/parameters/ParameterIDs.h"
#include "engine/parameters/StateNodes.h"
#include "patches/KVJuce_UPB_StateTrees.h"
#include "processor/Paths.h"
#include "tests/processor/ProcessorRig.h"
#include "tests/support/realtime/ProbeSelfCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{
namespace Nodes = Constants::StateNodes;

// The framework keeps the synthesiser's lock for its subclasses.
struct SynthesiserLock : juce::Synthesiser
{
    static const void* of(juce::Synthesiser& synth) { return &(synth.*(&SynthesiserLock::lock)); }
};

// The mutexes a call locks.
template <typename Call>
std::vector<const void*> mutexesLockedBy(Call&& call)
{
    RealtimeProbe::Recording recording;
    call();
    recording.stop();
    std::vector<const void*> mutexes;
    for (size_t i = 0; i < recording.numMutexes(); ++i)
        mutexes.push_back(recording.mutex(i));
    return mutexes;
}

std::vector<const void*> notExpected(const RealtimeProbe::Recording& recording, const std::vector<const void*>& allowed)
{
    std::vector<const void*> others;
    for (size_t i = 0; i < recording.numMutexes(); ++i)
        if (std::find(allowed.begin(), allowed.end(), recording.mutex(i)) == allowed.end())
            others.push_back(recording.mutex(i));
    return others;
}

juce::MidiBuffer editorLoad(int block)
{
    juce::MidiBuffer midi;
    for (int i = 0; i < 16; ++i)
        midi.addEvent(juce::MidiMessage::noteOn(1, 40 + (block * 5 + i) % 60, (juce::uint8) (40 + i * 5)), i * 7);
    for (int pos = 0; pos < 512; pos += 16)
    {
        midi.addEvent(juce::MidiMessage::controllerEvent(1, 74, (pos / 4 + block) % 128), pos);
        midi.addEvent(juce::MidiMessage::pitchWheel(1, (pos * 32 + block * 512) % 16384), pos + 1);
    }
    midi.addEvent(juce::MidiMessage::controllerEvent(1, 1, 30 + block), 100);
    midi.addEvent(juce::MidiMessage::controllerEvent(1, 21, block * 9), 120); // for learning
    midi.addEvent(juce::MidiMessage::controllerEvent(1, 64, block % 2 == 0 ? 127 : 0), 150);
    midi.addEvent(juce::MidiMessage::channelPressureChange(1, 80), 250);
    midi.addEvent(juce::MidiMessage::aftertouchChange(1, 45, 60), 260);
    midi.addEvent(juce::MidiMessage::programChange(1, block % 4), 300);
    for (int i = 0; i < 16; ++i)
        midi.addEvent(juce::MidiMessage::noteOff(1, 40 + (block * 5 + i) % 60), 400 + i);
    return midi;
}
} // namespace

TEST(ProcessorAllocations, ProcessBlockNeverAllocatesAndTakesOnlyTheDesignedLocks)
{
    MORVEX_SKIP_WITHOUT_REALTIME_PROBE();

    ProcessorRig rig(48000.0, 512);
    auto& patchManager = *rig->getPatchManager();
    rig->getMidiCCManager().mappingTree.setProperty(Nodes::MidiLearn, true, nullptr);
    patchManager.progChangeSlots.getChild(3).setProperty(KVJuce_UPB_StateTrees::AssignedPatch, "None", nullptr);
    rig.play(512);

    const juce::MidiBuffer none;
    const void* synthLock = SynthesiserLock::of(rig->getSynthesiser());
    const auto keyboardLocks = mutexesLockedBy([&] {
        juce::MidiBuffer empty;
        rig->getKeyboardState().processNextMidiBuffer(empty, 0, 1, false);
        patchManager.auditionKeyboardState.processNextMidiBuffer(empty, 0, 1, false);
    });
    ASSERT_EQ(keyboardLocks.size(), 2u);
    const std::vector<const void*> allowed { synthLock, keyboardLocks[0], keyboardLocks[1] };

    const auto patches = juce::File(MORVEX_FACTORY_PATCH_DIR).findChildFiles(juce::File::findFiles, false, "*.xml");
    ASSERT_FALSE(patches.isEmpty());
    juce::AudioBuffer<float> buffer(2, 512);
    constexpr int blocks = 24;
    long heapCalls = 0, locks = 0;
    size_t mutexes = 0;

    for (int block = 0; block < blocks; ++block)
    {
        // The editor works on the message thread, between blocks.
        rig->getKeyboardState().noteOn(1, 60 + block % 12, 0.8f);
        patchManager.auditionKeyboardState.noteOn(1, 72, 0.5f);
        if (block % 6 == 3)
        {
            patchManager.loadPatch(patches[(block / 6) % patches.size()].getFullPathName());
            ProcessorRig::pumpMessages(20);
        }
        if (block % 6 == 5)
            rig->getKeyboardState().allNotesOff(1);
        auto midi = editorLoad(block);

        RealtimeProbe::Recording recording;
        rig->processBlock(buffer, midi);
        recording.stop();
        EXPECT_EQ(recording.heapCalls(), 0) << "block " << block;
        const auto others = notExpected(recording, allowed);
        EXPECT_TRUE(others.empty()) << "block " << block << ": " << others.size() << " other mutexes locked";
        heapCalls += recording.heapCalls();
        locks += recording.locks();
        mutexes = std::max(mutexes, recording.numMutexes());
    }
    std::printf("%d blocks under the editor's load: %ld heap calls, %ld locks of at most %zu mutexes "
                "(the synthesiser's and the keyboard states')\n",
                blocks, heapCalls, locks, mutexes);
    EXPECT_GT(locks, 0) << "the synthesiser's lock is taken every block";
}

// Full factory patches (other polyphony, other keyboard mode) loading while a chord plays,
// and the panic controllers after them.
TEST(ProcessorAllocations, BlocksAfterFactoryPatchLoadsDuringPlayNeverAllocate)
{
    MORVEX_SKIP_WITHOUT_REALTIME_PROBE();

    ProcessorRig rig(96000.0, 64, [] {
        const juce::File presets(Paths::getPathToPresetsFolder());
        presets.createDirectory();
        for (const auto& file : juce::File(MORVEX_FACTORY_PATCH_DIR).findChildFiles(juce::File::findFiles, false, "*.xml"))
            file.copyFileTo(presets.getChildFile(file.getFileName()));
    });
    juce::MidiBuffer chord;
    for (int i = 0; i < 16; ++i)
        chord.addEvent(juce::MidiMessage::noteOn(1, 36 + 3 * i, (juce::uint8) 100), i);
    rig.play(64, chord);
    juce::AudioBuffer<float> buffer(2, 64);

    for (const char* name : { "Glass Pad", "Rubber Bass", "Morvex 3 Persuader", "Duo Brass" })
    {
        rig->getPatchManager()->loadPatch(
            juce::File(Paths::getPathToPresetsFolder()).getChildFile(juce::String(name) + ".xml").getFullPathName());
        ProcessorRig::pumpMessages(5);
        for (int block = 0; block < 4; ++block)
        {
            juce::MidiBuffer midi;
            if (block == 0)
                midi = chord;
            if (block == 2)
                midi.addEvent(juce::MidiMessage::controllerEvent(1, 123, 0), 10);
            if (block == 3)
                midi.addEvent(juce::MidiMessage::controllerEvent(1, 120, 0), 10);
            RealtimeProbe::Recording recording;
            rig->processBlock(buffer, midi);
            recording.stop();
            EXPECT_EQ(recording.heapCalls(), 0) << name << ", block " << block;
        }
    }
}
