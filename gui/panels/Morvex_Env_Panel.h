#pragma once

#include "gui/panels/SynthPanelTable.h"
#include "gui/toolkit/AsyncAudioParameterListener.h"
#include "gui/toolkit/KVJuce_PopupDisplay.h"
#include "gui/toolkit/Morvex_Panel_With_Modded_Params.h"

#include <span>

class Morvex_XMod_Panel;

// The AR and ADSR envelopes, their trigger and repeat switches, and the routing of velocity
// and aftertouch: each has a destination display and one amount slider under it that is
// re-bound to the amount parameter of whichever destination is chosen.
class Morvex_Env_Panel : public Morvex_Panel_With_Modded_Params
{
public:
    // The AR envelope's sliders; the panel's table gives them their red tops.
    class AR
    {
    public:
        virtual ~AR() = default;

        KV_ModdedComponentWrapper attack, release;
    };

    // The ADSR envelope: the AR's two sliders serve as its attack and release.
    class ADSR : public AR
    {
    public:
        KV_ModdedComponentWrapper decay, sustain;
    };

    // A destination display with its attachment and the listener that follows its parameter;
    // the listener goes first, then the attachment, then the display.
    class ChoiceDisplay
    {
    public:
        ChoiceDisplay(juce::StringArray shortNames, juce::StringArray longNames);

        KVJuce_ChoiceDisplay display;
        std::unique_ptr<SliderAttachment> attachment;
        Kelvane::AsyncAudioParameterListener listener;
    };

    // One entry of a destination table.
    struct Destination
    {
        const char* shortName;
        const char* longName;
        const char* amountID;
    };
    static const Destination touchDestinations[12];
    static const Destination velocityDestinations[7];

    Morvex_Env_Panel(juce::AudioProcessorValueTreeState& state, juce::AudioProcessorEditor& editor,
                     Morvex_XMod_Panel& xmodPanel);

    void resized() override;
    // The destination menus' item height: 50 canvas units at the editor's scale.
    void transformChanged(juce::AffineTransform transform) override;

    AR ar;
    ADSR adsr;
    KV_ModdedComponentWrapper velocityAmount, touchAmount;
    KV_SwitchWrapper arTrigger, adsrRepeat, adsrTrigger;
    ChoiceDisplay touchDestination, velocityDestination;

    // What a destination's listener does with its value: binds the amount slider, its XMod
    // glow and its macro state to the destination's amount parameter; a destination outside
    // the table leaves the slider bound to nothing.
    void rebindAmount(KV_ModdedComponentWrapper& amount, std::span<const Destination> table, float destination);

private:
    void bindDestination(ChoiceDisplay& choice, const juce::String& id, KV_ModdedComponentWrapper& amount,
                         std::span<const Destination> table);

    SynthPanelTable table { *this };
};
