#pragma once

#include "engine/parameters/StateNodes.h"

#include <juce_core/juce_core.h>

// The identifiers of patches, the metadata library and the browser state, one
// set shared by patch management, the processor and the browser.
namespace Constants::PatchIdentifiers
{
// Metadata of a patch and of a library node.
inline const juce::Identifier Name { "name" };
inline const juce::Identifier Path { "path" };
inline const juce::Identifier Author { "author" };
inline const juce::Identifier Collection { "collection" };
inline const juce::Identifier Notes { "notes" };
inline const juce::Identifier Category { "category" };
inline const juce::Identifier Types { "types" };
inline const juce::Identifier Timbres { "timbres" };
inline const juce::Identifier Favourite { "favourite" };
inline const juce::Identifier Instrument { "instrument" };
inline const juce::Identifier Alpha { "alpha" };
inline const juce::Identifier Selected { "selected" };
inline const juce::Identifier MacroLabel1 { "macro_label1" };
inline const juce::Identifier MacroLabel2 { "macro_label2" };
inline const juce::Identifier MacroLabel3 { "macro_label3" };
inline const juce::Identifier MacroLabel4 { "macro_label4" };

// Browser state.
inline const juce::Identifier MultiDrag { "multidrag" };
inline const juce::Identifier Init { "Init" };
inline const juce::Identifier ColumnOrder { "colOrder" };
inline const juce::Identifier All { "ALL" };
inline const juce::Identifier AssignedPatch { "assigned_patch" };
inline const juce::Identifier BrowserProperties { "UPB_Props" };

// Tree types of the patch and the library. "parameter_data" and "macro_data" are
// the processor's state node names, so both places read the same identifier.
inline const juce::Identifier Patch { "patch" };
inline const juce::Identifier Metadata { "metadata" };
inline const juce::Identifier& ParameterData = Constants::StateNodes::ParameterStateNode;
inline const juce::Identifier& MacroData = Constants::StateNodes::MacroStateNode;
inline const juce::Identifier Param { "PARAM" };
inline const juce::Identifier Mapping { "Mapping" };
inline const juce::Identifier Library { "MD_LIB" };
inline const juce::Identifier LibraryNode { "Patch" };

// The instrument every patch of this product names.
inline const juce::String InstrumentName { "Morvex3" };
} // namespace Constants::PatchIdentifiers
