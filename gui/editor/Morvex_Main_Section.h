#pragma once

#include "browser/shell/KVJuce_UniversalPatchBrowser.h"
#include "gui/editor/KV_SVG_Button.h"
#include "gui/editor/Morvex_Preset_Component.h"
#include "gui/panels/Morvex_Env_Panel.h"
#include "gui/panels/Morvex_Global_Effect_Panel.h"
#include "gui/panels/Morvex_Keyboard_Panel.h"
#include "gui/panels/Morvex_Macros_Panel.h"
#include "gui/panels/Morvex_Mixer_Filter_Panel.h"
#include "gui/panels/Morvex_SampleHold_LFO_Panel.h"
#include "gui/panels/Morvex_SubOsc_Panel.h"
#include "gui/panels/Morvex_VCO_Panel.h"
#include "gui/panels/Morvex_XMod_Panel.h"
#include "gui/editor/ScaledBackground.h"
#include "gui/toolkit/KVJuce_UPB_AlertManager.h"
#include "gui/toolkit/Morvex_GUI_Base.h"

#include <memory>

class Morvex3AudioProcessor;

// The lower section of the editor, shown alone in the collapsed view: the synth panels, the
// preset bar with its read-out, the settings cog and the patch browser over the upper panels,
// drawn over the skin's section background. Shows and hides the browser from
// "patchBrowserIsOpen", passes "upbFontSize" to it and supplies its "Init Patch" and "Close".
class Morvex_Main_Section : public Morvex_GUI_Base,
                            public juce::ValueTree::Listener
{
public:
    Morvex_Main_Section(juce::AudioProcessorValueTreeState& parameters, juce::AudioProcessorEditor& editor,
                        Morvex3AudioProcessor& processor, std::shared_ptr<juce::ValueTree> userSettings,
                        Morvex_XMod_Panel& xmodPanel, KVJuce_UPB_AlertManager& alertManager);
    ~Morvex_Main_Section() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void skinChanged(StyleSheet2::Skin skin) override;
    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;

    // Opens the settings dialogue in a window of its own, replacing any opened before.
    void showSettingsDialog();
    juce::DialogWindow* getSettingsWindow() noexcept { return settingsWindow.get(); }

    KVJuce_UniversalPatchBrowser& getPatchBrowser() noexcept { return patchBrowser; }
    const KVJuce_UniversalPatchBrowser& getPatchBrowser() const noexcept { return patchBrowser; }
    Morvex_Preset_Component& getPresetBar() noexcept { return presetBar; }
    Morvex_Parameter_Display& getParameterDisplay() noexcept { return presetBar.parameterDisplay; }
    Morvex_Macros_Panel& getMacroPanel() noexcept { return macroPanel; }
    Morvex_SubOsc_Panel& getSubOscPanel() noexcept { return subOscPanel; }
    // VCO 1 for index 0, VCO 2 for index 1.
    Morvex_VCO_Panel& getVCOPanel(int index) noexcept { return index == 0 ? vcoPanel1 : vcoPanel2; }
    Morvex_SampleHold_LFO_Panel& getSampleHoldPanel() noexcept { return sampleHoldPanel; }
    Morvex_Env_Panel& getEnvelopePanel() noexcept { return envelopePanel; }
    Morvex_Mixer_Filter_Panel& getMixerFilterPanel() noexcept { return mixerFilterPanel; }
    Morvex_Global_Effect_Panel& getGlobalStrip() noexcept { return globalStrip; }
    Morvex_Keyboard_Panel& getKeyboardPanel() noexcept { return keyboardPanel; }
    KV_SVG_Button& getSettingsButton() noexcept { return settingsButton; }
    const juce::Image& getBackground() const noexcept { return background.getImage(); }

private:
    void resetToInitPatch();

    Morvex3AudioProcessor& processor;
    std::shared_ptr<juce::ValueTree> userSettings;
    ScaledBackground background;
    KVJuce_UniversalPatchBrowser patchBrowser;
    Morvex_SubOsc_Panel subOscPanel;
    Morvex_VCO_Panel vcoPanel1;
    Morvex_VCO_Panel vcoPanel2;
    Morvex_SampleHold_LFO_Panel sampleHoldPanel;
    Morvex_Env_Panel envelopePanel;
    Morvex_Mixer_Filter_Panel mixerFilterPanel;
    Morvex_Global_Effect_Panel globalStrip;
    Morvex_Preset_Component presetBar;
    Morvex_Keyboard_Panel keyboardPanel;
    Morvex_Macros_Panel macroPanel;
    Morvex_XMod_Panel& xmodPanel;
    KV_SVG_Button settingsButton;
    std::unique_ptr<juce::DialogWindow> settingsWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Morvex_Main_Section)
};
