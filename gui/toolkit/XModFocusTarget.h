#pragma once

#include <juce_core/juce_core.h>

// What a modulatable control needs of the XMod editor: to be focused on the control's
// parameter when a drag starts on it. The editor lives in the panels; the toolkit knows it
// only through this.
class XModFocusTarget
{
public:
    virtual ~XModFocusTarget() = default;

    // Message thread.
    virtual void updateAttachments(juce::StringRef paramID) = 0;
};
