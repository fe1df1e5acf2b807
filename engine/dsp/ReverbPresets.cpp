/*
 * Parses the embedded preset texts into value trees, one slot per file in file order.
 */
#include "engine/dsp/ReverbPresets.h"

#include "engine/dsp/ReverbPresetFiles.h"

static_assert(ReverbPresetFiles::files.size() == ReverbPresets::count);

std::array<juce::ValueTree, ReverbPresets::count> ReverbPresets::load()
{
    std::array<juce::ValueTree, count> presets;
    for (size_t i = 0; i < presets.size(); ++i)
    {
        const auto& text = ReverbPresetFiles::files[i];
        // Text that does not parse leaves its slot an invalid tree, and the later presets keep
        // their indices.
        if (auto xml = juce::parseXML(juce::String::fromUTF8(text.data(), (int) text.size())))
            presets[i] = juce::ValueTree::fromXml(*xml);
    }
    return presets;
}
