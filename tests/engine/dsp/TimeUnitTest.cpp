/*
 * Checks TimeUnit, which turns seconds into text and text back into seconds according to a time
 * mode and a tempo. Tables of cases cover printing and scanning, and a round trip ties the two
 * together. Further tests register listeners to follow the order of tempo notifications, and run a
 * writer thread against a reader to check that both conversions keep giving usable results while
 * the settings change.
 */
#include "engine/dsp/TimeUnit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace
{
// maxChars does not count the terminating zero, hence the extra element. The buffer starts full of
// '#' so that it holds no zero that print_time did not write itself.
std::string printed (const vaxo::TimeUnit& unit, double seconds, int maxChars)
{
    std::vector<char> buffer ((size_t) maxChars + 1, '#');
    unit.print_time (buffer.data(), seconds, maxChars);
    EXPECT_LE (std::strlen (buffer.data()), (size_t) maxChars);
    return buffer.data();
}

// Hands back the caller's own unit, not a copy, so the setup can stand inside another call.
vaxo::TimeUnit& unitIn (vaxo::TimeUnit& unit, int mode, double tempo)
{
    unit.set_time_mode (mode);
    unit.set_tempo (tempo);
    return unit;
}

struct PrintCase
{
    // In the cases, 1 prints beats, 2 milliseconds and 0 seconds.
    int mode;
    double tempo;
    double seconds;
    int maxChars;
    const char* expected;
};

class TimeUnitPrint : public testing::TestWithParam<PrintCase> {};

TEST_P (TimeUnitPrint, WritesTheExpectedText)
{
    const auto& c = GetParam();
    vaxo::TimeUnit unit;
    EXPECT_EQ (printed (unitIn (unit, c.mode, c.tempo), c.seconds, c.maxChars), c.expected);
}

// At 120 bpm a beat lasts 0.5 s, so 0.295 s is 0.59 beats, near 7/12 = 0.583, and 0.4995 s is
// 0.999 beats. 5.25 s is 10.5 beats, whose whole part already needs two characters.
INSTANTIATE_TEST_SUITE_P (Cases, TimeUnitPrint, testing::Values (
    PrintCase { 1, 120.0, 0.125, 7, "1/4" },     // a quarter of a beat
    PrintCase { 1, 120.0, 0.75, 7, "1 1/2" },    // one and a half beats
    PrintCase { 1, 120.0, 0.295, 7, "7/12" },    // 0.59 beats stays at the coarser fraction
    PrintCase { 1, 120.0, 0.0, 7, "0" },
    PrintCase { 1, 120.0, 0.4995, 7, "1" },      // just below a beat rounds up to it
    PrintCase { 1, 60.0, 3.0, 7, "3" },          // whole beats have no fraction
    PrintCase { 1, 120.0, 1.25, 2, "2" },        // no room for a fraction: the whole part alone
    PrintCase { 1, 120.0, 5.25, 1, "" },         // not even room for the whole part
    PrintCase { 1, 90.0, 1.0, 7, "1 1/2" },      // the tempo sets the beat length
    PrintCase { 2, 120.0, 0.25, 5, "250.0" },    // milliseconds, cut to five characters
    PrintCase { 2, 120.0, 0.02, 7, "20.0002" },
    PrintCase { 0, 120.0, 2.0, 7, "2.00002" })); // any other mode prints seconds

TEST (TimeUnit, BeatTextsOfTheNotchFractionsReadBackAsTheSameTime)
{
    vaxo::TimeUnit unit;
    unitIn (unit, vaxo::TimeUnit::beatsMode, 120.0);
    const std::vector<std::pair<int, int>> fractions { { 1, 32 }, { 1, 16 }, { 1, 8 }, { 3, 16 }, { 1, 4 }, { 1, 3 },
                                                       { 3, 8 }, { 1, 2 }, { 2, 3 }, { 3, 4 }, { 4, 3 }, { 3, 2 },
                                                       { 5, 2 }, { 7, 4 }, { 1, 64 }, { 1, 256 } };
    for (auto [n, d] : fractions)
    {
        // n/d is in beats and a beat lasts 0.5 s here: 3/16 of a beat is 0.09375 s.
        const double seconds = (double) n / d * 0.5;
        const auto text = printed (unit, seconds, 7);
        bool ok = false;
        // The tight tolerance requires the printed text to be the exact fraction; a neighbouring
        // one or a rounded decimal would miss it.
        EXPECT_NEAR (unit.scan_time (text.c_str(), ok), seconds, 1e-12) << n << "/" << d << " printed as " << text;
        EXPECT_TRUE (ok) << text;
    }
}

struct ScanCase
{
    int mode;
    const char* text;
    bool valid;
    // Compared just for valid texts; the value returned for a rejected one is left open.
    double seconds;
};

class TimeUnitScan : public testing::TestWithParam<ScanCase> {};

TEST_P (TimeUnitScan, ReadsSecondsOrRejects)
{
    const auto& c = GetParam();
    vaxo::TimeUnit unit;
    unitIn (unit, c.mode, 120.0);
    // Starts as the opposite of the expected result, so the test fails if scan_time leaves the
    // flag unwritten.
    bool ok = ! c.valid;
    const double seconds = unit.scan_time (c.text, ok);
    EXPECT_EQ (ok, c.valid) << c.text;
    if (c.valid)
    {
        EXPECT_NEAR (seconds, c.seconds, 1e-12) << c.text;
    }
}

// The tempo is 120 bpm, so "3/4" is 0.75 beats or 0.375 s. A missing denominator counts as one:
// "3/" is three beats, 1.5 s. Zero denominators, negative values and texts without a number are
// rejected.
INSTANTIATE_TEST_SUITE_P (Cases, TimeUnitScan, testing::Values (
    ScanCase { 1, "20ms", true, 0.02 },      // a unit in the text overrides the mode
    ScanCase { 1, "20 MS", true, 0.02 },
    ScanCase { 1, "0.5 s", true, 0.5 },
    ScanCase { 2, "0.5S", true, 0.5 },
    ScanCase { 1, "3/4", true, 0.375 },
    ScanCase { 1, "1 1/2", true, 0.75 },
    ScanCase { 1, "2", true, 1.0 },
    ScanCase { 1, "3/", true, 1.5 },
    ScanCase { 1, "1/0", false, 0.0 },
    ScanCase { 1, "1 1/0", false, 0.0 },
    ScanCase { 1, "-1", false, 0.0 },
    ScanCase { 1, "1 -1/2", false, 0.0 },
    ScanCase { 1, "beat", false, 0.0 },
    ScanCase { 1, "", false, 0.0 },
    ScanCase { 2, "250", true, 0.25 },
    ScanCase { 2, "-1", false, 0.0 },
    ScanCase { 2, "x", false, 0.0 },
    ScanCase { 0, "2", true, 2.0 },
    ScanCase { 0, "-2s", false, 0.0 }));

TEST (TimeUnit, BeatsScaleWithTheTempo)
{
    vaxo::TimeUnit unit;
    // At 60 bpm a beat lasts one second, so beats and seconds have the same value.
    unitIn (unit, vaxo::TimeUnit::beatsMode, 60.0);
    bool ok = false;
    EXPECT_DOUBLE_EQ (unit.scan_time ("3/4", ok), 0.75);
    EXPECT_EQ (printed (unit, 0.75, 7), "3/4");
}

// Writes its id into a log shared with other listeners, which makes the order of calls across them
// visible. It can also remove a listener from inside the callback, to change the list while a
// notification is under way.
class RecordingListener : public vaxo::TimeUnit::Listener
{
public:
    RecordingListener (std::vector<int>& log, int id) : calls (log), ident (id) {}
    void tempoChanged (float tempo) override
    {
        calls.push_back (ident);
        lastTempo = tempo;
        if (toRemove != nullptr)
            unit->remove_listener (toRemove);
    }

    std::vector<int>& calls;
    int ident;
    float lastTempo = 0.0f;
    // Must be set whenever toRemove is, because the callback uses it without a check.
    vaxo::TimeUnit* unit = nullptr;
    vaxo::TimeUnit::Listener* toRemove = nullptr;
};

TEST (TimeUnit, ListenersHearTheTempoLastRegisteredFirstAndOnce)
{
    vaxo::TimeUnit unit;
    std::vector<int> calls;
    RecordingListener a (calls, 1), b (calls, 2), c (calls, 3);
    unit.add_listener (&a);
    unit.add_listener (&b);
    // Adding a again must neither call it twice nor move it: moved to the end of the list, it
    // would be called before b.
    unit.add_listener (&a); // already listed
    unit.add_listener (&c);

    unit.set_tempo (97.5);
    EXPECT_EQ (calls, (std::vector<int> { 3, 2, 1 }));
    EXPECT_FLOAT_EQ (a.lastTempo, 97.5f);
    EXPECT_DOUBLE_EQ (unit.get_tempo(), 97.5);

    unit.remove_listener (&b);
    calls.clear();
    unit.set_tempo (100.0);
    EXPECT_EQ (calls, (std::vector<int> { 3, 1 }));
}

TEST (TimeUnit, AListenerRemovedDuringANotificationIsNotCalledAfterwards)
{
    vaxo::TimeUnit unit;
    std::vector<int> calls;
    RecordingListener a (calls, 1), b (calls, 2), c (calls, 3);
    unit.add_listener (&a);
    unit.add_listener (&b);
    unit.add_listener (&c);
    c.unit = &unit;
    c.toRemove = &a; // c is called first and removes a, still waiting

    // The calls go c, b, a, so a is gone before its turn. Walking a copy of the list taken
    // beforehand would still call it.
    unit.set_tempo (140.0);
    EXPECT_EQ (calls, (std::vector<int> { 3, 2 }));
    EXPECT_FALSE (unit.has_listener (&a));
}

// The audio thread writes the tempo while another thread formats and parses texts.
TEST (TimeUnitThreads, TextsReadTheTempoAndModeWhileTheyChange)
{
    vaxo::TimeUnit unit;
    std::atomic<bool> done { false };
    std::thread writer ([&] {
        for (int i = 0; i < 20000; ++i)
        {
            unit.set_tempo (60.0 + i % 120);
            // Switches the mode on each pass, so the reader can meet either mode with tempos from
            // 60 to 179.
            unit.set_time_mode (i % 2 == 0 ? vaxo::TimeUnit::beatsMode : vaxo::TimeUnit::millisecondsMode);
        }
        done = true;
    });

    int rounds = 0;
    bool allValid = true;
    // The second condition forces at least one round even if the writer finishes before this loop
    // starts.
    while (! done || rounds == 0)
    {
        char buffer[8];
        unit.print_time (buffer, 0.5, 7);
        bool ok = false;
        const double seconds = unit.scan_time ("1/4", ok);
        // 1/4 is a quarter beat at 60 to 179 bpm, or 1/4 ms.
        allValid = allValid && ok && buffer[0] != 0 && seconds > 0.0 && seconds <= 0.25;
        ++rounds;
    }
    // The writer refers to unit and done, and destroying a std::thread that was not joined ends
    // the program.
    writer.join();
    EXPECT_TRUE (allValid);
}
} // namespace
