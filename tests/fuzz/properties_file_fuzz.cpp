// A properties file: the store, the user settings, the learned controllers and the browser's
// trees taken from it, written back and read back equal.
#include "tests/fuzz/FuzzSupport.h"

#include "patches/KVJuce_UPB_StateTrees.h"
#include "processor/PropertiesFileStore.h"
#include "processor/UserSettings.h"

namespace
{
// The fuzz input and the file read back both pass through here, so a default filled in for a
// missing tree stands on both sides of the final comparison.
PropertiesFileStore::Contents contentsOf(const PropertiesFileStore& store, const UserSettings& settings)
{
    using namespace KVJuce_UPB_StateTrees;
    const auto browser = store.getStoredBrowserProperties();
    PropertiesFileStore::Contents contents;
    contents.userSettings = *settings.getTree();
    // The factory and the user place, as the program passes them.
    contents.patchFolders = store.getPatchFolders({ juce::File("/factory"), juce::File("/user") });
    // ValueTree::isEquivalentTo compares children by position, so both sides must add these trees
    // in one fixed order.
    for (const auto& type : { AndOrStates, QsConfimationState, ProgChangeOverwriteState, PatchSortState, ProgChangeSlots })
        contents.browserStateTrees.add(storedOrDefault(browser, type));
    contents.midiMappings = store.getStoredMidiMappings().isValid() ? store.getStoredMidiMappings()
                                                                    : juce::ValueTree("MIDICC");
    return contents;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto file = fuzz::writeInput(data, size, "props.kelvane");
    // Arbitrary bytes may be unreadable, so wasUnreadable() is not checked for the input; what the
    // store hands out is written and compared all the same.
    PropertiesFileStore store(file);
    const UserSettings settings(store.getStoredUserSettings());
    const auto contents = contentsOf(store, settings);

    const auto copy = fuzz::scratch().getChildFile("written.kelvane");
    PropertiesFileStore written(copy);
    fuzz::check(written.write(contents), "the properties can be written");

    // A second store opened on the same path ties the comparison to what reached the disk, not to
    // what the writing store may still hold.
    PropertiesFileStore readBack(copy);
    fuzz::check(! readBack.wasUnreadable(), "written properties are readable");
    const UserSettings settingsBack(readBack.getStoredUserSettings());
    fuzz::check(PropertiesFileStore::buildTree(contentsOf(readBack, settingsBack))
                    .isEquivalentTo(PropertiesFileStore::buildTree(contents)),
                "written properties read back equal");
    return 0;
}
