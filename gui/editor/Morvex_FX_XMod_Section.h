#pragma once

#include "gui/panels/Morvex_Delay_Panel.h"
#include "gui/panels/Morvex_Distortion_Panel.h"
#include "gui/panels/Morvex_Reverb_Panel.h"
#include "gui/panels/Morvex_XMod_Panel.h"
#include "gui/editor/ScaledBackground.h"
#include "gui/toolkit/KVJuce_UPB_AlertManager.h"
#include "gui/toolkit/Morvex_GUI_Base.h"

class Morvex3AudioProcessor;
class Morvex_Parameter_Display;
class XModClipboard;

// The upper strip of the extended view: the XMod editor, then distortion, delay and reverb over
// the skin's FX background, with the collapse triangle in the lower right corner. Connects the
// preset bar's read-out to every control of the three effect panels.
class Morvex_FX_XMod_Section : public Morvex_GUI_Base
{
public:
    Morvex_FX_XMod_Section(juce::AudioProcessorValueTreeState& parameters, juce::AudioProcessorEditor& editor,
                           Morvex3AudioProcessor& processor, XModClipboard& clipboard,
                           KVJuce_UPB_AlertManager& alertManager);
    ~Morvex_FX_XMod_Section() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void skinChanged(StyleSheet2::Skin skin) override;

    void setParameterDisplay(Morvex_Parameter_Display* display);

    juce::ShapeButton& getCollapseButton() noexcept { return collapseButton; }
    Morvex_XMod_Panel& getXModPanel() noexcept { return xmodPanel; }
    Morvex_Delay_Panel& getDelayPanel() noexcept { return delayPanel; }
    Morvex_Reverb_Panel& getReverbPanel() noexcept { return reverbPanel; }
    Morvex_Distortion_Panel& getDistortionPanel() noexcept { return distortionPanel; }
    const juce::Image& getBackground() const noexcept { return background.getImage(); }

private:
    // Calls f on every control of the three effect panels.
    void forEachEffectSlider(const std::function<void(KVJuce_Slider*)>& f);

    ScaledBackground background;
    juce::ShapeButton collapseButton;
    bool firstLayout = true;
    Morvex_XMod_Panel xmodPanel;
    Morvex_Delay_Panel delayPanel;
    Morvex_Reverb_Panel reverbPanel;
    Morvex_Distortion_Panel distortionPanel;
    Morvex_Parameter_Display* parameterDisplay = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Morvex_FX_XMod_Section)
};
