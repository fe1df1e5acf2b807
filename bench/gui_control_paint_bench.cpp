// Paint costs of the product's controls with every overlay on: the editor repaints about 80
// of them at once and must repaint whole within 16 ms. Each runs at the asked size and at the
// size the control has in the editor's default window (the canvas scaled by 1185 / 2607).
#include "gui/toolkit/KVJuce_Display.h"
#include "gui/toolkit/KVJuce_Slider.h"
#include "gui/toolkit/Morvex_Knob_LookAndFeels.h"
#include "gui/toolkit/Morvex_Slider_LookAndFeels.h"
#include "processor/PluginProcessor.h"
#include "resources/ImageFetch.h"
#include "resources/ImageHandler.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
// The shipped archive as the program's image fetch, with a cache of its own.
struct ShippedImages
{
    const juce::File cache = juce::File::createTempFile("morvex-paint-bench");
    Paths::ScopedImages images { juce::File(MORVEX_BUILT_ARCHIVE), cache };
    ~ShippedImages() { cache.deleteRecursively(); }
};

// A control that glows, is XMod-focused, assigned to two macros with their coronas shown.
void showEveryOverlay(KVJuce_Slider& control)
{
    control.setRange(0.0, 1.0);
    control.setValue(0.4, juce::dontSendNotification);
    control.setGlowAmount(0.7f);
    control.isModulatable = control.isXModPanelShown = control.isXModFocused = true;
    control.isAssignedToMacro = { true, false, true, false };
    control.macroAmounts = { 0.2f, 0.0f, 0.15f, 0.0f };
    control.showCoronas = true;
}

void paintRepeatedly(benchmark::State& state, juce::Component& component)
{
    juce::Image image(juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g(image);
    for (auto _ : state)
        component.paintEntireComponent(g, false);
    benchmark::DoNotOptimize(image.getPixelAt(component.getWidth() / 2, component.getHeight() / 2));
}

// A small knob with ticks, shadow, knob frame, corners, glow, thick ticks, corona
// and the learn-mode badge.
void BM_smallKnobEveryOverlay(benchmark::State& state)
{
    ShippedImages shipped;
    Morvex3AudioProcessor processor;
    Morvex_SmallKnob_LookAndFeel look;
    look.setSkin(StyleSheet2::MKIII);
    KVJuce_Slider knob;
    knob.setName("VCFFreq");
    knob.setSliderStyle(juce::Slider::RotaryVerticalDrag);
    knob.setLookAndFeel(&look);
    knob.setSize(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)));
    showEveryOverlay(knob);
    knob.setMidiCCManager(processor.getMidiCCManager());
    processor.getMidiCCManager().mappingTree.setProperty("learn", true, nullptr);

    paintRepeatedly(state, knob);
    processor.getMidiCCManager().mappingTree.setProperty("learn", false, nullptr);
    knob.setLookAndFeel(nullptr);
}

// A slider with thumb, corners, grading, glow and corona bar.
void BM_sliderThumbGlowCorona(benchmark::State& state)
{
    ShippedImages shipped;
    Morvex_Slider_LookAndFeel look;
    KVJuce_Slider slider { Paths::fetchImage("Slider Tops/White slider top.png") };
    slider.setLookAndFeel(&look);
    slider.setSize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    showEveryOverlay(slider);

    paintRepeatedly(state, slider);
    slider.setLookAndFeel(nullptr);
}

// A value display with its text glow.
void BM_valueDisplayWithGlow(benchmark::State& state)
{
    KVJuce_Display display;
    display.setRange(30.0, 500.0, 0.0);
    display.setValue(120.0, juce::dontSendNotification);
    display.glowColour = juce::Colour(0xfffe5000);
    display.glowRadius = 3.0f;
    display.setSize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));

    paintRepeatedly(state, display);
}

BENCHMARK(BM_smallKnobEveryOverlay)->Arg(120)->Arg(41)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_sliderThumbGlowCorona)->Args({ 73, 340 })->Args({ 33, 155 })->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_valueDisplayWithGlow)->Args({ 77, 61 })->Args({ 35, 28 })->Unit(benchmark::kMicrosecond);
} // namespace
