// "Duo Brass" on the top key at a low rate: both oscillators of the Duo voice play 12.5 kHz,
// which 22050 Hz cannot carry. The voice must then stay silent (nothing folds back below the
// half rate), notes under the half rate must sound, and nothing may stay silenced afterwards.
#include "processor/Paths.h"
#include "tests/processor/ProcessorRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace
{
struct DuoBrassRig : ProcessorRig
{
    explicit DuoBrassRig(double rate)
        : ProcessorRig(rate, 512, [] {
              const juce::File presets(Paths::getPathToPresetsFolder());
              presets.createDirectory();
              juce::File(MORVEX_FACTORY_PATCH_DIR).getChildFile("Duo Brass.xml").copyFileTo(presets.getChildFile("Duo Brass.xml"));
          })
    {
        processor->getPatchManager()->loadPatch(
            juce::File(Paths::getPathToPresetsFolder()).getChildFile("Duo Brass.xml").getFullPathName());
        pumpMessages(20);
        play(512);
    }

    // The level of blocks 2 to 9 after a note-on (the attack over), and the note released after.
    double levelOf(int note)
    {
        juce::MidiBuffer on, off;
        on.addEvent(juce::MidiMessage::noteOn(1, note, (juce::uint8) 100), 0);
        off.addEvent(juce::MidiMessage::noteOff(1, note), 0);
        double sum = 0.0;
        for (int block = 0; block < 10; ++block)
        {
            const auto level = rms(play(512, block == 0 ? on : juce::MidiBuffer {}), 0);
            if (block >= 2)
                sum += level * level;
        }
        play(512, off);
        for (int block = 0; block < 40; ++block)
            play(512); // the release and the reverb tail die away
        return std::sqrt(sum / 8.0);
    }
};

double fundamental(int note) { return 440.0 * std::exp2((note - 69) / 12.0); }
} // namespace

TEST(TopKey, DuoBrassSoundsUnderTheHalfRateAndFoldsNothingBackAboveIt)
{
    struct Case
    {
        double rate;
        int note;
    };
    for (const auto& c : { Case { 22050.0, 60 }, Case { 22050.0, 120 }, Case { 22050.0, 127 }, Case { 44100.0, 127 } })
    {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, note " << c.note);
        DuoBrassRig rig(c.rate);
        const double level = rig.levelOf(c.note);
        const bool carried = fundamental(c.note) < c.rate / 2.0;
        std::printf("Duo Brass at %.0f Hz, note %d (%.0f Hz): level %.6f\n", c.rate, c.note, fundamental(c.note), level);
        if (carried)
            EXPECT_GT(level, 0.03);
        else
            EXPECT_LT(level, 0.001) << "a tone above the half rate folds back";
    }
}

TEST(TopKey, NotesAfterTheTopKeyAtTheLowRateSoundAsBefore)
{
    DuoBrassRig rig(22050.0);
    const double before = rig.levelOf(60);
    rig.levelOf(127);
    const double after = rig.levelOf(60);
    std::printf("Duo Brass at 22050 Hz, note 60 before the top key %.4f, after it %.4f\n", before, after);
    EXPECT_GT(after, 0.03);
    EXPECT_NEAR(after, before, 0.2 * before);
}
