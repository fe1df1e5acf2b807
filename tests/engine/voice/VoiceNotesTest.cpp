/*
 * Plays keys on a single voice and checks what a first key, a further key, a removed key or an
 * all-notes-off does to its pan, glide targets, envelope level, LFO angle and held keys. The
 * fixture gives the voice a plain saw, no portamento and a short ADSR sustaining at 0.5, so the
 * envelope level alone tells a new attack from a held note. Where the keyboard mode matters,
 * applyMode has to come before the first key; the rig's noteOn then starts the voice and addKey
 * plays on top of it.
 */
#include "tests/engine/voice/VoiceRig.h"

#include <gtest/gtest.h>

namespace
{
namespace ID = ParameterIDs;

// Pitch units per semitone, 65536 / 12, so that twelve semitones make one octave of 65536 units.
constexpr float semitonePitch = 5461.3335f;
constexpr int adsrSlot = 11;

// One voice set up as the synthesiser sets it for a keyboard mode.
enum class Mode { mono, legato, duo, poly };

// Duo alone lets the keyboard hold more than a single note and does not follow the highest one.
// Legato and Poly each differ from Mono by just their own flag.
void applyMode (MorvexVoice& v, Mode mode)
{
    v.isPolyMode = mode == Mode::poly;
    v.isLegatoMode = mode == Mode::legato;
    v.followHighestNote = mode != Mode::duo;
    v.keyboard.setSingleNote (mode != Mode::duo);
}

// A further key on a sounding voice, as the synthesiser hands it over.
void addKey (MorvexVoice& v, int note, float velocity = 1.0f)
{
    v.retriggerMark = true;
    // Set around this one noteOn and cleared after it, so a later direct noteOn is not taken for a
    // further key. Poly leaves it false.
    v.legatoNote = ! v.isPolyMode;
    v.noteOn (note, velocity);
    v.legatoNote = false;
}

class VoiceNotes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rig.plainSaw();
        rig.set (ID::Portamento, 0.0f);
        // Attack and decay together last 15 ms, 720 samples at 48 kHz, so the tests that render
        // 4800 samples read a level already at sustain.
        rig.set (ID::ADSRAttack, 0.005f);
        rig.set (ID::ADSRDecay, 0.01f);
        rig.set (ID::ADSRSustain, 0.5f);
        rig.settle();
    }

    // The ADSR's level after rendering samples more in sub-blocks of 32 (the slot holds the last one).
    float adsrAfter (int samples)
    {
        // The count is rounded up to whole blocks of 32: asking for 100 would render 128. Whole
        // blocks keep index 31 the newest sample of the slot.
        for (int done = 0; done < samples; done += 32)
            rig.voice().renderBlock (32);
        return (*rig.bank)[adsrSlot][31];
    }

    MorvexVoice& voice() { return rig.voice(); }

    VoiceRig rig;
};
} // namespace

TEST_F (VoiceNotes, KeyTrackedPanStartsAtOnceOnAFreeVoice)
{
    struct Case { int note; float spread; float position, target; };
    // Position is the distance from note 60 in octaves, before the spread; the target is position
    // times spread, limited to -1 .. 1. Note 72 gives 1.0 x 0.5 = 0.5, note 96 gives 3.0 and stops
    // at 1.0, note 42 gives -18 / 12 = -1.5 and stops at -1.0.
    for (const auto c : { Case { 72, 0.5f, 1.0f, 0.5f }, Case { 96, 1.0f, 3.0f, 1.0f }, Case { 42, 1.0f, -1.5f, -1.0f } })
    {
        rig.set (ID::PanMode, 0.0f);
        rig.set (ID::PanSpread, c.spread);
        rig.voice().renderBlock (512); // the spread's ramp steps at every sub-block
        rig.noteOn (c.note);
        EXPECT_FLOAT_EQ (voice().getPan().getPosition(), c.position) << c.note;
        EXPECT_FLOAT_EQ (voice().getPan().getTarget(), c.target) << c.note;
        EXPECT_DOUBLE_EQ (voice().getPan().getCurrent(), c.target) << c.note;

        rig.clear();
        rig.render (2048);
        double l = 0, r = 0;
        for (size_t i = 0; i < rig.left.size(); ++i)
        {
            l += std::abs (rig.left[i]);
            r += std::abs (rig.right[i]);
        }
        // Linear law: left x (1 - pan), right x (1 + pan).
        EXPECT_NEAR (l / (l + r), (1.0 - c.target) / 2.0, 1e-4) << c.note;
        // Releases the note and renders 200 ms, so that the next case again starts on a free
        // voice, where the pan jumps instead of gliding.
        voice().setAllNotesOff();
        rig.settle (9600);
    }
}

TEST_F (VoiceNotes, RandomPanFollowsTheVoicesOwnGenerator)
{
    rig.set (ID::PanMode, 1.0f);
    rig.set (ID::PanSpread, 1.0f);
    rig.voice().renderBlock (512);
    rig.noteOn (60);
    // The number drawn, less 2^30 and divided by 2^29: 29785766 / 536870912. The result depends on
    // the generator's seed and on how many numbers were drawn before this note. With full spread
    // and a value inside -1 .. 1, position and target are the same.
    const double expected = (1103527590.0 - 1073741824.0) / 536870912.0; // about 0.05548
    EXPECT_NEAR (voice().getPan().getPosition(), expected, 1e-7);
    EXPECT_NEAR (voice().getPan().getTarget(), expected, 1e-7);
}

TEST_F (VoiceNotes, ContinuingVoiceGlidesItsPanOneUnitPer10ms)
{
    rig.set (ID::PanSpread, 1.0f);
    rig.voice().renderBlock (512);
    rig.noteOn (60);
    rig.render (480);
    ASSERT_DOUBLE_EQ (voice().getPan().getCurrent(), 0.0);

    voice().retriggerMark = true; // reused while sounding: continues
    // Note 72 is one octave above 60, so with full spread the target is 1.0 while the pan still
    // stands at 0.0. At one unit per 10 ms, 240 samples at 48 kHz cover half the way.
    voice().noteOn (72, 1.0f);
    EXPECT_DOUBLE_EQ (voice().getPan().getCurrent(), 0.0);
    rig.render (240, 0, 240); // 5 ms
    EXPECT_NEAR (voice().getPan().getCurrent(), 0.5, 1e-6);

    // A new rate halfway keeps the glide's duration in seconds.
    voice().setSampleRate (96000.0f);
    // 480 samples at 96 kHz are again 5 ms. A glide that kept its step per sample from 48 kHz
    // would be past its end by now.
    rig.render (480, 0, 480); // 5 ms more
    EXPECT_NEAR (voice().getPan().getCurrent(), 1.0, 1e-6);
}

TEST_F (VoiceNotes, DuoGlidesVco1ToTheLowestAndVco2ToTheHighestKey)
{
    // Both keys of a chord reach the voice before its next sub-block.
    applyMode (voice(), Mode::duo);
    rig.noteOn (55);
    addKey (voice(), 48);
    EXPECT_EQ (voice().keyboard.getHeldCount(), 2);
    EXPECT_FLOAT_EQ (voice().glide1.to, 48.0f * semitonePitch);
    // VCO2's target is the lower key's pitch plus the interval as a whole number: 7 x 5461.3335 =
    // 38229.33 becomes 38229.
    EXPECT_FLOAT_EQ (voice().glide2.to, 48.0f * semitonePitch + 38229.0f); // 7 semitones, truncated
    rig.render (256);
    EXPECT_EQ (voice().getVco2Pitch() - voice().getVco1Pitch(), 38229);
}

TEST_F (VoiceNotes, LegatoMovesThePitchWithoutAGateWhereMonoRetriggers)
{
    for (const auto mode : { Mode::legato, Mode::mono })
    {
        // Google Test has already run SetUp once; running it again for each mode settles the voice
        // before applyMode sets the flags.
        VoiceNotes::SetUp();
        applyMode (voice(), mode);
        rig.noteOn (60);
        rig.render (4800);
        ASSERT_NEAR (adsrAfter (32), 0.5f, 0.01f) << "sustaining";
        addKey (voice(), 67);
        EXPECT_FLOAT_EQ (voice().glide1.to, 67.0f * semitonePitch);
        EXPECT_FLOAT_EQ (voice().glide2.to, 67.0f * semitonePitch);
        // 96 samples are 2 ms of the 5 ms attack: enough for a retriggered envelope to climb from
        // 0.5 past 0.6, while a legato one stays at sustain.
        const float level = adsrAfter (96);
        if (mode == Mode::legato)
            EXPECT_NEAR (level, 0.5f, 0.01f) << "no gate-on";
        else
            EXPECT_GT (level, 0.6f) << "a new attack";
        voice().setAllNotesOff();
        rig.settle (9600);
    }
}

TEST_F (VoiceNotes, AllNotesOffReleasesAndKeepsTheGlideTargets)
{
    applyMode (voice(), Mode::duo);
    rig.noteOn (48);
    addKey (voice(), 60);
    rig.render (4800);
    // Kept for an exact comparison: the release must go on at the pitches the two keys had,
    // although no key is held any more.
    const float to1 = voice().glide1.to, to2 = voice().glide2.to;
    voice().setAllNotesOff();
    EXPECT_EQ (voice().currentNote, -1);
    EXPECT_EQ (voice().keyboard.getHeldCount(), 0);
    EXPECT_EQ (voice().glide1.to, to1);
    EXPECT_EQ (voice().glide2.to, to2);
    EXPECT_LT (adsrAfter (480), 0.45f) << "released";
}

TEST_F (VoiceNotes, HoldKeepsTheGlideTargetsWhileCurrentNoteFollowsTheKeys)
{
    applyMode (voice(), Mode::duo);
    rig.noteOn (48);
    addKey (voice(), 55);
    rig.render (512);

    struct Case { float hold; float glide2To; };
    const float bothKeys = 48.0f * semitonePitch + 38229.0f;
    // With Hold on, lifting 55 leaves VCO2 seven semitones above 48; with Hold off it drops to 48.
    // The current note becomes 48 both times.
    for (const auto c : { Case { 1.0f, bothKeys }, Case { 0.0f, 48.0f * semitonePitch } })
    {
        rig.set (ID::Hold, c.hold);
        voice().removeNoteFromStack (55);
        EXPECT_EQ (voice().currentNote, 48) << c.hold;
        EXPECT_FLOAT_EQ (voice().glide1.to, 48.0f * semitonePitch) << c.hold;
        EXPECT_FLOAT_EQ (voice().glide2.to, c.glide2To) << c.hold;
        // Puts the upper key back, so each case, and the removals after the loop, start from two
        // held keys.
        addKey (voice(), 55);
    }
    voice().removeNoteFromStack (48);
    voice().removeNoteFromStack (55);
    EXPECT_EQ (voice().currentNote, -1);
}

TEST_F (VoiceNotes, PolyNoteStartsFromAClearedKeyboard)
{
    rig.noteOn (60);
    // No applyMode here, so the voice keeps the flags it was built with. Key 64 replaces 60
    // instead of joining it, hence one held key.
    addKey (voice(), 64);
    EXPECT_EQ (voice().keyboard.getHeldCount(), 1);
    EXPECT_EQ (voice().currentNote, 64);
    EXPECT_FLOAT_EQ (voice().glide1.to, 64.0f * semitonePitch);
}

TEST_F (VoiceNotes, RetriggerRestartsTheLfoAtAngleZero)
{
    rig.set (ID::LFORetrigger, 1.0f);
    rig.set (ID::LFOFreq, 2.0f);
    rig.render (7000);
    ASSERT_GT (voice().control.getCore().getLfoPhase(), 0.5);
    rig.noteOn (60);
    voice().renderBlock (32);
    // 32 samples at 2 Hz turn the angle by 0.0084 radians. This holds only if the note put it back
    // to zero, as it was above 0.5 just before.
    EXPECT_NEAR (voice().control.getCore().getLfoPhase(), 32.0 * 2.0 * 2.0 * M_PI / 48000.0, 1e-5);
}
