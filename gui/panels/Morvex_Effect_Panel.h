#pragma once

#include "gui/panels/PanelLayout.h"
#include "gui/toolkit/Morvex_Effect_Panel_Base.h"
#include "gui/toolkit/Morvex_Panel_With_Modded_Params.h"

// What the three effect panels share: the on/off switch bound to the effect's state parameter,
// the lock switch on the effect's lock property and the lock overlay, each at its place.
class Morvex_Effect_Panel : public Morvex_Panel_With_Modded_Params,
                            public Morvex_Effect_Panel_Base
{
public:
    struct Layout
    {
        juce::String stateParamID;
        PanelLayout::Rect onOff, lock, overlay;
    };

    Morvex_Effect_Panel(juce::AudioProcessorValueTreeState& state, juce::AudioProcessorEditor& editor,
                        Morvex_XMod_Panel& xmodPanel, juce::ValueTree& processorData, const juce::Identifier& lockID,
                        const juce::StringArray& effectParamIDs, Layout layout);

    void resized() override;

private:
    const Layout layout;
};
