#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

class KVJuce_UPB_MDL_Manager;
class KVJuce_UniversalPatchManager;

// Plain stand-ins for the browser's lists, private to the shell until the real lists join it:
// each has only the calls the editor makes, with their effect on the library.
namespace BrowserPlaceholders
{
// A tag list of the browse page: row 0 is "ALL".
class TagList : public juce::Component
{
public:
    explicit TagList(juce::String title) : title(std::move(title)) {}

    void setToValue(int row, bool notify, bool unused);
    void paint(juce::Graphics& g) override;

    const juce::String title;
    int selectedRow = 0;
};

// A tag picker of the save page: row 0 is "NO TAG".
class TagPicker : public juce::Component
{
public:
    explicit TagPicker(juce::String title) : title(std::move(title)) {}

    void setToNoTag() { selectedText = "NO TAG"; repaint(); }
    void paint(juce::Graphics& g) override;

    const juce::String title;
    juce::String selectedText { "NO TAG" };
};

// The browse page's patch list: every library patch in library order; stepping selects the
// neighbour of the current patch, which loads it, and never wraps.
class PatchList : public juce::Component
{
public:
    explicit PatchList(KVJuce_UniversalPatchManager& manager) : manager(manager) {}

    void selectPrev(bool unused);
    void selectNext(bool unused);
    void paint(juce::Graphics& g) override;

private:
    // The current patch's row, or -1 when it is not listed.
    int currentRow() const;
    void select(int row);

    KVJuce_UniversalPatchManager& manager;
};

// The browse page: the four tag lists and the patch list side by side, and the
// callbacks a patch row's marks would call.
class BrowsePage : public juce::Component
{
public:
    explicit BrowsePage(KVJuce_UniversalPatchManager& manager);

    void resized() override;

    TagList& getCollectionList() noexcept { return collectionList; }
    TagList& getCategoryList() noexcept { return categoryList; }
    TagList& getTypesList() noexcept { return typesList; }
    TagList& getTimbresList() noexcept { return timbresList; }
    PatchList& getPatchList() noexcept { return patchList; }
    std::array<TagList*, 4> getTagLists() { return { &collectionList, &categoryList, &typesList, &timbresList }; }

    std::function<void(bool isFavourite, juce::ValueTree& row)> favouriteCallback;
    std::function<void(int alpha, juce::ValueTree& row)> alphaCallback;

private:
    TagList collectionList { "COLLECTION" }, categoryList { "CATEGORY" }, typesList { "TYPES" }, timbresList { "TIMBRES" };
    PatchList patchList;
};
} // namespace BrowserPlaceholders
