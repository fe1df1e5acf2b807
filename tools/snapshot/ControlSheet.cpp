/*
 * Paints the panel controls in fixed states onto one 820 by 700 image, in the skin asked for. Each
 * control is created, sized, given its state and look, and drawn straight into the shared image
 * through paintAt, without being added to a window. Positions are fixed numbers, so a larger
 * control or an extra one needs its neighbours checked. The looks are locals that the controls
 * only point to, so controls are detached from them before they go.
 */
#include "tools/snapshot/ControlSheet.h"

#include "gui/toolkit/FilmStripImage.h"
#include "gui/toolkit/KVJuce_ImageSwitch.h"
#include "gui/toolkit/KVJuce_PopupDisplay.h"
#include "gui/toolkit/KVJuce_Slider.h"
#include "gui/toolkit/Morvex_Knob_LookAndFeels.h"
#include "gui/toolkit/Morvex_Slider_LookAndFeels.h"
#include "gui/toolkit/SwitchLookAndFeels.h"
#include "resources/ImageFetch.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

namespace
{
// Moves the origin so the component paints from its own 0, 0, then restores it on return. The
// component needs its size beforehand, or there is no area to paint.
void paintAt(juce::Graphics& g, juce::Component& c, int x, int y)
{
    juce::Graphics::ScopedSaveState save(g);
    g.setOrigin({ x, y });
    c.paintEntireComponent(g, false);
}
} // namespace

juce::Image drawControlSheet(int skin)
{
    const auto theSkin = static_cast<StyleSheet2::Skin>(skin);
    // A panel face of the skin as the panel art prints it, and the slider slot on it.
    const juce::uint32 faces[] = { 0xfff6f6f4, 0xff232322, 0xff333334 };
    const juce::uint32 slots[] = { 0xff26292b, 0xff040404, 0xff0a0a0a };
    // skin has to be 0, 1 or 2, since it indexes both three-entry tables.
    const juce::Colour face(faces[skin]), slot(slots[skin]);

    juce::Image sheet(juce::Image::ARGB, 820, 700, true);
    juce::Graphics g(sheet);
    g.fillAll(face);

    Morvex_SmallKnob_LookAndFeel small;
    Morvex_LargeKnob_LookAndFeel large;
    large.setKnobImage(Paths::fetchImage("MX3-Vintage-knob-3200.png"));
    Morvex_Slider_LookAndFeel sliderLook;
    for (StyleSheet2* look : { static_cast<StyleSheet2*>(&small), static_cast<StyleSheet2*>(&large),
                               static_cast<StyleSheet2*>(&sliderLook) })
        look->setSkin(theSkin);

    // Knobs at frames 0, 63 and 126, the middle one XMod-focused, all glowing with a corona; the
    // large knob is assigned too, so it shows the thick macro ticks.
    const double values[] = { 0.0, 0.5, 1.0 };
    // Held by pointer because JUCE components can't be copied or moved into a vector.
    std::vector<std::unique_ptr<KVJuce_Slider>> knobs;
    for (int i = 0; i < 4; ++i)
    {
        auto knob = std::make_unique<KVJuce_Slider>();
        knob->setSliderStyle(juce::Slider::RotaryVerticalDrag);
        knob->setRange(0.0, 1.0);
        // The fourth knob wraps round to the first value, so the large one stands at its minimum.
        knob->setValue(values[i % 3], juce::dontSendNotification);
        knob->setLookAndFeel(i < 3 ? static_cast<juce::LookAndFeel*>(&small) : &large);
        knob->setSize(i < 3 ? 91 : 131, i < 3 ? 91 : 131);
        // Glow rises with each knob: 0.25, 0.5, 0.75 and 1.0.
        knob->setGlowAmount(0.25f + 0.25f * static_cast<float>(i));
        knob->showCoronas = true;
        knob->isAssignedToMacro[0] = (i == 3);
        // The third knob is already at 1.0, so its amount is negative and points down to 0.7; a
        // positive one would have no travel left.
        knob->macroAmounts[0] = i == 2 ? -0.3f : 0.3f;
        // One chained assignment sets all three flags, true for the second knob and false for the
        // others.
        knob->isModulatable = knob->isXModPanelShown = knob->isXModFocused = (i == 1);
        paintAt(g, *knob, 20 + i * 120, 20);
        knobs.push_back(std::move(knob));
    }

    // Sliders 73 x 340 with thumb and glow; the second with a rising corona, the third falling.
    const auto thumb = Paths::fetchImage("Slider Tops/White slider top.png");
    for (int i = 0; i < 3; ++i)
    {
        KVJuce_Slider slider { thumb };
        slider.setRange(0.0, 1.0);
        // Values are 0.3, 0.5 and 0.7, so the amounts below stay in range: the second reaches 0.9
        // and the third falls to 0.4.
        slider.setValue(0.3 + 0.2 * i, juce::dontSendNotification);
        slider.setLookAndFeel(&sliderLook);
        slider.setSize(73, 340);
        slider.setGlowAmount(0.5f * static_cast<float>(i));
        slider.showCoronas = i > 0;
        slider.isAssignedToMacro[0] = i > 0;
        slider.macroAmounts[0] = i == 1 ? 0.4f : -0.3f;
        const int x = 20 + i * 90;
        g.setColour(slot);
        // Drawn before the slider so that the thumb lies over it. The 13-pixel slot is centred in
        // the 73-pixel width, with 30 on either side.
        g.fillRect(x + 30, 195, 13, 270);
        paintAt(g, slider, x, 170);
        // The slider ends with this pass while sliderLook lives on for the next.
        slider.setLookAndFeel(nullptr);
    }

    // The rocker family, each off then on.
    Morvex_RockerSwitchLookAndFeel rocker, invertedRocker;
    Morvex_OnOffRockerSwitchLookAndFeel onOff;
    DelayTimeLinkButtonLookAndFeel link;
    DelayCrossoverButtonLookAndFeel crossover;
    FXOnOffSwitchLookAndFeel fxOnOff;
    FXLockSwitchLookAndFeel fxLock;
    // Both rockers are the same type; this call alone makes the second one differ.
    invertedRocker.invert();
    struct Placed { SwitchLookAndFeelBase* look; int width, height; };
    const Placed family[] = { { &rocker, 41, 61 }, { &invertedRocker, 41, 61 }, { &onOff, 41, 61 },
                              { &link, 43, 33 },   { &crossover, 43, 33 },      { &fxOnOff, 31, 31 },
                              { &fxLock, 39, 39 } };
    // The count has to match the entries in family.
    for (int i = 0; i < 7; ++i)
    {
        family[i].look->setSkin(theSkin);
        for (int on = 0; on < 2; ++on)
        {
            KVJuce_ImageSwitch button { {}, {} };
            button.setSize(family[i].width, family[i].height);
            button.setToggleState(on == 1, juce::dontSendNotification);
            button.setLookAndFeel(family[i].look);
            paintAt(g, button, 320 + i * 70, 180 + on * 90);
            button.setLookAndFeel(nullptr);
        }
    }

    // The ten waveform buttons, off then on.
    for (int type = 0; type < 10; ++type)
    {
        // The cast relies on the enum's values running from 0 to 9.
        WaveformToggleButtonLookAndFeel wave { static_cast<dsp::LfoModule::Type>(type) };
        wave.setSkin(theSkin);
        for (int on = 0; on < 2; ++on)
        {
            KVJuce_ImageSwitch button { {}, {} };
            button.setSize(59, 39);
            button.setToggleState(on == 1, juce::dontSendNotification);
            button.setLookAndFeel(&wave);
            // Five types to a row, with the on state 48 pixels under the off state. Type 7 lands
            // in column 2 of the second row, at x 510 and y 510, with its on state at y 558.
            paintAt(g, button, 320 + (type % 5) * 95, 400 + (type / 5) * 110 + on * 48);
            button.setLookAndFeel(nullptr);
        }
    }
    // The knobs were kept until here, so they are detached together.
    for (auto& knob : knobs)
        knob->setLookAndFeel(nullptr);

    // The value displays in the skin's label colour with its glow: tempo, a choice, a preset.
    StyleSheet2 sheetSkin { theSkin };
    // The range is given before the value, so that 120 is set against 30 to 500 and not a default
    // range.
    KVJuce_TempoDisplay tempo;
    tempo.setRange(30.0, 500.0, 0.0);
    tempo.setValue(120.0, juce::dontSendNotification);
    KVJuce_ChoiceDisplay choice { { "VCF", "VCA", "LFO", "PWM" }, {} };
    choice.setRange(0.0, 3.0, 1.0);
    choice.setValue(1.0, juce::dontSendNotification);
    KVJuce_ReverbPresetDisplay preset;
    preset.setValue(3.0, juce::dontSendNotification);
    // The wrapper type is a process-wide static. It is switched to standalone while the displays
    // are painted and put back afterwards; a return added in between would leave it changed for
    // everything else.
    const auto before = juce::PluginHostType::jucePlugInClientCurrentWrapperType;
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Standalone;
    int column = 0;
    for (KVJuce_Display* display : { static_cast<KVJuce_Display*>(&tempo), static_cast<KVJuce_Display*>(&choice),
                                     static_cast<KVJuce_Display*>(&preset) })
    {
        display->setSize(77, 61);
        display->setColour(juce::Label::textColourId, sheetSkin.getLabelTextColour());
        display->glowColour = sheetSkin.getLabelTextColour();
        display->glowRadius = 3.0f;
        g.setColour(juce::Colour(skin == 0 ? 0xff0e1213 : 0xff050505));
        // The backing has the display's own 77 by 61 size and goes down first, at x 20, 115 and
        // 210.
        g.fillRoundedRectangle(juce::Rectangle<float>(20.0f + column * 95.0f, 560.0f, 77.0f, 61.0f), 4.0f);
        paintAt(g, *display, 20 + column * 95, 560);
        ++column;
    }
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = before;

    return sheet;
}
