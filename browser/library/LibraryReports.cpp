#include "browser/library/LibraryReports.h"

#include "browser/library/BrowserPlatform.h"

namespace LibraryReports
{
juce::String nameList (const std::vector<juce::File>& files)
{
    constexpr int maximumNames = 11;
    juce::String list;
    int names = 0;
    for (const auto& file : files)
    {
        // Tested before a name is added, so exactly 11 files give 11 names without dots, while 12
        // give the same 11 and "...".
        if (names == maximumNames)
            return list + "...";
        list << file.getFileNameWithoutExtension() << ", ";
        ++names;
    }
    return list;
}

juce::String legacyQuestion (int legacyFileCount)
{
    return juce::String (legacyFileCount)
           + " legacy patches/banks detected.\n Would you like to convert them to be compatible with this instrument?\n"
             "(These will be saved into your default save location).";
}

juce::String duplicateReport (const std::vector<juce::File>& duplicates)
{
    return juce::String ((int) duplicates.size())
           + " duplicate patch(es) detected.\nOnly one version of these patches will be available.\n\n" + nameList (duplicates);
}

juce::String invalidReport (const std::vector<juce::File>& invalid)
{
    return juce::String ((int) invalid.size()) + " invalid patch(es) detected.\nWould you like to move these files to trash?";
}

juce::String unreadableReport (const std::vector<juce::File>& unreadable)
{
    return juce::String ((int) unreadable.size()) + " file(s) could not be read and stay in place.\nCheck their permissions and size.";
}

juce::String unusableNameReport (const std::vector<juce::File>& unusable)
{
    return juce::String ((int) unusable.size())
           + " patch file name(s) this program cannot use (not UTF-8).\nRename these files to list them.";
}

juce::String refusedReport (const std::vector<juce::File>& stayed)
{
    return juce::String ((int) stayed.size()) + " file(s) could not be moved to trash and stayed in place.";
}

juce::StringArray paths (const std::vector<juce::File>& files)
{
    juce::StringArray list;
    for (const auto& file : files)
        list.add (file.getFullPathName());
    return list;
}

juce::String libraryNotStored (const juce::File& libraryFile)
{
    return "The patch library could not be written to\n'" + libraryFile.getFullPathName()
           + "'.\nThe browser shows the change, but the next start will not.";
}

std::vector<juce::File> moveToTrash (const std::vector<juce::File>& files)
{
    std::vector<juce::File> stayed;
    // A refusal does not end the loop: the remaining files are still tried, and the refused ones
    // keep their order.
    for (const auto& file : files)
        if (! BrowserPlatform::current().moveToTrash (file))
            stayed.push_back (file);
    return stayed;
}
} // namespace LibraryReports
