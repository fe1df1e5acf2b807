/*
 * Passes clicks on a toggle button to the MIDI manager under the button's name.
 */
#include "gui/toolkit/KVJuce_ImageSwitch.h"

#include "processor/MidiCCManager.h"

KVJuce_ImageSwitch::KVJuce_ImageSwitch(juce::Image on, juce::Image off)
    : KV_MidiMappable_GUI_Base(static_cast<juce::Component&>(*this)), onImage(std::move(on)), offImage(std::move(off))
{
    setMouseClickGrabsKeyboardFocus(false);
}

void KVJuce_ImageSwitch::mouseDoubleClick(const juce::MouseEvent&)
{
    // Outside learn mode a double-click adds nothing to its two ordinary clicks.
    if (isMidiLearning())
        getMidiCCManager()->removeMapping(getName());
}

void KVJuce_ImageSwitch::focusGained(FocusChangeType cause)
{
    if (cause == focusChangedByMouseClick)
        if (auto* manager = getMidiCCManager())
            manager->setFocussedParam(getName());
}
