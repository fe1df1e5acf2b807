#pragma once

#include "gui/toolkit/KVJuce_Slider.h"
#include "gui/toolkit/SliderAttachment.h"
#include "tests/gui/harness/DesktopWindow.h"
#include "tests/gui/harness/HeldKeys.h"
#include "tests/gui/harness/Mouse.h"
#include "tests/gui/harness/ProcessorFixture.h"

#include <memory>

// One product slider bound to a real parameter of the real processor, in a window, wired as
// the editor wires it (tree state, macro GUI state, MIDI manager), with a mouse and held keys.
class SliderRig
{
public:
    explicit SliderRig(const juce::String& parameterID = "VCFResonance", juce::Rectangle<int> bounds = { 20, 20, 40, 200 })
    {
        slider.setTreeState(fixture.tree());
        slider.macroGUIState = &fixture.macroGUIState;
        fixture.macroGUIState.addListener(&slider);
        slider.setMidiCCManager(fixture.midi());
        attachment = std::make_unique<SliderAttachment>(&fixture.parameter(parameterID), slider, &fixture.undo(), false, true);
        window.place(slider, bounds);
    }

    ~SliderRig() { attachment.reset(); }

    // The macro-amount modifier the user chose ("Cmd/Ctrl", "Right-click", "Alt").
    void useMacroModifier(int choice) { KVJuce_Slider::setModifier(choice, slider.isMacroAdjustModifierDown); }

    // The thumb as the vertical look-and-feel would store it: a 20-px band at the slider's middle.
    void placeThumb() { slider.thumbBounds = slider.getLocalBounds().toFloat().withSizeKeepingCentre(40.0f, 20.0f); }

    juce::Point<float> thumbCentre() const { return slider.thumbBounds.getCentre(); }
    juce::RangedAudioParameter& parameter() { return *fixture.tree().getParameter(slider.getName()); }

    ProcessorFixture fixture;
    DesktopWindow window;
    KVJuce_Slider slider;
    std::unique_ptr<SliderAttachment> attachment;
    HeldKeys keys;
    Mouse mouse { keys };
};

// Records what a product slider tells its listeners.
struct SliderEvents : KVJuce_Slider::Listener
{
    void sliderClicked(KVJuce_Slider*) override { ++clicks; }
    void itemDropped(KVJuce_Slider*) override { ++drops; }
    int clicks = 0, drops = 0;
};
