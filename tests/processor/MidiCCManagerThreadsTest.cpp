/*
 * Runs MidiCCManager's message-thread work and its audio-thread calls at the same time.
 * withAudioThread keeps calling one function on a second thread while the test edits, undoes or
 * pumps messages on the first, then stops and joins that thread before the results are checked.
 * The first test lets mapping edits overlap with applyController; the second feeds learning from
 * the other thread.
 */
#include "processor/MidiCCManager.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
class MidiLearnThreads : public ::testing::Test
{
protected:
    // Runs body on this (the message) thread while an audio thread calls audioWork in a loop.
    template <typename AudioWork, typename Body>
    void withAudioThread(AudioWork audioWork, Body body)
    {
        std::atomic<bool> done { false };
        std::thread audio([&] {
            // Counts the calls, so that the work can vary its input from one pass to the next.
            int i = 0;
            while (! done.load())
                audioWork(i++);
        });
        body();
        // The thread has to be joined before this function returns, because it uses the local flag
        // and the work by reference.
        done.store(true);
        audio.join();
    }

    Morvex3AudioProcessor processor;
    MidiCCManager manager { processor.getValueTreeState(), {} };
};

TEST_F(MidiLearnThreads, MappingEditsUndoAndRedoNeverMeetTheAudioRead)
{
    auto& undo = processor.getUndoManager();
    // The remainder keeps the value within a controller's range of 0 to 127.
    withAudioThread([this](int i) { manager.applyController(74, i % 128); },
                    [&] {
                        for (int round = 0; round < 200; ++round)
                        {
                            // Each edit gets its own undo step: the first undo brings cc back from
                            // 75 to 74 and leaves the appended mapping in place.
                            undo.beginNewTransaction();
                            juce::ValueTree mapping("MAPPING");
                            mapping.setProperty("id", round % 2 == 0 ? "VCFFreq" : "VCFResonance", nullptr);
                            mapping.setProperty("cc", 74, nullptr);
                            manager.mappingTree.appendChild(mapping, &undo);
                            undo.beginNewTransaction();
                            mapping.setProperty("cc", 75, &undo);
                            undo.undo();
                            undo.beginNewTransaction();
                            // On even rounds this removes the new mapping; undo brings it back and
                            // redo removes it again. On odd rounds there is no VCFFreq mapping to
                            // remove, so undo and redo act on the append of VCFResonance. That is
                            // why VCFFreq ends unmapped and VCFResonance ends at 74.
                            manager.removeMapping("VCFFreq");
                            undo.undo();
                            undo.redo();
                        }
                    });
    EXPECT_EQ(manager.getCCNumberForParam("VCFFreq"), -1);
    EXPECT_EQ(manager.getCCNumberForParam("VCFResonance"), 74);
}

TEST_F(MidiLearnThreads, ControllersFromTheAudioThreadAreLearned)
{
    manager.setFocussedParam("VCFFreq");
    manager.mappingTree.setProperty("learn", true, nullptr);
    withAudioThread([this](int) { manager.collectLearnedController(74); },
                    [this] {
                        // A deadline turns a mapping that never arrives into a failed check
                        // instead of a test that hangs.
                        const auto end = juce::Time::getMillisecondCounter() + 2000;
                        while (manager.getCCNumberForParam("VCFFreq") != 74 && juce::Time::getMillisecondCounter() < end)
                            juce::MessageManager::getInstance()->runDispatchLoopUntil(2);
                        // Switched off while the other thread is still sending, so the numbers
                        // that follow fall into the not-learning case.
                        manager.mappingTree.setProperty("learn", false, nullptr);
                    });
    EXPECT_EQ(manager.getCCNumberForParam("VCFFreq"), 74);
    EXPECT_EQ(manager.mappingTree.getNumChildren(), 1);
}
} // namespace
