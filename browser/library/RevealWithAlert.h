#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class KVJuce_UPB_AlertManager;

// Shows a file or folder in the system's file manager through the browser's platform; when no
// file manager could open it, an alert says so, provided the component that asked still exists.
void revealWithAlert (juce::Component& asker, KVJuce_UPB_AlertManager& alerts, const juce::File& file);
