/*
 * Renders five browser lists with their headers side by side and saves the result as one PNG per
 * skin index. The fixture builds the lists over the fixture library, fills and sorts them and
 * pumps the message loop; the test then sets up selections and marks, pumps again and takes a
 * snapshot of the parent page. The lists update asynchronously, so a snapshot taken without that
 * second pump could show the state before the changes.
 */
#include "browser/library/KVJuce_UPB_EditList.h"
#include "browser/library/KVJuce_UPB_List.h"
#include "browser/library/KVJuce_UPB_ListHeader.h"
#include "browser/library/KVJuce_UPB_PatchList.h"
#include "engine/parameters/StateNodes.h"
#include "gui/toolkit/Morvex_UPB_StyleSheet.h"
#include "processor/UserSettings.h"
#include "tests/browser/support/ListStage.h"

#include <gtest/gtest.h>

using namespace BrowserTesting;

namespace
{
// The page behind the lists paints the browser's background, as the browse page does.
class Page : public juce::Component
{
public:
    void paint (juce::Graphics& g) override { g.fillAll (findColour (juce::ResizableWindow::backgroundColourId)); }
};

const juce::File reviewFolder = juce::File (MORVEX_TEST_OUTPUT_DIR).getChildFile ("browser-lists");

// The lists laid out as the browse page and the save page show them, over the fixture library.
class ListsReview : public Fixture, public ::testing::TestWithParam<int>
{
protected:
    ListsReview()
    {
        // The style sheet was built by the member initialisers and shares this tree, so the skin
        // reaches it as a change to the shared settings.
        settings->setProperty (Constants::StateNodes::EditorSkin, GetParam(), nullptr);
        writePatchFiles();
        page.setLookAndFeel (&look);
        page.setBounds (0, 0, 1185, 500);

        // Integer division gives 197 pixels a column. The patch list takes two, 394, so the five
        // lists end at 6 * 197 = 1182 of the page's 1185.
        const int columnWidth = 1185 / 6, headerHeight = 50;
        juce::Component* columns[] = { &collections, &types, &patches, &marking, &picker };
        KVJuce_UPB_ListHeader* headers[] = { &collectionHeader, &typesHeader, &patchHeader, &markingHeader, &pickerHeader };
        int x = 0;
        for (int i = 0; i < 5; ++i)
        {
            const int width = i == 2 ? 2 * columnWidth : columnWidth;
            page.addAndMakeVisible (*headers[i]);
            headers[i]->setBounds (x, 0, width, headerHeight);
            page.addAndMakeVisible (*columns[i]);
            columns[i]->setBounds (x, headerHeight, width, 500 - headerHeight);
            x += width;
        }
        patchHeader.showsSearchField = true;
        patchHeader.resized();

        collections.setMultipleSelectionEnabled (true);
        collections.setDataList ({ "Pads", "Leads" });
        collections.setData ("Init");
        collections.sortData (1);
        types.setMultipleSelectionEnabled (true);
        types.setDataList ({ "Bass", "Lead", "bass", "Pluck 2", "Pluck 10", "A very long tag that does not fit" });
        picker.multipleChoice = true;
        picker.setMultipleSelectionEnabled (true);
        picker.setDataList (library().libraryTree, "types", true);

        for (auto* list : { &patches, &marking })
        {
            // Both patch lists get the same nodes, with -1 passed for a node that has no alpha
            // property.
            for (const auto& node : library().libraryTree)
                list->setPatchData (node["name"], node["path"], node["favourite"], node.getProperty ("alpha", -1));
            list->triggerAsyncUpdate();
            list->sortPatchData (1);
        }
        marking.programChangeMode = true;
        Pump::forMilliseconds (20);
    }

    ~ListsReview() override
    {
        // Detaches the children and the look while they are still alive. The members then go in
        // reverse order of declaration: the lists first, the page later and the look after it.
        page.removeAllChildren();
        page.setLookAndFeel (nullptr);
    }

    void write (const juce::String& what)
    {
        reviewFolder.createDirectory();
        const auto file = reviewFolder.getChildFile (what + "-" + skinNames[GetParam()] + ".png");
        // A juce::FileOutputStream opened on an existing file appends to it, so the picture of an
        // earlier run has to go first.
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        const auto image = page.createComponentSnapshot (page.getLocalBounds());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
    }

    const juce::StringArray skinNames { "MKI", "MKII", "MKIII" };
    // Must stay declared before the look, whose initialiser uses it.
    const std::shared_ptr<juce::ValueTree> settings = UserSettings::generateDefaultUserSettings();
    KVJuce_UPB_LookAndFeel look { std::make_unique<Morvex_UPB_StyleSheet> (settings) };
    Page page;
    juce::Component alertHostComponent;
    KVJuce_UPB_AlertManager alerts { &alertHostComponent };
    KVJuce_UPB_ListHeader collectionHeader { "Collection" }, typesHeader { "Types" }, patchHeader { "Patch" },
        markingHeader { "Program Change" }, pickerHeader { "" };
    KVJuce_UPB_List collections { "Col_VT", guiProperties, "colLBState", *manager, &library(), alerts };
    KVJuce_UPB_List types { "Type_VT", guiProperties, "typLBState", *manager, &library(), alerts };
    KVJuce_UPB_PatchList patches { "Patch_VT", guiProperties, "patchLBState", *manager, &library(), alerts };
    KVJuce_UPB_PatchList marking { "Patch_VT", guiProperties, "patchLBState", *manager, &library(), alerts };
    KVJuce_UPB_EditList picker { "Edit_Type_VT", *manager, &library() };
};
} // namespace

// Not a check of the look: pictures of the lists in every skin for a person to look over.
TEST_P(ListsReview, ListsAreWrittenForReview)
{
    collections.selectRow (2);
    // The last argument keeps row 2 selected; by default selectRow clears the other rows first.
    collections.selectRow (3, false, false);
    types.selectRow (1);
    library().selectPatch ("PADDED", true);
    // Sets the marks straight on the row nodes instead of clicking, which is why the update is
    // triggered by hand below.
    marking.listTree.getChildWithName ("Gap").setProperty ("multidrag", true, nullptr);
    marking.listTree.getChildWithName ("Init").setProperty ("multidrag", true, nullptr);
    picker.selectRow (1);
    picker.selectRow (3, false, false);
    marking.triggerAsyncUpdate();
    Pump::forMilliseconds (20);
    write ("lists");
    // Shows that the selection made through the library reached the list's own row.
    EXPECT_EQ (patches.rowText (patches.getSelectedRow (0)), "PADDED");
}

// The values index skinNames, so 0 writes lists-MKI.png and 2 writes lists-MKIII.png.
INSTANTIATE_TEST_SUITE_P(Skins, ListsReview, ::testing::Values (0, 1, 2));
