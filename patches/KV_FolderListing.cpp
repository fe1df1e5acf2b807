/*
 * Walks a folder tree with the POSIX directory calls and sorts matching regular files into usable
 * and unusable ones. One Listing serves one find call: folder recurses and passes regular files to
 * file, and the whole recursion shares the results and the set of folders already met.
 */
#include "patches/KV_FolderListing.h"

#include "patches/Utf8Check.h"

#include <set>
#include <string>
#include <utility>

#include <dirent.h>
#include <sys/stat.h>

namespace
{
class Listing
{
public:
    explicit Listing (const juce::StringArray& patternsToMatch) : patterns (patternsToMatch) {}

    void folder (const std::string& path)
    {
        struct stat info {};

        // The folder is marked by device and inode before its entries are read, so a link leading
        // back to it fails the insert and the recursion ends.
        if (::stat (path.c_str(), &info) != 0 || ! S_ISDIR (info.st_mode)
            || ! listed.insert ({ info.st_dev, info.st_ino }).second)
            return;

        auto* dir = ::opendir (path.c_str());

        if (dir == nullptr)
            return;

        while (const auto* entry = ::readdir (dir))
        {
            const std::string name (entry->d_name);

            // This also drops "." and "..", which would otherwise lead the walk up into the
            // parent.
            if (name.empty() || name[0] == '.')
                continue;

            const auto child = path + "/" + name;

            if (::stat (child.c_str(), &info) != 0)
                continue;

            if (S_ISDIR (info.st_mode))
                folder (child);
            else if (S_ISREG (info.st_mode))
                file (child, name);
        }

        ::closedir (dir);
    }

    KV_FolderListing::Found found;

private:
    void file (const std::string& path, const std::string& name)
    {
        const auto shownName = Utf8Check::displayable (name.data(), name.size());

        if (std::none_of (patterns.begin(), patterns.end(),
                          [&shownName] (const juce::String& p) { return shownName.matchesWildcard (p, true); }))
            return;

        // The whole path is tested, because a clean name can sit in a folder whose own name is not
        // UTF-8.
        if (Utf8Check::isValid (path.data(), path.size()))
            found.files.add (juce::File (juce::String::fromUTF8 (path.data(), (int) path.size())));
        else
            found.unusableNames.emplace_back (Utf8Check::displayable (path.data(), path.size()));
    }

    const juce::StringArray& patterns;
    std::set<std::pair<dev_t, ino_t>> listed;
};
} // namespace

KV_FolderListing::Found KV_FolderListing::find (const juce::File& folder, const juce::StringArray& patterns)
{
    Listing listing (patterns);

    if (folder != juce::File())
        listing.folder (folder.getFullPathName().toStdString());

    return std::move (listing.found);
}
