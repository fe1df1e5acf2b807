#pragma once

#include "tests/support/realtime/RealtimeProbe.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

// What every real-time test shows before it trusts a zero: that the probe sees the
// framework's containers grow (they allocate through the C library, not operator new)
// and sees a framework lock taken.
inline void expectProbeSeesFrameworkGrowthAndLocks()
{
    juce::MidiBuffer midi;
    juce::Array<int> items;
    juce::CriticalSection lock;
    long midiCalls = 0, arrayCalls = 0, locks = 0;
    {
        const RealtimeProbe::Recording recording;
        for (int i = 0; i < 15000; ++i)
            midi.addEvent(juce::MidiMessage::noteOn(1, 60, (juce::uint8) 100), i);
        midiCalls = recording.heapCalls();
    }
    {
        const RealtimeProbe::Recording recording;
        for (int i = 0; i < 5000; ++i)
            items.add(i);
        arrayCalls = recording.heapCalls();
    }
    {
        const RealtimeProbe::Recording recording;
        const juce::ScopedLock held(lock);
        locks = recording.locks();
        EXPECT_TRUE(recording.lockedOnly({ &lock }));
    }
    EXPECT_GT(midiCalls, 0) << "a MidiBuffer grown to " << midi.data.size() << " bytes";
    EXPECT_GT(arrayCalls, 0) << "an Array grown to " << items.size() << " items";
    EXPECT_EQ(locks, 1);
}

#define MORVEX_SKIP_WITHOUT_REALTIME_PROBE()                        \
    if (! RealtimeProbe::isAvailable)                               \
        GTEST_SKIP() << RealtimeProbe::unavailableMessage;          \
    expectProbeSeesFrameworkGrowthAndLocks()
