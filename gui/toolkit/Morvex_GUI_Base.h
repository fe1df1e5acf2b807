#pragma once

#include "gui/toolkit/KV_ModdedComponentWrapper.h"
#include "gui/toolkit/KV_SwitchWrapper.h"
#include "gui/toolkit/KVJuce_Display.h"
#include "gui/toolkit/Morvex_Knob_LookAndFeels.h"
#include "gui/toolkit/Morvex_Slider_LookAndFeels.h"
#include "gui/toolkit/StyleSheet.h"
#include "gui/toolkit/SwitchLookAndFeels.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class MidiCCManager;

// The base of every section and panel of the editor: it owns the look-and-feels the controls
// share and binds each control to its parameter, its undo steps, its MIDI-learn overlay and
// its macro state. The editor walks the tree of these to pass on skin and scale changes.
class Morvex_GUI_Base : public juce::Component
{
public:
    Morvex_GUI_Base(juce::AudioProcessorValueTreeState& state, juce::AudioProcessorEditor& editor);
    ~Morvex_GUI_Base() override;

    // A vertical slider with its macro listeners and attachment, listed in initialisedSliders.
    virtual void initialiseSlider(KV_ModdedComponentWrapper& wrapper, const juce::String& id);
    // A film-strip knob with its attachment; no macro or XMod state.
    virtual void initialiseKnob(KV_FilmStripComponentWrapper& wrapper, juce::String id);
    // Sections and panels swap their own images and looks here.
    virtual void skinChanged(StyleSheet2::Skin skin);
    // Sections and panels set scaled fonts here.
    virtual void transformChanged(juce::AffineTransform transform);

    // The caller gives the switch its look; swapImages exchanges the images the switch keeps.
    void initialiseSwitch(KV_SwitchWrapper& wrapper, const juce::String& id, bool swapImages);
    // Replaces the attachment; no look and no MIDI learn.
    void initialiseDisplay(KVJuce_Display* display, std::unique_ptr<SliderAttachment>& attachment, juce::String id);

    // The editor's skin change: the skin into styleSheet and every shared look (the rocker
    // family reloading its images), then skinChanged, then a repaint.
    void applySkin(StyleSheet2::Skin skin);

    void paint(juce::Graphics&) override {}

    juce::AudioProcessorValueTreeState& valueTreeState;
    MidiCCManager* const midiCCManager;
    juce::AudioProcessorEditor& editor;
    std::vector<KVJuce_Slider*> initialisedSliders;
    StyleSheet2 styleSheet;

    Morvex_Slider_LookAndFeel sliderLookAndFeel;
    Morvex_XMod_Slider_LookAndFeel xmodSliderLookAndFeel;
    Morvex_SmallKnob_LookAndFeel smallKnobLookAndFeel;
    Morvex_LargeKnob_LookAndFeel largeKnobLookAndFeel;
    Morvex_RockerSwitchLookAndFeel rockerLookAndFeel;
    Morvex_RockerSwitchLookAndFeel invertedRockerLookAndFeel;
    Morvex_OnOffRockerSwitchLookAndFeel onOffRockerLookAndFeel;
    Morvex_OnOffRockerSwitchLookAndFeel invertedOnOffRockerLookAndFeel;
    SquareToggleButtonLookAndFeel squareToggleLookAndFeel;
    RectangleToggleButtonLookAndFeel rectangleToggleLookAndFeel;

protected:
    // The parameter an initialiser binds; asserts in debug builds when the ID names none.
    juce::RangedAudioParameter* parameterFor(const juce::String& id) const;

private:
    JUCE_DECLARE_NON_COPYABLE(Morvex_GUI_Base)
};
