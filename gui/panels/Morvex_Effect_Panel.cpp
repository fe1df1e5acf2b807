/*
 * Keeps an effect panel's lock switch and overlay in step with the lock property, and lays out the
 * shared switches. Property changes arrive through the follower, which calls processorDataChanged;
 * the first values take the same route once the switches have been added.
 */
#include "gui/panels/Morvex_Effect_Panel.h"

#include "gui/panels/Morvex_XMod_Panel.h"
#include "gui/panels/PanelPlacement.h"

namespace
{
// The lock goes in front of the panel's further properties, so it is followed even when that list
// is empty.
std::vector<juce::Identifier> withLock(const juce::Identifier& lock, std::vector<juce::Identifier> more)
{
    more.insert(more.begin(), lock);
    return more;
}
} // namespace

Morvex_Effect_Panel::Morvex_Effect_Panel(juce::AudioProcessorValueTreeState& state, juce::AudioProcessorEditor& owner,
                                         Morvex_XMod_Panel& xmod, juce::ValueTree& processorData,
                                         const juce::Identifier& lock, const juce::StringArray& ids, Layout effectLayout,
                                         std::vector<juce::Identifier> moreFollowed)
    : Morvex_Panel_With_Modded_Params(state, owner, xmod),
      Morvex_Effect_Panel_Base(this, processorData, lock, ids),
      layout(std::move(effectLayout)),
      follower(processorData, withLock(lock, std::move(moreFollowed)),
               [this](const juce::Identifier& property, double value) { processorDataChanged(property, value); })
{
    // The follower hears the tree in its place: a change may come from another thread.
    stateTree.removeListener(static_cast<Morvex_Effect_Panel_Base*>(this));
}

void Morvex_Effect_Panel::addEffectSwitchesAndOverlay()
{
    initialiseSwitch(onOffSwitch, layout.stateParamID, false);
    // Added hidden; the present lock value, told at the end of this method, decides whether it
    // shows.
    addChildComponent(lockOverlay);
    addAndMakeVisible(lockSwitch.button);
    showProcessorData();
}

void Morvex_Effect_Panel::processorDataChanged(const juce::Identifier& property, double value)
{
    // Other followed properties reach this method too and must leave the lock's look alone.
    if (property != lockID)
        return;
    const bool locked = value != 0.0;
    // The value comes from the tree, so the button takes it without notifying its listeners as
    // though it had been clicked.
    lockSwitch.button.setToggleState(locked, juce::dontSendNotification);
    lockOverlay.setVisible(locked);
}

void Morvex_Effect_Panel::resized()
{
    placeOnCanvas(*this, editor, onOffSwitch.button, layout.onOff);
    placeOnCanvas(*this, editor, lockSwitch.button, layout.lock);
    placeOnCanvas(*this, editor, lockOverlay, layout.overlay);
}

void Morvex_Effect_Panel::skinChanged(StyleSheet2::Skin skin)
{
    // Any other skin keeps the corners as they are.
    if (skin != StyleSheet2::MKI && skin != StyleSheet2::MKII && skin != StyleSheet2::MKIII)
        return;
    lockOverlay.cornerRadius = skin == StyleSheet2::MKII ? 33.0f : 0.0f;
    lockOverlay.repaint();
}
