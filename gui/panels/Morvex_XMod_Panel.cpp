#include "gui/panels/Morvex_XMod_Panel.h"

#include "processor/XModClipboard.h"

Morvex_XMod_Panel::Morvex_XMod_Panel(juce::AudioProcessorValueTreeState& state, juce::AudioProcessorEditor& owner,
                                     Morvex3AudioProcessor& audioProcessor, XModClipboard& xmodClipboard,
                                     KVJuce_UPB_AlertManager& alerts)
    : Morvex_GUI_Base(state, owner), processor(audioProcessor), clipboard(xmodClipboard), alertManager(alerts)
{
}

void Morvex_XMod_Panel::updateAttachments(juce::StringRef paramID)
{
    if (focusedParamID == juce::String(paramID))
        return;
    focusedParamID = paramID;
    clipboard.setPasteTarget(focusedParamID);
}
