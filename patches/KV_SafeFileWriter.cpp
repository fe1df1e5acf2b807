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

bool KV_SafeFileWriter::replace (const juce::File& target, const WriteBody& writeBody)
{
    if (target == juce::File() || target.isDirectory() || failureRequestedFor (target))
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

    if (! written)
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
