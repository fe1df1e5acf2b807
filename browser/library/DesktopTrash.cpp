/*
 * Asks GIO to trash the path and reduces any error to false.
 */
#include "browser/library/DesktopTrash.h"

#include <gio/gio.h>

bool DesktopTrash::moveToTrash (const juce::File& file)
{
    auto* handle = g_file_new_for_path (file.getFullPathName().toRawUTF8());
    GError* error = nullptr;
    const auto trashed = g_file_trash (handle, nullptr, &error) != FALSE;
    // Set only on failure, and then ours to free.
    if (error != nullptr)
        g_error_free (error);
    g_object_unref (handle);
    return trashed;
}
