#include "engine/parameters/KV_ProcessorParameterBase.h"
#include "tests/gui/harness/GuiBaseRig.h"
#include "tests/gui/harness/Pump.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
class GuiBaseTest : public ::testing::Test, protected GuiBaseRig
{
protected:
    ModdedPanel panel { fixture.tree(), editor, xmodPanel };

    void SetUp() override { window.place(panel, { 0, 0, 400, 300 }); }
};

TEST_F(GuiBaseTest, ModulatableKnobDragsAsASmallKnobAndFocusesTheXModPanel)
{
    panel.initialiseModulatableKnob(panel.knob, "VCFFreq");
    panel.knob.slider.setBounds(10, 10, 91, 91);
    auto& knob = panel.knob.slider;

    EXPECT_EQ(knob.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
    EXPECT_EQ(&knob.getLookAndFeel(), &panel.smallKnobLookAndFeel);
    EXPECT_EQ(std::count(panel.initialisedSliders.begin(), panel.initialisedSliders.end(), &knob), 1);
    EXPECT_TRUE(knob.isModulatable);
    EXPECT_EQ(knob.getName(), "VCFFreq");
    EXPECT_EQ(xmodPanel.getFocusedParamID(), "");

    const float before = fixture.plain("VCFFreq");
    mouse.drag(knob, { 45.0f, 45.0f }, { 45.0f, 85.0f });
    EXPECT_EQ(xmodPanel.getFocusedParamID(), "VCFFreq");
    EXPECT_EQ(fixture.processor.getXModClipboard().getPasteTarget(), &fixture.parameter("VCFFreq"));
    EXPECT_LT(fixture.plain("VCFFreq"), before);
}

TEST_F(GuiBaseTest, FilmStripKnobIsNamedByItsParameterAndCarriesNoMacroOrXModState)
{
    fixture.mapToMacro(1, "VCFResonance", 0.5);
    panel.initialiseKnob(panel.filmStrip, "VCFResonance");
    EXPECT_EQ(panel.filmStrip.knob.getName(), "VCFResonance");
    EXPECT_EQ(&panel.filmStrip.knob.getLookAndFeel(), &panel.smallKnobLookAndFeel);
    EXPECT_TRUE(panel.initialisedSliders.empty());

    // The knob follows its parameter both ways.
    fixture.setPlain("VCFResonance", 0.25f);
    EXPECT_TRUE(Pump::until([&] { return panel.filmStrip.knob.getValue() == 0.25; }));
}
} // namespace
