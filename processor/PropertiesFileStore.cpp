/*
 * Turns the properties file into a tree at construction, serves its child nodes to callers and
 * builds a fresh tree for each write. The constructor sets the flags that decide whether the first
 * write must make a backup. A write does not refresh the loaded tree, so the getters keep
 * returning what the file held at construction. Reading and writing the folder list share one key
 * scheme and must stay in step.
 */
#include "processor/PropertiesFileStore.h"

#include "engine/parameters/StateNodes.h"
#include "patches/KV_GzipHandler.h"

namespace
{
const juce::Identifier propsType { "props" };
const juce::Identifier browserPropertiesType { "UPB_Props" };
const juce::Identifier directoryListType { "GlobalDirectoryList" };
const juce::Identifier midiMappingsType { "MIDICC" };

juce::Identifier directoryKey(int index)
{
    // Index 0 gives "Dir0" and index 12 gives "Dir12".
    return "Dir" + juce::String(index);
}
} // namespace

PropertiesFileStore::PropertiesFileStore(juce::File propertiesFile) : file(std::move(propertiesFile))
{
    // With no file the tree stays invalid and both flags stay false, so the first write makes no
    // backup.
    if (! file.existsAsFile())
        return;

    auto tree = KV_GzipHandler::getValueTreeFromFile(file);
    // An invalid tree has no type, so a failed read and a foreign root node both end in the else
    // branch.
    if (tree.hasType(propsType))
        stored = tree;
    else
        unreadable = backupPending = true;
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

    juce::Array<juce::File> folders;
    for (int i = 0; i < list.getNumProperties(); ++i)
    {
        // A missing key reads as an empty string, which the test below drops. Relative paths are
        // dropped too, because juce::File expects an absolute one.
        const auto path = list[directoryKey(i)].toString();
        if (juce::File::isAbsolutePath(path))
            folders.add(juce::File(path));
    }
    // An empty list would hide the factory and user patches for good.
    return folders.isEmpty() ? defaultFolders : folders;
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
