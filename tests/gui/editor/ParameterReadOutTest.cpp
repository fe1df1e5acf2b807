#include "engine/parameters/KV_MacroProcessorParameter.h"
#include "gui/toolkit/ComponentTree.h"
#include "tests/gui/editor/EditorRig.h"

namespace
{
namespace Nodes = Constants::StateNodes;

// The editor with the read-out, and the controls and parameters the cases use.
struct ReadOutRig : EditorRig
{
    using EditorRig::EditorRig;

    juce::RangedAudioParameter& parameter(const juce::String& id)
    {
        return *processor().getValueTreeState().getParameter(id);
    }
    KV_MacroProcessorParameter& macro(int number)
    {
        return *dynamic_cast<KV_MacroProcessorParameter*>(&parameter("macro" + juce::String(number)));
    }
    KVJuce_Slider& coarseSlider()
    {
        auto* slider = getChildComponentOfClassWithCondition<KVJuce_Slider>(
            root(), [](KVJuce_Slider* s) { return s->getName() == "VCO1FreqCoarse"; });
        return *slider;
    }
    juce::String name() { return readOut().getNameLabel().getText(); }
    juce::String value() { return readOut().getValueLabel().getText(); }
    // Shows a parameter as a change on the message thread does.
    void show(const juce::String& id, float plain) { readOut().parameterChanged(id, plain); }
    // A click on the value, the text typed and Return.
    void typeValue(const juce::String& text)
    {
        // The click has to open the text editor first, and selecting all makes the typed text
        // replace the old value. A failed ASSERT leaves only this helper, and the calling test
        // goes on.
        click(readOut().getValueLabel());
        ASSERT_NE(readOut().getValueLabel().getCurrentTextEditor(), nullptr);
        readOut().getValueLabel().getCurrentTextEditor()->selectAll();
        type(text);
    }
    float plain(const juce::String& id) { return parameter(id).convertFrom0to1(parameter(id).getValue()); }
    void map(int number, const juce::String& id, double amount)
    {
        // The mapping goes in at 0.0 and the amount follows as a change of its own, so listeners
        // hear of both. A ValueTree reports a property only when its value differs, so an amount
        // of 0.0 would bring no second call.
        macro(number).getMappingTree().appendChild(
            juce::ValueTree("Mapping", { { Nodes::ParameterID, id }, { Nodes::MacroAmount, 0.0 } }), nullptr);
        macro(number).getMappingTree().getChildWithProperty(Nodes::ParameterID, id).setProperty(Nodes::MacroAmount, amount, nullptr);
    }
};

// Sets a parameter on undo after letting the message loop run, so the read-out's timers tick in
// the middle of the undo as they do when a host or a slow undo pumps messages.
class PumpingParameterChange : public juce::UndoableAction
{
public:
    explicit PumpingParameterChange(juce::RangedAudioParameter& p) : parameter(p) {}
    // Does nothing but must return true, or the undo manager would not keep the action for a later
    // undo.
    bool perform() override { return true; }
    bool undo() override
    {
        // Longer than the ten milliseconds of settling after a patch load, so that time can run
        // out before the value changes.
        Pump::forMilliseconds(40);
        parameter.setValueNotifyingHost(0.2f);
        return true;
    }

private:
    juce::RangedAudioParameter& parameter;
};
} // namespace

TEST(ParameterReadOut, AClickShowsTheNameAndTheValueWithItsUnit)
{
    ReadOutRig rig;
    rig.editor();
    rig.click(rig.coarseSlider());
    auto& p = rig.parameter("VCO1FreqCoarse");
    EXPECT_EQ(rig.name(), "VCO1 Freq Coarse: ");
    EXPECT_TRUE(rig.readOut().getValueLabel().isVisible());
    EXPECT_EQ(rig.value(), p.getText(p.getValue(), 5) + " ST");

    rig.show("VCO1FreqFine", 0.5f);
    EXPECT_EQ(rig.value(), rig.parameter("VCO1FreqFine").getText(rig.parameter("VCO1FreqFine").convertTo0to1(0.5f), 5))
        << "no trailing space without a unit";

    rig.macro(2).getMappingTree().setProperty("name", "Wobble", nullptr);
    rig.show("macro2", 0.5f);
    EXPECT_EQ(rig.name(), "Wobble: ");
}

TEST(ParameterReadOut, AUnitIsCutToItsFirstFiveCharacters)
{
    struct Case
    {
        const char *value, *unit, *shown;
    };
    // The unit "seconds" loses its last two letters, "beats" has exactly five and stays whole, and
    // an empty unit adds no space either.
    for (const auto& c : { Case { "440", "", "440" }, Case { "2.5", "kHz", "2.5 kHz" }, Case { "1", "ST", "1 ST" },
                           Case { "3", "seconds", "3 secon" }, Case { "7", "beats", "7 beats" } })
        EXPECT_EQ(Morvex_Parameter_Display::withUnit(c.value, c.unit), c.shown);
}

TEST(ParameterReadOut, TypedValuesGoWholeToTheParameterUnlessTheyAreNoNumber)
{
    ReadOutRig rig;
    rig.editor();

    // Showing the parameter makes it the target of the next typed value. The text goes over with
    // its unit, so reading kHz is up to the parameter's own getValueForText.
    rig.show("VCFFreq", 1000.0f);
    rig.typeValue("2.5 kHz");
    EXPECT_FLOAT_EQ(rig.parameter("VCFFreq").getValue(), rig.parameter("VCFFreq").getValueForText("2.5 kHz"));
    EXPECT_EQ(rig.name(), "VCF Cutoff: ");

    const auto before = rig.parameter("VCFFreq").getValue();
    rig.typeValue("1/4");
    EXPECT_FLOAT_EQ(rig.parameter("VCFFreq").getValue(), before) << "refused";
    EXPECT_EQ(rig.value(), Morvex_Parameter_Display::withUnit(rig.parameter("VCFFreq").getText(before, 5), "Hz"))
        << "the current value shown again";

    rig.show("DelayState", 1.0f);
    rig.typeValue("off");
    EXPECT_EQ(rig.parameter("DelayState").getValue(), 0.0f) << "letters only leave an empty number, accepted";
}

TEST(ParameterReadOut, WithAMacroAmountShowingATypedNumberSetsTheAmount)
{
    // With the range -36 to 36 the divisor is 72: 6 gives about 0.0833 and -9 gives -0.125. In a
    // range of 0 to 1, -0.25 is normalised as 0.25 and gets its sign back.
    struct Case
    {
        const char* id;
        const char* typed;
        float amount;
    };
    // -36..36 semitones: v / (e - s); 0..1: the normalised |v| with v's sign.
    const Case cases[] { { "VCO1FreqCoarse", "6", 6.0f / 72.0f }, { "ReverbModDepth", "-0.25", -0.25f },
                         { "VCO1FreqCoarse", "-9 ST", -9.0f / 72.0f } };
    ReadOutRig rig;
    rig.editor();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.typed);
        rig.map(1, c.id, 0.05);
        EXPECT_TRUE(rig.readOut().isShowingMacroAmount());
        EXPECT_TRUE(rig.name().endsWith(" Macro Amount: "));
        rig.typeValue(c.typed);
        EXPECT_NEAR(rig.macro(1).getMappingAmount(c.id), c.amount, 1.0e-6f);
        // The third case uses the first one's ID again. A mapping left over would be found first
        // by the lookup in map, and the new one would stay at 0.0.
        rig.macro(1).removeMapping(c.id);
    }
}

// The framework's parser counts exponent digits in an int; these wrap to INT_MIN and to 1.
TEST(ParameterReadOut, ATypedExponentTooLongForTheFrameworksParserReadsAsAnyExponentBeyondADouble)
{
    ReadOutRig rig;
    rig.editor();

    rig.show("VCFFreq", 1000.0f);
    const auto before = rig.parameter("VCFFreq").getValue();
    for (const auto* typed : { "2e400", "2e2147483648", "2e4294967297" })
    {
        rig.typeValue(typed);
        EXPECT_EQ(rig.parameter("VCFFreq").getValue(), before) << typed << " names no value";
        EXPECT_EQ(rig.value(), Morvex_Parameter_Display::withUnit(rig.parameter("VCFFreq").getText(before, 5), "Hz"))
            << typed << ": the current value shown again";
    }

    rig.map(1, "ReverbModDepth", 0.05);
    for (const auto& [overlong, beyondDouble] : { std::pair { "1e2147483648", "1e400" }, std::pair { "-1e4294967297", "-1e400" } })
    {
        rig.typeValue(beyondDouble);
        const auto expected = rig.macro(1).getMappingAmount("ReverbModDepth");
        rig.typeValue("0");
        rig.typeValue(overlong);
        EXPECT_EQ(rig.macro(1).getMappingAmount("ReverbModDepth"), expected) << overlong;
    }
}

// A change from elsewhere while a macro amount shows replaced the text but kept the flag, so a
// value typed then went to the macro and the parameter never changed.
TEST(ParameterReadOut, AParameterShownAfterAMacroAmountTakesTheNextTypedValue)
{
    ReadOutRig rig;
    rig.editor();
    rig.map(1, "VCO1FreqCoarse", 0.05);
    ASSERT_TRUE(rig.readOut().isShowingMacroAmount());

    auto& undo = rig.processor().getUndoManager();
    undo.beginNewTransaction();
    rig.parameter("VCO2FreqCoarse").beginChangeGesture();
    rig.parameter("VCO2FreqCoarse").setValueNotifyingHost(rig.parameter("VCO2FreqCoarse").convertTo0to1(5.0f));
    rig.parameter("VCO2FreqCoarse").endChangeGesture();
    EXPECT_EQ(rig.name(), "VCO2 Freq Coarse: ");
    EXPECT_FALSE(rig.readOut().isShowingMacroAmount());

    rig.typeValue("7");
    EXPECT_NEAR(rig.plain("VCO2FreqCoarse"), 7.0f, 1.0e-4f);
    EXPECT_NEAR(rig.macro(1).getMappingAmount("VCO1FreqCoarse"), 0.05f, 1.0e-6f);
}

TEST(ParameterReadOut, HideDelaysFollowTheSettingWhileMessagesKeepTheirOwn)
{
    ReadOutRig rig;
    rig.editor();
    auto& readOut = rig.readOut();
    // The three cases fit (index + 2) seconds: 0 gives 2, 2 gives 4 and 13 gives 15. The two
    // messages below stay at 4000 and 5000 whatever the index.
    for (const auto& [index, delay] : std::vector<std::pair<int, int>> { { 0, 2000 }, { 2, 4000 }, { 13, 15000 } })
    {
        rig.settings().setProperty(Nodes::ParameterDisplayTimerLength, index, nullptr);
        rig.show("VCO1FreqFine", 0.25f);
        EXPECT_EQ(readOut.getTimerInterval(), delay);
        rig.map(1, "VCO1FreqFine", 0.05);
        EXPECT_EQ(readOut.getTimerInterval(), delay);
        rig.macro(1).removeMapping("VCO1FreqFine");

        readOut.patchOverwritten(rig.processor().getPatchManager());
        EXPECT_EQ(readOut.getTimerInterval(), 4000);
        readOut.itemDropped(&rig.coarseSlider());
        EXPECT_EQ(readOut.getTimerInterval(), 5000);
    }
}

TEST(ParameterReadOut, TheDropHintNamesTheMacroAmountModifier)
{
    ReadOutRig rig;
    rig.editor();
    // Index 7 gets the same hint as index 0.
    for (const auto& [modifier, hint] : std::vector<std::pair<int, juce::String>> {
             { 2, "Alt" }, { 0, "Cmd/Ctrl" }, { 7, "Cmd/Ctrl" }, { 1, "Right" } })
    {
        rig.settings().setProperty(Nodes::MacroAmountModifier, modifier, nullptr);
        rig.readOut().itemDropped(&rig.coarseSlider());
        EXPECT_EQ(rig.name(), hint + "-Click and drag to adjust macro amount");
        EXPECT_FALSE(rig.readOut().getValueLabel().isVisible());
    }
}

TEST(ParameterReadOut, APatchLoadShowsItsNameAndTheNextTenMillisecondsDoNotReplaceIt)
{
    ReadOutRig rig;
    rig.editor();
    rig.processor().getPatchManager()->mdlManager.selectPatch("Glass Pad", true);
    EXPECT_EQ(rig.name(), "Glass Pad");
    rig.parameter("VCO1FreqFine").setValueNotifyingHost(0.7f);
    EXPECT_EQ(rig.name(), "Glass Pad") << "settling";
    ASSERT_TRUE(Pump::until([&rig] { return ! rig.readOut().getSettleTimerRunning(); }, 500));
    rig.parameter("VCO1FreqFine").setValueNotifyingHost(0.3f);
    EXPECT_EQ(rig.name(), "VCO1 Freq Fine: ");

    // Index 0 gives the shortest delay checked above, 2000 ms, so the wait of 3000 leaves a second
    // to spare.
    rig.settings().setProperty(Nodes::ParameterDisplayTimerLength, 0, nullptr);
    rig.show("VCO1FreqFine", 0.1f);
    ASSERT_TRUE(Pump::until([&rig] { return rig.name() == "Glass Pad"; }, 3000)) << "back to the patch after the delay";
    EXPECT_FALSE(rig.readOut().getValueLabel().isVisible());
}

TEST(ParameterReadOut, AChangeMadeDuringAnUndoKeepsTheLoadedPatchName)
{
    ReadOutRig rig;
    rig.editor();
    rig.processor().getPatchManager()->mdlManager.selectPatch("Glass Pad", true);
    ASSERT_EQ(rig.name(), "Glass Pad");
    auto& undo = rig.processor().getUndoManager();
    undo.beginNewTransaction();
    undo.perform(new PumpingParameterChange(rig.parameter("VCO1FreqFine")));
    // The undo has to start while the name is still settling, otherwise the case is not covered.
    ASSERT_TRUE(rig.readOut().getSettleTimerRunning());

    ASSERT_TRUE(undo.undo());
    // Waits for settling to end and then a little longer, so a late update has time to show up
    // before the name is checked.
    ASSERT_TRUE(Pump::until([&rig] { return ! rig.readOut().getSettleTimerRunning(); }, 500));
    Pump::forMilliseconds(20);
    EXPECT_EQ(rig.name(), "Glass Pad");
}

// Without a patch name the label greets instead of staying blank.
TEST(ParameterReadOut, AnEmptyPatchNameWelcomes)
{
    ReadOutRig rig({ 2, false, true, false });
    rig.editor();
    EXPECT_EQ(rig.name(), "Welcome to Morvex 3");
}

TEST(ParameterReadOut, ValuesCutToFiveCharactersAndLongMessagesShowWhole)
{
    ReadOutRig rig;
    rig.editor();
    struct Case
    {
        const char* id;
        float plain;
        const char* shown;
    };
    for (const auto& c : { Case { "VCFFreq", 1219.35f, "1219 Hz" }, Case { "SHOutputLag", 0.0001f, "0.0001 S" },
                           Case { "SHOutputLag", 0.5f, "0.5 S" } })
    {
        rig.show(c.id, c.plain);
        EXPECT_EQ(rig.value(), juce::String(c.shown)) << c.id << " at " << c.plain;
    }

    // Messages and patch names have the whole read-out, and a longer one is drawn smaller.
    const auto showsWhole = [&rig] {
        auto& label = rig.readOut().getNameLabel();
        const auto room = label.getBorderSize().subtractedFrom(label.getLocalBounds()).getWidth();
        return label.getFont().getStringWidthFloat(label.getText()) <= static_cast<float>(room);
    };
    rig.readOut().itemDropped(&rig.coarseSlider());
    EXPECT_EQ(rig.name(), rig.readOut().getMacroHint());
    EXPECT_EQ(rig.readOut().getNameLabel().getWidth(), rig.readOut().getWidth());
    EXPECT_TRUE(showsWhole()) << rig.name();
    rig.show("VCFFreq", 1000.0f);
    EXPECT_TRUE(showsWhole()) << rig.name();
    EXPECT_LT(rig.readOut().getNameLabel().getRight(), rig.readOut().getValueLabel().getX() + 1) << "beside the value";
}
