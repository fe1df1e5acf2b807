// Writes the fuzzers' seed corpora, one folder per harness, from the factory patches and
// the files the project's own writers make.
//
//     morvex_fuzz_seeds <output folder>
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/ProcessorHarness.h"
#include "tests/patches/legacy/LegacyFixtures.h"

#include "patches/KVJuce_UPB_MDL_Manager.h"
#include "processor/Paths.h"

#include <iostream>

namespace
{
// Also creates missing parents, so the output folder itself need not exist beforehand.
juce::File folderFor(const juce::File& output, const char* harness)
{
    auto folder = output.getChildFile(harness);
    folder.createDirectory();
    return folder;
}

juce::Array<juce::File> factoryPatches()
{
    return juce::File(MORVEX_FACTORY_PATCH_DIR).findChildFiles(juce::File::findFiles, false, "*.xml");
}

// One record of 697 indexed values feeds all three legacy harnesses: raw, twice in a bank, and
// wrapped as a preset. The record, bank and preset seeds therefore hold the same program.
void writeLegacySeeds(const juce::File& output)
{
    using namespace legacy_fixtures;
    RecordContent content;
    content.params = indexedValues(697);
    const auto record = makeRecord(content);
    folderFor(output, "legacy_record").getChildFile("record").replaceWithData(record.getData(), record.getSize());
    const auto bank = makeBank({ record, record });
    folderFor(output, "legacy_bank").getChildFile("bank.pbk").replaceWithData(bank.getData(), bank.getSize());
    folderFor(output, "legacy_preset").getChildFile("preset.aupreset").replaceWithText(makeAuPreset(record));
}
} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "usage: morvex_fuzz_seeds <output folder>\n";
        return 2;
    }
    // A relative argument is resolved against the working directory; an absolute path is taken as
    // it is.
    const auto output = juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]);
    // This has to come before any patch is loaded or state saved, since creating the processor
    // redirects the user and machine folders to scratch. The properties file copied below is then
    // the scratch one.
    auto& processor = fuzz::processor();

    const auto patches = folderFor(output, "patch_file");
    const auto states = folderFor(output, "host_state");
    for (const auto& patch : factoryPatches())
    {
        patch.copyFileTo(patches.getChildFile(patch.getFileName()));
        processor.getPatchManager()->loadPatch(patch.getFullPathName());
        // Work that the load posted to the message thread must run before the state is taken, or
        // the seed could miss part of the patch.
        fuzz::deliverMessages();
        juce::MemoryBlock state;
        processor.getStateInformation(state);
        states.getChildFile(patch.getFileNameWithoutExtension()).replaceWithData(state.getData(), state.getSize());
    }

    // Saving a state rewrote the properties file.
    Paths::getPluginPropertiesFile().copyFileTo(folderFor(output, "properties_file").getChildFile("props"));

    juce::Array<juce::File> scanned;
    // The manager is bound directly to the seed path and nothing here stores the library
    // separately, so this seed depends on the rescan writing it.
    const auto libraryFile = folderFor(output, "library_file").getChildFile("library");
    KVJuce_UPB_MDL_Manager library(nullptr, libraryFile);
    library.rescanFromPatchFiles(nullptr, { juce::File(MORVEX_FACTORY_PATCH_DIR) }, scanned, {});

    writeLegacySeeds(output);
    std::cout << "seeds written to " << output.getFullPathName() << "\n";
    return 0;
}
