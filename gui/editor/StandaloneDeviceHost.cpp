#include "gui/editor/StandaloneDeviceHost.h"

#include "standalone/StandaloneHost.h"

juce::StandalonePluginHolder* findStandaloneDeviceHost()
{
    // The framework's lookup answers only while the wrapper type is standalone.
    return juce::StandalonePluginHolder::getInstance();
}
