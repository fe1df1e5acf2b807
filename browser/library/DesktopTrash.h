#pragma once

#include <juce_core/juce_core.h>

// The desktop's trash in the freedesktop.org layout that desktops share, through
// GIO: the home trash under the user's data folder, made when missing, or the
// trash at the top of the file's own file system. Each trashed file gets its
// ".trashinfo" with the original path and the time, so a desktop's trash view
// lists and restores it. Nothing is ever copied across file systems.
namespace DesktopTrash
{
// True when the file or folder (a link itself, not what it points at) is in the trash.
bool moveToTrash (const juce::File& file);
} // namespace DesktopTrash
