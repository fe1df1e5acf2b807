/*
 * Drives the clipboard that copies the 14 cross-modulation sub-parameters of one parameter onto
 * another, using a real processor. The fixture fills a source with distinct values, the clipboard
 * copies them, and after a paste the tests compare the target or a snapshot of the whole
 * processor. Sub-parameters are addressed as the parent's id followed by a suffix from a shared
 * array, whose order is also the order of the clipboard's content.
 */
#include "engine/parameters/ParameterIDs.h"
#include "engine/parameters/XModProcessorParameterGenerator.h"
#include "processor/PluginProcessor.h"
#include "processor/XModClipboard.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
class XModCopyPaste : public ::testing::Test
{
protected:
    juce::AudioProcessorValueTreeState& tree() { return processor.getValueTreeState(); }
    juce::RangedAudioParameter& sub(const juce::String& id, size_t index)
    {
        auto* p = tree().getParameter(id + *ParameterIDs::XModParamSuffixArray[index]);
        EXPECT_NE(p, nullptr);
        return *p;
    }

    // Gives the 14 sub-parameters distinct values; returns the values they took.
    std::array<float, 14> fill(const juce::String& id, float offset)
    {
        std::array<float, 14> taken {};
        for (size_t i = 0; i < 14; ++i)
        {
            auto& p = sub(id, i);
            // fmod keeps the normalized value below 1: with offset 0.41, index 10 gives 1.02 and
            // wraps to 0.02.
            p.setValueNotifyingHost(std::fmod(offset + 0.061f * (float) i, 1.0f));
            // Read back instead of reusing the number set, since a parameter may snap to its own
            // steps.
            taken[i] = p.getValue();
        }
        return taken;
    }

    std::array<float, 14> read(const juce::String& id)
    {
        std::array<float, 14> values {};
        for (size_t i = 0; i < 14; ++i)
            values[i] = sub(id, i).getValue();
        return values;
    }

    // Snapshot keyed by parameter id, so that comparing two maps exposes a change anywhere in the
    // processor.
    std::map<juce::String, float> everyValue()
    {
        std::map<juce::String, float> all;
        for (auto* p : processor.getParameters())
            all[dynamic_cast<juce::RangedAudioParameter*>(p)->getParameterID()] = p->getValue();
        return all;
    }

    // Must be declared before the clipboard, which is built from this processor's state and is
    // destroyed first.
    Morvex3AudioProcessor processor;
    XModClipboard clipboard { processor.getValueTreeState() };
};

TEST_F(XModCopyPaste, PasteBeforeAnyCopyDoesNothing)
{
    EXPECT_FALSE(clipboard.hasContent());
    const auto before = everyValue();
    clipboard.paste();
    EXPECT_EQ(everyValue(), before);
}

TEST_F(XModCopyPaste, CopiesFourteenValuesOntoTheDefaultTargetOnly)
{
    ASSERT_NE(clipboard.getPasteTarget(), nullptr);
    // No target has been set yet; this is the one the clipboard starts with.
    EXPECT_EQ(clipboard.getPasteTarget()->getParameterID(), "VCFFreq");

    const auto source = fill("VCFResonance", 0.13f);
    clipboard.copyFrom("VCFResonance");
    ASSERT_TRUE(clipboard.hasContent());
    for (size_t i = 0; i < 14; ++i)
        EXPECT_EQ(clipboard.getContent()[i].first, *ParameterIDs::XModParamSuffixArray[i]);

    // Snapshot first, then overwrite the 14 target entries; another parameter that moved would
    // break the equality.
    auto expected = everyValue();
    for (size_t i = 0; i < 14; ++i)
        expected["VCFFreq" + *ParameterIDs::XModParamSuffixArray[i]] = source[i];

    clipboard.paste();
    EXPECT_EQ(read("VCFFreq"), source);
    EXPECT_EQ(everyValue(), expected) << "only the target's sub-parameters change, not its own value";
}

TEST_F(XModCopyPaste, OneCopyPastesOntoManyTargetsAndSurvivesLaterEdits)
{
    const auto source = fill("VCFResonance", 0.41f);
    clipboard.copyFrom("VCFResonance");
    // Overwrites the source after the copy, so a clipboard that read it live would paste the 0.77
    // series.
    fill("VCFResonance", 0.77f);

    clipboard.setPasteTarget("VCFFreq");
    clipboard.paste();
    // The second paste shows that the first did not use up the content.
    clipboard.paste();
    EXPECT_EQ(read("VCFFreq"), source);

    clipboard.setPasteTarget("DelayAmount");
    clipboard.paste();
    EXPECT_EQ(read("DelayAmount"), source);
}

TEST_F(XModCopyPaste, CopyOfAParameterWithoutSubParametersKeepsTheClipboard)
{
    const auto source = fill("VCFResonance", 0.2f);
    clipboard.copyFrom("VCFResonance");
    clipboard.copyFrom("DelayState");
    clipboard.paste();
    EXPECT_EQ(read("VCFFreq"), source);

    // An unknown id drops the target rather than keeping the old one, so the paste has nowhere to
    // go although content is held.
    clipboard.setPasteTarget("NoSuchParameter");
    EXPECT_EQ(clipboard.getPasteTarget(), nullptr);
    const auto before = everyValue();
    clipboard.paste();
    EXPECT_EQ(everyValue(), before);
}
} // namespace
