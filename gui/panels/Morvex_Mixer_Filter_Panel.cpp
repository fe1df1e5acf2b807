/*
 * Declares the panel's sliders and switches as table rows, and the table both binds them to
 * parameters and positions them in resized(). The filter type switch is the exception: it gets its
 * own attachment, and only its position goes through the table. Its face images depend on the skin
 * and are loaded again at every skin change.
 */
#include "gui/panels/Morvex_Mixer_Filter_Panel.h"

#include "engine/parameters/ParameterIDs.h"
#include "gui/panels/Morvex_XMod_Panel.h"
#include "gui/panels/UndolessAttachments.h"
#include "resources/ImageFetch.h"

namespace
{
namespace Layout = PanelLayout::mixerFilter;

// Fills the faces in the order top, centre, bottom. MKII gets the gold set, MKI and MKIII the
// white one, and any other skin value gets empty images. The repaint is needed because replacing
// the images doesn't redraw the control.
void loadFaces(Morvex_FilterType_Switch& control, StyleSheet2::Skin skin)
{
    static const char* const white[] = { "WHITE-Filter Type Switch-top.png", "WHITE-Filter Type Switch-centre.png",
                                         "WHITE-Filter Type Switch-bottom.png" };
    static const char* const gold[] = { "FilterTypeSwitch-top-41x147.png", "FilterTypeSwitch-mid-41x147.png",
                                        "FilterTypeSwitch-bot-41x147.png" };
    const bool known = skin == StyleSheet2::MKI || skin == StyleSheet2::MKII || skin == StyleSheet2::MKIII;
    for (size_t i = 0; i < control.faces.size(); ++i)
        control.faces[i] = known ? Paths::fetchImage(skin == StyleSheet2::MKII ? gold[i] : white[i]) : juce::Image();
    control.repaint();
}
} // namespace

Morvex_Mixer_Filter_Panel::Morvex_Mixer_Filter_Panel(juce::AudioProcessorValueTreeState& state,
                                                     juce::AudioProcessorEditor& owner, Morvex_XMod_Panel& xmod)
    : Morvex_Panel_With_Modded_Params(state, owner, xmod)
{
    // Gives the switch a set of faces right away, so that it has images before any skinChanged()
    // call.
    loadFaces(filterType, StyleSheet2::MKI);

    constexpr auto darkGreen = "Slider Tops/Dark Green slider top.png", black = "Slider Tops/Black slider top.png",
                   white = "Slider Tops/White slider top.png", orange = "Slider Tops/Orange slider top.png",
                   blue = "Slider Tops/Blue slider top.png", lightGreen = "Slider Tops/Light Green slider top.png",
                   yellow = "Slider Tops/Yellow slider top.png", red = "Slider Tops/Red slider top.png";
    constexpr auto dB = SynthPanelTable::decibel;
    // Each row names the control, its parameter ID, the slider top image and the rectangle. The
    // optional fifth entry marks the levels and amounts treated as decibels; rows such as the
    // cutoff leave it out.
    table.bind({
        { cutoff, "VCFFreq", darkGreen, Layout::cutoff },
        { resonance, "VCFResonance", darkGreen, Layout::resonance },
        { highPass, "HPFCutoff", black, Layout::highPass },
        { vcaGain, "VCAGain", black, Layout::gain, dB },
        { noiseLevel, "NoiseAmp", white, Layout::noise, dB },
        { subLevel, "SubOscAmp", orange, Layout::sub, dB },
        { vco1Level, "VCO1Amp", blue, Layout::vco1, dB },
        { vco2Level, "VCO2Amp", lightGreen, Layout::vco2, dB },
        { keyTracking, "KbrdTrack", black, Layout::keyTrack },
        { lfoDepth, "VCFLfoModDepth", yellow, Layout::lfoDepth },
        { envDepth, "VCFEnvModDepth", red, Layout::envDepth },
        { vcaEnvAmount, "VCAModAmount", red, Layout::vcaEnv, dB },
    });

    auto& inverted = invertedRockerLookAndFeel;
    // The look-and-feel and the flag go together: rows with the inverted rocker pass true, and the
    // VCA source, with the plain rocker, passes false. Change them as a pair.
    table.bind({
        { ringMod, "NoiseRingMod", inverted, true, Layout::ringMod },
        { subShape, "SubOscShape", inverted, true, Layout::subShape },
        { vco1Shape, "VCO1Shape", inverted, true, Layout::vco1Shape },
        { vco2Shape, "VCO2Shape", inverted, true, Layout::vco2Shape },
        { keyTrackSwitch, "KeyboardTrackSwitch", inverted, true, Layout::keyTrackSwitch },
        { lfoSource, "VCFLfoModSource", inverted, true, Layout::lfoSource },
        { envSource, "VCFEnvModSource", inverted, true, Layout::envSource },
        { vcaSource, "VCAModSource", rockerLookAndFeel, false, Layout::vcaSource },
    });

    // Bound by hand: model changes never enter the undo history.
    addAndMakeVisible(filterType);
    filterType.setName(ParameterIDs::VCFType);
    if (midiCCManager != nullptr)
        filterType.setMidiCCManager(*midiCCManager);
    // If the parameter doesn't exist, the switch stays without an attachment and is still shown
    // and placed.
    if (auto* parameter = parameterFor(ParameterIDs::VCFType))
        filterType.attachment = std::make_unique<UndolessSliderAttachment>(valueTreeState, *parameter, filterType);
    // Hands over the rectangle, so that the one layOut() call positions this switch along with the
    // table's own rows.
    table.place(filterType, Layout::filterType);
}

void Morvex_Mixer_Filter_Panel::resized()
{
    table.layOut();
}

void Morvex_Mixer_Filter_Panel::skinChanged(StyleSheet2::Skin skin)
{
    loadFaces(filterType, skin);
}
