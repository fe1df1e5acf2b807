/*
 * Pins the map from legacy parameter index to stored ID, and the tree that a ProgramSlot builds
 * with it. The LegacyParameterTable tests look at the map alone: its range, chosen entries and the
 * suffix order inside modulation groups. The LegacyParameterData tests fill slot.params and read
 * back getParameterData, where a value's position selects its ID. One entry too many or too few
 * would move all later values to the wrong parameter, which is why both ends and many points
 * between are checked.
 */
#include "patches/legacy/ProgramSlot.h"
#include "engine/parameters/ParameterIDs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(LegacyParameterTable, HoldsIndices0To696)
{
    const auto map = vaxo::makeLegacyParameterMap();
    // The keys are distinct integers in order, so 697 of them from 0 to 696 leave no gap. The
    // assertion also stops the test before an empty map is dereferenced.
    ASSERT_EQ(map.size(), 697u);
    EXPECT_EQ(map.begin()->first, 0);
    EXPECT_EQ(map.rbegin()->first, 696);
}

TEST(LegacyParameterTable, IndicesNameTodaysStoredIDs)
{
    // The cases sit at the edges of groups, where a shift shows: VCO1PwmDepth at 4 owns entries 5
    // to 18, and 19 already belongs to the next parameter.
    const std::pair<int, const char*> cases[] {
        { 0, "GlobalTempo" },         { 3, "VCO1PwmSource" },      { 4, "VCO1PwmDepth" },
        { 5, "VCO1PwmDepthLfoRate" }, { 11, "VCO1PwmDepthLfoFadeIn" },
        { 12, "VCO1PwmDepthEnvAmp" }, { 13, "VCO1PwmDepthEnvAttack" }, { 17, "VCO1PwmDepthEnvRelease" },
        { 18, "VCO1PwmDepthEnvVelo" }, { 19, "VCO1FmLfoShape" },    { 36, "VCO1FmEnvDepth" },
        { 99, "Portamento" },         { 101, "KbrdTrack" },         { 148, "SHTriggerSource" },
        { 241, "AREnvTriggerSource" }, { 304, "VCOLfoMode" },       { 381, "NoiseType" },
        { 493, "FilterType" },        { 494, "VCFFreq" },           { 503, "VCFFreqEnvAttack" },
        { 554, "VCAModSource" },      { 555, "VCAModAmount" },      { 615, "PanMode" },
        { 616, "PanSpread" },         { 617, "PI_PAN_POS" },        { 631, "PI_PAN_POSEnvVelo" },
        { 632, "PPCLfoDepth" },       { 636, "DelayPPMode" },       { 637, "DelayAmount" },
        { 682, "DelayFeedback" },     { 696, "DelayFeedbackEnvVelo" },
    };

    const auto map = vaxo::makeLegacyParameterMap();
    for (const auto& [index, id] : cases)
        EXPECT_EQ(map.at(index), id) << "index " << index;
}

TEST(LegacyParameterTable, EveryGroupUsesTheLegacySuffixOrder)
{
    const char* legacyOrder[] { "LfoRate", "LfoDepth", "LfoShape", "LfoSnH", "LfoSmooth", "LfoResync", "LfoFadeIn",
                                "EnvAmp", "EnvAttack", "EnvDecay", "EnvSusTime", "EnvSusLvl", "EnvRelease", "EnvVelo" };
    const auto map = vaxo::makeLegacyParameterMap();
    int groups = 0;

    for (int index = 0; index < 697; ++index)
    {
        // An entry heads a group when the next ID is its own with LfoRate appended, as 4 and 5
        // are. The first test keeps the lookup of index + 1 inside the map.
        if (index + 1 >= 697 || map.at(index + 1) != map.at(index) + "LfoRate")
            continue;

        ++groups;
        for (int s = 0; s < 14; ++s)
            EXPECT_EQ(map.at(index + 1 + s), map.at(index) + legacyOrder[s]) << "group at " << index;
        // Together with the loop's own step this lands on the entry behind the group: from 4 to
        // 18, then 19.
        index += 14;
    }

    // A group whose first suffix is wrong would be skipped above without failing, so the total has
    // to be checked too. 44 groups of 15 cover 660 entries and leave 37 single ones.
    EXPECT_EQ(groups, 44);
}

TEST(LegacyParameterData, OneParamPerValueInIndexOrder)
{
    const auto map = vaxo::makeLegacyParameterMap();
    vaxo::ProgramSlot slot;
    // Three values more than the map has entries: indices 697 to 699 must still give a PARAM, with
    // an empty id.
    for (int i = 0; i < 700; ++i)
        slot.params.push_back((float) i / 700.0f);

    const auto data = slot.getParameterData(map);
    EXPECT_EQ(data.getType().toString(), "parameter_data");
    ASSERT_EQ(data.getNumChildren(), 700);

    int panEntries = 0;
    for (int i = 0; i < 700; ++i)
    {
        const auto param = data.getChild(i);
        EXPECT_EQ(param.getType().toString(), "PARAM");
        EXPECT_EQ(param.getPropertyName(0).toString(), "id");
        EXPECT_EQ(param.getPropertyName(1).toString(), "value");
        EXPECT_EQ(param["id"].toString(), i < 697 ? map.at(i) : juce::String()) << i;
        EXPECT_EQ((double) param["value"], (double) ((float) i / 700.0f)) << i;
        panEntries += param["id"].toString().startsWith("PI_PAN_POS") ? 1 : 0;
    }
    // PI_PAN_POS at 617 and its 14 modulation entries up to 631.
    EXPECT_EQ(panEntries, 15);
}

TEST(LegacyParameterData, ValuesAreStoredUnchanged)
{
    vaxo::ProgramSlot slot;
    // 1.5 and -2.0 lie outside 0 to 1 and must not be clamped.
    slot.params = { 0.25f, 1.5f, -2.0f, 0.1f };
    const auto data = slot.getParameterData(vaxo::makeLegacyParameterMap());

    ASSERT_EQ(data.getNumChildren(), 4);
    EXPECT_EQ((double) data.getChild(0)["value"], 0.25);
    EXPECT_EQ((double) data.getChild(1)["value"], 1.5);
    EXPECT_EQ((double) data.getChild(2)["value"], -2.0);
    EXPECT_EQ((double) data.getChild(3)["value"], (double) 0.1f) << "the float widened, not re-rounded";
}

TEST(LegacyParameterData, NoValuesGiveAnEmptyTreeAndNonFiniteValuesAreLeftOut)
{
    vaxo::ProgramSlot slot;
    EXPECT_EQ(slot.getParameterData(vaxo::makeLegacyParameterMap()).getNumChildren(), 0);

    // Dropping the two middle values makes 0.75 the second child, yet it must keep the ID of index
    // 3 and not take that of index 1.
    slot.params = { 0.5f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 0.75f };
    const auto data = slot.getParameterData(vaxo::makeLegacyParameterMap());
    ASSERT_EQ(data.getNumChildren(), 2);
    EXPECT_EQ(data.getChild(0)["id"].toString(), "GlobalTempo");
    EXPECT_EQ(data.getChild(1)["id"].toString(), "VCO1PwmSource") << "the index stays that of the record";
}
