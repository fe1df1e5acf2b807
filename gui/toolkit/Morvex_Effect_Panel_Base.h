#pragma once

#include "gui/toolkit/KV_SwitchWrapper.h"
#include "gui/toolkit/SwitchLookAndFeels.h"
#include "gui/toolkit/TranslucentOverlay.h"

#include <juce_data_structures/juce_data_structures.h>

class Morvex_GUI_Base;

// The second base of the effect panels: the effect's on/off switch, the lock switch whose
// state is the effect's lock property in "processor_data" (one undo step per click), and
// the translucent overlay shown exactly while the effect is locked. The processor applies
// the lock to the effect's parameters when the property changes.
class Morvex_Effect_Panel_Base : public juce::ValueTree::Listener
{
public:
    Morvex_Effect_Panel_Base(Morvex_GUI_Base* panel, juce::ValueTree& stateTree, juce::Identifier lockID,
                             juce::StringArray effectParamIDs);
    ~Morvex_Effect_Panel_Base() override;

    // The lock property: switch (without a click) and overlay follow it.
    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;

    TranslucentOverlay lockOverlay;
    KV_SwitchWrapper onOffSwitch;
    KV_SwitchWrapper lockSwitch;
    juce::ValueTree& stateTree;
    const juce::Identifier lockID;
    const juce::StringArray effectParamIDs;
    Morvex_GUI_Base* const panel;
    FXOnOffSwitchLookAndFeel onOffSwitchLookAndFeel;
    FXLockSwitchLookAndFeel lockSwitchLookAndFeel;

private:
    void lockClicked();

    JUCE_DECLARE_NON_COPYABLE(Morvex_Effect_Panel_Base)
};
