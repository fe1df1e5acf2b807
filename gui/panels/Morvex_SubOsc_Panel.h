#pragma once

#include "gui/panels/Morvex_PPC_Slider.h"
#include "gui/panels/SynthPanelTable.h"
#include "gui/toolkit/AsyncAudioParameterListener.h"
#include "gui/toolkit/GUIAttachment.h"
#include "gui/toolkit/KV_DisplayWrapper.h"
#include "gui/toolkit/Morvex_Panel_With_Modded_Params.h"

#include <memory>

class Morvex_XMod_Panel;

// The leftmost panel: sub-oscillator tuning, noise colour, octave shift, both glides, the
// pressure-pad vibrato rate, the bend range and the three pressure pads (bend either side,
// vibrato depth in the middle), with green bars showing the present bend and depth. Pad edits
// carry no gestures and stay out of the undo history.
class Morvex_SubOsc_Panel : public Morvex_Panel_With_Modded_Params
{
public:
    using NoiseSwitchLookAndFeel = ::NoiseSwitchLookAndFeel;

    // A pad and the attachment that binds it, released before the pad.
    struct PPC_Slider
    {
        Morvex_PPC_Slider pad;
        std::unique_ptr<GUIAttachment> attachment;
    };

    Morvex_SubOsc_Panel(juce::AudioProcessorValueTreeState& state, juce::AudioProcessorEditor& editor,
                        Morvex_XMod_Panel& xmodPanel);
    ~Morvex_SubOsc_Panel() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

    KV_SwitchWrapper noiseType;
    NoiseSwitchLookAndFeel noiseLookAndFeel;
    KV_ModdedComponentWrapper coarse, fine, portamento, vco2Portamento, vibratoRate;
    PPC_Slider leftBend, vibratoDepth, rightBend;
    Kelvane::AsyncAudioParameterListener depthListener, bendListener;
    KV_DisplayWrapper bendRange;
    KV_FilmStripComponentWrapper octave;

private:
    void initialisePPCSlider(PPC_Slider& pad, const juce::String& id);
    void paintDepthBar(juce::Graphics& g);
    void paintBendBar(juce::Graphics& g);
    juce::Rectangle<int> barArea() const;

    float depth = 0.0f, bend = 0.0f; // plain values, as last heard
    SynthPanelTable table { *this };
};
