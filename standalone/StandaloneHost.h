#pragma once

// The framework's standalone window and device host, configured for this application only.
// They look for these switches when their header is read.
#ifndef JucePlugin_Build_Standalone
 #define JucePlugin_Build_Standalone 1
#endif
#ifndef JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP
 #define JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP 1
#endif
#ifndef JucePlugin_Enable_IAA
 #define JucePlugin_Enable_IAA 0
#endif
#ifndef JucePlugin_Enable_ARA
 #define JucePlugin_Enable_ARA 0
#endif

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>
