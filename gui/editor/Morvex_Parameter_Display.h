#pragma once

#include "gui/editor/KV_Parameter_Display.h"
#include "gui/editor/KV_Timer.h"
#include "gui/toolkit/KVJuce_Slider.h"
#include "patches/KVJuce_UniversalPatchManager.h"

class Morvex3AudioProcessor;
class MacroManager;

// The preset bar's read-out: the current patch name, the value of the parameter that changed
// or was clicked last, a macro's amount on a parameter and short messages, each falling back to
// the patch name after its delay. A typed value sets the parameter, or the macro amount while
// one shows. Follows every host parameter but the XMod sub-parameters, the patch manager, the
// current patch, the four macro trees and the user settings it is registered with.
class Morvex_Parameter_Display : public KV_Parameter_Display,
                                 public KVJuce_Slider::Listener,
                                 public KVJuce_UniversalPatchManager::Listener,
                                 public juce::ValueTree::Listener
{
public:
    Morvex_Parameter_Display(juce::AudioProcessorValueTreeState& parameters, Morvex3AudioProcessor& processor);
    ~Morvex_Parameter_Display() override;

    void addListeners() override;
    void removeListeners() override;
    void initLabelText() override;

    void handleAsyncUpdate() override;
    void timerCallback() override;
    void resized() override;

    void prePatchChange(KVJuce_UniversalPatchManager*) override {}
    void patchChanged(KVJuce_UniversalPatchManager* manager) override;
    void patchOverwritten(KVJuce_UniversalPatchManager* manager) override;

    void sliderClicked(KVJuce_Slider* slider) override;
    void itemDropped(KVJuce_Slider* slider) override;

    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;
    void valueTreeChildAdded(juce::ValueTree& parent, juce::ValueTree& child) override;

    // A value's text followed, for a unit, by a space and at most the unit's first 5 characters.
    static juce::String withUnit(const juce::String& valueText, const juce::String& unit);

    int getHideDelay() const noexcept { return hideDelay; }
    bool isShowingMacroAmount() const noexcept { return macroAmountShowing; }
    bool getSettleTimerRunning() const noexcept { return settleTimer.isTimerRunning(); }
    juce::String getMacroHint() const { return macroHint.text(); }

    // The control whose XMod focus corners this read-out lit last; the root component sets it too.
    KVJuce_Slider* focusedControl = nullptr;

private:
    // setText, then the labels fitted to the new text.
    void showMessage(const juce::String& text);
    // A message or patch name takes the whole width while no value shows, and a name wider
    // than its label is drawn smaller, so every text shows whole.
    void fitLabels();
    void commitTypedValue();
    void commitMacroAmount(const juce::String& typed);
    bool settle();
    juce::Array<KV_MacroProcessorParameter*> macros() const;

    Morvex3AudioProcessor& processor;
    KVJuce_UniversalPatchManager* patchManager;
    MacroManager& macroRegistry;
    bool macroAmountShowing = false;
    KV_Timer settleTimer;
    juce::UndoManager* undoManager;
    TwoPartString macroHint { "Right", "-Click and drag to adjust macro amount" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Morvex_Parameter_Display)
};
