#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// Turns a patch name as the user typed it into the file it is saved as. The
// name stays as typed in the patch's metadata; only the file name is made legal.
class KV_PatchFileName
{
public:
    // Longest file name, extension included, in UTF-8 bytes (common file systems allow 255).
    static constexpr size_t maxFileNameBytes = 200;

    // The legal base name, without extension: characters that file systems refuse,
    // path separators and control characters removed, blanks trimmed and the length
    // limited. Empty when nothing usable is left, or when the result is "." or "..".
    static juce::String legalBaseName (const juce::String& typedName);

    // The ".xml" file for the typed name directly inside folder, or nothing when the
    // name gives no legal file name or the file would not land in folder itself.
    static std::optional<juce::File> patchFileIn (const juce::File& folder, const juce::String& typedName);
};
