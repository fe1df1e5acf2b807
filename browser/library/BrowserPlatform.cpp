/*
 * Picks the platform in force through one static pointer, null unless a scoped replacement has set
 * it.
 */
#include "browser/library/BrowserPlatform.h"

#include "browser/library/FrameworkBrowserPlatform.h"

BrowserPlatform*& BrowserPlatform::replacement()
{
    static BrowserPlatform* inForce = nullptr;
    return inForce;
}

BrowserPlatform& BrowserPlatform::current()
{
    static FrameworkBrowserPlatform framework;
    if (auto* replaced = replacement())
        return *replaced;
    return framework;
}

BrowserPlatform::ScopedReplacement::ScopedReplacement (BrowserPlatform& platform) : previous (replacement())
{
    replacement() = &platform;
}

BrowserPlatform::ScopedReplacement::~ScopedReplacement()
{
    // Brings back the earlier pointer, null included, so nested replacements must end in reverse
    // order.
    replacement() = previous;
}

juce::File BrowserPlatform::existingFolderFor (const juce::File& wanted)
{
    auto folder = wanted;
    // The root is its own parent, which ends the climb when no folder on the path exists.
    while (! folder.isDirectory() && folder != folder.getParentDirectory())
        folder = folder.getParentDirectory();
    return folder.isDirectory() ? folder : juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}
