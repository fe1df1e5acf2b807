#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

// Replaces a file only once its new content is complete: the content goes to a
// hidden sibling, which is flushed and then renamed over the target, so a crash
// or a failing write leaves the earlier file as it was. A symbolic link is
// written through to the file it points at, and a replaced file keeps its
// permissions. Writers of one file in this process take turns.
class KV_SafeFileWriter
{
public:
    // Writes the new content into the stream it is given; false abandons the write.
    using WriteBody = std::function<bool (juce::OutputStream&)>;

    // True when the target now holds what the body wrote. Creates missing folders.
    static bool replace (const juce::File& target, const WriteBody& writeBody);

    // While alive, every replace whose target failsFor picks (every target when it is
    // empty) fails before it touches anything, as a full disk or a read-only folder
    // would; tests use it where permissions make nothing fail. An inner one hands the
    // earlier choice back when it ends.
    class ScopedFailure
    {
    public:
        using TargetPicker = std::function<bool (const juce::File&)>;

        explicit ScopedFailure (TargetPicker failsFor = {});
        ~ScopedFailure();

        ScopedFailure (const ScopedFailure&) = delete;
        ScopedFailure& operator= (const ScopedFailure&) = delete;

    private:
        struct Previous;
        std::unique_ptr<Previous> previous;
    };
};
