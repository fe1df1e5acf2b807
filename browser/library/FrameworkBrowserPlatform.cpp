/*
 * Carries out the browser's desktop requests through the framework's file and file-chooser
 * classes. choose() turns the kind into chooser flags, starts the dialog and returns; the answer
 * arrives later through the callback.
 */
#include "browser/library/FrameworkBrowserPlatform.h"

bool FrameworkBrowserPlatform::moveToTrash (const juce::File& file)
{
    return file.moveToTrash();
}

void FrameworkBrowserPlatform::reveal (const juce::File& file)
{
    file.revealToUser();
}

void FrameworkBrowserPlatform::choose (Chooser kind, const juce::String& title, const juce::File& start,
                                       const juce::String& patterns, std::function<void (juce::File)> onChosen)
{
    int flags = 0;
    switch (kind)
    {
        case Chooser::openFile: flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles; break;
        case Chooser::saveFile:
            flags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                    | juce::FileBrowserComponent::warnAboutOverwriting;
            break;
        case Chooser::folder: flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories; break;
    }

    // Held as a member because the dialog outlives this call and destroying the object ends it. A
    // new request therefore replaces a chooser that is still open.
    chooser = std::make_unique<juce::FileChooser> (title, start, patterns);
    chooser->launchAsync (flags, [onChosen = std::move (onChosen)] (const juce::FileChooser& finished) {
        // After a cancel getResult() is an empty file, which is passed on like any choice.
        if (onChosen)
            onChosen (finished.getResult());
    });
}
