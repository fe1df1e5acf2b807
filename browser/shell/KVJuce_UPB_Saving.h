#pragma once

#include "browser/shell/BrowserPlaceholders.h"
#include "gui/toolkit/TextBar.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

// The browser's save page: the seven text fields of a patch's name, author, notes and macro
// names, the four tag pickers, and the "IVT" tree of the metadata being edited.
class KVJuce_UPB_Saving : public juce::Component
{
public:
    // The edited metadata is the browser state's "IVT_State" child.
    explicit KVJuce_UPB_Saving(juce::ValueTree editedMetadata);

    // Empties the seven text fields.
    void clearTextBoxes();
    // Every picker back on its list's current state.
    void refreshTagPickers();

    void resized() override;
    void paint(juce::Graphics& g) override;

    std::array<BrowserPlaceholders::TagPicker*, 4> getTagPickers();
    std::array<TextBar*, 7> getTextBoxes();
    juce::ValueTree& getEditedMetadata() noexcept { return IVT; }

private:
    juce::ValueTree IVT;
    TextBar nameBox { true }, authorBox { true }, notesBox { true };
    TextBar macro1Box { true }, macro2Box { true }, macro3Box { true }, macro4Box { true };
    BrowserPlaceholders::TagPicker collectionPicker { "COLLECTION" }, categoryPicker { "CATEGORY" },
        typesPicker { "TYPES" }, timbresPicker { "TIMBRES" };
};
