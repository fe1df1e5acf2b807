#pragma once

#include "gui/toolkit/KVJuce_Display.h"
#include "gui/toolkit/SliderAttachment.h"

#include <memory>

// A value display as a panel holds it: the display and the attachment that binds it to its
// parameter (none until the GUI base's initialiseDisplay binds it). The attachment is
// declared last so it lets go of the display before the display goes.
class KV_DisplayWrapper
{
public:
    KV_DisplayWrapper();
    virtual ~KV_DisplayWrapper();

    KVJuce_Display display;
    std::unique_ptr<SliderAttachment> attachment;

private:
    JUCE_DECLARE_NON_COPYABLE(KV_DisplayWrapper)
};
