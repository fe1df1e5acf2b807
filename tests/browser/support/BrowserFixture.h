#pragma once

#include "engine/parameters/MacroManager.h"
#include "patches/Morvex_PatchManager.h"
#include "patches/PatchFile.h"
#include "patches/PatchIdentifiers.h"
#include "patches/PatchTree.h"
#include "processor/PluginProcessor.h"
#include "tests/browser/support/ScriptedPlatform.h"
#include "tests/patches/ScratchFolder.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

// The browser tests' library: eight patches with tags, authors, marks and the
// awkward cases (a name in capitals, a gap in the tag slots, tags "Init" and a
// lower-case "bass", a patch without collection), a real patch manager over
// scratch folders, the scripted platform, and the browser's GUI state tree.
namespace BrowserTesting
{
namespace ids = Constants::PatchIdentifiers;

struct FixturePatch
{
    juce::String name, collection, category;
    std::vector<std::pair<juce::String, juce::String>> tags; // slot property, tag
    juce::String author, macroLabel2;
    int favourite = 0;
    int alpha = -1; // none
};

inline const std::vector<FixturePatch>& fixturePatches()
{
    static const std::vector<FixturePatch> patches {
        { "Init", "Init", "", {}, "", "", 0, -1 },
        { "Warm Pad", "Pads", "Pad", { { "types0", "Bass" }, { "timbres0", "Warm" } }, "Ann", "Swell", 0, -1 },
        { "PADDED", "Pads", "Pad", { { "types0", "Lead" }, { "timbres0", "Bright" } }, "Ann", "", 1, -1 },
        { "Duo Lead", "Leads", "Lead", { { "types0", "Bass" }, { "types1", "Lead" }, { "timbres0", "Bright" } }, "Ben", "", 0, -1 },
        { "Gap", "Leads", "Lead", { { "types0", "Bass" }, { "types2", "Lead" } }, "", "", 0, 2 },
        { "Low bass", "Leads", "Bass", { { "types0", "bass" }, { "timbres0", "Warm" } }, "", "", 0, 0 },
        { "Odd Init", "Init", "Init", { { "types0", "Init" } }, "", "", 0, -1 },
        { "Loose", "", "", {}, "", "", 0, -1 },
    };
    return patches;
}

// One "Patch" node as the library holds it.
inline juce::ValueTree makeNode (const FixturePatch& patch, const juce::String& path)
{
    juce::ValueTree node (ids::LibraryNode);
    node.setProperty (ids::Name, patch.name, nullptr);
    node.setProperty (ids::Path, path, nullptr);
    node.setProperty (ids::Author, patch.author, nullptr);
    node.setProperty (ids::Notes, juce::String(), nullptr);
    node.setProperty (ids::Collection, patch.collection, nullptr);
    node.setProperty (ids::Category, patch.category, nullptr);
    for (const auto& [slot, tag] : patch.tags)
        node.setProperty (juce::Identifier (slot), tag, nullptr);
    for (int i = 1; i <= 4; ++i)
        node.setProperty ("macro_label" + juce::String (i), i == 2 && patch.macroLabel2.isNotEmpty() ? patch.macroLabel2 : "Macro " + juce::String (i), nullptr);
    node.setProperty (ids::Favourite, patch.favourite, nullptr);
    if (patch.alpha >= 0)
        node.setProperty (ids::Alpha, patch.alpha, nullptr);
    node.setProperty (ids::Selected, false, nullptr);
    return node;
}

// The eight nodes as an "MD_LIB" tree, without files.
inline juce::ValueTree makeLibraryTree()
{
    juce::ValueTree library (ids::Library);
    for (const auto& patch : fixturePatches())
        library.appendChild (makeNode (patch, {}), nullptr);
    return library;
}

// The patch file of a fixture patch, its tags as the file keeps them.
inline juce::ValueTree makePatchTree (const FixturePatch& patch)
{
    auto tree = PatchTree::createPatchTemplate();
    auto metadata = tree.getChildWithName (ids::Metadata);
    metadata.setProperty (ids::Name, patch.name, nullptr);
    metadata.setProperty (ids::Collection, patch.collection, nullptr);
    metadata.setProperty (ids::Category, patch.category, nullptr);
    metadata.setProperty (ids::Author, patch.author, nullptr);
    juce::StringArray types, timbres;
    for (const auto& [slot, tag] : patch.tags)
        (slot.startsWith ("types") ? types : timbres).add (tag);
    metadata.setProperty (ids::Types, types.joinIntoString (","), nullptr);
    metadata.setProperty (ids::Timbres, timbres.joinIntoString (","), nullptr);
    metadata.setProperty (ids::Favourite, patch.favourite, nullptr);
    if (patch.alpha >= 0)
        metadata.setProperty (ids::Alpha, patch.alpha, nullptr);
    return tree;
}

class Fixture
{
public:
    Fixture()
    {
        userFolder.createDirectory();
        manager = std::make_unique<Morvex_PatchManager> (
            processor.getValueTreeState(), juce::Array<juce::File> { factoryFolder, userFolder }, libraryFile,
            Morvex_PatchManager::Locations { { factoryFolder, userFolder }, scratch.file ("props.kelvane") });
        manager->macroManager = &macros;
        useLibrary (makeLibraryTree());
        guiProperties = std::make_shared<juce::ValueTree> ("GUIProperties");
    }

    // Writes every patch but "Loose" as a file in the user folder, points the
    // nodes at them ("Loose" at a file that has gone) and stores the library file.
    void writePatchFiles()
    {
        for (auto node : library().libraryTree)
        {
            const auto& patch = fixturePatches()[(size_t) library().libraryTree.indexOf (node)];
            const auto file = userFolder.getChildFile (patch.name + ".xml");
            if (patch.name != "Loose")
                PatchFile::write (makePatchTree (patch), file);
            node.setProperty (ids::Path, file.getFullPathName(), nullptr);
        }
        library().writeToFile();
    }

    // Replaces the library's nodes by those of the tree.
    void useLibrary (const juce::ValueTree& tree)
    {
        auto& nodes = library().libraryTree;
        nodes.removeAllChildren (nullptr);
        for (const auto& node : tree)
            nodes.appendChild (node.createCopy(), nullptr);
    }

    juce::ValueTree node (const juce::String& name) { return library().libraryTree.getChildWithProperty (ids::Name, name); }

    KVJuce_UPB_MDL_Manager& library() { return manager->mdlManager; }

    ScratchFolder scratch;
    juce::File factoryFolder = scratch.file ("Factory");
    juce::File userFolder = scratch.file ("User");
    juce::File libraryFile = scratch.file ("UPB_md_lib.xml");
    ScriptedPlatform platform { scratch.file ("Trash") };
    Morvex3AudioProcessor processor;
    MacroManager macros { processor.getValueTreeState(), { "macro1", "macro2", "macro3", "macro4" } };
    std::unique_ptr<Morvex_PatchManager> manager;
    std::shared_ptr<juce::ValueTree> guiProperties;
};

// Counts the patch loads the patch manager starts.
class LoadCounter : public KVJuce_UniversalPatchManager::Listener
{
public:
    explicit LoadCounter (KVJuce_UniversalPatchManager& m) : manager (m) { manager.addListener (this); }
    ~LoadCounter() override { manager.removeListener (this); }

    void prePatchChange (KVJuce_UniversalPatchManager*) override { ++loads; }
    void patchChanged (KVJuce_UniversalPatchManager*) override {}

    int loads = 0;

private:
    KVJuce_UniversalPatchManager& manager;
};
} // namespace BrowserTesting
