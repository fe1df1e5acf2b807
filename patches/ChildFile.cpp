#include "patches/ChildFile.h"

namespace
{
// A leading "./" is dropped by the framework before it joins the name, and keeps a "~" a name.
juce::String asRelative (const juce::String& name)
{
    return name.startsWithChar ('~') ? "./" + name : name;
}
} // namespace

juce::File ChildFile::in (const juce::File& folder, const juce::String& name)
{
    return folder.getChildFile (asRelative (name));
}

juce::File ChildFile::nonexistentSibling (const juce::File& file)
{
    if (! file.exists())
        return file;
    return file.getParentDirectory().getNonexistentChildFile (asRelative (file.getFileNameWithoutExtension()),
                                                              file.getFileExtension(), true);
}
