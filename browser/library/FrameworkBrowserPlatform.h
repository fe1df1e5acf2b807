#pragma once

#include "browser/library/BrowserPlatform.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The browser's platform through the framework: the desktop's trash (DesktopTrash), the
// desktop's opener for reveal (its process waited for, so none is left behind as a zombie),
// and one asynchronous juce::FileChooser at a time.
class FrameworkBrowserPlatform : public BrowserPlatform
{
public:
    bool moveToTrash (const juce::File&) override;
    void reveal (const juce::File&, std::function<void()> onFailed) override;
    void choose (Chooser kind, const juce::String& title, const juce::File& start, const juce::String& patterns,
                 std::function<void (juce::File)> onChosen) override;

private:
    std::unique_ptr<juce::FileChooser> chooser;
};
