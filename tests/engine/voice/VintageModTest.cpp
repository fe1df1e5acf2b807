/*
 * Compares the drift that VintageMod gives a voice index with literal values or with a second
 * instance, then checks how its value type notifies. A CountingListener records calls, value,
 * thread and order; it lives on the test's stack, so each test removes it before returning.
 */
#include "engine/voice/VintageMod.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace
{
struct CountingListener : KV_Value<float>::Listener
{
    void valueChanged (KV_Value<float>* v) override
    {
        ++calls;
        seen = v->getValue();
        thread = std::this_thread::get_id();
        if (order != nullptr)
            order->push_back (this);
    }
    int calls = 0;
    float seen = -1.0f;
    std::thread::id thread;
    std::vector<CountingListener*>* order = nullptr;
};
} // namespace

TEST (VintageMod, AmountZeroKeepsOnlyTheSmallReversedDetune)
{
    VintageMod voice0 (0);
    EXPECT_EQ (voice0.getVco1ScaleError(), 0.0f);
    EXPECT_EQ (voice0.getVco2ScaleError(), 0.0f);
    // The scale errors are exactly zero, yet a factor of 0.01 stays on the detune: 0.071149 * 0.01
    // = 0.00071. At full amount the factor is 0.06.
    EXPECT_FLOAT_EQ (voice0.getVco1Detune(), 0.071149f * 0.01f);
    EXPECT_FLOAT_EQ (voice0.getVco2Detune(), -0.246167f * 0.01f);
}

TEST (VintageMod, FullAmountOfVoiceFour)
{
    VintageMod voice4 (4);
    voice4.amount.setValue (1.0f);
    EXPECT_FLOAT_EQ (voice4.getVco1ScaleError(), -0.365428f * 0.008f);
    EXPECT_FLOAT_EQ (voice4.getVco1Detune(), 0.330965f * 0.06f);
    // 50 Hz as a fractional MIDI note, with 440 Hz as note 69: about 31.35.
    EXPECT_NEAR (voice4.getPivotNote1(), 12.0 * std::log2 (50.0 / 440.0) + 69.0, 1e-4);
}

TEST (VintageMod, VoicesEightApartDriftAlikeExceptSixAndFourteen)
{
    for (int i = 0; i < 8; ++i)
    {
        VintageMod a (i), b (i + 8);
        a.amount.setValue (0.7f);
        b.amount.setValue (0.7f);
        EXPECT_EQ (a.getVco1ScaleError(), b.getVco1ScaleError()) << i;
        EXPECT_EQ (a.getVco2ScaleError(), b.getVco2ScaleError()) << i;
        EXPECT_EQ (a.getPivotNote1(), b.getPivotNote1()) << i;
        // Pivot 2 of voice 14 lies higher by the ratio 20 / 15, about 4.98 semitones.
        if (i == 6)
            EXPECT_NEAR (b.getPivotNote2() - a.getPivotNote2(), 12.0 * std::log2 (20.0 / 15.0), 1e-4);
        else
            EXPECT_EQ (a.getPivotNote2(), b.getPivotNote2()) << i;
    }
}

TEST (VintageMod, LowerReferenceRaisesEveryPivotNote)
{
    for (int i = 0; i < VintageMod::numVoices; ++i)
    {
        VintageMod v (i);
        const float before1 = v.getPivotNote1(), before2 = v.getPivotNote2();
        v.setReferencePitch (430.0f);
        // A fixed frequency gets a higher note number when the reference drops: 440 against 430
        // gives about 0.398 semitones.
        EXPECT_NEAR (v.getPivotNote1() - before1, 12.0 * std::log2 (440.0 / 430.0), 1e-4) << i;
        EXPECT_NEAR (v.getPivotNote2() - before2, 12.0 * std::log2 (440.0 / 430.0), 1e-4) << i;
    }
}

TEST (KVValue, SameValueTwiceNotifiesOnce)
{
    VintageMod v (3);
    CountingListener listener;
    v.amount.addListener (&listener);
    v.amount.setValue (0.5f);
    v.amount.setValue (0.5f);
    EXPECT_EQ (listener.calls, 1);
    EXPECT_EQ (listener.seen, 0.5f);
    v.amount.removeListener (&listener);
}

TEST (KVValue, ListenersRunAtOnceOnTheSettingThreadNewestFirst)
{
    KV_Value<float> value (0.0f, "Vintage");
    std::vector<CountingListener*> order;
    CountingListener first, second;
    first.order = second.order = &order;
    value.addListener (&first);
    value.addListener (&second);
    value.addListener (&first); // not twice

    std::thread setter ([&value] { value.setValue (0.25f); });
    // Read before the join, because a joined std::thread no longer reports its id.
    const auto setterId = setter.get_id();
    setter.join();

    // Adding `first` again neither repeats it nor moves it to the front.
    EXPECT_EQ (order, (std::vector<CountingListener*> { &second, &first }));
    EXPECT_EQ (first.thread, setterId);
    EXPECT_EQ (second.thread, setterId);
    value.removeListener (&first);
    value.removeListener (&second);
}
