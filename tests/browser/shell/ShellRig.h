#pragma once

#include "browser/shell/KVJuce_UniversalPatchBrowser.h"
#include "patches/KV_SafeFileWriter.h"
#include "processor/Paths.h"
#include "tests/browser/support/BrowserFixture.h"
#include "tests/gui/editor/EditorRig.h"

// The real editor whose library is the browser fixture: its patches as files in the
// user folder (names with "_" for blanks, "Loose" whose file has gone) and its nodes in
// the library file, all in place before the editor and its browser are built.
class ShellRig : public EditorRig
{
public:
    ShellRig() { installFixture(); }

    KVJuce_UniversalPatchManager& manager() { return *processor().getPatchManager(); }
    KVJuce_UPB_MDL_Manager& library() { return manager().mdlManager; }
    juce::ValueTree node(const juce::String& name)
    {
        return library().libraryTree.getChildWithProperty(BrowserTesting::ids::Name, name);
    }
    static juce::File fileOf(const juce::String& name)
    {
        return Paths::getUserPresetsFolder().getChildFile(name.replaceCharacter(' ', '_') + ".xml");
    }
    // The patch's file becomes the current patch, as a load from the list makes it.
    void makeCurrent(const juce::String& name) { manager().loadPatch(fileOf(name).getFullPathName()); }

    // A click in the middle of a list row, scrolled into sight first.
    void clickRow(juce::ListBox& list, int row)
    {
        list.scrollToEnsureRowIsOnscreen(row);
        mouse.click(list, list.getRowPosition(row, true).toFloat().getCentre());
        Pump::forMilliseconds(5);
    }

    // The editor closed and opened again over the same processor.
    void reopenEditor()
    {
        window.removeAllChildren();
        stage.dropEditor();
        editor();
        Pump::forMilliseconds(5);
    }

    KVJuce_UPB_Alert* lastAlert() { return browser().alertManager.alerts.empty() ? nullptr : browser().alertManager.alerts.back().get(); }
    // Clicks a button of the newest alert once it shows, as alerts do a moment after they open.
    void answer(int button)
    {
        auto* alert = lastAlert();
        ASSERT_NE(alert, nullptr);
        auto& target = button == 0 ? alert->button1 : button == 1 ? alert->button2 : alert->button3;
        ASSERT_TRUE(Pump::until([&target] { return target.isShowing(); }));
        click(target);
        Pump::forMilliseconds(10);
    }

    // Opens the browser on the browse page.
    KVJuce_UniversalPatchBrowser& openBrowser()
    {
        editor();
        settings().setProperty(Constants::StateNodes::PatchBrowserIsOpen, true, nullptr);
        browser().showLoadMenu();
        Pump::forMilliseconds(5);
        return browser();
    }

private:
    void installFixture()
    {
        auto& nodes = library().libraryTree;
        nodes.removeAllChildren(nullptr);
        for (const auto& patch : BrowserTesting::fixturePatches())
        {
            const auto hasFile = patch.name != "Loose";
            if (hasFile)
                PatchFile::write(BrowserTesting::makePatchTree(patch), fileOf(patch.name));
            nodes.appendChild(BrowserTesting::makeNode(patch, fileOf(patch.name).getFullPathName()), nullptr);
        }
        library().writeToFile();
    }
};
