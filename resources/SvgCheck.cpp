#include "resources/SvgCheck.h"

#include "patches/XmlGate.h"

bool kvx::SvgCheck::IsReadable(const juce::MemoryBlock& bytes)
{
    if (bytes.getSize() > maxBytes)
        return false;
    // The gate reads up to the zero byte behind the text.
    juce::MemoryBlock text(bytes.getSize() + 1, true);
    text.copyFrom(bytes.getData(), 0, bytes.getSize());
    return XmlGate::admits(static_cast<const char*>(text.getData()), bytes.getSize(), { maxBytes, maxDepth });
}
