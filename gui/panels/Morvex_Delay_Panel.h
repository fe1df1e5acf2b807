#pragma once

#include "gui/panels/Morvex_Effect_Panel.h"
#include "patches/KVJuce_UniversalPatchManager.h"

// The delay panel: amount, feedback and the two tempo-synced time knobs, the ping-pong and
// time-link switches, the on/off and lock switches. While the link is on, moving either time
// knob writes both times. A patch load unlinks them and links them again at its end when its
// "DelayTimeSync" was restored on: linked during the restore, the snapping of the times to the
// tempo notches would write one time over the other.
class Morvex_Delay_Panel : public Morvex_Effect_Panel,
                           public KVJuce_UniversalPatchManager::Listener
{
public:
    using DelayTimeLinkButtonLookAndFeel = ::DelayTimeLinkButtonLookAndFeel;
    using DelayCrossoverButtonLookAndFeel = ::DelayCrossoverButtonLookAndFeel;

    Morvex_Delay_Panel(juce::AudioProcessorValueTreeState& state, juce::AudioProcessorEditor& editor,
                       Morvex_XMod_Panel& xmodPanel, juce::ValueTree& processorData);
    ~Morvex_Delay_Panel() override;

    void resized() override;
    void skinChanged(StyleSheet2::Skin skin) override;
    void prePatchChange(KVJuce_UniversalPatchManager*) override;
    void patchChanged(KVJuce_UniversalPatchManager*) override;

    // Whether moving one time knob writes both times.
    bool isTimeLinked() const noexcept { return crossLinkL->enabled && crossLinkR->enabled; }

    KV_ModdedComponentWrapper amount;
    KV_ModdedComponentWrapper feedback;
    KV_ModdedComponentWrapper leftTime;
    KV_ModdedComponentWrapper rightTime;
    // "DelayTimeL" on the right knob and "DelayTimeR" on the left knob, enabled while linked.
    std::unique_ptr<SliderAttachment> crossLinkL;
    std::unique_ptr<SliderAttachment> crossLinkR;
    Kelvane::AsyncAudioParameterListener timeLinkListener;
    KV_SwitchWrapper pingPong;
    KV_SwitchWrapper timeLink;
    DelayCrossoverButtonLookAndFeel crossoverLookAndFeel;
    DelayTimeLinkButtonLookAndFeel timeLinkLookAndFeel;
    bool patchLoading = false;
    // The link a patch load restored; stays off while the delay is locked.
    bool linkAfterLoad = false;

private:
    void timeLinkChanged(bool linked);
    void setTimesLinked(bool linked);
    KVJuce_UniversalPatchManager* patchManager() const;
};
