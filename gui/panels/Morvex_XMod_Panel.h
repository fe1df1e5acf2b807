#pragma once

#include "gui/toolkit/Morvex_GUI_Base.h"

class KVJuce_UPB_AlertManager;
class Morvex3AudioProcessor;
class XModClipboard;

// The XMod editor of the focused parameter: the modulatable controls focus it on their
// parameter when a drag starts on them. So far it keeps the focused parameter and makes it
// the XMod clipboard's paste target; its LFO and envelope pages are yet to come.
class Morvex_XMod_Panel : public Morvex_GUI_Base
{
public:
    Morvex_XMod_Panel(juce::AudioProcessorValueTreeState& state, juce::AudioProcessorEditor& editor,
                      Morvex3AudioProcessor& processor, XModClipboard& clipboard, KVJuce_UPB_AlertManager& alerts);

    // Message thread. Nothing happens when the editor already shows paramID.
    void updateAttachments(juce::StringRef paramID);

    const juce::String& getFocusedParamID() const noexcept { return focusedParamID; }

protected:
    Morvex3AudioProcessor& processor;
    XModClipboard& clipboard;
    KVJuce_UPB_AlertManager& alertManager;

private:
    juce::String focusedParamID;
};
