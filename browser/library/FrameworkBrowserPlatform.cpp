#include "browser/library/FrameworkBrowserPlatform.h"

#include "browser/library/DesktopTrash.h"

#if JUCE_LINUX
 #include <cerrno>
 #include <chrono>
 #include <thread>

 #include <spawn.h>
 #include <sys/wait.h>

extern char** environ;

namespace
{
// An opener that has not failed within this time has opened the folder: the desktop's opener
// returns at once, and a file manager that it runs in the foreground keeps running.
constexpr auto openerDecisionTime = std::chrono::seconds (10);

// The desktop's opener on the folder, in a session of its own so that it outlives the program;
// -1 when it cannot start (none is installed).
pid_t startOpener (const juce::File& folder)
{
    const auto path = folder.getFullPathName().toStdString();
    char opener[] = "xdg-open";
    char* argv[] = { opener, const_cast<char*> (path.c_str()), nullptr };
    posix_spawnattr_t attributes;
    posix_spawnattr_init (&attributes);
    posix_spawnattr_setflags (&attributes, POSIX_SPAWN_SETSID);
    pid_t pid = -1;
    const auto started = posix_spawnp (&pid, opener, nullptr, &attributes, argv, environ) == 0;
    posix_spawnattr_destroy (&attributes);
    return started ? pid : -1;
}

// Waits for the opener on a thread of its own, so the message thread never waits and the
// process is reaped whenever it ends; an opener that fails soon is reported.
void reapOpener (pid_t pid, std::function<void()> onFailed)
{
    std::thread ([pid, started = std::chrono::steady_clock::now(), onFailed = std::move (onFailed)]() mutable {
        int status = 0;
        pid_t ended = -1;
        do
            ended = waitpid (pid, &status, 0);
        while (ended == -1 && errno == EINTR);
        const auto soon = std::chrono::steady_clock::now() - started < openerDecisionTime;
        const auto opened = WIFEXITED (status) && WEXITSTATUS (status) == 0;
        if (ended == pid && soon && ! opened && onFailed)
            juce::MessageManager::callAsync (std::move (onFailed));
    }).detach();
}
} // namespace
#endif

bool FrameworkBrowserPlatform::moveToTrash (const juce::File& file)
{
    return DesktopTrash::moveToTrash (file);
}

void FrameworkBrowserPlatform::reveal (const juce::File& file, std::function<void()> onFailed)
{
#if JUCE_LINUX
    const auto pid = startOpener (file.isDirectory() ? file : file.getParentDirectory());
    if (pid > 0)
        reapOpener (pid, std::move (onFailed));
    else if (onFailed)
        juce::MessageManager::callAsync (std::move (onFailed));
#else
    juce::ignoreUnused (onFailed);
    file.revealToUser();
#endif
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
