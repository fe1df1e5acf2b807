#pragma once

#include "gui/toolkit/KV_MidiMappable_GUI_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A two-state switch. It keeps the two images it was made with; what it shows is drawn by its
// look-and-feel (the switch family) from the look's own images. MIDI-learnable.
class KVJuce_ImageSwitch : public juce::ToggleButton, public KV_MidiMappable_GUI_Base
{
public:
    KVJuce_ImageSwitch(juce::Image onImage, juce::Image offImage);

    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void focusGained(FocusChangeType cause) override;

    juce::Image onImage;
    juce::Image offImage;

    JUCE_DECLARE_NON_COPYABLE(KVJuce_ImageSwitch)
};
