/*
 * Keeps a lock property in the shared state tree, the lock switch and the overlay in step. A click
 * only writes the property; the tree's listener call then updates switch and overlay, so a click,
 * an undo and a change from elsewhere take the same path. The tree is held by reference and must
 * outlive the panel.
 */
#include "gui/toolkit/Morvex_Effect_Panel_Base.h"

#include "gui/toolkit/Morvex_GUI_Base.h"

Morvex_Effect_Panel_Base::Morvex_Effect_Panel_Base(Morvex_GUI_Base* owner, juce::ValueTree& tree, juce::Identifier lock,
                                                   juce::StringArray ids)
    : stateTree(tree), lockID(std::move(lock)), effectParamIDs(std::move(ids)), panel(owner)
{
    lockOverlay.alpha = 0.4f;
    lockOverlay.cornerRadius = 33.0f;
    onOffSwitch.button.setLookAndFeel(&onOffSwitchLookAndFeel);
    lockSwitch.button.setLookAndFeel(&lockSwitchLookAndFeel);
    stateTree.addListener(this);
    // Shows the stored lock from the start; a missing property reads as false, so unlocked.
    valueTreePropertyChanged(stateTree, lockID);
    lockSwitch.button.onClick = [this] { lockClicked(); };
}

Morvex_Effect_Panel_Base::~Morvex_Effect_Panel_Base()
{
    stateTree.removeListener(this);
    // The looks are declared after the switches and so destroyed before them; the buttons must let
    // go of them first.
    onOffSwitch.button.setLookAndFeel(nullptr);
    lockSwitch.button.setLookAndFeel(nullptr);
}

void Morvex_Effect_Panel_Base::lockClicked()
{
    auto* undo = panel->valueTreeState.undoManager;
    if (undo != nullptr)
        undo->beginNewTransaction();
    stateTree.setProperty(lockID, lockSwitch.button.getToggleState(), undo);
}

void Morvex_Effect_Panel_Base::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property)
{
    if (property != lockID)
        return;
    const bool locked = tree[property];
    // Without a notification, or following the property would run the click handler and open
    // another undo transaction.
    lockSwitch.button.setToggleState(locked, juce::dontSendNotification);
    lockOverlay.setVisible(locked);
}
