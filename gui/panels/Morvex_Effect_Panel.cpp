#include "gui/panels/Morvex_Effect_Panel.h"

#include "gui/panels/PanelPlacement.h"

Morvex_Effect_Panel::Morvex_Effect_Panel(juce::AudioProcessorValueTreeState& state, juce::AudioProcessorEditor& owner,
                                         Morvex_XMod_Panel& xmod, juce::ValueTree& processorData,
                                         const juce::Identifier& lock, const juce::StringArray& ids, Layout effectLayout)
    : Morvex_Panel_With_Modded_Params(state, owner, xmod),
      Morvex_Effect_Panel_Base(this, processorData, lock, ids),
      layout(std::move(effectLayout))
{
    initialiseSwitch(onOffSwitch, layout.stateParamID, false);
    addAndMakeVisible(lockSwitch.button);
    // Above the controls it covers, shown only while locked.
    addChildComponent(lockOverlay);
    lockOverlay.setVisible(static_cast<bool>(stateTree[lockID]));
}

void Morvex_Effect_Panel::resized()
{
    placeOnCanvas(*this, editor, onOffSwitch.button, layout.onOff);
    placeOnCanvas(*this, editor, lockSwitch.button, layout.lock);
    placeOnCanvas(*this, editor, lockOverlay, layout.overlay);
    lockOverlay.toFront(false);
    lockSwitch.button.toFront(false);
}
