#include "patches/KV_SafeFileWriter.h"

#include <array>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <optional>
#include <utility>

namespace
{
// One lock per stripe of target paths: writers of one file always meet on the
// same lock, writers of different files rarely do.
std::mutex& lockFor (const juce::File& target)
{
    static std::array<std::mutex, 32> locks;
    return locks[std::hash<juce::String>() (target.getFullPathName()) % locks.size()];
}

std::filesystem::path toPath (const juce::File& file)
{
   #if JUCE_WINDOWS
    return std::filesystem::path (file.getFullPathName().toWideCharPointer());
   #else
    return std::filesystem::path (file.getFullPathName().toRawUTF8());
   #endif
}

// A link the user made stays a link: the new content goes into the file it
// points at, through any chain of links. Other paths come back unchanged; a
// loop of links, or one that cannot be read, gives no file.
juce::File linkedFile (const juce::File& target)
{
    auto path = toPath (target);
    std::error_code error;
    // As many hops as the system itself follows before it gives up on a loop.
    for (int hops = 0; hops < 40 && std::filesystem::is_symlink (path, error); ++hops)
    {
        const auto next = std::filesystem::read_symlink (path, error);
        if (error)
            break;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    if (std::filesystem::is_symlink (path, error))
        return {};
    const auto utf8 = path.lexically_normal().u8string();
    return juce::File (juce::String::fromUTF8 (reinterpret_cast<const char*> (utf8.data()), (int) utf8.size()));
}

// The new file gets the old one's permissions, which a rename would otherwise drop.
bool keepPermissions (const juce::File& from, const juce::File& to)
{
    if (! from.existsAsFile())
        return true;
    std::error_code error;
    const auto old = std::filesystem::status (toPath (from), error);
    if (! error)
        std::filesystem::permissions (toPath (to), old.permissions(), error);
    return ! error;
}

// Hidden so that folder searches that skip hidden files never see a half-written file.
juce::File createTemporarySibling (const juce::File& target)
{
    static std::atomic<juce::uint32> counter { 0 };

    for (;;)
    {
        auto name = "." + target.getFileName() + "."
                  + juce::String::toHexString (juce::Time::getHighResolutionTicks()) + "-"
                  + juce::String (counter.fetch_add (1)) + ".tmp";
        auto candidate = target.getSiblingFile (name);

        if (! candidate.exists())
            return candidate;
    }
}
// The failure switch of ScopedFailure; writers on worker threads read it too.
std::mutex failureLock;
std::optional<KV_SafeFileWriter::ScopedFailure::TargetPicker> failingTargets;

bool failureRequestedFor (const juce::File& target)
{
    std::optional<KV_SafeFileWriter::ScopedFailure::TargetPicker> picker;
    {
        const std::scoped_lock lock (failureLock);
        picker = failingTargets;
    }
    return picker.has_value() && (! *picker || (*picker) (target));
}
} // namespace

struct KV_SafeFileWriter::ScopedFailure::Previous
{
    std::optional<TargetPicker> picker;
};

KV_SafeFileWriter::ScopedFailure::ScopedFailure (TargetPicker failsFor)
    : previous (std::make_unique<Previous>())
{
    const std::scoped_lock lock (failureLock);
    previous->picker = std::exchange (failingTargets, std::move (failsFor));
}

KV_SafeFileWriter::ScopedFailure::~ScopedFailure()
{
    const std::scoped_lock lock (failureLock);
    failingTargets = std::move (previous->picker);
}

bool KV_SafeFileWriter::replace (const juce::File& requested, const WriteBody& writeBody)
{
    const auto target = linkedFile (requested);
    if (target == juce::File() || target.isDirectory() || failureRequestedFor (requested))
        return false;

    if (target.getParentDirectory().createDirectory().failed())
        return false;

    const std::scoped_lock lock (lockFor (target));
    const auto temporary = createTemporarySibling (target);

    bool written = false;

    {
        juce::FileOutputStream out (temporary, 32768);

        if (out.openedOk())
        {
            written = writeBody (out);
            out.flush(); // on POSIX this also syncs the file to disk
            written = written && out.getStatus().wasOk();
        }
    }

    if (! written || ! keepPermissions (target, temporary))
    {
        temporary.deleteFile();
        return false;
    }

    std::error_code error;
    std::filesystem::rename (toPath (temporary), toPath (target), error);

    if (error)
    {
        temporary.deleteFile();
        return false;
    }

    return true;
}
