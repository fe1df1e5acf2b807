#include "standalone/PluginStandalone.h"

START_JUCE_APPLICATION (juce::PluginStandalone)
