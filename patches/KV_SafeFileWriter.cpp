#include "patches/KV_SafeFileWriter.h"

#include <array>
#include <atomic>
#include <filesystem>
#include <mutex>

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
} // namespace

bool KV_SafeFileWriter::replace (const juce::File& target, const WriteBody& writeBody)
{
    if (target == juce::File() || target.isDirectory())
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
