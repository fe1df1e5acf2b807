#pragma once

#include "gui/panels/KV_XModComponentWrapper.h"
#include "gui/panels/Morvex_XMod_Parameter_Display.h"
#include "gui/toolkit/Morvex_GUI_Base.h"
#include "processor/XModClipboard.h"

#include <vector>

// The base of the XMod editor's LFO and envelope sub-panels: built once, its controls follow
// the editor's focused parameter by re-binding in place, and its read-out rests on the focused
// parameter's name.
class Morvex_XMod_Panel_Base : public Morvex_GUI_Base
{
public:
    Morvex_XMod_Panel_Base(juce::AudioProcessorValueTreeState& state, juce::AudioProcessorEditor& editor,
                           const juce::String& focusedParamID, Morvex_XMod_Parameter_Display::XModType type);

    // Fills entries from first on with (suffix, normalised value); answers the next free index.
    virtual int writeStateToClipboard(XModEntries& entries, int first) = 0;
    // Binds every control to the focused parameter's sub-parameters.
    virtual void updateAttachments();

    void mouseEnter(const juce::MouseEvent&) override;
    void skinChanged(StyleSheet2::Skin skin) override;

    void initialiseXModSlider(KV_XModComponentWrapper& wrapper, const juce::String& parentId, juce::String suffix);

    Morvex_XMod_Parameter_Display& getReadOut() noexcept { return readOut; }
    const std::vector<KV_XModComponentWrapper*>& getControls() const noexcept { return controls; }

protected:
    // Entries for the controls in list order, from first on; answers the next index.
    int writeControlsToClipboard(XModEntries& entries, int first) const;

    std::vector<KV_XModComponentWrapper*> controls;
    const juce::String& focusedParamID;
    Morvex_XMod_Parameter_Display readOut;
};
