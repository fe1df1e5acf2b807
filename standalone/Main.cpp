#include "standalone/PluginStandalone.h"

START_JUCE_APPLICATION (juce::PluginStandalone)

// As a standalone plug-in build, the entry point is not part of the macro above.
JUCE_MAIN_FUNCTION_DEFINITION
