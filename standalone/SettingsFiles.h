#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

namespace juce
{
/** The application's settings file beside the program's other user files, and its machine-wide
    fallback, which is only read. A file left at the framework's own place by an earlier version
    (on Linux a visible folder in the home folder) is moved to the new place once. */
class SettingsFiles
{
public:
    static PropertiesFile::Options options();

    /** Where the user file lives: the folder of the properties file. */
    static File userFile();
    /** Where earlier versions kept it: the framework's place for these options. */
    static File formerUserFile();

    /** Moves a former file to the new place when there is none there yet, then opens both files. */
    void open();
    bool isOpen() const noexcept { return user != nullptr; }

    PropertiesFile& getUserSettings() { return *user; }

    /** The user file first; the fallback only when the user file did not fail. */
    bool saveIfNeeded();

private:
    static void moveFormerFile();

    std::unique_ptr<PropertiesFile> fallback;
    std::unique_ptr<PropertiesFile> user;
};
} // namespace juce
