/*
 * Tests how KV_ModdedComponentWrapper keeps its slider in step with parameters and macro mappings.
 * The glow and decibel tests use a bare wrapper, with a small parameter tree or none. The macro
 * tests use a panel on top of GuiBaseRig, edit a macro's mapping tree and read the result from the
 * slider's flag and amount for that macro. Edits made on the test's own thread show at once, while
 * those from another thread wait for MessageThreadPoll.
 */
#include "gui/toolkit/KV_ModdedComponentWrapper.h"
#include "engine/parameters/MessageThreadPoll.h"
#include "tests/gui/harness/GuiBaseRig.h"
#include "tests/gui/harness/Pump.h"
#include "tests/support/ParameterTreeHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace
{
// The two extra IDs are the main one with LfoDepth or EnvAmp added. The wrapper is handed the tree
// but no IDs, so it has to find them through its slider's name.
juce::AudioProcessorValueTreeState::ParameterLayout gainWithXMod()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add(std::make_unique<juce::AudioParameterFloat>("Gain", "Gain", 0.0f, 2.0f, 1.0f));
    layout.add(std::make_unique<juce::AudioParameterFloat>("GainLfoDepth", "Depth", -1.0f, 1.0f, 0.0f));
    layout.add(std::make_unique<juce::AudioParameterFloat>("GainEnvAmp", "Amount", -1.0f, 1.0f, 0.0f));
    return layout;
}

TEST(WrapperGlow, IsTheLfoDepthPlusTheEnvelopeAmountsSizeWithinZeroToOne)
{
    ParameterTreeHost host { gainWithXMod() };
    KV_ModdedComponentWrapper wrapper;
    // Has to come before the listeners are set, because the name is what ties this wrapper to the
    // Gain parameters.
    wrapper.slider.setName("Gain");
    wrapper.setXModParamListeners(host.tree);
    EXPECT_TRUE(wrapper.slider.isModulatable);

    struct Case { float depth, envelope, glow; };
    // The depth counts with its sign and the envelope amount by its size: 0.3 + 0.5 = 0.8, then
    // 0.9 + 0.4 = 1.3 held at 1, then -0.3 + 0.2 = -0.1 held at 0.
    for (const auto& c : { Case { 0.3f, -0.5f, 0.8f }, Case { 0.9f, 0.4f, 1.0f }, Case { -0.3f, 0.2f, 0.0f } })
    {
        host.set("GainLfoDepth", c.depth);
        host.set("GainEnvAmp", c.envelope);
        EXPECT_NEAR(wrapper.slider.getGlowAmount(), c.glow, 1e-5f) << c.depth << " " << c.envelope;
    }
}

TEST(WrapperDecibels, TextsBothWaysAndTheFrameworksAgainWhenSwitchedOff)
{
    KV_ModdedComponentWrapper wrapper;
    auto& slider = wrapper.slider;
    slider.setRange(0.0, 4.0);
    // The value that the refused texts below have to fall back to.
    slider.setValue(1.5, juce::dontSendNotification);
    wrapper.setIsDecibelSlider(true);

    // A gain reads as 20 * log10(gain), so 2.0 gives 6.02. Zero has no logarithm and gets a text
    // of its own.
    const std::pair<double, const char*> texts[] = { { 1.0, "0.00 dB" }, { 2.0, "+6.02 dB" }, { 0.5, "-6.02 dB" },
                                                     { 0.0, "-INF dB" } };
    for (const auto& [gain, text] : texts)
        EXPECT_EQ(slider.getTextFromValue(gain), text) << gain;

    // The way back is 10^(dB / 20), so -6 gives 0.501187. The unit may be missing, and the text
    // for zero reads as zero again.
    const std::pair<const char*, double> reads[] = { { "-6 dB", 0.501187 }, { "+3", 1.412538 }, { "-INF dB", 0.0 } };
    for (const auto& [text, gain] : reads)
        EXPECT_NEAR(slider.getValueFromText(text), gain, 1e-6) << text;
    for (const char* refused : { "nan dB", "+INF dB", "inf" })
        EXPECT_EQ(slider.getValueFromText(refused), 1.5) << refused << " leaves the value";

    wrapper.setIsDecibelSlider(false);
    juce::Slider plain;
    plain.setRange(0.0, 4.0);
    EXPECT_EQ(slider.getTextFromValue(2.0), plain.getTextFromValue(2.0));
    // In decibel mode the same text would read as about 1.41.
    EXPECT_EQ(slider.getValueFromText("3"), 3.0);
}

class WrapperMacros : public ::testing::Test, protected GuiBaseRig
{
protected:
    // The rig is a base class, so the fixture, editor and xmodPanel that panel refers to are built
    // before it and destroyed after it.
    WrapperMacros() { panel.initialiseSlider(panel.slider, "VCFResonance"); }

    // Macros are numbered from one and the slider's arrays from zero, so macro 2 is index 1.
    std::pair<bool, float> macro2() const
    {
        return { panel.slider.slider.isAssignedToMacro[1], panel.slider.slider.macroAmounts[1] };
    }
    // Returns another handle to the macro's tree. Both share the same nodes, so an edit made
    // through it also reaches listeners on the macro's own handle.
    juce::ValueTree mappingTree() { return fixture.macro(2).getMappingTree(); }

    ModdedPanel panel { fixture.tree(), editor, xmodPanel };
};

TEST_F(WrapperMacros, SliderFollowsItsMappingAddedChangedRemovedAndRedirected)
{
    EXPECT_EQ(macro2(), std::make_pair(false, 0.0f));
    // 0.25 and the other amounts used here are exact as floats, so they can be compared without a
    // tolerance.
    fixture.mapToMacro(2, "VCFResonance", 0.25);
    EXPECT_EQ(macro2(), std::make_pair(true, 0.25f));

    mappingTree().getChild(0).setProperty(Constants::StateNodes::MacroAmount, -0.5, nullptr);
    EXPECT_EQ(macro2(), std::make_pair(true, -0.5f));
    EXPECT_FALSE(panel.slider.slider.isAssignedToMacro[0]) << "only macro 2";

    fixture.mapToMacro(2, "VCFFreq", 0.75);
    EXPECT_EQ(macro2(), std::make_pair(true, -0.5f)) << "another parameter's mapping";

    // Child 0 is the VCFResonance mapping, which was added first. The VCFFreq one stays behind and
    // must not keep the flag set.
    mappingTree().removeChild(0, nullptr);
    EXPECT_EQ(macro2(), std::make_pair(false, 0.0f));

    // A patch replaces the mappings as a whole.
    juce::ValueTree replacement { mappingTree().getType() };
    replacement.appendChild(juce::ValueTree("Mapping", { { Constants::StateNodes::ParameterID, "VCFResonance" },
                                                         { Constants::StateNodes::MacroAmount, 0.125 } }),
                            nullptr);
    // Assigns to the macro's own tree object, so that its listeners hear of the redirection.
    // mappingTree() returns by value, and assigning to its result would change only that
    // temporary.
    fixture.macro(2).getMappingTree() = replacement;
    EXPECT_EQ(macro2(), std::make_pair(true, 0.125f));
}

TEST_F(WrapperMacros, AfterSwapAttachmentTheSliderEditsTheNewParameterAndKeepsItsListeners)
{
    auto& slider = panel.slider.slider;
    panel.slider.swapAttachment(fixture.tree(), "VCFFreq");
    EXPECT_EQ(slider.getName(), "VCFFreq");
    EXPECT_EQ(panel.slider.id, "VCFResonance");

    const float resonance = fixture.plain("VCFResonance");
    // The synchronous notification runs the listeners before setValue() returns, so the parameter
    // can be read on the next line. Starting from a proportion makes the expected normalised value
    // 0.25 whatever the parameter's range.
    slider.setValue(slider.proportionOfLengthToValue(0.25), juce::sendNotificationSync);
    EXPECT_NEAR(fixture.parameter("VCFFreq").getValue(), 0.25f, 1e-4f);
    EXPECT_EQ(fixture.plain("VCFResonance"), resonance);
    fixture.setPlain("VCFFreq", fixture.parameter("VCFFreq").convertFrom0to1(0.75f));
    EXPECT_NEAR(slider.valueToProportionOfLength(slider.getValue()), 0.75, 1e-4);

    // The macro listener still follows the parameter it was set for.
    fixture.mapToMacro(2, "VCFResonance", 0.5);
    EXPECT_EQ(macro2(), std::make_pair(true, 0.5f));
    fixture.mapToMacro(3, "VCFFreq", 0.5);
    // Macro 3 is index 2. It stays clear although the slider now edits VCFFreq.
    EXPECT_FALSE(slider.isAssignedToMacro[2]);
}

TEST_F(WrapperMacros, AnUnknownIdLeavesTheSliderUnbound)
{
#if JUCE_DEBUG
    GTEST_SKIP() << "debug builds assert on an ID that names no parameter";
#else
    KV_ModdedComponentWrapper stray;
    panel.initialiseSlider(stray, "NoSuchParameter");
    EXPECT_EQ(stray.attachment, nullptr);
    EXPECT_EQ(std::count(panel.initialisedSliders.begin(), panel.initialisedSliders.end(), &stray.slider), 0);
    // Nothing is checked afterwards: an unbound slider just has to take a value without touching
    // an attachment.
    stray.slider.setValue(0.5);
    // A slider that was bound loses its old attachment too when the new ID is unknown.
    panel.slider.swapAttachment(fixture.tree(), "NoSuchParameter");
    EXPECT_EQ(panel.slider.attachment, nullptr);
    // The slider is a child of the panel, and stray ends with this test body while the panel lives
    // on a little longer.
    panel.removeChildComponent(&stray.slider);
#endif
}

// A mapping edited on another thread reaches the slider at the GUI poll's next tick.
class WrapperMacroThreads : public WrapperMacros
{
};

TEST_F(WrapperMacroThreads, MappingChangesFromAnotherThreadArriveAtTheNextPoll)
{
    // join() makes sure the mapping is complete before the check, so the old state shows that the
    // slider waits for the poll and not that the thread was slow.
    std::thread([&] { fixture.mapToMacro(2, "VCFResonance", 0.25); }).join();
    EXPECT_EQ(macro2(), std::make_pair(false, 0.0f)) << "not on the other thread";
    // SharedResourcePointer gives access to one shared instance per type, so the test can run a
    // tick itself instead of waiting for a timer.
    juce::SharedResourcePointer<MessageThreadPoll>()->poll();
    EXPECT_EQ(macro2(), std::make_pair(true, 0.25f));

    // Two edits fall between two polls, and the slider ends up with the later one.
    std::thread([&] {
        mappingTree().getChild(0).setProperty(Constants::StateNodes::MacroAmount, 0.5, nullptr);
        mappingTree().getChild(0).setProperty(Constants::StateNodes::MacroAmount, 0.75, nullptr);
    }).join();
    juce::SharedResourcePointer<MessageThreadPoll>()->poll();
    EXPECT_EQ(macro2(), std::make_pair(true, 0.75f));

    std::thread([&] { mappingTree().removeChild(0, nullptr); }).join();
    juce::SharedResourcePointer<MessageThreadPoll>()->poll();
    EXPECT_EQ(macro2(), std::make_pair(false, 0.0f));
}
} // namespace
