#pragma once

#include "gui/panels/PanelLayout.h"
#include "gui/panels/ProcessorDataFollower.h"
#include "gui/toolkit/Morvex_Effect_Panel_Base.h"
#include "gui/toolkit/Morvex_Panel_With_Modded_Params.h"

class Morvex_XMod_Panel;

// What the three effect panels share: the on/off switch bound to the effect's state parameter,
// the lock switch on the effect's lock property and the lock overlay, each at its place, the
// overlay's corners by skin, and the hand-over of "processor_data" changes made on other
// threads to the message thread.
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
                        const juce::StringArray& effectParamIDs, Layout layout,
                        std::vector<juce::Identifier> moreFollowedProperties = {});

    void resized() override;
    // Rounded overlay corners in MKII only.
    void skinChanged(StyleSheet2::Skin skin) override;

protected:
    // After the panel's own controls, so the overlay lies above them and the lock above it.
    void addEffectSwitchesAndOverlay();
    // Message thread: a followed property of "processor_data" has this value.
    virtual void processorDataChanged(const juce::Identifier& property, double value);
    // Message thread: tells every followed property's present value.
    void showProcessorData() { follower.tellAll(); }

private:
    const Layout layout;
    ProcessorDataFollower follower;
};
