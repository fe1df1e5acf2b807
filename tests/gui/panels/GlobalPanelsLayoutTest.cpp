/*
 * Compares the bounds of the controls and macro areas with the layout constants, and runs the
 * panels once with the archive missing. The first test converts bounds from a control's parent to
 * the root component, where the same canvas numbers must come out whatever the editor's width. It
 * depends on a table pairing controls with rectangles, so a new control is covered only once it is
 * added there. The second test works the controls by program and checks parameters, properties and
 * visibility, then changes skins and paints.
 */
#include "gui/panels/PanelLayout.h"
#include "tests/gui/panels/PanelsRig.h"

#include <gtest/gtest.h>

// Where the controls of the global strip, the macro panel and the effect panels land on the
// design canvas (the root component's coordinates in the extended view) at two editor scales,
// and that the panels build and work without the archive.
namespace
{
namespace Nodes = Constants::StateNodes;

// Turns a layout constant into the framework's rectangle type, so that the two can be compared and
// printed by the test macros.
juce::Rectangle<int> onCanvas(const PanelLayout::Rect& r)
{
    return { r.x, r.y, r.width, r.height };
}

// The pointer doesn't own its control: an entry is valid only while the rig it was taken from
// exists.
struct Placed
{
    juce::Component* control;
    PanelLayout::Rect canvas;
};

std::vector<Placed> everyControl(PanelsRig& rig)
{
    namespace G = PanelLayout::globalStrip;
    namespace M = PanelLayout::macros;
    namespace D = PanelLayout::delay;
    namespace R = PanelLayout::reverb;
    namespace X = PanelLayout::distortion;
    auto& s = rig.strip();
    auto& m = rig.macros();
    auto& d = rig.delay();
    auto& r = rig.reverb();
    auto& x = rig.distortion();
    // The mode buttons are stored by parameter value, not in their order on the panel: index 0 is
    // mono, 1 legato, 2 duo and 3 poly. Pairing them by position would give them the wrong
    // rectangles.
    std::vector<Placed> placed {
        { &s.keyboardModes[3].button, G::poly }, { &s.keyboardModes[0].button, G::mono },
        { &s.keyboardModes[2].button, G::duo },  { &s.keyboardModes[1].button, G::legato },
        { &s.tempo.display, G::tempo },          { &s.a440.display, G::a440 },
        { &s.polyphony.display, G::voices },     { &s.hostTempo.button, G::hostTempo },
        { &s.hold.button, G::hold },             { &s.vintage.slider, G::vintage },
        { &s.undoButton, G::undo },              { &s.redoButton, G::redo },
        { &m.panSpread.slider, M::spread },      { &m.panMode.button, M::panMode },
        { &m.outputLevel.slider, M::output },    { &m.learnSwitch, M::learn },
        { &m.clearButton, M::clear },            { &m.clearLabel, M::clearLabel },
        { &d.amount.slider, D::amount },         { &d.feedback.slider, D::feedback },
        { &d.leftTime.slider, D::left },         { &d.rightTime.slider, D::right },
        { &d.pingPong.button, D::pingPong },     { &d.timeLink.button, D::link },
        { &d.onOffSwitch.button, D::onOff },     { &d.lockSwitch.button, D::lock },
        { &d.lockOverlay, D::overlay },          { &r.predelay.slider, R::predelay },
        { &r.size.slider, R::size },             { &r.decay.slider, R::decay },
        { &r.modFrequency.slider, R::modRate },  { &r.modDepth.slider, R::modDepth },
        { &r.damping.slider, R::damping },       { &r.mix.slider, R::mix },
        { &r.presetDisplay, R::preset },         { &r.onOffSwitch.button, R::onOff },
        { &r.lockSwitch.button, R::lock },       { &r.lockOverlay, R::overlay },
        { &x.drive.slider, X::drive },           { &x.tone.slider, X::tone },
        { &x.onOffSwitch.button, X::onOff },     { &x.lockSwitch.button, X::lock },
        { &x.lockOverlay, X::overlay },
    };
    // The macro controls lie in one flat table in groups of four: knobs at 0 to 3, handles at 4 to
    // 7, name displays at 8 to 11. For i = 2 the entries are 2, 6 and 10.
    for (size_t i = 0; i < 4; ++i)
    {
        placed.push_back({ &m.macros[i].knob.knob, M::controls[i].bounds });
        placed.push_back({ &m.macros[i].handle, M::controls[4 + i].bounds });
        placed.push_back({ &m.macros[i].nameDisplay, M::controls[8 + i].bounds });
    }
    return placed;
}

TEST(GlobalPanelsLayout, EveryControlAndMacroAreaSitsOnItsCanvasRectangleAtBothScales)
{
    PanelsRig rig;
    auto& root = rig.root();
    // The first width is the canvas's own, so the scale is 1. The second is about half of it, and
    // being odd it also exercises rounding.
    for (const int width : { 2607, 1303 })
    {
        SCOPED_TRACE(width);
        rig.stage.setWidth(width);
        Pump::forMilliseconds(10);
        for (const auto& [control, rect] : everyControl(rig))
        {
            SCOPED_TRACE(control->getName());
            // A control's bounds are relative to its parent, so the conversion starts there. It
            // also undoes the scaling, which is why the expected rectangle is the same at both
            // widths.
            EXPECT_EQ(root.getLocalArea(control->getParentComponent(), control->getBounds()), onCanvas(rect));
        }
        auto& macros = rig.macros();
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(root.getLocalArea(&macros, macros.macros[i].area), onCanvas(PanelLayout::macros::areas[i]));
        // The popup menus of the name and preset displays scale with the editor.
        const auto itemHeight = 50.0f * static_cast<float>(rig.editor().getWidth()) / 2607.0f;
        // At width 1303 the expected height is 50 * 1303 / 2607, about 24.99; the tolerance only
        // absorbs float rounding.
        EXPECT_NEAR(rig.reverb().presetDisplay.menuItemHeight, itemHeight, 0.01f);
        for (auto& macro : macros.macros)
            EXPECT_NEAR(macro.nameDisplay.menuItemHeight, itemHeight, 0.01f);
        auto& keyboard = rig.keyboard();
        // The inner keyboard must fill its holder completely, so checking the holder's place on
        // the canvas below settles the place of the keys too.
        EXPECT_EQ(keyboard.getKeyboard().getBounds(), keyboard.getLocalBounds());
        EXPECT_EQ(root.getLocalArea(&rig.main(), keyboard.getBounds()), onCanvas(PanelLayout::keyboard::keys));
    }
}

// The missing-resource panel covers the editor then, so the buttons are clicked by program.
TEST(GlobalPanelsLayout, WithoutTheArchiveEverythingBuildsAndWorks)
{
    PanelsRig rig(EditorRig::Start { 2, true, false, true });
    // Triggering a click only posts a message, so without the pump the checks would run before the
    // button had acted.
    const auto click = [](juce::Button& b) {
        b.triggerClick();
        Pump::forMilliseconds(10);
    };
    click(rig.strip().keyboardModes[2].button);
    EXPECT_EQ(rig.plain("KeyboardMode"), 2.0f);
    EXPECT_TRUE(rig.strip().keyboardModes[2].button.getToggleState());
    click(rig.delay().lockSwitch.button);
    EXPECT_TRUE(static_cast<bool>(rig.processorData()[Nodes::DelayLock]));
    EXPECT_TRUE(rig.delay().lockOverlay.isVisible());
    // Written on the message thread, the property is expected on the display at once: stored index
    // 2 shows as 3.
    rig.processorData().setProperty(Nodes::CurrentReverbPreset, 2, nullptr);
    EXPECT_EQ(rig.reverb().presetDisplay.getValue(), 3.0);
    click(rig.macros().learnSwitch);
    EXPECT_TRUE(rig.macros().clearButton.isVisible());
    rig.setPlain("macro2", 0.5f);
    // Moving macro 2 must bring up the coronas of that macro, and the number read here is the
    // macro's own, counted from 1.
    EXPECT_EQ(rig.coronas(), 2);
    // Going through the skins makes each one look for its images while there are none. The label
    // must then hold a null image, and the editor must still paint into a valid one.
    for (const int skin : { 0, 1, 2 })
        rig.settings().setProperty(Nodes::EditorSkin, skin, nullptr);
    EXPECT_TRUE(rig.macros().clearLabel.getImage().isNull());
    EXPECT_FALSE(rig.stage.render().isNull());
}
} // namespace
