#pragma once

#include <juce_core/juce_core.h>

namespace kvx
{
// Whether SVG bytes may reach the framework's SVG loader: its XML parser reads past its buffer on
// text that is not UTF-8, so an SVG passes the same gate as every other XML text from outside.
class SvgCheck
{
public:
    static constexpr size_t maxBytes = 1 << 20;
    static constexpr int maxDepth = 64;

    static bool IsReadable(const juce::MemoryBlock& bytes);
};
} // namespace kvx
