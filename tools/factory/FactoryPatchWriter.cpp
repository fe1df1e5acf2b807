/*
 * Drives a privately owned processor to turn each FactorySound into a saved patch file. For every
 * sound the parameters and macro mappings are first reset, then the settings and macros are
 * applied, and the patch manager saves the resulting state with its metadata. Errors travel back
 * as text, an empty string meaning success, and the first one ends the run. The processor is
 * reused from sound to sound, so the reset must come first or values would leak from one patch
 * into the next. It also depends on the scratch roots, which have to exist before it and outlive
 * it.
 */
#include "tools/factory/FactoryPatchWriter.h"

#include "engine/parameters/KV_MacroProcessorParameter.h"
#include "engine/parameters/ParameterIDs.h"
#include "patches/MacroData.h"
#include "patches/PatchFile.h"
#include "patches/PatchIdentifiers.h"

namespace
{
namespace ids = Constants::PatchIdentifiers;

juce::File makeScratchFolder()
{
    // The random part of the name keeps two writers running at once from sharing, and later
    // deleting, the same folder.
    auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile ("morvex-factory-writer-" + juce::Uuid().toString());
    folder.createDirectory();
    return folder;
}

juce::Identifier numbered (const juce::Identifier& list, int index)
{
    return list.toString() + juce::String (index);
}

// Entry i belongs to sound.macros[i], so the order matters. Only addresses are held, so the ID
// strings are not read until assignMacros uses them.
const std::array<const juce::String*, 4> macroIDs { &ParameterIDs::Macro1, &ParameterIDs::Macro2,
                                                     &ParameterIDs::Macro3, &ParameterIDs::Macro4 };

int countAssignments (const FactorySound& sound)
{
    int count = 0;
    for (const auto& macro : sound.macros)
        count += (int) macro.assignments.size();
    return count;
}

int countMappings (const juce::ValueTree& patch)
{
    int count = 0;
    // A patch without this child gives an invalid tree, which has no children, so the count is
    // then 0.
    for (const auto& macro : patch.getChildWithName (ids::MacroData))
        count += macro.getNumChildren();
    return count;
}
} // namespace

// Members are initialised in the order the class declares them: folder, roots, processor. Moving
// the processor up in the header would build it before the roots are redirected.
FactoryPatchWriter::FactoryPatchWriter()
    : scratch (makeScratchFolder()),
      roots (std::make_unique<Paths::ScopedRoots> (
          Paths::Roots { scratch.getChildFile ("user"), scratch.getChildFile ("machine") })),
      processor (std::make_unique<Morvex3AudioProcessor>())
{
}

FactoryPatchWriter::~FactoryPatchWriter()
{
    // The processor writes its properties file when it goes: under the scratch roots, so before them.
    processor.reset();
    roots.reset();
    scratch.deleteRecursively();
}

// Patches written before a failure stay in the folder.
juce::String FactoryPatchWriter::writeAll (const juce::File& folder)
{
    for (const auto& sound : FactorySounds::all())
        if (const auto error = write (sound, folder); error.isNotEmpty())
            return error;
    return {};
}

juce::String FactoryPatchWriter::write (const FactorySound& sound, const juce::File& folder)
{
    returnToDefaults();

    auto error = applySettings (sound);
    if (error.isEmpty())
        error = assignMacros (sound);
    if (error.isNotEmpty())
        return sound.name + ": " + error;

    // The folder is created only now, after every setting and macro was accepted, so a rejected
    // sound leaves nothing behind.
    auto& patchManager = *processor->getPatchManager();
    if (! folder.createDirectory() || ! patchManager.savePatch (makeMetadata (sound), folder.getFullPathName()))
        return sound.name + ": cannot write into " + folder.getFullPathName();

    // A patch without its macros would look complete and play wrongly; refuse it.
    const auto saved = juce::File (patchManager.currentPatchPath);
    // The file is read back from disk and only the number of mappings is compared: Persuader has
    // two macros with two assignments each, so 4 are expected.
    if (countMappings (PatchFile::read (saved)) != countAssignments (sound))
        return sound.name + ": the saved patch lacks its macro mappings";
    return {};
}

void FactoryPatchWriter::returnToDefaults()
{
    processor->getMacroManager().resetMappings();
    for (auto* parameter : processor->getParameters())
        parameter->setValueNotifyingHost (parameter->getDefaultValue());
}

juce::String FactoryPatchWriter::applySettings (const FactorySound& sound)
{
    auto& tree = processor->getValueTreeState();
    for (const auto& [id, value] : sound.settings)
    {
        auto* parameter = tree.getParameter (id);
        if (parameter == nullptr)
            return "no parameter " + id;

        const auto& range = parameter->getNormalisableRange();
        // The conversion below clips to the range, so without this test a mistyped value would be
        // saved as the nearest limit with no error.
        if (value < range.start || value > range.end)
            return id + " " + juce::String (value) + " lies outside " + juce::String (range.start) + ".."
                   + juce::String (range.end);

        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }
    return {};
}

juce::String FactoryPatchWriter::assignMacros (const FactorySound& sound)
{
    auto& tree = processor->getValueTreeState();

    for (size_t i = 0; i < sound.macros.size(); ++i)
    {
        const auto& macroID = *macroIDs[i];
        // The cast gives null both for a missing parameter and for one of another type, so one
        // test covers both.
        auto* macro = dynamic_cast<KV_MacroProcessorParameter*> (tree.getParameter (macroID));
        if (macro == nullptr)
            return "no macro " + macroID;

        for (const auto& [id, amount] : sound.macros[i].assignments)
        {
            // As a drop on a control does: a mapping at 0, then the amount, which the macro limits.
            MacroData::appendMapping (macro->getMappingTree(), id, 0.0f);
            macro->setMappingAmount (id, amount);

            // Reading the amount back shows whether the macro limited it: 0.4 asked for and 0.3
            // kept differ by 0.1 and fail, while float rounding stays under the tolerance.
            if (std::abs (macro->getMappingAmount (id) - amount) > 1.0e-6f)
                return macroID + " cannot move " + id + " by " + juce::String (amount);
        }
    }
    return {};
}

juce::ValueTree FactoryPatchWriter::makeMetadata (const FactorySound& sound) const
{
    juce::ValueTree metadata (ids::Metadata);
    metadata.setProperty (ids::Name, sound.name, nullptr);
    metadata.setProperty (ids::Author, FactorySounds::author, nullptr);
    metadata.setProperty (ids::Collection, sound.collection.isEmpty() ? FactorySounds::collection : sound.collection, nullptr);
    metadata.setProperty (ids::Notes, sound.notes, nullptr);
    metadata.setProperty (ids::Category, sound.category, nullptr);
    // Lists are stored as one property per item, numbered from 0: two types give suffixes 0 and 1,
    // and an empty list writes none.
    for (int i = 0; i < sound.types.size(); ++i)
        metadata.setProperty (numbered (ids::Types, i), sound.types[i], nullptr);
    for (int i = 0; i < sound.timbres.size(); ++i)
        metadata.setProperty (numbered (ids::Timbres, i), sound.timbres[i], nullptr);

    // Runs parallel to sound.macros, four of each. Macros without assignments still have their
    // names stored.
    const juce::Identifier labels[] { ids::MacroLabel1, ids::MacroLabel2, ids::MacroLabel3, ids::MacroLabel4 };
    for (size_t i = 0; i < sound.macros.size(); ++i)
        metadata.setProperty (labels[i], sound.macros[i].name, nullptr);
    return metadata;
}
