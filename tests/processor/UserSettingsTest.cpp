/*
 * Checks the settings tree that UserSettings builds from a stored node: which keys it holds, in
 * what order, and how out-of-range values are pulled back. One table lists the defaults and a
 * second pairs raw values with their clamped result; the second is run twice, once as stored input
 * and once as a live change. A Recorder hung on the tree reads what a listener sees at the moment
 * it is called. ValueTree copies are handles onto one shared node, so a change through a copied
 * handle reaches the settings object too.
 */
#include "processor/UserSettings.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct Setting
{
    // Keys are plain literals; the helper compares them by position, so the order of the rows
    // below is part of the expectation.
    const char* key;
    juce::var value;
};

const std::vector<Setting> expectedDefaults {
    { "width", 1185 },
    { "height", 751 },
    { "isExtended", false },
    { "patchBrowserIsOpen", false },
    { "EditorSkin", 2 },
    { "allowTailOffOnTransportStop", true },
    { "subBlockProcessingSize", 2 },
    { "distortionOversamplingFactor", 0 },
    { "activeMidiChannel", 0 },
    { "upbFontSize", 0 },
    { "modWheelSensitivity", 0 },
    { "parameterDisplayTimerLength", 2 },
    { "macroAmountAdjustmentModifier", 1 },
    { "steppedVcoTuneModifier", 0 },
};

// The asserts here leave this helper alone, not the calling test, which goes on to its next check.
void expectDefaults(const juce::ValueTree& tree)
{
    ASSERT_EQ(tree.getType().toString(), "user");
    // The equal count is settled first, because the loop indexes expectedDefaults by the tree's
    // own property positions.
    ASSERT_EQ(tree.getNumProperties(), (int) expectedDefaults.size());
    for (int i = 0; i < tree.getNumProperties(); ++i)
    {
        EXPECT_EQ(tree.getPropertyName(i).toString(), expectedDefaults[(size_t) i].key) << i;
        EXPECT_EQ(tree[tree.getPropertyName(i)], expectedDefaults[(size_t) i].value) << expectedDefaults[(size_t) i].key;
    }
}

// Records the properties announced, with the value each listener saw.
struct Recorder : juce::ValueTree::Listener
{
    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override
    {
        // The callback passes no value, so it is read from the tree now; a listener that corrects
        // the property from inside its own callback can cause more than one entry per change.
        seen.push_back({ property.toString(), tree[property] });
    }
    std::vector<std::pair<juce::String, juce::var>> seen;
};

TEST(UserSettingsDefaults, HoldTheFourteenKeysInOrder)
{
    expectDefaults(*UserSettings::generateDefaultUserSettings());
    // Both results live until the comparison is done, so equal handles would mean that two callers
    // share one tree.
    EXPECT_NE(UserSettings::generateDefaultUserSettings(), UserSettings::generateDefaultUserSettings());
}

TEST(UserSettingsDefaults, InvalidOrForeignStoredNodeGivesDefaults)
{
    expectDefaults(*UserSettings(juce::ValueTree()).getTree());
    juce::ValueTree foreign("something");
    // 900 lies inside the width range, so finding 1185 afterwards shows that the node was refused
    // for its type and not merely clamped.
    foreign.setProperty("width", 900, nullptr);
    expectDefaults(*UserSettings(foreign).getTree());
}

TEST(UserSettingsRead, StoredValuesKeptAndMissingKeysFilled)
{
    juce::ValueTree stored("user");
    stored.setProperty("EditorSkin", 0, nullptr);
    stored.setProperty("upbFontSize", 3, nullptr);

    UserSettings settings(stored);
    const auto& tree = *settings.getTree();

    EXPECT_EQ((int) tree["EditorSkin"], 0);
    EXPECT_EQ((int) tree["upbFontSize"], 3);
    EXPECT_EQ(tree.getNumProperties(), 14);
    EXPECT_EQ((int) tree["width"], 1185) << "no 0 x 0 editor from an older file";
    EXPECT_EQ((int) tree["height"], 751);
    EXPECT_TRUE((bool) tree["allowTailOffOnTransportStop"]);
    // Filling the missing keys through a shared handle would have put "width" into the caller's
    // node as well.
    EXPECT_FALSE(stored.hasProperty("width")) << "the stored node is copied, not changed";
}

struct ClampCase
{
    const char* key;
    juce::var stored;
    int expected;
};

// No raw value equals its key's default, because JUCE sends no message for an unchanged property
// and the change test needs one. 1 << 40 has 32 zero low bits: narrowed to int first it would be 0
// and clamp to 422, so 4740 demands clamping before narrowing. 2.9 must be cut to 2, as rounding
// would give 3, which is also in range. Text without digits counts as 0.
const std::vector<ClampCase> clampCases {
    { "subBlockProcessingSize", 7, 3 },     { "subBlockProcessingSize", -1, 0 },
    { "subBlockProcessingSize", 1, 1 },     { "distortionOversamplingFactor", 5, 2 },
    { "distortionOversamplingFactor", -3, 0 }, { "activeMidiChannel", 17, 16 },
    { "activeMidiChannel", -2, 0 },         { "activeMidiChannel", 9, 9 },
    { "EditorSkin", 3, 2 },                 { "EditorSkin", -1, 0 },
    { "width", 0, 422 },                    { "width", 100000, 4740 },
    { "height", 0, 268 },                   { "height", 100000, 3004 },
    { "width", 423, 423 },                  { "height", 268, 268 },
    { "width", 422, 422 },                  { "height", 322, 322 },
    { "upbFontSize", 9, 5 },                { "upbFontSize", -1, 0 },
    { "upbFontSize", 5, 5 },                { "parameterDisplayTimerLength", 20, 13 },
    { "parameterDisplayTimerLength", -4, 0 }, { "parameterDisplayTimerLength", 13, 13 },
    { "width", 1500, 1500 },                { "subBlockProcessingSize", "lots", 0 },
    { "subBlockProcessingSize", 2.9, 2 },   { "width", juce::int64(1) << 40, 4740 },
};

TEST(UserSettingsClamping, OnRead)
{
    for (const auto& c : clampCases)
    {
        juce::ValueTree stored("user");
        stored.setProperty(c.key, c.stored, nullptr);
        UserSettings settings(stored);
        const auto value = (*settings.getTree())[c.key];
        // Text, doubles and 64-bit numbers must come back stored as a plain int, not just convert
        // to one.
        EXPECT_TRUE(value.isInt()) << c.key << " " << c.stored.toString();
        EXPECT_EQ((int) value, c.expected) << c.key << " " << c.stored.toString();
    }
}

TEST(UserSettingsClamping, OnChangeEveryLaterListenerSeesTheClampedValue)
{
    for (const auto& c : clampCases)
    {
        // The braces matter: with round ones this line would declare a function.
        UserSettings settings(juce::ValueTree {});
        auto tree = *settings.getTree();
        Recorder recorder;
        tree.addListener(&recorder);

        tree.setProperty(c.key, c.stored, nullptr);

        EXPECT_EQ((int) tree[c.key], c.expected) << c.key << " " << c.stored.toString();
        ASSERT_FALSE(recorder.seen.empty());
        // Intermediate notifications count too, so a listener that was shown the raw value even
        // once fails the case.
        for (const auto& [key, seenValue] : recorder.seen)
            EXPECT_EQ((int) seenValue, c.expected) << c.key << " " << c.stored.toString();
        tree.removeListener(&recorder);
    }
}

TEST(UserSettingsClamping, ARemovedKeyReturnsWithItsDefault)
{
    UserSettings settings(juce::ValueTree {});
    auto tree = *settings.getTree();
    // Moving width off its default first makes sure that 1185 comes from the removal and is not
    // left over.
    tree.setProperty("width", 2000, nullptr);
    tree.removeProperty("width", nullptr);
    EXPECT_EQ((int) tree["width"], 1185);
}

TEST(UserSettingsAnnouncement, EveryKeyOnceInStoredOrderWithoutChange)
{
    juce::ValueTree stored("user");
    stored.setProperty("modWheelSensitivity", 2, nullptr);
    UserSettings settings(stored);
    Recorder recorder;
    settings.getTree()->addListener(&recorder);
    // A deep copy, detached from the live node; a plain handle would compare equal whatever
    // announceAll did.
    const auto before = settings.getTree()->createCopy();

    settings.announceAll();

    // Fourteen entries whose names match position by position mean that no key is skipped or
    // repeated.
    ASSERT_EQ(recorder.seen.size(), 14u);
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(recorder.seen[(size_t) i].first, before.getPropertyName(i).toString());
    EXPECT_TRUE(settings.getTree()->isEquivalentTo(before));
    settings.getTree()->removeListener(&recorder);
}
} // namespace
