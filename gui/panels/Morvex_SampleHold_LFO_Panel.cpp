/*
 * Binds the LFO rate and the sample-and-hold controls through the panel table, and makes the rate
 * slider follow the sync setting. The sync switch and syncListener use the same parameter, so a
 * change from the host switches the snapping just as a click does.
 */
#include "gui/panels/Morvex_SampleHold_LFO_Panel.h"

#include "engine/parameters/ModulatorParameters.h"
#include "engine/parameters/ParameterIDs.h"
#include "gui/panels/Morvex_XMod_Panel.h"

namespace
{
namespace Layout = PanelLayout::sampleHold;
}

Morvex_SampleHold_LFO_Panel::Morvex_SampleHold_LFO_Panel(juce::AudioProcessorValueTreeState& state,
                                                         juce::AudioProcessorEditor& owner, Morvex_XMod_Panel& xmod)
    : Morvex_Panel_With_Modded_Params(state, owner, xmod)
{
    // The rate is bound before its notch list and the sync listener are set up, as syncChanged()
    // reads and writes the slider's value.
    table.bind({ { rate, "LFOFreq", "Slider Tops/Pink slider top.png", Layout::rate } });
    rate.slider.setIsTimebaseSlider(true, TimebaseProcessorParameterFloat::LfoFreqNotchList, false);
    syncListener.attachToValueTreeParameter(parameterFor(ParameterIDs::LFOSync),
                                            [this](float v) { syncChanged(v); }, true);

    constexpr auto dB = SynthPanelTable::decibel;
    table.bind({
        { level1, "SHLevel1", "Slider Tops/Blue slider top.png", Layout::level1, dB },
        { level2, "SHLevel2", "Slider Tops/White slider top.png", Layout::level2, dB },
        { outputLag, "SHOutputLag", "Slider Tops/Yellow slider top.png", Layout::lag },
    });
    table.bind({
        { source1, "SHSource1", invertedRockerLookAndFeel, true, Layout::source1 },
        { source2, "SHSource2", invertedRockerLookAndFeel, true, Layout::source2 },
        { sync, "LFOSync", onOffRockerLookAndFeel, false, Layout::sync },
        { retrigger, "LFORetrigger", onOffRockerLookAndFeel, false, Layout::retrigger },
        { triggerSource, "SHTriggerSource", invertedRockerLookAndFeel, true, Layout::trigger },
    });
}

// Any value other than 0 turns snapping on and moves the rate to a notch at once, with a
// synchronous notification so that the slider's listeners hear of it immediately. Turning sync off
// leaves the rate where it is.
void Morvex_SampleHold_LFO_Panel::syncChanged(float syncValue)
{
    auto& slider = rate.slider;
    slider.snapsToNotches = syncValue != 0.0f;
    if (slider.snapsToNotches)
        slider.setValue(slider.snapValue(slider.getValue(), juce::Slider::absoluteDrag), juce::sendNotificationSync);
}

void Morvex_SampleHold_LFO_Panel::resized()
{
    table.layOut();
}
