#pragma once

#include "browser/library/KVJuce_UPB_ListHeader.h"
#include "browser/shell/CollectionFiles.h"
#include "browser/shell/ExportListBox.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class KVJuce_UPB_AlertManager;
class KVJuce_UPB_MDL_Manager;
class KVJuce_UniversalPatchManager;

// The collection panel of the directories page: the library's collections,
// with "Export" into one collection file, "Import" of such a file into the user
// folder and "Delete" of a whole collection to the trash. Every failure is told
// in one alert; nothing is reported as done that was not.
class KVJuce_UPB_ImpExp_Collection : public juce::Component
{
public:
    // The library file is the one the patch manager's library was built with.
    KVJuce_UPB_ImpExp_Collection (KVJuce_UniversalPatchManager& patchManager, juce::Array<juce::File>& directories,
                                  KVJuce_UPB_AlertManager& alertManager);

    // Refills the list with the library's collections, first appearance first;
    // the selection and selectedCollection are cleared together.
    void populateList();
    // Exports selectedCollection; from the panel only while a row is selected.
    void exportCollection (bool fromLibrary);
    void importCollection();

    void paint (juce::Graphics&) override;
    void resized() override;

    // Patches imported, invalid, duplicates.
    std::function<void (int, int, int)> onImportFinished;
    juce::String selectedCollection;

    ExportListBox& getList() noexcept { return list; }
    // One child per listed collection, its type the collection's name.
    const juce::ValueTree& getCollections() const noexcept { return collections; }
    juce::TextButton exportButton { "Export" }, importButton { "Import" }, deleteButton { "Delete" };

private:
    void showErrorMessage (CollectionFiles::ImportRefusal refusal, const juce::String& instrument, const juce::String& name);
    void exportTo (const juce::File& target);
    // Never the "Init" collection; the question names the factory patches that would go.
    void confirmDeletion();
    void deleteCollection (const CollectionFiles::DeletionPlan& plan);
    void warn (const juce::String& message, std::function<void()> afterwards = {});

    KVJuce_UniversalPatchManager& patchManager;
    KVJuce_UPB_AlertManager& alertManager;
    juce::ValueTree collections { "expVT" };
    juce::String exportName;
    const juce::String fileExtension;
    juce::Array<juce::File>& directories;
    ExportListBox list { collections };
    KVJuce_UPB_ListHeader titleStrip { "IMPORT/EXPORT COLLECTION" }, footerStrip { {} };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KVJuce_UPB_ImpExp_Collection)
};
