#include "browser/shell/BrowserPlaceholders.h"

#include "gui/toolkit/UPB_StyleSheet.h"
#include "patches/KVJuce_UniversalPatchManager.h"
#include "patches/PatchIdentifiers.h"

namespace BrowserPlaceholders
{
namespace
{
namespace ids = Constants::PatchIdentifiers;

void paintBox(juce::Graphics& g, juce::Component& c, const juce::String& title, const juce::StringArray& rows,
              int selected)
{
    g.fillAll(c.findColour(juce::ListBox::backgroundColourId));
    auto area = c.getLocalBounds().reduced(12);
    g.setColour(c.findColour(juce::ListBox::textColourId));
    g.setFont(UPB_StyleSheet::getOswaldFont());
    g.drawText(title, area.removeFromTop(52), juce::Justification::centredLeft);
    g.setFont(UPB_StyleSheet::getRegularFont());
    const auto rowHeight = juce::roundToInt(44.0f * UPB_StyleSheet::fontSizeMultiplier);
    for (int i = 0; i < rows.size() && area.getHeight() >= rowHeight; ++i)
    {
        auto row = area.removeFromTop(rowHeight);
        if (i == selected)
        {
            g.setColour(c.findColour(juce::TextButton::buttonOnColourId));
            g.fillRect(row);
        }
        g.setColour(c.findColour(juce::ListBox::textColourId));
        g.drawText(rows[i], row.reduced(10, 0), juce::Justification::centredLeft);
    }
}
} // namespace

void TagList::setToValue(int row, bool, bool)
{
    selectedRow = row;
    repaint();
}

void TagList::paint(juce::Graphics& g)
{
    paintBox(g, *this, title, { "ALL" }, selectedRow);
}

void TagPicker::paint(juce::Graphics& g)
{
    paintBox(g, *this, title, { selectedText }, 0);
}

int PatchList::currentRow() const
{
    const auto name = manager.currentPatch.getChildWithName(ids::Metadata)[ids::Name].toString();
    const auto& library = manager.mdlManager.libraryTree;
    for (int i = 0; i < library.getNumChildren(); ++i)
        if (library.getChild(i)[ids::Name].toString() == name)
            return i;
    return -1;
}

void PatchList::select(int row)
{
    const auto& library = manager.mdlManager.libraryTree;
    if (row >= 0 && row < library.getNumChildren())
        manager.mdlManager.selectPatch(library.getChild(row)[ids::Name].toString(), true);
    repaint();
}

void PatchList::selectPrev(bool)
{
    if (const auto row = currentRow(); row > 0)
        select(row - 1);
}

void PatchList::selectNext(bool)
{
    select(currentRow() + 1);
}

void PatchList::paint(juce::Graphics& g)
{
    juce::StringArray names;
    const auto& library = manager.mdlManager.libraryTree;
    for (int i = 0; i < library.getNumChildren(); ++i)
        names.add(library.getChild(i)[ids::Name].toString());
    paintBox(g, *this, "PATCHES", names, currentRow());
}

BrowsePage::BrowsePage(KVJuce_UniversalPatchManager& manager) : patchList(manager)
{
    for (auto* list : getTagLists())
        addAndMakeVisible(*list);
    addAndMakeVisible(patchList);
}

void BrowsePage::resized()
{
    auto area = getLocalBounds().reduced(12);
    const auto listWidth = area.getWidth() / 6;
    for (auto* list : getTagLists())
        list->setBounds(area.removeFromLeft(listWidth).reduced(6, 0));
    patchList.setBounds(area.reduced(6, 0));
}
} // namespace BrowserPlaceholders
