#pragma once

#include "browser/library/BrowserPlatform.h"

#include <functional>
#include <vector>

// The browser's platform in tests, in force while it lives: records every call,
// moves "trashed" files into its own scratch folder (never the user's trash) or
// refuses them, reveals nothing (or fails as on a desktop without a file manager),
// and answers choosers with a scripted file once the test says so.
class ScriptedPlatform : public BrowserPlatform
{
public:
    struct ChooserRequest
    {
        Chooser kind;
        juce::String title;
        juce::File start;
        juce::String patterns;
    };

    explicit ScriptedPlatform (juce::File trashFolderToUse) : trashFolder (std::move (trashFolderToUse)) {}

    bool moveToTrash (const juce::File& file) override
    {
        trashed.push_back (file);
        if (refuseTrash)
            return false;
        trashFolder.createDirectory();
        return file.moveFileTo (trashFolder.getNonexistentChildFile (file.getFileNameWithoutExtension(), file.getFileExtension()));
    }

    void reveal (const juce::File& file, std::function<void()> onFailed) override
    {
        revealed.push_back (file);
        if (noFileManager && onFailed)
            onFailed();
    }

    void choose (Chooser kind, const juce::String& title, const juce::File& start, const juce::String& patterns,
                 std::function<void (juce::File)> onChosen) override
    {
        requests.push_back ({ kind, title, start, patterns });
        pendingChoice = std::move (onChosen);
    }

    // Answers the open chooser; an empty file is a cancelled one.
    void finishChooser (const juce::File& chosen)
    {
        auto callback = std::move (pendingChoice);
        pendingChoice = nullptr;
        if (callback)
            callback (chosen);
    }

    bool refuseTrash = false;
    bool noFileManager = false;
    std::vector<juce::File> trashed;
    std::vector<juce::File> revealed;
    std::vector<ChooserRequest> requests;

private:
    juce::File trashFolder;
    std::function<void (juce::File)> pendingChoice;
    ScopedReplacement inForce { *this };
};
