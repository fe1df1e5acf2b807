#include "processor/PropertiesFileStore.h"

#include "engine/parameters/StateNodes.h"
#include "patches/KV_GzipHandler.h"

namespace
{
const juce::Identifier propsType { "props" };
const juce::Identifier browserPropertiesType { "UPB_Props" };
const juce::Identifier directoryListType { "GlobalDirectoryList" };
const juce::Identifier midiMappingsType { "MIDICC" };

// The factory and the user folder's places at the head of the list.
constexpr int fixedFolders = 2;

juce::Identifier directoryKey(int index)
{
    // Index 0 gives "Dir0" and index 12 gives "Dir12".
    return "Dir" + juce::String(index);
}
} // namespace

PropertiesFileStore::PropertiesFileStore(juce::File propertiesFile) : file(std::move(propertiesFile))
{
    if (! file.existsAsFile())
        return;

    const auto read = KV_GzipHandler::readFile(file);
    if (read.tree.hasType(propsType))
        stored = read.tree;

    // A setting that cannot be read costs only itself; the file as it was is kept for the user.
    unreadable = backupPending = ! stored.isValid() || read.numLeftOut > 0;
    if (read.numLeftOut > 0)
        juce::Logger::writeToLog(juce::String(read.numLeftOut) + " unreadable settings left out of " + file.getFullPathName());
}

juce::ValueTree PropertiesFileStore::getStoredUserSettings() const
{
    // Asking an invalid tree for a child gives another invalid tree, so no check is needed here.
    return stored.getChildWithName(Constants::StateNodes::UserStateNode);
}

juce::ValueTree PropertiesFileStore::getStoredMidiMappings() const
{
    return stored.getChildWithName(midiMappingsType);
}

juce::ValueTree PropertiesFileStore::getStoredBrowserProperties() const
{
    return stored.getChildWithName(browserPropertiesType);
}

juce::Array<juce::File> PropertiesFileStore::getPatchFolders(const juce::Array<juce::File>& defaultFolders) const
{
    const auto list = getStoredBrowserProperties().getChildWithName(directoryListType);

    // An empty list would hide the factory and user patches for good.
    if (list.getNumProperties() == 0)
        return defaultFolders;

    // Entries 0 and 1 are the factory and user places: an emptied one stays in its
    // place as an empty folder, and a missing or unusable one takes its default, so
    // the extra folders never move into them.
    juce::Array<juce::File> folders;
    for (int i = 0; i < juce::jmax(fixedFolders, list.getNumProperties()); ++i)
    {
        const auto* stored = list.getPropertyPointer(directoryKey(i));
        const auto path = stored != nullptr ? stored->toString() : juce::String();
        if (juce::File::isAbsolutePath(path))
            folders.add(juce::File(path));
        else if (i < fixedFolders)
            folders.add(stored != nullptr && path.isEmpty() ? juce::File() : defaultFolders[i]);
    }
    return folders;
}

juce::ValueTree PropertiesFileStore::buildTree(const Contents& contents)
{
    juce::ValueTree props(propsType);

    // The copy keeps the forced value below out of the caller's live settings. It also has no
    // parent yet, which appendChild requires of a node it takes in.
    auto user = contents.userSettings.createCopy();
    user.setProperty(Constants::StateNodes::PatchBrowserIsOpen, false, nullptr);
    props.appendChild(user, nullptr);

    juce::ValueTree browser(browserPropertiesType);
    juce::ValueTree directories(directoryListType);
    for (int i = 0; i < contents.patchFolders.size(); ++i)
        directories.setProperty(directoryKey(i), contents.patchFolders.getReference(i).getFullPathName(), nullptr);
    browser.appendChild(directories, nullptr);
    for (const auto& stateTree : contents.browserStateTrees)
        browser.appendChild(stateTree.createCopy(), nullptr);
    props.appendChild(browser, nullptr);

    props.appendChild(contents.midiMappings.createCopy(), nullptr);
    return props;
}

bool PropertiesFileStore::write(const Contents& contents)
{
    // If the backup fails, the file is not touched and the flag stays set, so the next write tries
    // again.
    if (backupPending && ! keepUnreadableFile())
        return false;

    return KV_GzipHandler::writeValueTreeToFile(buildTree(contents), file);
}

bool PropertiesFileStore::keepUnreadableFile()
{
    // The file may have gone meanwhile; then there is nothing left to keep.
    if (file.existsAsFile())
    {
        // A file "a.xml" is copied to "a.xml.unreadable". If that name is taken, a free sibling
        // name is used, so an earlier backup survives.
        auto backup = file.getSiblingFile(file.getFileName() + ".unreadable");
        if (backup.exists())
            backup = backup.getNonexistentSibling();
        if (! file.copyFileTo(backup))
            return false;
    }
    // Cleared only once the copy exists or there was nothing to copy. Later writes then replace
    // the file without another backup.
    backupPending = false;
    return true;
}
