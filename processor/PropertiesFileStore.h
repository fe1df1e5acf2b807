#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The compressed properties file "props": the "user" settings, the patch browser's
// "UPB_Props" (patch folder list and state trees) and the learned controllers "MIDICC".
// The file is read once, at construction; each write replaces it whole. A property or
// node that cannot be read is left out alone. A file that existed but could not be read
// whole is kept as a backup beside it before it is first overwritten, and never costs
// the user the patch folders.
class PropertiesFileStore
{
public:
    // What a write stores.
    struct Contents
    {
        juce::ValueTree userSettings;
        juce::Array<juce::File> patchFolders;
        // Copies of the patch manager's state trees, in the order they are stored.
        juce::Array<juce::ValueTree> browserStateTrees;
        juce::ValueTree midiMappings;
    };

    explicit PropertiesFileStore(juce::File propertiesFile);

    // The stored node of that name, or an invalid tree when the file gave none.
    juce::ValueTree getStoredUserSettings() const;
    juce::ValueTree getStoredMidiMappings() const;
    juce::ValueTree getStoredBrowserProperties() const;

    // The stored folder list, the factory and user places first even when emptied; the
    // defaults when the file holds no list.
    juce::Array<juce::File> getPatchFolders(const juce::Array<juce::File>& defaultFolders) const;

    // True when the file existed as a file but held no properties tree, or one with
    // properties or nodes that could not be read.
    bool wasUnreadable() const noexcept { return unreadable; }

    // The "props" tree a write stores; "patchBrowserIsOpen" is always stored as false.
    static juce::ValueTree buildTree(const Contents& contents);

    // Replaces the file; false when it was left as it was.
    bool write(const Contents& contents);

    const juce::File& getFile() const noexcept { return file; }

private:
    bool keepUnreadableFile();

    const juce::File file;
    juce::ValueTree stored;
    bool unreadable = false;
    bool backupPending = false;
};
