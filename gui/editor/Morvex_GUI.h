#pragma once

#include "gui/editor/KV_ContactSupportWindow.h"
#include "gui/editor/Morvex_FX_XMod_Section.h"
#include "gui/editor/Morvex_Main_Section.h"
#include "gui/toolkit/KVJuce_UPB_AlertManager.h"
#include "gui/toolkit/KV_ValueTreeListener.h"
#include "gui/toolkit/Morvex_GUI_Base.h"
#include "gui/toolkit/Morvex_TriangleButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class Morvex3AudioProcessor;

// The editor's one child, always the 2607 x 2052 canvas: builds the FX/XMod and main sections,
// switches between the extended view (both) and the collapsed view (main section only) with the
// editor's ratio and size limits for each, draws the "EXTEND" label, owns the editor's alerts,
// applies the modifier settings to every control, shows the missing-resource panel without an
// archive, and is the target of the nine keyboard commands.
class Morvex_GUI : public Morvex_GUI_Base,
                   public juce::ComponentListener,
                   public juce::ApplicationCommandTarget
{
public:
    enum CommandIDs
    {
        showMacroCoronas = 1,
        openSettings,
        previousPatch,
        nextPatch,
        showExtendedPanel,
        showCCMap,
        setSkin1,
        setSkin2,
        setSkin3
    };

    Morvex_GUI(juce::AudioProcessorValueTreeState& parameters, Morvex3AudioProcessor& processor,
               juce::AudioProcessorEditor& editor, std::shared_ptr<juce::ValueTree> userSettings);
    ~Morvex_GUI() override;

    void toggleFxSectionView(bool extended);
    void addMacroGUIStateListeners();

    void paint(juce::Graphics&) override {}
    void paintOverChildren(juce::Graphics& g) override;
    void resized() override;
    void skinChanged(StyleSheet2::Skin skin) override;
    void componentVisibilityChanged(juce::Component& component) override;

    juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
    void getAllCommands(juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo(juce::CommandID id, juce::ApplicationCommandInfo& info) override;
    bool perform(const InvocationInfo& info) override;

    Morvex_FX_XMod_Section& getFXSection() noexcept { return fxSection; }
    Morvex_Main_Section& getMainSection() noexcept { return mainSection; }
    juce::Button& getExtendButton() noexcept { return extendButton; }
    KV_ContactSupportWindow& getMissingResourcePanel() noexcept { return missingResourcePanel; }
    KVJuce_UPB_AlertManager& getAlertManager() noexcept { return alertManager; }
    juce::Point<int> getMaximumEditorSize() const noexcept { return maximumEditorSize; }
    // Where "EXTEND" is drawn, and whether it is drawn now.
    juce::Rectangle<int> getExtendLabelArea() const;
    bool showsExtendLabel() const;

private:
    void removeMacroGUIStateListeners();
    void forEachInitialisedSlider(const std::function<void(KVJuce_Slider*)>& f);
    void settingChanged(const juce::Identifier& property);
    void setModifiers(int modifier, KVJuce_Slider::ModifierTest KVJuce_Slider::*test);
    void focusRememberedXModControl();
    void toggleSetting(const juce::Identifier& key);
    // The view's size limits, re-applied to the editor and its window.
    void setEditorSizeLimits(int minimumWidth, int minimumHeight);

    Morvex3AudioProcessor& processor;
    juce::AudioProcessorEditor& editor;
    std::shared_ptr<juce::ValueTree> userSettings;
    juce::Point<int> maximumEditorSize;
    Morvex_FX_XMod_Section fxSection;
    Morvex_Main_Section mainSection;
    KVJuce_DiagonalButton extendButton;
    KV_ValueTreeListener settingsListener;
    KV_ContactSupportWindow missingResourcePanel;
    KVJuce_UPB_AlertManager alertManager { this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Morvex_GUI)
};
