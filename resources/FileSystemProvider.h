#pragma once

#include "resources/Input.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace kvx
{
// A read-only file system addressed by "/"-separated paths.
class FileSystemProvider
{
public:
    virtual ~FileSystemProvider() = default;

    virtual bool IsPathFolder(const juce::String& path) = 0;
    virtual bool PathExists(const juce::String& path) = 0;
    // Appends the full paths of the folder's children; leaves the list alone for anything else.
    virtual void GetPathChildren(const juce::String& path, juce::StringArray& children) = 0;
    // A reader of the entry, or null when no entry has the path.
    virtual std::unique_ptr<Input> CreateInputStreamForPath(const juce::String& path) = 0;
};
} // namespace kvx
