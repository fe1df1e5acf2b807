/*
 * Compares six synth panels with the layout tables and tries their controls by mouse. Table
 * entries are resolved to live components through panelNamed and controlFor, and their editor
 * rectangles are checked at two scales and after the panels are moved. Further tests click through
 * the same tables to see which controls take the XMod focus, check what differs between the two
 * VCO panels, and run the editor without its archive.
 */
#include "gui/panels/PanelLayout.h"
#include "tests/gui/harness/CodedArchive.h"
#include "tests/gui/panels/SynthPanelRig.h"

#include <span>

namespace
{
namespace Layout = PanelLayout;

// The name selects the live panel in panelNamed. The span only views the layout table and does not
// own it.
struct PanelCase
{
    const char* name;
    std::span<const Layout::Control> controls;
};

const PanelCase panelCases[] = {
    { "subOsc", Layout::subOsc::controls },           { "vco1", Layout::vco1::controls },
    { "vco2", Layout::vco2::controls },               { "sampleHold", Layout::sampleHold::controls },
    { "mixerFilter", Layout::mixerFilter::controls }, { "envelopes", Layout::envelopes::controls },
};

// An unmatched name falls through to the envelope panel, so a new entry in panelCases needs a
// branch of its own here.
Morvex_GUI_Base& panelNamed(SynthPanelRig& rig, const juce::String& name)
{
    auto& main = rig.main();
    if (name == "subOsc")
        return main.getSubOscPanel();
    if (name == "vco1")
        return main.getVCOPanel(0);
    if (name == "vco2")
        return main.getVCOPanel(1);
    if (name == "sampleHold")
        return main.getSampleHoldPanel();
    if (name == "mixerFilter")
        return main.getMixerFilterPanel();
    return main.getEnvelopePanel();
}

// The panel's control for an entry of the layout table the artwork prints from: by parameter
// ID, except the pads and the amount sliders, whose names follow what they are bound to.
juce::Component* controlFor(SynthPanelRig& rig, Morvex_GUI_Base& panel, const juce::String& name)
{
    auto& subOsc = rig.main().getSubOscPanel();
    auto& envelopes = rig.main().getEnvelopePanel();
    if (name == "PPCBendLeft")
        return &subOsc.leftBend.pad;
    if (name == "PPCBendRight")
        return &subOsc.rightBend.pad;
    if (name == "VCFVelocity")
        return &envelopes.velocityAmount.slider;
    if (name == "VCFATAmount")
        return &envelopes.touchAmount.slider;
    // Searches direct children only and takes the first match; a null result makes the caller's
    // assertion fail.
    for (auto* child : panel.getChildren())
        if (child->getName() == name)
            return child;
    return nullptr;
}

void expectOnCanvas(SynthPanelRig& rig, const char* when)
{
    const float s = rig.scale();
    for (const auto& panelCase : panelCases)
    {
        auto& panel = panelNamed(rig, panelCase.name);
        int shown = 0;
        for (auto* child : panel.getChildren())
            shown += child->isVisible() ? 1 : 0;
        // Catches a visible control that has no table entry; the loop below catches the reverse,
        // an entry without a control.
        EXPECT_EQ(shown, static_cast<int>(panelCase.controls.size())) << panelCase.name << ": every control is in the table";

        for (const auto& control : panelCase.controls)
        {
            // The length is passed along, so the name need not end in a null character.
            const juce::String name(control.name.data(), control.name.size());
            auto* c = controlFor(rig, panel, name);
            // A fatal assertion leaves this helper only; the calling test goes on with its next
            // step.
            ASSERT_NE(c, nullptr) << panelCase.name << " " << name;
            const auto r = control.bounds;
            const auto expected = juce::Rectangle<float>(r.x * s, r.y * s, r.width * s, r.height * s);
            const auto actual = rig.inEditor(*c);
            // At scale 1 the edges must match exactly. At other scales they may fall between
            // pixels, as canvas 1149 does at 0.5 with 574.5, so one pixel of rounding is allowed.
            const auto tolerance = s == 1.0f ? 0.0f : 1.0f;
            EXPECT_NEAR(actual.getX(), expected.getX(), tolerance) << when << " " << name;
            EXPECT_NEAR(actual.getY(), expected.getY(), tolerance) << when << " " << name;
            EXPECT_NEAR(actual.getRight(), expected.getRight(), tolerance) << when << " " << name;
            EXPECT_NEAR(actual.getBottom(), expected.getBottom(), tolerance) << when << " " << name;
        }
    }
}

TEST(SynthPanelLayout, EveryControlSitsOnItsCanvasRectangleAtEitherScaleAndAfterItsPanelMoves)
{
    SynthPanelRig rig;
    expectOnCanvas(rig, "scale 1");
    rig.setScale(0.5f);
    expectOnCanvas(rig, "scale 0.5");
    rig.setScale(1.0f);

    for (const auto& panelCase : panelCases)
    {
        auto& panel = panelNamed(rig, panelCase.name);
        // Moves the panel by (37, -11) and grows it by 3 above and below, so its top shifts by -14
        // and its height by 6. The controls must still land on their canvas rectangles, so they
        // cannot keep fixed offsets from the panel's corner.
        panel.setBounds(panel.getBounds().translated(37, -11).expanded(0, 3));
    }
    expectOnCanvas(rig, "moved");
}

TEST(SynthPanelFocus, APressFocusesTheXModEditorOnModulatableSlidersOnly)
{
    SynthPanelRig rig;
    // This canvas point lies on the VCO2PwmDepth slider and gives the loop a known starting focus.
    rig.click({ 1062.0f, 1149.0f });
    EXPECT_EQ(rig.focused(), "VCO2PwmDepth");

    auto& envelopes = rig.main().getEnvelopePanel();
    for (const auto& panelCase : panelCases)
    {
        auto& panel = panelNamed(rig, panelCase.name);
        for (const auto& control : panelCase.controls)
        {
            const juce::String name(control.name.data(), control.name.size());
            if (control.kind == Layout::Kind::display)
                continue; // a click there changes the destination, not the focus
            const auto centre = juce::Point<float>(control.bounds.x + control.bounds.width / 2.0f,
                                                   control.bounds.y + control.bounds.height / 2.0f);
            const auto before = rig.focused();
            rig.click(centre);

            // Starting from the old focus makes "no change" the expectation for anything that is
            // not a modulatable slider, the vibrato rate among them.
            juce::String expected = before;
            // The two amount sliders have fixed names in the table but focus whatever they are
            // bound to, so the expected ID is read from the slider itself.
            if (name == "VCFVelocity")
                expected = envelopes.velocityAmount.slider.getName();
            else if (name == "VCFATAmount")
                expected = envelopes.touchAmount.slider.getName();
            else if (control.kind == Layout::Kind::slider && name != "PPCLfoRate")
                expected = name;
            EXPECT_EQ(rig.focused(), expected) << panelCase.name << " " << name;
            if (control.kind == Layout::Kind::slider)
            {
                rig.click({ 1062.0f, 1149.0f }); // a known focus before the next control
                EXPECT_EQ(rig.focused(), "VCO2PwmDepth");
            }
        }
    }
}

TEST(VCOPanels, EachShowsItsOwnSharedSwitchAndItsTuneTopColour)
{
    // Each image has a code colour of its own, so a thumb's corner pixel tells which file it was
    // taken from.
    const CodedArchive archive { {
        { "Slider Tops/Blue slider top.png" }, { "Slider Tops/Light Green slider top.png" },
        { "Slider Tops/Pink slider top.png" }, { "Slider Tops/Yellow slider top.png" },
    } };
    SynthPanelRig rig(archive.file());
    const auto topOf = [](KV_ModdedComponentWrapper& w) { return w.slider.thumbImage.getPixelAt(0, 0); };

    struct Case
    {
        int index;
        const char* tuneTop;
        const char* shownSwitch;
    };
    for (const auto& c : { Case { 0, "Slider Tops/Blue slider top.png", "VCOLfoMode" },
                           Case { 1, "Slider Tops/Light Green slider top.png", "VCOSync" } })
    {
        auto& vco = rig.main().getVCOPanel(c.index);
        // Both panels are of one class with both switches as members: panel 0 binds and shows
        // lfoMode, panel 1 sync. The other one has no attachment and stays hidden.
        auto& shown = c.index == 0 ? vco.lfoMode : vco.sync;
        auto& unbound = c.index == 0 ? vco.sync : vco.lfoMode;
        EXPECT_TRUE(shown.button.isShowing()) << c.index;
        EXPECT_EQ(shown.button.getName(), c.shownSwitch);
        EXPECT_EQ(unbound.attachment, nullptr);
        EXPECT_FALSE(unbound.button.isShowing()) << c.index;

        const float before = rig.normalised(c.shownSwitch);
        // inEditor answers in editor pixels while click takes canvas points, hence the division by
        // the scale.
        rig.click(rig.inEditor(shown.button).getCentre() / rig.scale());
        EXPECT_NE(rig.normalised(c.shownSwitch), before) << c.index;

        // The top colour of these three sliders depends on the oscillator; the modulation depths
        // below have the same colours in both panels.
        for (auto* tune : { &vco.coarse, &vco.fine, &vco.pulseWidth })
            EXPECT_EQ(topOf(*tune), archive.codeOf(c.tuneTop)) << c.index << " " << tune->slider.getName();
        EXPECT_EQ(topOf(vco.fmLfoDepth), archive.codeOf("Slider Tops/Pink slider top.png"));
        EXPECT_EQ(topOf(vco.pwmDepth), archive.codeOf("Slider Tops/Pink slider top.png"));
        EXPECT_EQ(topOf(vco.fmEnvDepth), archive.codeOf("Slider Tops/Yellow slider top.png"));
    }
}

TEST(SynthPanelsWithoutArchive, BuildAndStillEditTheirParameters)
{
    // No file exists at this path, so the editor has to build without images.
    SynthPanelRig rig(juce::File("/nonexistent/data.cpt4"));
    rig.editor().getRootComponent().getMissingResourcePanel().setVisible(false); // it covers the panels
    rig.click({ 1062.0f, 1149.0f });
    EXPECT_EQ(rig.focused(), "VCO2PwmDepth");

    const float shape = rig.normalised("VCO1Shape");
    rig.click({ 1685.0f, 1388.0f });
    EXPECT_NE(rig.normalised("VCO1Shape"), shape) << "a switch switches";

    rig.click({ 1774.0f, 735.0f });
    EXPECT_EQ(rig.plain("FilterType"), 2.0f);

    // 50 units up, as in a normal pad drag. The bend is read while held, because the release puts
    // it back to 0.
    rig.press({ 338.0f, 1400.0f });
    rig.dragTo({ 338.0f, 1350.0f });
    EXPECT_GT(rig.plain("PPCBendAmount"), 0.0f) << "a pad bends";
    rig.release({ 338.0f, 1350.0f });
    EXPECT_EQ(rig.plain("PPCBendAmount"), 0.0f);
}
} // namespace
