#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// Replaces a file only once its new content is complete: the content goes to a
// hidden sibling, which is flushed and then renamed over the target, so a crash
// or a failing write leaves the earlier file as it was. Writers of one file in
// this process take turns.
class KV_SafeFileWriter
{
public:
    // Writes the new content into the stream it is given; false abandons the write.
    using WriteBody = std::function<bool (juce::OutputStream&)>;

    // True when the target now holds what the body wrote. Creates missing folders.
    static bool replace (const juce::File& target, const WriteBody& writeBody);
};
