/*
 * Decides where the application's settings live, brings a former file over, and opens the user
 * file with a machine-wide fallback behind it. open() must run before getUserSettings(), which
 * dereferences the user file.
 */
#include "standalone/SettingsFiles.h"

#include "processor/Paths.h"
#include "standalone/SettingsFileGate.h"

namespace juce
{
PropertiesFile::Options SettingsFiles::options()
{
    PropertiesFile::Options options;
    options.applicationName = "Morvex3";
    options.filenameSuffix = ".settings";
    options.osxLibrarySubFolder = "Application Support";
    options.folderName = "Kelvane/Morvex3";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = PropertiesFile::storeAsXML;
    return options;
}

File SettingsFiles::userFile()
{
    const auto o = options();
    return Paths::getUserSupportFolder().getChildFile (o.applicationName + o.filenameSuffix);
}

File SettingsFiles::formerUserFile()
{
    return options().getDefaultFile();
}

void SettingsFiles::moveFormerFile()
{
    const auto former = formerUserFile();
    const auto target = userFile();
    // An existing target wins, even if it is a folder, and the former file then stays where it is.
    if (former == target || ! former.existsAsFile() || target.exists())
        return;

    if (! target.getParentDirectory().createDirectory() || ! former.moveFileTo (target))
        return;

    // The folders the former place needed in the home folder go too, once nothing else is in them.
    const auto home = File::getSpecialLocation (File::userHomeDirectory);
    // The home folder is not its own child, so the climb ends below it at the latest.
    for (auto folder = former.getParentDirectory(); folder.isAChildOf (home); folder = folder.getParentDirectory())
        if (! folder.findChildFiles (File::findFilesAndDirectories, false).isEmpty() || ! folder.deleteFile())
            break;
}

void SettingsFiles::open()
{
    if (isOpen())
        return;

    moveFormerFile();
    // Comes after the move, so a file just brought over is checked too, and before PropertiesFile
    // reads it.
    SettingsFileGate::admitFile (userFile());

    auto fallbackOptions = options();
    fallbackOptions.commonToAllUsers = true;
    fallback = std::make_unique<PropertiesFile> (fallbackOptions);
    user = std::make_unique<PropertiesFile> (userFile(), options());
    // A plain pointer: fallback is declared before user and so is destroyed after it.
    user->setFallbackPropertySet (fallback.get());
}

bool SettingsFiles::saveIfNeeded()
{
    // A file that was never opened counts as saved.
    return (user == nullptr || user->saveIfNeeded()) && (fallback == nullptr || fallback->saveIfNeeded());
}
} // namespace juce
