/*
 * Sets up one panel class for either oscillator by choosing parameter IDs, slider tops and
 * rectangles from the index once, in the constructor. The table then holds the bindings and
 * positions, and resized just asks it to lay them out. Index 1 selects VCO 2; any other value
 * gives VCO 1.
 */
#include "gui/panels/Morvex_VCO_Panel.h"

#include "gui/panels/Morvex_XMod_Panel.h"

namespace
{
namespace Layout = PanelLayout;
constexpr auto blueTop = "Slider Tops/Blue slider top.png";
constexpr auto lightGreenTop = "Slider Tops/Light Green slider top.png";
constexpr auto pinkTop = "Slider Tops/Pink slider top.png";
constexpr auto yellowTop = "Slider Tops/Yellow slider top.png";
} // namespace

Morvex_VCO_Panel::Morvex_VCO_Panel(int vcoIndex, juce::AudioProcessorValueTreeState& state,
                                   juce::AudioProcessorEditor& owner, Morvex_XMod_Panel& xmod)
    : Morvex_Panel_With_Modded_Params(state, owner, xmod), index(vcoIndex)
{
    const bool second = index == 1;
    // IDs are written for VCO 1 and rewritten for VCO 2, so "VCO1PwmDepth" becomes "VCO2PwmDepth".
    // This relies on both oscillators' IDs differing in that prefix alone.
    const auto id = [second](const char* vco1ID) {
        return second ? juce::String(vco1ID).replace("VCO1", "VCO2") : juce::String(vco1ID);
    };
    // Both rectangles are passed because the two panels are not an exact shift of each other:
    // coarse moves by 355 units, fine by 354.
    const auto at = [second](const Layout::Rect& vco1, const Layout::Rect& vco2) { return second ? vco2 : vco1; };
    const auto tuneTop = second ? lightGreenTop : blueTop;

    // These two IDs skip the id helper, as they carry no oscillator number.
    if (second)
        table.bind({ { sync, "VCOSync", onOffRockerLookAndFeel, false, Layout::vco2::sync } });
    else
        table.bind({ { lfoMode, "VCOLfoMode", onOffRockerLookAndFeel, false, Layout::vco1::lfoMode } });

    using Table = SynthPanelTable;
    table.bind({
        { coarse, id("VCO1FreqCoarse"), tuneTop, at(Layout::vco1::coarse, Layout::vco2::coarse), Table::steppedTune },
        { fine, id("VCO1FreqFine"), tuneTop, at(Layout::vco1::fine, Layout::vco2::fine) },
        { fmLfoDepth, id("VCO1FmLfoDepth"), pinkTop, at(Layout::vco1::fmLfo, Layout::vco2::fmLfo) },
        { fmEnvDepth, id("VCO1FmEnvDepth"), yellowTop, at(Layout::vco1::fmEnv, Layout::vco2::fmEnv) },
        { pulseWidth, id("VCO1PulseWidth"), tuneTop, at(Layout::vco1::width, Layout::vco2::width) },
        { pwmDepth, id("VCO1PwmDepth"), pinkTop, at(Layout::vco1::pwm, Layout::vco2::pwm) },
    });
    table.bind({
        { pwmSource, id("VCO1PwmSource"), invertedRockerLookAndFeel, true,
          at(Layout::vco1::pwmSource, Layout::vco2::pwmSource) },
        { fmLfoShape, id("VCO1FmLfoShape"), invertedRockerLookAndFeel, true,
          at(Layout::vco1::fmShape, Layout::vco2::fmShape) },
        { fmEnvSource, id("VCO1FmEnvSource"), invertedRockerLookAndFeel, true,
          at(Layout::vco1::fmSource, Layout::vco2::fmSource) },
    });
}

void Morvex_VCO_Panel::resized()
{
    table.layOut();
}
