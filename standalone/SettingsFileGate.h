#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace juce
{
/** Passes the application's XML settings file, and the XML the device host keeps inside it, through the
    XML gate before the framework's parser reads them. A file the gate refuses (or that is no regular
    file) is moved aside as "<name>.unreadable", so the application starts with fresh settings as it does
    after a malformed file, and keeps the original. */
class SettingsFileGate
{
public:
    /** Before the settings file is opened. */
    static void admitFile (const File& settingsFile);

    /** After it was read: removes a device setup the gate refuses, so the defaults are used. */
    static void admitValues (PropertySet& settings);

    static bool admitsText (const MemoryBlock& utf8);
};
} // namespace juce
