#include "browser/shell/KVJuce_UPB_Saving.h"

#include "gui/toolkit/UPB_StyleSheet.h"

KVJuce_UPB_Saving::KVJuce_UPB_Saving(juce::ValueTree editedMetadata) : IVT(std::move(editedMetadata))
{
    const char* const placeholders[] { "Name", "Author", "Notes", "Macro 1", "Macro 2", "Macro 3", "Macro 4" };
    auto boxes = getTextBoxes();
    for (size_t i = 0; i < boxes.size(); ++i)
    {
        boxes[i]->placeholderText = placeholders[i];
        boxes[i]->refresh();
        addAndMakeVisible(*boxes[i]);
    }
    for (auto* picker : getTagPickers())
        addAndMakeVisible(*picker);
}

std::array<BrowserPlaceholders::TagPicker*, 4> KVJuce_UPB_Saving::getTagPickers()
{
    return { &collectionPicker, &categoryPicker, &typesPicker, &timbresPicker };
}

std::array<TextBar*, 7> KVJuce_UPB_Saving::getTextBoxes()
{
    return { &nameBox, &authorBox, &notesBox, &macro1Box, &macro2Box, &macro3Box, &macro4Box };
}

void KVJuce_UPB_Saving::clearTextBoxes()
{
    for (auto* box : getTextBoxes())
    {
        box->setText({}, false);
        box->refresh();
    }
}

void KVJuce_UPB_Saving::refreshTagPickers()
{
    for (auto* picker : getTagPickers())
        picker->repaint();
}

void KVJuce_UPB_Saving::paint(juce::Graphics& g)
{
    g.fillAll(findColour(juce::ResizableWindow::backgroundColourId));
}

void KVJuce_UPB_Saving::resized()
{
    auto area = getLocalBounds().reduced(20);
    auto fields = area.removeFromLeft(area.getWidth() / 3).reduced(10, 0);
    const auto fieldHeight = juce::roundToInt(70.0f * UPB_StyleSheet::fontSizeMultiplier);
    for (auto* box : getTextBoxes())
    {
        box->setBounds(fields.removeFromTop(fieldHeight));
        fields.removeFromTop(12);
    }
    const auto pickerWidth = area.getWidth() / 4;
    for (auto* picker : getTagPickers())
        picker->setBounds(area.removeFromLeft(pickerWidth).reduced(10, 0));
}
