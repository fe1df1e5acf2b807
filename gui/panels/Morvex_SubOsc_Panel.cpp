/*
 * Binds the tuning, glide, rate and noise controls through the table and the three pressure pads
 * by hand, and paints green bars beside and below the pads. Parameter changes reach the bars
 * through two listeners, which store the plain value and repaint the strip around the pads; paint
 * then works from the stored values. The bars take their geometry from the pads' current bounds,
 * so they follow wherever the table lays the pads out.
 */
#include "gui/panels/Morvex_SubOsc_Panel.h"

#include "engine/parameters/ModulatorParameters.h"
#include "engine/parameters/ParameterIDs.h"
#include "gui/panels/Morvex_XMod_Panel.h"
#include "gui/panels/SliderTravel.h"
#include "gui/panels/UndolessAttachments.h"
#include "gui/toolkit/LargeImages.h"
#include "gui/toolkit/StyleSheetColours.h"
#include "resources/ImageFetch.h"

namespace
{
namespace Layout = PanelLayout::subOsc;
constexpr int barThickness = 8;
} // namespace

Morvex_SubOsc_Panel::Morvex_SubOsc_Panel(juce::AudioProcessorValueTreeState& state, juce::AudioProcessorEditor& owner,
                                         Morvex_XMod_Panel& xmod)
    : Morvex_Panel_With_Modded_Params(state, owner, xmod),
      octave(Paths::fetchImage(LargeImages::octaveRocker), 99, false)
{
    noiseLookAndFeel.onImage = Paths::fetchImage("Noise_switch-white-41x61.png");
    noiseLookAndFeel.offImage = Paths::fetchImage("Noise_switch-pink-41x61.png");
    table.bind({ { noiseType, "NoiseType", noiseLookAndFeel, false, Layout::noise } });

    constexpr auto orange = "Slider Tops/Orange slider top.png", black = "Slider Tops/Black slider top.png",
                   lightGreen = "Slider Tops/Light Green slider top.png";
    table.bind({
        { coarse, "SubOscFreqCoarse", orange, Layout::coarse, SynthPanelTable::steppedTune },
        { fine, "SubOscFreqFine", orange, Layout::fine },
        { portamento, "Portamento", black, Layout::glide },
        { vco2Portamento, "VCO2Portamento", lightGreen, Layout::vco2Glide },
        { vibratoRate, "PPCLfoRate", black, Layout::ppcRate, SynthPanelTable::noXModFocus },
    });
    setValueAtMidTravel(portamento.slider, 0.4);
    setValueAtMidTravel(vibratoRate.slider, 2.0);
    vibratoRate.slider.setIsTimebaseSlider(true, TimebaseProcessorParameterFloat::XLfoPeriodNotchList, true);

    // Makes a callback that stores a value in bend or depth and repaints the strip the bars share.
    // It keeps a reference to the float it is given, so that must be a member; a local would
    // dangle once the constructor returns.
    const auto repaintBars = [this](float& shown) {
        return [this, &shown](float plain) {
            shown = plain;
            repaint(barArea());
        };
    };
    initialisePPCSlider(leftBend, ParameterIDs::PPCBendAmount);
    initialisePPCSlider(rightBend, ParameterIDs::PPCBendAmount);
    if (auto* parameter = parameterFor(ParameterIDs::PPCBendAmount))
    {
        // Seeding the stored value here lets the first paint show the present bend without waiting
        // for a change; depth is seeded the same way below.
        bend = parameter->convertFrom0to1(parameter->getValue());
        bendListener.attachToValueTreeParameter(parameter, repaintBars(bend), false);
    }
    initialisePPCSlider(vibratoDepth, ParameterIDs::PPCLfoDepth);
    if (midiCCManager != nullptr)
        vibratoDepth.pad.setMidiCCManager(*midiCCManager); // the bend pads are not learnable
    if (auto* parameter = parameterFor(ParameterIDs::PPCLfoDepth))
    {
        depth = parameter->convertFrom0to1(parameter->getValue());
        depthListener.attachToValueTreeParameter(parameter, repaintBars(depth), false);
    }

    initialiseDisplay(&bendRange.display, bendRange.attachment, ParameterIDs::BendRange);

    octave.knob.setSliderStyle(juce::Slider::LinearVertical);
    initialiseKnob(octave, "OctaveShift");
    octave.knob.isReversed = true;
    octave.knob.setScrollWheelEnabled(false);

    table.place(leftBend.pad, Layout::leftPad);
    table.place(vibratoDepth.pad, Layout::depthPad);
    table.place(rightBend.pad, Layout::rightPad);
    table.place(bendRange.display, Layout::bendRange);
    table.place(octave.knob, Layout::octave);
}

Morvex_SubOsc_Panel::~Morvex_SubOsc_Panel()
{
    // noiseLookAndFeel is declared after noiseType and so is destroyed first; the button has to
    // let go of it before that.
    noiseType.button.setLookAndFeel(nullptr);
}

void Morvex_SubOsc_Panel::initialisePPCSlider(PPC_Slider& pad, const juce::String& id)
{
    addAndMakeVisible(pad.pad);
    pad.pad.setName(id);
    // An ID without a parameter leaves the pad visible but unattached.
    if (auto* parameter = parameterFor(id))
        pad.attachment = std::make_unique<UndolessGUIAttachment>(valueTreeState, *parameter, pad.pad);
}

// The pads with the bend bars between them and the depth bar under them.
juce::Rectangle<int> Morvex_SubOsc_Panel::barArea() const
{
    // The negative trim extends the area 16 downwards, just enough for the depth bar: with pads
    // ending at y 200, the bar covers 208 to 216.
    return leftBend.pad.getBounds().getUnion(rightBend.pad.getBounds()).withTrimmedBottom(-2 * barThickness);
}

void Morvex_SubOsc_Panel::resized()
{
    table.layOut();
}

void Morvex_SubOsc_Panel::paint(juce::Graphics& g)
{
    g.setColour(StyleSheet::Green);
    paintDepthBar(g);
    paintBendBar(g);
}

void Morvex_SubOsc_Panel::paintDepthBar(juce::Graphics& g)
{
    auto* parameter = valueTreeState.getParameter(ParameterIDs::PPCLfoDepth);
    const float d = parameter != nullptr ? parameter->convertTo0to1(depth) : 0.0f;
    if (d == 0.0f)
        return;
    const auto left = leftBend.pad.getBounds(), right = rightBend.pad.getBounds();
    const int span = right.getRight() - left.getX();
    const int centre = left.getX() + span / 2;
    // A span of 311 and d of 0.5 give 77 after truncation, hence a bar 154 long, even on both
    // sides of the centre.
    const int halfLength = static_cast<int>(d * static_cast<float>(span) * 0.5f);
    g.fillRect(centre - halfLength, left.getBottom() + barThickness, 2 * halfLength, barThickness);
}

void Morvex_SubOsc_Panel::paintBendBar(juce::Graphics& g)
{
    // A positive bend grows up from the right pad's bottom edge, a negative one down from the left
    // pad's top edge, and zero draws neither. The plain value serves as a fraction of the pad
    // height: 0.5 on a pad 101 high gives a length of 50.
    if (bend > 0.0f)
    {
        const auto pad = rightBend.pad.getBounds();
        const int length = static_cast<int>(bend * static_cast<float>(pad.getHeight()));
        g.fillRect(pad.getX() - 10, pad.getBottom() - length, barThickness, length);
    }
    else if (bend < 0.0f)
    {
        const auto pad = leftBend.pad.getBounds();
        const int length = static_cast<int>(-bend * static_cast<float>(pad.getHeight()));
        g.fillRect(pad.getRight() + 2, pad.getY(), barThickness, length);
    }
}
