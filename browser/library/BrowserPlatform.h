#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// What the browser asks of the desktop: the trash, showing a file in the
// system's file browser and the native file and folder choosers. Browser code
// reaches the platform only through current(), which tests replace.
class BrowserPlatform
{
public:
    enum class Chooser
    {
        openFile,
        saveFile,
        folder
    };

    virtual ~BrowserPlatform() = default;

    // True when the file or folder went to the trash.
    virtual bool moveToTrash (const juce::File&) = 0;
    // Opens the folder, or a file's folder, in the system's file manager and returns at once;
    // onFailed later runs on the message thread when no file manager could open it.
    virtual void reveal (const juce::File&, std::function<void()> onFailed) = 0;
    // Opens the chooser and returns at once; onChosen later gets the choice,
    // or an empty file when the user cancelled. Patterns like "*.xml".
    virtual void choose (Chooser kind, const juce::String& title, const juce::File& start,
                         const juce::String& patterns, std::function<void (juce::File)> onChosen) = 0;

    // Where a chooser meant to open in `wanted` opens: that folder, or the nearest folder
    // above it that exists, else the home folder. A fresh account has neither its user
    // patch folder nor a desktop folder yet.
    static juce::File existingFolderFor (const juce::File& wanted);

    // The framework's platform, or the replacement in force.
    static BrowserPlatform& current();

    // Puts a platform in place of the framework's for its lifetime.
    class ScopedReplacement
    {
    public:
        explicit ScopedReplacement (BrowserPlatform& replacement);
        ~ScopedReplacement();

    private:
        BrowserPlatform* const previous;
        JUCE_DECLARE_NON_COPYABLE (ScopedReplacement)
    };

private:
    static BrowserPlatform*& replacement();
};
