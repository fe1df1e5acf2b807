/*
 * Exercises the XMod editor, which shows the sub-parameters of one focused parameter in an LFO
 * half and an envelope half. updateAttachments moves the focus, and the sliders, wave switches,
 * read-outs, clipboard target and lock overlay have to follow it. Tests take a snapshot of the
 * parameter values, act on one control and compare, so unwanted side effects show up as well.
 * Before an undo, pending values are flushed to the state tree, because the undo history works on
 * that tree.
 */
#include "resources/ImageFetch.h"
#include "tests/gui/harness/UndoSteps.h"
#include "tests/gui/panels/XModRig.h"

namespace
{
namespace Nodes = Constants::StateNodes;
using R = juce::Rectangle<int>;

TEST(XModFocus, EveryControlFollowsTheFocusAndADragMovesOnlyItsSubParameter)
{
    XModRig rig;
    // Set before the focus moves, so the wave switches have to pick up an existing value when they
    // are bound.
    rig.setNormalised("DelayAmountLfoShape", rig.parameter("DelayAmountLfoShape").convertTo0to1(4.0f));
    rig.xmod().updateAttachments("DelayAmount");

    EXPECT_EQ(rig.xmod().getFocusedParamID(), "DelayAmount");
    EXPECT_EQ(rig.processor().getXModClipboard().getPasteTarget(), &rig.parameter("DelayAmount"));
    for (auto* readOut : { &rig.lfo().getReadOut(), &rig.adsr().getReadOut() })
    {
        EXPECT_EQ(readOut->getNameLabel().getText(), rig.nameOf("DelayAmount"));
        EXPECT_FALSE(readOut->getValueLabel().isVisible());
    }
    // Once switch 4 is lit, the loop makes sure that no other one is.
    ASSERT_TRUE(Pump::until([&] { return rig.lfo().getWaveSwitch(4).button.getToggleState(); }));
    for (int shape = 0; shape < Morvex_XLFO_Panel::numShapes; ++shape)
        EXPECT_EQ(rig.lfo().getWaveSwitch(shape).button.getToggleState(), shape == 4) << shape;

    const auto controls = rig.controls();
    // Thirteen sliders; the fourteenth sub-parameter, the shape, belongs to the wave switches.
    ASSERT_EQ(controls.size(), 13u);
    for (auto* control : controls)
    {
        const auto id = "DelayAmount" + control->suffix;
        EXPECT_EQ(control->slider.getName(), id);
        // Comparing the values before and after the drag also catches a slider that is still
        // attached to the previous focus.
        const auto before = rig.allValues();
        rig.dragUp(control->slider);
        EXPECT_EQ(XModRig::changed(before, rig.allValues()), juce::StringArray(id)) << id;
    }
}

TEST(XModFocus, ARepeatedOrUnusableRequestChangesNothingAndAShownOverlayStays)
{
    XModRig rig;
    rig.xmod().updateAttachments("DelayAmount");
    // The overlay is brought up first, so that a request that is wrongly carried out could be seen
    // to hide it.
    rig.setProcessorData(Nodes::DelayLock, true);
    ASSERT_TRUE(rig.xmod().getLockOverlay().isVisible());
    // Binding writes the parameter's name into this label, so the marker survives only if no
    // binding takes place.
    rig.lfo().getReadOut().getNameLabel().setText("marker", juce::dontSendNotification);

    // The present focus again, an empty ID and two IDs that the editor has to refuse.
    for (const char* id : { "DelayAmount", "", "DelayState", "NoSuchParameter" })
    {
        rig.xmod().updateAttachments(id);
        EXPECT_EQ(rig.xmod().getFocusedParamID(), "DelayAmount") << id;
        EXPECT_EQ(rig.processor().getXModClipboard().getPasteTarget(), &rig.parameter("DelayAmount")) << id;
        EXPECT_TRUE(rig.xmod().getLockOverlay().isVisible()) << id;
        EXPECT_EQ(rig.lfo().getReadOut().getNameLabel().getText(), "marker") << id << ": no re-binding";
    }
}

class XModCopyPaste : public ::testing::Test
{
protected:
    // VCFFreq's 14 sub-parameters at distinct values other than DelayAmount's.
    void giveVCFFreqDistinctValues()
    {
        // Steps of 0.055 from 0.1 put the fourteenth value at 0.815, so the values stay distinct
        // and within 0 to 1.
        float v = 0.1f;
        for (const auto* suffix : ParameterIDs::XModParamSuffixArray)
        {
            rig.setNormalised("VCFFreq" + *suffix, v);
            v += 0.055f;
        }
        // The shape takes whole steps, so its value from the loop is replaced by one that lies
        // exactly on a step.
        rig.setNormalised("VCFFreqLfoShape", rig.parameter("VCFFreqLfoShape").convertTo0to1(6.0f));
    }

    XModRig rig;
};

TEST_F(XModCopyPaste, PasteGivesTheFocusedParameterTheCopiedValuesInOneUndoStep)
{
    giveVCFFreqDistinctValues();
    const auto source = rig.subValues("VCFFreq");
    const auto target = rig.subValues("DelayAmount");
    // If the two sets were equal, the paste could not be told from doing nothing.
    ASSERT_NE(source, target);

    const auto beforeCopy = rig.allValues();
    // A new rig has VCFFreq in focus, so this copies its values.
    rig.click(rig.xmod().getCopyButton());
    EXPECT_TRUE(XModRig::changed(beforeCopy, rig.allValues()).isEmpty()) << "a copy changes nothing";
    rig.xmod().updateAttachments("DelayAmount");
    // Leaves the paste as the only entry in the history, which the last check relies on.
    rig.undo().clearUndoHistory();
    rig.click(rig.xmod().getPasteButton());

    EXPECT_EQ(rig.subValues("DelayAmount"), source);
    EXPECT_EQ(rig.subValues("VCFFreq"), source);
    // The fourteen values must have reached the state tree before the undo, or it would take back
    // only some of them.
    for (const auto* suffix : ParameterIDs::XModParamSuffixArray)
        ASSERT_TRUE(UndoSteps::stateFlushed(rig.tree(), "DelayAmount" + *suffix));
    rig.undo().undo();
    EXPECT_EQ(rig.subValues("DelayAmount"), target);
    EXPECT_FALSE(rig.undo().canUndo()) << "one step";
}

TEST_F(XModCopyPaste, SubPanelsFillTheirHalvesWithTheShapeLastOfTheLFO)
{
    giveVCFFreqDistinctValues();
    XModEntries entries;
    // The second argument is the first index to fill and the result is the next free one: the LFO
    // fills 0 to 6 and answers 7, the envelope goes on from 7 and answers 14.
    EXPECT_EQ(rig.lfo().writeStateToClipboard(entries, 0), 7);
    EXPECT_EQ(rig.adsr().writeStateToClipboard(entries, 7), 14);
    const char* order[] = { "LfoDepth", "LfoRate",  "LfoFadeIn", "LfoSnH",    "LfoSmooth",  "LfoResync",  "LfoShape",
                            "EnvAmp",   "EnvVelo",  "EnvAttack", "EnvDecay",  "EnvSusLvl",  "EnvSusTime", "EnvRelease" };
    for (size_t i = 0; i < entries.size(); ++i)
    {
        // An entry pairs a suffix without its parent's ID with a normalised value, which is what
        // lets a paste apply it to another parent.
        EXPECT_EQ(entries[i].first, order[i]) << i;
        EXPECT_EQ(entries[i].second, rig.normalised("VCFFreq" + entries[i].first)) << i;
    }
}

// The focus moves to another parameter first, so values wrongly taken from an empty clipboard
// would show up as changes.
TEST_F(XModCopyPaste, PasteBeforeAnyCopyChangesNothing)
{
    const auto before = rig.allValues();
    rig.xmod().updateAttachments("DelayAmount");
    rig.click(rig.xmod().getPasteButton());
    EXPECT_TRUE(XModRig::changed(before, rig.allValues()).isEmpty());
}

TEST_F(XModCopyPaste, FocusAndCopySurviveARebuiltEditor)
{
    giveVCFFreqDistinctValues();
    const auto source = rig.subValues("VCFFreq");
    rig.click(rig.xmod().getCopyButton());
    rig.xmod().updateAttachments("DelayAmount");

    // The editor that took the copy is taken out of the window and dropped, and the call to
    // editor() provides another. Focus and copied values can then come only from something that
    // outlives an editor, as the processor's clipboard does.
    rig.window.removeAllChildren();
    rig.stage.dropEditor();
    rig.editor();
    EXPECT_EQ(rig.xmod().getFocusedParamID(), "DelayAmount");
    EXPECT_EQ(rig.controls().front()->slider.getName(), "DelayAmountLfoDepth");
    rig.click(rig.xmod().getPasteButton());
    EXPECT_EQ(rig.subValues("DelayAmount"), source);
}

// Clear: without the command key the focused parent only; with it, after the alert, every
// sub-parameter except the locked ones, and no other parameter.
TEST(XModClear, TheKeyAndTheAnswerDecideWhatGoesToItsDefault)
{
    struct Case
    {
        bool command;
        int answer; // the alert's button, -1 when there is none
        bool focusedCleared, otherCleared;
    };
    // A plain click clears the focused parent without asking. With the command key, Yes (0) clears
    // the other parents too, and Cancel (1) clears nothing.
    for (const auto& c : { Case { false, -1, true, false }, Case { true, 0, true, true }, Case { true, 1, false, false } })
    {
        XModRig rig;
        rig.xmod().updateAttachments("VCO1FreqFine");
        // Three sub-parameters of the focused parent, two of another, one that gets locked below
        // and one ordinary parameter that must never be touched.
        const juce::StringArray changedIDs { "VCO1FreqFineLfoDepth", "VCO1FreqFineEnvAttack", "VCO1FreqFineLfoShape",
                                             "VCFFreqLfoRate",       "VCFFreqEnvAmp",         "DelayAmountLfoDepth",
                                             "VCFResonance" };
        for (const auto& id : changedIDs)
            rig.setNormalised(id, 0.7f);
        rig.setProcessorData(Nodes::DelayLock, true); // locks DelayAmount's sub-parameters too
        const auto before = rig.allValues();

        rig.keys.change(c.command ? juce::ModifierKeys::commandModifier : juce::ModifierKeys());
        rig.click(rig.xmod().getClearButton());
        // Let go before the alert is answered, so that the answering click carries no modifier.
        rig.keys.change({});
        auto& alerts = rig.root().getAlertManager().alerts;
        ASSERT_EQ(alerts.size(), c.answer >= 0 ? 1u : 0u);
        if (c.answer >= 0)
        {
            auto& alert = *alerts.back();
            EXPECT_EQ(alert.title, "Clear All X-Modulation");
            EXPECT_EQ(alert.message,
                      "Pressing Yes will clear all X-Modulation for every parameter. \n\nAre you sure you want to do this?");
            EXPECT_EQ(alert.button1.getButtonText(), "Yes");
            EXPECT_EQ(alert.button2.getButtonText(), "Cancel");
            EXPECT_FALSE(alert.button3.isVisible());
            // The answer is clicked only once the alert is modal.
            ASSERT_TRUE(Pump::until([&] { return alert.isCurrentlyModal(); }));
            rig.click(c.answer == 0 ? alert.button1 : alert.button2);
            // Answering removes the alert from the list, so the reference to it must not be used
            // from here on.
            EXPECT_TRUE(alerts.empty());
        }

        const auto after = rig.allValues();
        for (const auto& id : XModRig::changed(before, after))
        {
            // Whatever changed must be a sub-parameter, at its default, and under a parent this
            // case allows to be cleared.
            auto* sub = dynamic_cast<ModulatorParameterBase*>(&rig.parameter(id));
            ASSERT_NE(sub, nullptr) << id << " is no sub-parameter";
            EXPECT_EQ(after.at(id), rig.parameter(id).getDefaultValue()) << id;
            EXPECT_TRUE(id.startsWith("VCO1FreqFine") ? c.focusedCleared : c.otherCleared) << id;
        }
        // The loop above only judges what did change; these checks make sure that the expected
        // values changed at all.
        const auto cleared = [&](const juce::String& id) { return after.at(id) != before.at(id); };
        EXPECT_EQ(cleared("VCO1FreqFineEnvAttack"), c.focusedCleared);
        EXPECT_EQ(cleared("VCO1FreqFineLfoShape"), c.focusedCleared);
        EXPECT_EQ(cleared("VCFFreqEnvAmp"), c.otherCleared);
        EXPECT_FALSE(cleared("DelayAmountLfoDepth")) << "locked";
        EXPECT_FALSE(cleared("VCFResonance"));
        ASSERT_TRUE(UndoSteps::stateFlushed(rig.tree(), "DelayAmountLfoDepth"));
        // The state tree stores plain values, so the comparison is with plain() and not with the
        // normalised value.
        EXPECT_FLOAT_EQ(static_cast<float>(rig.tree().state.getChildWithProperty("id", "DelayAmountLfoDepth")["value"]),
                        rig.plain("DelayAmountLfoDepth"))
            << "the state keeps the locked value";
    }
}

// The overlay follows the lock of the focused parameter's effect and hides at any other change.
TEST(XModOverlay, ShownWhileTheFocusedParametersEffectIsJustLocked)
{
    struct Step
    {
        const char* focus;
        juce::Identifier property;
        juce::var value;
        bool shown;
    };
    // The steps run in order on one rig, so locks carry over. In the second row a reverb lock
    // leaves the delay's overlay up; in the third a tempo change hides it although the delay is
    // still locked. Distortion is locked in the fourth row under another focus, so the fifth
    // unlocks it before the sixth can lock it as a real change.
    const Step steps[] {
        { "DelayAmount", Nodes::DelayLock, true, true },       { "DelayAmount", Nodes::ReverbLock, true, true },
        { "DelayAmount", Nodes::GlobalTempo, 128.0, false },   { "DelayAmount", Nodes::DistortionLock, true, false },
        { "DistGain", Nodes::DistortionLock, false, false },   { "DistGain", Nodes::DistortionLock, true, true },
        { "DistGain", Nodes::DistortionLock, false, false },   { "DistGain", Nodes::DistortionLock, true, true },
        { "DistGain", "ReverbPreset", 2, false },              { "ReverbMix", Nodes::ReverbLock, false, false },
        { "ReverbMix", Nodes::ReverbLock, true, true },        { "VCFFreq", Nodes::DelayLock, false, false },
    };
    XModRig rig;
    auto& overlay = rig.xmod().getLockOverlay();
    for (const auto& s : steps)
    {
        rig.xmod().updateAttachments(s.focus);
        rig.setProcessorData(s.property, s.value);
        EXPECT_EQ(overlay.isVisible(), s.shown) << s.focus << " " << s.property.toString();
    }

    rig.xmod().updateAttachments("ReverbMix");
    // The reverb is still locked from the steps above. A ValueTree reports a property only when
    // its value changes, so it is unlocked first.
    rig.setProcessorData(Nodes::ReverbLock, false);
    rig.setProcessorData(Nodes::ReverbLock, true);
    ASSERT_TRUE(overlay.isVisible());
    // The copy has equal content, reverb lock included, yet the overlay must hide because the tree
    // itself was exchanged.
    rig.processor().getProcessorData() = rig.processor().getProcessorData().createCopy();
    EXPECT_FALSE(overlay.isVisible()) << "a replaced tree counts as another change";
}

// A pixel inside the overlay's area reads 60 % of its brightness without the overlay.
TEST(XModOverlay, DarkensWhatItCovers)
{
    XModRig rig;
    // At the canvas width one rendered pixel is one canvas unit, so (60, 360) can be read as a
    // canvas point.
    rig.stage.setWidth(PanelLayout::canvas.width);
    rig.xmod().updateAttachments("DelayAmount");
    const auto brightness = [&rig] {
        const auto pixel = rig.stage.render().getPixelAt(60, 360);
        return (pixel.getFloatRed() + pixel.getFloatGreen() + pixel.getFloatBlue()) / 3.0f;
    };
    const auto unlocked = brightness();
    // A black pixel would pass at any factor. Above 0.05 the darkening is at least 0.02, twice the
    // tolerance below; a brightness of 0.5, for instance, must drop to 0.3.
    ASSERT_GT(unlocked, 0.05f);
    rig.setProcessorData(Nodes::DelayLock, true);
    ASSERT_TRUE(rig.xmod().getLockOverlay().isVisible());
    EXPECT_NEAR(brightness(), 0.6f * unlocked, 0.01f);
}

TEST(XModWaveSwitches, AClickSetsTheShapeInOneStepAndOneSwitchIsAlwaysLit)
{
    XModRig rig;
    auto& shape = rig.parameter("VCFFreqLfoShape");
    // Collects the indices of the lit switches, so one comparison shows both which is lit and that
    // it is the only one.
    const auto lit = [&rig] {
        juce::Array<int> on;
        for (int i = 0; i < Morvex_XLFO_Panel::numShapes; ++i)
            if (rig.lfo().getWaveSwitch(i).button.getToggleState())
                on.add(i);
        return on;
    };
    // This constructor makes an array holding the single element 0, not an empty one: the first
    // shape is lit at the start.
    ASSERT_EQ(lit(), juce::Array<int>(0));

    rig.click(rig.lfo().getWaveSwitch(3).button);
    EXPECT_EQ(rig.plain("VCFFreqLfoShape"), 3.0f);
    EXPECT_EQ(lit(), juce::Array<int>(3));
    // An ordinary toggle button would go out at a second click; this one has to stay lit and keep
    // the shape.
    rig.click(rig.lfo().getWaveSwitch(3).button);
    EXPECT_EQ(rig.plain("VCFFreqLfoShape"), 3.0f);
    EXPECT_EQ(lit(), juce::Array<int>(3)) << "the lit one stays lit";

    ASSERT_TRUE(UndoSteps::stateFlushed(rig.tree(), "VCFFreqLfoShape"));
    // A single undo goes from shape 3 back to 0, so the two clicks left just one step.
    rig.undo().undo();
    EXPECT_EQ(rig.plain("VCFFreqLfoShape"), 0.0f);
    EXPECT_TRUE(Pump::until([&] { return lit() == juce::Array<int>(0); })) << "an undo lights its shape";

    shape.setValueNotifyingHost(shape.convertTo0to1(8.0f));
    EXPECT_TRUE(Pump::until([&] { return lit() == juce::Array<int>(8); })) << "so does a shape set from code";
}

TEST(XModRateSlider, ShowsOneAtHalfTravelWhateverTheFocusAndTheOthersKeepTheirCurve)
{
    XModRig rig;
    // Samples each slider's travel at three points, 39 values for 13 sliders, which pins down the
    // curve without touching a parameter.
    const auto curves = [&rig] {
        std::vector<double> at;
        for (auto* c : rig.controls())
            for (const double p : { 0.1, 0.5, 0.9 })
                at.push_back(c->slider.proportionOfLengthToValue(p));
        return at;
    };
    const auto before = curves();
    for (const char* id : { "VCFFreq", "DelayAmount", "OutputAmp" })
    {
        rig.xmod().updateAttachments(id);
        EXPECT_NEAR(rig.lfo().getRateSlider().slider.proportionOfLengthToValue(0.5), 1.0, 1e-4) << id;
        // Compared exactly: an unchanged curve computes the same numbers, and a binding that
        // replaced a slider's curve would alter them.
        EXPECT_EQ(curves(), before) << id;
    }
}

// Every part of the editor on its design-canvas rectangle, at the editor's full and half scale.
TEST(XModLayout, EveryPartLandsOnItsCanvasRectangle)
{
    XModRig rig;
    namespace L = PanelLayout::xmod;
    const auto r = [](const PanelLayout::Rect& c) { return R(c.x, c.y, c.width, c.height); };
    // Each component is paired with the rectangle it must fill, in canvas units.
    std::vector<std::pair<juce::Component*, R>> parts {
        { &rig.lfo(), r(L::lfoPanel) },
        { &rig.adsr(), r(L::envPanel) },
        { &rig.xmod().getCopyButton(), r(L::copy) },
        { &rig.xmod().getPasteButton(), r(L::paste) },
        { &rig.xmod().getClearButton(), r(L::clear) },
        { &rig.xmod().getLockOverlay(), r(L::overlay) },
        { &rig.lfo().getReadOut(), r(L::lfoReadOut) },
        { &rig.adsr().getReadOut(), r(L::envReadOut) },
    };
    // Sliders are matched by suffix, so the order in which controls() lists them does not matter.
    const std::pair<const char*, PanelLayout::Rect> sliders[] {
        { "LfoDepth", L::depth },     { "LfoRate", L::rate },       { "LfoFadeIn", L::fadeIn },
        { "LfoSnH", L::sampleHold },  { "LfoSmooth", L::smooth },   { "LfoResync", L::resync },
        { "EnvAmp", L::amount },      { "EnvVelo", L::velocity },   { "EnvAttack", L::attack },
        { "EnvDecay", L::decay },     { "EnvSusLvl", L::sustain },  { "EnvSusTime", L::sustainTime },
        { "EnvRelease", L::release },
    };
    for (auto* c : rig.controls())
        for (const auto& [suffix, rect] : sliders)
            if (c->suffix == suffix)
                parts.push_back({ &c->slider, r(rect) });
    for (int shape = 0; shape < Morvex_XLFO_Panel::numShapes; ++shape)
        parts.push_back({ &rig.lfo().getWaveSwitch(shape).button, r(L::waves[shape]) });
    // Eight fixed parts, 13 sliders and 10 wave switches. A suffix missing from the table would
    // otherwise drop its slider from the check unnoticed.
    ASSERT_EQ(parts.size(), 8u + 13u + 10u);

    for (const int width : { PanelLayout::canvas.width, PanelLayout::canvas.width / 2 })
    {
        rig.stage.setWidth(width);
        // Measured in the root component's own coordinates, where the same canvas rectangle is
        // expected at both widths; the scaling therefore has to happen outside the root.
        for (const auto& [part, rect] : parts)
            EXPECT_EQ(rig.root().getLocalArea(part, part->getLocalBounds()), rect) << part->getName() << " at " << width;
    }
}

TEST(XModSkins, ButtonsCarryTheSkinsImagesAndTheOverlayItsCorners)
{
    struct Case
    {
        int skin;
        const char* colour;
        float corner;
    };
    XModRig rig;
    auto& overlay = rig.xmod().getLockOverlay();
    // One editor is re-skinned in turn, so images left over from the previous skin would be
    // noticed.
    for (const auto& c : { Case { 0, "WHITE", 0.0f }, Case { 1, "GOLD", 33.0f }, Case { 2, "ORANGE", 0.0f } })
    {
        rig.editor().setNewSkin(static_cast<StyleSheet2::Skin>(c.skin));
        const auto up = Paths::fetchImage("MXS3-" + juce::String(c.colour) + "-Button-up-43x43.png");
        const auto down = Paths::fetchImage("MXS3-" + juce::String(c.colour) + "-Button-dwn-43x43.png");
        // Two invalid images compare equal, so without this check missing files would let the
        // comparisons below pass.
        ASSERT_TRUE(up.isValid() && down.isValid());
        for (auto* button : { &rig.xmod().getCopyButton(), &rig.xmod().getPasteButton(), &rig.xmod().getClearButton() })
        {
            // juce::Image compares the shared pixel data by identity, not pixel by pixel, so the
            // button must hold the very image that fetchImage hands out.
            EXPECT_EQ(button->getNormalImage(), up) << c.skin;
            EXPECT_EQ(button->getOverImage(), up) << c.skin;
            EXPECT_EQ(button->getDownImage(), down) << c.skin;
        }
        EXPECT_EQ(overlay.cornerRadius, c.corner) << c.skin;
    }
    // Skin 1 comes first because its corner of 33 differs from the 0 of the others; a fallback to
    // 0 for the unknown skin would be seen.
    rig.editor().setNewSkin(static_cast<StyleSheet2::Skin>(1));
    rig.editor().setNewSkin(static_cast<StyleSheet2::Skin>(3));
    EXPECT_EQ(overlay.cornerRadius, 33.0f) << "an unknown skin leaves the corners";
}

TEST(XModSkins, WithoutTheArchiveEverythingBuildsAndWorks)
{
    XModRig rig({ .extended = true, .archive = false });
    EXPECT_FALSE(rig.xmod().getCopyButton().getNormalImage().isValid());
    rig.setNormalised("VCFFreqLfoDepth", 0.8f);
    // The support panel covers the editor, so the buttons are worked from code.
    const auto press = [](juce::Button& button) {
        // triggerClick only posts a message, so the click takes effect during the pumping that
        // follows.
        button.triggerClick();
        Pump::forMilliseconds(10);
    };
    press(rig.xmod().getCopyButton());
    rig.xmod().updateAttachments("DelayAmount");
    press(rig.xmod().getPasteButton());
    EXPECT_EQ(rig.normalised("DelayAmountLfoDepth"), 0.8f);
    // The focus is on DelayAmount by now, so the switch must set that parameter's shape.
    press(rig.lfo().getWaveSwitch(5).button);
    EXPECT_EQ(rig.plain("DelayAmountLfoShape"), 5.0f);
    EXPECT_TRUE(Pump::until([&] { return rig.lfo().getWaveSwitch(5).button.getToggleState(); }));
}
} // namespace
