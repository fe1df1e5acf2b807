#pragma once

#include <juce_core/juce_core.h>

/** Files named below a folder with the name taken as it stands. Wherever the framework builds
    a child or a sibling it reads a name that starts with "~" as a home folder ("~/x", "~user/x"),
    so a patch, collection or archive entry named that way would land outside its folder. */
namespace ChildFile
{
/** The file called `name` in `folder`; `name` may hold sub-folders. */
juce::File in (const juce::File& folder, const juce::String& name);

/** The file itself when nothing exists there, else the first free "name(2).ext", "name(3).ext"
    and so on beside it. */
juce::File nonexistentSibling (const juce::File& file);
} // namespace ChildFile
