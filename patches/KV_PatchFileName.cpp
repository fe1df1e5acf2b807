/*
 * Cleans a typed name in steps, each working on the result of the one before, then places it in a
 * folder and checks that it stayed there.
 */
#include "patches/KV_PatchFileName.h"

#include "patches/ChildFile.h"

namespace
{
const juce::String extension { ".xml" };

juce::String withoutControlCharacters (const juce::String& text)
{
    juce::String result;
    for (auto c : text)
        if (c >= 0x20 && c != 0x7f)
            result += juce::String::charToString (c);
    return result;
}

// Cuts whole characters off the end until the UTF-8 form fits.
juce::String limitedToBytes (juce::String text, size_t maxBytes)
{
    while (text.getNumBytesAsUTF8() > maxBytes)
        text = text.dropLastCharacters (1);
    return text;
}
} // namespace

juce::String KV_PatchFileName::legalBaseName (const juce::String& typedName)
{
    auto name = juce::File::createLegalFileName (withoutControlCharacters (typedName)).trim();
    // The limit is 200 - 4 = 196 bytes: a name of 100 two-byte letters is cut to 98. The second
    // trim removes a blank that the cut may have left at the end.
    name = limitedToBytes (name, maxFileNameBytes - (size_t) extension.length()).trim();

    if (name == "." || name == "..")
        return {};
    return name;
}

std::optional<juce::File> KV_PatchFileName::patchFileIn (const juce::File& folder, const juce::String& typedName)
{
    const auto base = legalBaseName (typedName);
    if (base.isEmpty() || folder == juce::File())
        return std::nullopt;

    const auto file = ChildFile::in (folder, base + extension);
    // Confirms that the joined path is a direct child of folder.
    if (file.getParentDirectory() != folder)
        return std::nullopt;
    return file;
}
