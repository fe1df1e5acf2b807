#pragma once

namespace juce
{
class StandalonePluginHolder;
}

// The standalone application's device host, found through its main window among the desktop's
// windows; null in any other host or when no such window is open, so the GUI can do without it.
juce::StandalonePluginHolder* findStandaloneDeviceHost();
