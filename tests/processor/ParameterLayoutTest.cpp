/*
 * Pins down the parameter table of the processor as a host sees it, and the behaviour tied to it:
 * IDs, order, groups, ranges, curves, texts, patch restoring, macro mappings, time modes and
 * locking. Tests in the fixture get a fresh processor each, so a switch set in one cannot change
 * the texts read in another. Within a test the order does matter, because time texts depend on the
 * tempo and on switches set just before. The later tests build their own processor or rig, since
 * some need a stored patch or follow a change through audio blocks.
 */
#include "processor/PluginProcessor.h"

#include "engine/parameters/KV_MacroProcessorParameter.h"
#include "engine/parameters/KV_ProcessorParameterBool.h"
#include "engine/parameters/ModulatorParameters.h"
#include "engine/parameters/ParameterIDs.h"
#include "engine/parameters/XModProcessorParameterGenerator.h"
#include "tests/processor/ProcessorRig.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
using XModParent = XModProcessorParameterGenerator::ParameterBase;

class ParameterLayout : public ::testing::Test
{
protected:
    // The ID has to exist, since the result is dereferenced. EXPECT only records the failure and
    // names the ID; ASSERT cannot be used in a function that returns a value.
    juce::RangedAudioParameter& parameter (const juce::String& id)
    {
        auto* p = processor.getValueTreeState().getParameter (id);
        EXPECT_NE (p, nullptr) << id;
        return *p;
    }

    // Takes the value in the parameter's own units and normalises it, as getText expects 0 to 1.
    // The length 0 sets no limit, so long texts such as "1 1/2 Beats" come back whole.
    juce::String textAt (const juce::String& id, float realValue)
    {
        auto& p = parameter (id);
        return p.getText (p.convertTo0to1 (realValue), 0);
    }

    // The flat list in the order the host numbers it. Indices match getParameters, because an
    // entry of another type would stay in place as a null pointer instead of being dropped.
    std::vector<juce::RangedAudioParameter*> hostOrder()
    {
        std::vector<juce::RangedAudioParameter*> all;
        for (auto* p : processor.getParameters())
            all.push_back (dynamic_cast<juce::RangedAudioParameter*> (p));
        return all;
    }

    Morvex3AudioProcessor processor;
};

TEST_F (ParameterLayout, Holds1090UniqueIDs)
{
    // A set drops repeats, so the two counts agree only if no ID occurs twice.
    std::set<juce::String> ids;
    for (auto* p : hostOrder())
        ids.insert (p->getParameterID());
    EXPECT_EQ (processor.getParameters().size(), 1090);
    EXPECT_EQ (ids.size(), 1090u);
}

TEST_F (ParameterLayout, GroupsInHostOrderWithTheirCounts)
{
    struct Expected
    {
        const char* id;
        const char* name;
        int count;
    };
    // The counts add up to the 1090 parameters of the whole layout. A new parameter therefore
    // changes its group's row, the total and the count of its kind.
    const Expected expected[]{
        { "Global", "Global", 6 },         { "SubOscPanelGroup", "Sub Osc Panel", 67 },
        { "VCO1", "VCO 1", 93 },           { "VCO2", "VCO 2", 95 },
        { "SH/LFO", "SH/LFO", 65 },        { "Mixer", "Mixer", 189 },
        { "Envelopes", "Envelopes", 380 }, { "Output", "Output", 80 },
        { "Reverb", "Reverb", 78 },        { "Distortion", "Distortion", 33 },
        { "Macros", "Macro", 4 },
    };
    // Only the top-level groups are listed here, while getParameters (true) below also counts
    // parameters in groups nested inside them.
    const auto groups = processor.getParameterTree().getSubgroups (false);
    ASSERT_EQ (groups.size(), 11);
    for (int i = 0; i < 11; ++i)
    {
        const auto* group = groups[i];
        EXPECT_EQ (group->getID(), expected[i].id);
        EXPECT_EQ (group->getName(), expected[i].name);
        EXPECT_EQ (group->getSeparator(), " ");
        EXPECT_EQ (group->getParameters (true).size(), expected[i].count) << expected[i].id;
    }
}

TEST_F (ParameterLayout, KindsAreCountedAsTheTableGivesThem)
{
    // Every parameter is counted in at most one of bools, ints, floats, parents, macros and subs.
    // The expected numbers, 34 + 9 + 8 + 69 + 4 + 966, make 1090, so none is left unclassified.
    // The delay times and time bases are subsets of the parents and add nothing to that sum.
    int bools = 0, ints = 0, floats = 0, parents = 0, delayTimes = 0, timeBases = 0, macros = 0, subs = 0;
    for (auto* p : hostOrder())
    {
        // Sub-parameters are tested first, so one that would also match a later cast is still
        // counted here alone.
        if (dynamic_cast<ModulatorParameterBase*> (p) != nullptr)
            ++subs;
        else if (dynamic_cast<XModParent*> (p) != nullptr)
        {
            ++parents;
            if (dynamic_cast<TimebaseProcessorParameterFloat*> (p) != nullptr)
                ++delayTimes;
            const auto& r = p->getNormalisableRange();
            // Time bases have no type of their own in this count and are recognised by their range
            // and label; ADSRRelease is one of them. The exact float comparison works because the
            // limits are stored constants, not calculated values.
            if (r.start == 0.005f && r.end == 20.0f && p->getLabel() == "S")
                ++timeBases;
        }
        else if (dynamic_cast<KV_ProcessorParameterBool*> (p) != nullptr)
            ++bools;
        else if (dynamic_cast<KV_ProcessorParameterInt*> (p) != nullptr)
            ++ints;
        else if (dynamic_cast<KV_ProcessorParameterFloat*> (p) != nullptr)
            ++floats;
        else if (dynamic_cast<KV_MacroProcessorParameter*> (p) != nullptr)
            ++macros;
    }
    // 69 parents with 14 sub-parameters each give the 966 expected below.
    EXPECT_EQ (bools, 34);
    EXPECT_EQ (ints, 9);
    EXPECT_EQ (floats, 8);
    EXPECT_EQ (parents, 69);
    EXPECT_EQ (delayTimes, 2);
    EXPECT_EQ (timeBases, 5);
    EXPECT_EQ (macros, 4);
    EXPECT_EQ (subs, 966);
}

TEST_F (ParameterLayout, EveryModulatableParentIsFollowedByItsFourteenSubParameters)
{
    const auto all = hostOrder();
    for (size_t i = 0; i < all.size(); ++i)
    {
        // Sub-parameters are passed over even if they also match the parent type. The later skip
        // jumps over the ones that belong to a parent, so this matters for any that stand
        // elsewhere.
        if (dynamic_cast<ModulatorParameterBase*> (all[i]) != nullptr || dynamic_cast<XModParent*> (all[i]) == nullptr)
            continue;
        // Keeps the suffix loop inside the list when a parent stands near its end; being an
        // ASSERT, it stops the test before the reads.
        ASSERT_LT (i + 14, all.size());
        const auto parentID = all[i]->getParameterID();
        for (size_t s = 0; s < 14; ++s)
            EXPECT_EQ (all[i + 1 + s]->getParameterID(), parentID + *ParameterIDs::XModParamSuffixArray[s]);
        // Together with the loop's own step this lands on the parameter after the block: a parent
        // at 10 has its sub-parameters at 11 to 24, i becomes 24, and the next round looks at 25.
        i += 14;
    }
}

// One expected row, with start, end and default in the parameter's own units rather than
// normalised.
struct Sample
{
    const char* id;
    float start;
    float end;
    float defaultValue;
    const char* label;
};

TEST_F (ParameterLayout, SampledRangesDefaultsAndLabels)
{
    const Sample samples[]{
        { "GlobalA440", 430.0f, 450.0f, 440.0f, "" },
        { "Polyphony", 1.0f, 16.0f, 8.0f, "" },
        { "Vintage", 0.0f, 1.0f, 0.0f, "" },
        { "PPCLfoRate", 0.015625f, 256.0f, 0.015625f, "" },
        { "PPCBendAmount", -1.0f, 1.0f, 0.0f, "" },
        { "Portamento", 0.0f, 3.0f, 0.0f, "" },
        { "SubOscFreqCoarse", -36.0f, 36.0f, 0.0f, "ST" },
        { "VCO1PulseWidth", 0.0f, 0.45f, 0.0f, "" },
        { "LFOFreq", 0.2f, 20.0f, 0.2f, "" },
        { "SHOutputLag", 0.0f, 2.0f, 0.0f, "" },
        { "HPFCutoff", 16.0f, 16000.0f, 16.0f, "" },
        { "VCAModAmount", 0.0f, 1.0f, 1.0f, "" },
        { "VCFFreq", 16.0f, 16000.0f, 16000.0f, "Hz" },
        { "ADSRRelease", 0.005f, 20.0f, 0.005f, "S" },
        { "ADSRSustain", 0.0f, 1.0f, 1.0f, "" },
        { "DelayTimeL", 0.03125f, 2.0f, 0.03125f, "" },
        { "ReverbSize", 0.0f, 2.0f, 1.0f, "" },
        { "ReverbPredelay", 0.0f, 1.0f, 0.1f, "" },
        { "ReverbDecay", 0.0f, 1.0f, 0.4f, "" },
        { "ReverbModFreq", 0.05f, 5.0f, 1.0f, "" },
        { "CompThresh", 0.0f, 1.0f, 1.0f, "" },
        { "DistTone", 0.0f, 1.0f, 0.0f, "" },
        { "macro4", 0.0f, 1.0f, 0.0f, "" },
    };
    for (const auto& s : samples)
    {
        auto& p = parameter (s.id);
        // Converting 0 and 1 shows the limits as they come through the parameter's curve. The
        // default is stored normalised and goes through the same conversion, which is why it gets
        // a tolerance.
        EXPECT_FLOAT_EQ (p.convertFrom0to1 (0.0f), s.start) << s.id;
        EXPECT_FLOAT_EQ (p.convertFrom0to1 (1.0f), s.end) << s.id;
        EXPECT_NEAR (p.convertFrom0to1 (p.getDefaultValue()), s.defaultValue, 1e-5f) << s.id;
        EXPECT_EQ (p.getLabel(), s.label) << s.id;
    }
}

TEST_F (ParameterLayout, CurvesPutTheirMidpointsWhereTheTableSays)
{
    // The middle of 430 to 450, so this range is linear.
    EXPECT_FLOAT_EQ (parameter ("GlobalA440").convertFrom0to1 (0.5f), 440.0f);
    // A default of 8 voices in a range of 1 to 16 is (8 - 1) / (16 - 1).
    EXPECT_FLOAT_EQ (parameter ("Polyphony").getDefaultValue(), 7.0f / 15.0f);
    EXPECT_NEAR (parameter ("Portamento").convertFrom0to1 (0.5f), 0.4f, 1e-3f);
    EXPECT_NEAR (parameter ("DistTone").convertFrom0to1 (0.5f), 0.2f, 1e-4f);
    // The midpoint is the geometric mean: 1/64 times 256 is 4, whose root is 2. The delay time
    // follows the same rule, as 1/32 times 2 is 1/16, with the root 0.25.
    EXPECT_NEAR (parameter ("PPCLfoRate").convertFrom0to1 (0.5f), 2.0f, 1e-4f);
    EXPECT_NEAR (parameter ("DelayTimeR").convertFrom0to1 (0.5f), 0.25f, 1e-5f);
    EXPECT_NEAR (parameter ("VCO1Amp").convertFrom0to1 (0.5f), 0.2f, 1e-5f);
    // The default of 0.005 is also the start of the range, so it normalises to exactly 0.
    EXPECT_EQ (parameter ("ADSRRelease").getDefaultValue(), 0.0f);
}

TEST_F (ParameterLayout, ChoiceAndSwitchTexts)
{
    // For choices the number is the index of the entry, counted from 0. The two predelay rows show
    // that seconds are cut to three decimals without padding: 0.12345 reads 0.123, while 0.1 stays
    // 0.1.
    const std::tuple<const char*, float, const char*> texts[]{
        { "KeyboardMode", 3.0f, "Poly" },
        { "KeyboardMode", 1.0f, "Legato" },
        { "FilterType", 2.0f, "4023" },
        { "ATDestination", 3.0f, "VCO1 FM1" },
        { "ATDestination", 11.0f, "Macro 4" },
        { "VelocityDestination", 1.0f, "VCF Envelope" },
        { "DontTrackHostTempo", 1.0f, "MS" },
        { "DontTrackHostTempo", 0.0f, "BEATS" },
        { "Hold", 1.0f, "ON" },
        { "VCO2FmLfoShape", 0.0f, "S/H Mixer" },
        { "PanMode", 1.0f, "Random" },
        { "ReverbState", 1.0f, "On" },
        { "GlobalA440", 441.0f, "441" },
        { "VCO1Amp", 1.0f, "+0.00 dB" },
        { "VCO1Amp", 0.0f, "-INF dB" },
        { "SHOutputLag", 0.0f, "0.0001 S" }, // the floor keeps its significant digit
        { "ReverbPredelay", 0.1f, "0.1s" },
        { "ReverbPredelay", 0.12345f, "0.123s" },
    };
    for (const auto& [id, value, text] : texts)
        EXPECT_EQ (textAt (id, value), text) << id << " " << value;
}

TEST_F (ParameterLayout, ATypedExponentTooLongForTheFrameworksParserReadsAsAnyExponentBeyondADouble)
{
    // The framework's parser counts exponent digits in an int: these wrap to INT_MIN and to 1.
    const std::pair<const char*, const char*> texts[] {
        { "1e2147483648", "1e400" },
        { "1e4294967297", "1e400" },
        { "-2.5e4294967297", "-2.5e400" },
        { "3e-4294967297", "3e-400" },
        { "7e2147483648 dB", "7e400 dB" },
    };
    // Tried on every parameter, choices and switches included. No particular value is expected,
    // only the same one for both texts; a wrapped exponent would turn 1e4294967297 into 1e1, which
    // is 10.
    for (auto* p : hostOrder())
        for (const auto& [overlong, beyondDouble] : texts)
            EXPECT_EQ (p->getValueForText (overlong), p->getValueForText (beyondDouble))
                << p->getParameterID() << " \"" << overlong << "\"";
}

TEST_F (ParameterLayout, DelayTimeTextsSnapToNotchesInBeatsAndRoundInSeconds)
{
    // 0.7 goes to 2/3 as its notch, and 0.02 lies below the start of the range at 1/32 and
    // therefore reads as that.
    for (auto [beats, text] : { std::pair{ 0.875f, "1 Beats" },
                                { 0.7f, "2/3 Beats" },
                                { 1.5f, "1 1/2 Beats" },
                                { 0.02f, "1/32 Beats" },
                                { 0.03125f, "1/32 Beats" },
                                { 2.0f, "2 Beats" } })
        EXPECT_EQ (textAt ("DelayTimeL", beats), text) << beats;

    // The text follows the switch at once, with no audio block in between. At the starting tempo
    // of 120 bpm a beat lasts 0.5 s, so 1/32 beat is 0.015625 s, shown as 0.0156, and 2 beats are
    // 1 s.
    parameter ("DontTrackHostTempo").setValueNotifyingHost (1.0f);
    EXPECT_EQ (textAt ("DelayTimeL", 0.03125f), "0.0156 S");
    EXPECT_EQ (textAt ("DelayTimeR", 2.0f), "1 S");
}

TEST_F (ParameterLayout, TimeTextsFollowTheTimeUnitsMode)
{
    auto& timeUnit = processor.getTimeUnit();
    // Sets the mode on the time unit itself and leaves the "DontTrackHostTempo" parameter alone,
    // so this covers the texts that depend on the unit's mode.
    timeUnit.set_time_mode (vaxo::TimeUnit::beatsMode);
    EXPECT_EQ (textAt ("PPCLfoRate", 1.0f), "1 Beats");
    // A typed fraction is read as beats: "3/4" must give the same normalised value as 0.75.
    EXPECT_NEAR (parameter ("DelayTimeL").getValueForText ("3/4"), parameter ("DelayTimeL").convertTo0to1 (0.75f),
                 1e-6f);

    timeUnit.set_time_mode (vaxo::TimeUnit::millisecondsMode);
    EXPECT_TRUE (textAt ("PPCLfoRate", 1.0f).endsWith (" S"));
    EXPECT_TRUE (textAt ("PPCLfoRate", 1.0f).startsWith ("0.5"));
    // 1 s at 120 bpm is 2 beats; a text without a number reads 0, which the range raises to 1/64.
    EXPECT_NEAR (parameter ("PPCLfoRate").convertFrom0to1 (parameter ("PPCLfoRate").getValueForText ("1")), 2.0f,
                 1e-4f);
    EXPECT_FLOAT_EQ (parameter ("PPCLfoRate").convertFrom0to1 (parameter ("PPCLfoRate").getValueForText ("none")),
                     0.015625f);
}

TEST_F (ParameterLayout, LfoFrequencyTextShowsBeatsWhileSynced)
{
    EXPECT_TRUE (textAt ("LFOFreq", 4.0f).startsWith ("4"));
    // Synced, the text gives the length of a cycle instead of the rate: at 120 bpm, 1 Hz lasts 1 s
    // or 2 beats, and 4 Hz lasts 0.25 s or half a beat.
    parameter ("LFOSync").setValueNotifyingHost (1.0f);
    EXPECT_EQ (textAt ("LFOFreq", 1.0f), "2 Beats");
    EXPECT_EQ (textAt ("LFOFreq", 4.0f), "1/2 Beats");
}

TEST_F (ParameterLayout, OnlyA440AndPpcBendAreKeptOnPatchLoad)
{
    for (auto* p : hostOrder())
    {
        // Parameters that do not carry these flags are skipped, so the rule is checked only for
        // those that do.
        if (auto* flags = KV_ProcessorParameterBase::of (p))
        {
            EXPECT_EQ (flags->restoredFromPatch,
                       p->getParameterID() != "GlobalA440" && p->getParameterID() != "PPCBendAmount")
                << p->getParameterID();
        }
    }
}

TEST (Morvex3AudioProcessor, MacrosLookUpMappedParametersInItsTree)
{
    Morvex3AudioProcessor processor;
    auto& macro = *dynamic_cast<KV_MacroProcessorParameter*> (processor.getValueTreeState().getParameter ("macro2"));
    // The mapping is added with no undo manager, so adding it is not an undoable step. The amount
    // set afterwards is, and undoing it brings back the 0 the mapping started with.
    juce::ValueTree mapping ("Mapping");
    mapping.setProperty ("id", "VCFResonance", nullptr);
    mapping.setProperty ("amount", 0, nullptr);
    macro.getMappingTree().appendChild (mapping, nullptr);
    macro.setMappingAmount ("VCFResonance", 0.4f);
    EXPECT_NEAR (macro.getMappingAmount ("VCFResonance"), 0.4f, 1e-6f);
    processor.getUndoManager().undo();
    EXPECT_EQ (macro.getMappingAmount ("VCFResonance"), 0.0f);
}

TEST (Morvex3AudioProcessor, TempoAndTimeModesTakeEffectAtTheNextBlock)
{
    Morvex3AudioProcessor processor;
    auto& timeUnit = processor.getTimeUnit();
    EXPECT_EQ (timeUnit.get_display_mode(), vaxo::TimeUnit::beatsMode); // the stored switch, already
    EXPECT_EQ (timeUnit.get_tempo(), 120.0);

    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    // The request alone is not checked: the new tempo is expected once a block has been processed.
    processor.requestTempo (90.0f);
    processor.processBlock (buffer, midi);
    EXPECT_EQ (timeUnit.get_tempo(), 90.0);
    EXPECT_EQ (timeUnit.get_display_mode(), vaxo::TimeUnit::beatsMode); // "DontTrackHostTempo" is off

    processor.getValueTreeState().getParameter ("DontTrackHostTempo")->setValueNotifyingHost (1.0f);
    // Handling the queued parameter changes is enough to switch the mode, with no further
    // processBlock. The mode for showing texts and the one for reading them must change together.
    processor.processParameterChangeQueue (64);
    EXPECT_EQ (timeUnit.get_display_mode(), vaxo::TimeUnit::millisecondsMode);
    EXPECT_EQ (timeUnit.get_parse_mode(), vaxo::TimeUnit::millisecondsMode);
}

TEST (Morvex3AudioProcessor, TheDefaultPatchsTimeModeShowsBeforeAnyAudio)
{
    for (const double stored : { 0.0, 1.0 })
    {
        // The switch reaches the processor through the stored default patch and not through a
        // parameter call. No block is played before the checks, so a mode that waited for audio
        // would still be the old one.
        ProcessorRig rig (48000.0, 512, [stored]
                          { ProcessorRig::writeFactoryPatch ("Morvex 3 Persuader", { { "DontTrackHostTempo", stored } }); });
        const auto expected = stored != 0.0 ? vaxo::TimeUnit::millisecondsMode : vaxo::TimeUnit::beatsMode;
        EXPECT_EQ (rig->getTimeUnit().get_display_mode(), expected) << stored;
        EXPECT_EQ (rig->getTimeUnit().get_parse_mode(), expected) << stored;
        auto* rate = rig->getValueTreeState().getParameter ("PPCLfoRate");
        // One beat reads in seconds only when the stored switch is on, which shows that the texts
        // follow the mode as well.
        EXPECT_EQ (rate->getText (rate->convertTo0to1 (1.0f), 64).endsWith (" S"), stored != 0.0) << stored;
    }
}

TEST (Morvex3AudioProcessor, LockingAParentLocksItsSubParameters)
{
    Morvex3AudioProcessor processor;
    // "NoSuchID" names no parameter; it must be passed over without keeping the other IDs from
    // being locked.
    processor.lockParameters ({ "DelayTimeL", "DelayState", "NoSuchID" }, true);
    auto& tree = processor.getValueTreeState();
    EXPECT_TRUE (KV_ProcessorParameterBase::isLocked (tree.getParameter ("DelayTimeL")));
    EXPECT_TRUE (KV_ProcessorParameterBase::isLocked (tree.getParameter ("DelayTimeLEnvVelo")));
    EXPECT_TRUE (KV_ProcessorParameterBase::isLocked (tree.getParameter ("DelayTimeLLfoRate")));
    EXPECT_TRUE (KV_ProcessorParameterBase::isLocked (tree.getParameter ("DelayState")));
    // DelayTimeR shares only the beginning of its name with the locked parent, so it must stay
    // free.
    EXPECT_FALSE (KV_ProcessorParameterBase::isLocked (tree.getParameter ("DelayTimeR")));
    // Unlocking has to reach the sub-parameters as well, or they would stay locked under a free
    // parent.
    processor.lockParameters ({ "DelayTimeL" }, false);
    EXPECT_FALSE (KV_ProcessorParameterBase::isLocked (tree.getParameter ("DelayTimeLEnvVelo")));
}
} // namespace
